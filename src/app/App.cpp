#include "app/App.h"

#include "floor/Form1.h"

namespace app {

App::App(platform::Services services)
    : m_services(services)
{
}

App::~App()
{
    delete m_form1;
}

bool App::start()
{
    m_form1 = new floor_board::Form1(m_services, this);
    m_form1->showForm();
    return m_form1->startUpError().isEmpty();
}

} // namespace app
