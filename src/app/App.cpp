#include "app/App.h"

#include "floor/Form1.h"
#include "platform/ComboBox.h"
#include "platform/Label.h"
#include "settlement/Settlement.h"

#include <QCoreApplication>

namespace app {

App::App(platform::Services services, std::function<void()> endProgram)
    : m_services(services)
    , m_endProgram(endProgram ? std::move(endProgram) : [] { QCoreApplication::exit(0); })
{
}

App::~App()
{
    delete m_attendance;
    delete m_orderSheet;
    delete m_dailyReport;
    delete m_form1;
}

bool App::start()
{
    m_form1 = new floor_board::Form1(m_services, this);
    m_form1->showForm();
    return m_form1->startUpError().isEmpty();
}

// The attendance screen is made afresh at each opening, so that it reads the staff list
// anew; its "戻る" unloads it and shows the floor board again.
void App::openAttendance()
{
    m_form1->hide();
    m_attendance = new attendance::Form6(m_services, m_form1);
    m_attendance->showForm();
}

void App::openOrderSheet(int table)
{
    // The sheet loads the current table's lines while it is shown; the customer's name is
    // handed over afterwards and never stored.
    m_form1->hide();
    m_orderSheet = new order_sheet::Form2(m_services, m_form1);
    new settlement::Settlement(m_services, m_orderSheet); // "精算"; lives as long as the sheet
    m_orderSheet->showForm();
    m_orderSheet->customerName()->setCaption(m_form1->combo(table)->text());
}

void App::openDailyReport()
{
    // There is no way back from the daily report: it ends the program.
    m_form1->hide();
    m_dailyReport = new settlement::Form10(m_services, m_form1, m_endProgram);
    m_dailyReport->showForm();
}

} // namespace app
