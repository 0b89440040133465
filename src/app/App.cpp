#include "app/App.h"

#include "floor/Form1.h"

#include <QCoreApplication>

namespace app {

App::App(platform::Services services, std::function<void()> endProgram)
    : m_services(services)
    , m_endProgram(endProgram ? std::move(endProgram) : [] { QCoreApplication::exit(0); })
{
}

App::~App()
{
    delete m_dailyReport;
    delete m_form1;
}

bool App::start()
{
    m_form1 = new floor_board::Form1(m_services, this);
    m_form1->showForm();
    return m_form1->startUpError().isEmpty();
}

void App::openDailyReport()
{
    // There is no way back from the daily report: it ends the program.
    m_form1->hide();
    m_dailyReport = new settlement::Form10(m_services, m_form1, m_endProgram);
    m_dailyReport->showForm();
}

} // namespace app
