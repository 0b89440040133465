#include "app/App.h"

#include "floor/Form1.h"

namespace app {

App::App(platform::Services services)
    : m_services(services)
{
}

App::~App()
{
    delete m_attendance;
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

} // namespace app
