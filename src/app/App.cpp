#include "app/App.h"

#include "floor/Form1.h"
#include "registration/Form7.h"
#include "registration/Form8.h"
#include "registration/MenuRegistrationForm.h"

namespace app {

App::App(platform::Services services)
    : m_services(services)
{
}

App::~App()
{
    delete m_registrationScreen;
    delete m_form1;
}

bool App::start()
{
    m_form1 = new floor_board::Form1(m_services, this);
    m_form1->showForm();
    return m_form1->startUpError().isEmpty();
}

void App::openRegistrationIndex()
{
    if (m_form1)
        m_form1->hide();
    m_registrationScreen = new registration::Form8(*this);
    m_registrationScreen->showForm();
}

void App::openMenuRegistration(int menu)
{
    m_registrationScreen = new registration::MenuRegistrationForm(menu, m_services, *this);
    m_registrationScreen->showForm();
}

void App::openPeopleRegistration()
{
    m_registrationScreen = new registration::Form7(m_services, *this);
    m_registrationScreen->showForm();
}

void App::returnToFloorBoard()
{
    if (m_form1)
        m_form1->showForm();
}

} // namespace app
