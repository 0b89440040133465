#include "app/App.h"

#include "attendance/Form6.h"
#include "dayclose/Form10.h"
#include "browser/EngineStart.h"
#include "browser/StartPage.h"
#include "floor/Form1.h"
#include "order_sheet/Form2.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Form.h"
#include "platform/controls/Label.h"
#include "platform/controls/MessageBox.h"
#include "registration/Form7.h"
#include "registration/Form8.h"
#include "registration/MenuRegistrationForm.h"
#include "settlement/Settlement.h"

#include <QCoreApplication>

namespace app {

App::App(platform::Services services, std::function<void()> endProgram)
    : m_services(services)
    , m_endProgram(endProgram ? std::move(endProgram) : [] { QCoreApplication::exit(0); })
{
    connect(&m_browsers, &browser::BrowserProcesses::failedToStart, this,
            [this] { m_services.messages.inform(QStringLiteral("ブラウザーを起動できませんでした。")); });
}

App::~App()
{
    delete m_registrationScreen;
    delete m_attendance;
    delete m_orderSheet;
    delete m_dailyReport;
    delete m_form1;
}

floor_board::Form1 *App::floorBoard() const
{
    return m_form1;
}

attendance::Form6 *App::attendanceScreen() const
{
    return m_attendance;
}

order_sheet::Form2 *App::orderSheet() const
{
    return m_orderSheet;
}

dayclose::Form10 *App::dailyReport() const
{
    return m_dailyReport;
}

namespace {

// A screen of the kind asked for is open already: it comes to the front, and no second one
// is made. Each kind is shown once at a time, whatever input arrives.
bool bringForward(platform::Form *screen)
{
    if (!screen || screen->isUnloaded())
        return false;
    screen->showForm();
    return true;
}

} // namespace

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
    if (bringForward(m_attendance))
        return;
    m_form1->hide();
    m_attendance = new attendance::Form6(m_services, m_form1);
    m_attendance->showForm();
}

void App::openOrderSheet(int table)
{
    if (bringForward(m_orderSheet))
        return;
    // The sheet loads the current table's lines while it is shown; the customer's name is
    // handed over afterwards and never stored.
    m_form1->hide();
    m_orderSheet = new order_sheet::Form2(m_services, m_form1);
    new settlement::Settlement(m_services, m_orderSheet); // "精算"; lives as long as the sheet
    m_orderSheet->showForm();
    m_orderSheet->customerName()->setCaption(m_form1->combo(table)->text());
}

// The index and the registration screens are shown one at a time: each closes itself before
// it asks for the next.
void App::openRegistrationIndex()
{
    if (bringForward(m_registrationScreen))
        return;
    m_form1->hide();
    m_registrationScreen = new registration::Form8(*this);
    m_registrationScreen->showForm();
}

void App::openMenuRegistration(int menu)
{
    if (bringForward(m_registrationScreen))
        return;
    m_registrationScreen = new registration::MenuRegistrationForm(menu, m_services, *this);
    m_registrationScreen->showForm();
}

void App::openPeopleRegistration()
{
    if (bringForward(m_registrationScreen))
        return;
    m_registrationScreen = new registration::Form7(m_services, *this);
    m_registrationScreen->showForm();
}

void App::returnToFloorBoard()
{
    m_form1->showForm();
}

void App::openBrowser()
{
    if (!browser::webEngineCanStart()) {
        m_services.messages.inform(QStringLiteral("管理者(root)の権限で実行中のため、ブラウザーを開けません。"));
        return;
    }
    // The window opens in a process of its own, shown maximised in front of the floor board.
    m_browsers.open(browser::startPageAddress());
}

void App::openDailyReport()
{
    if (bringForward(m_dailyReport))
        return;
    // There is no way back from the daily report: it ends the program.
    m_form1->hide();
    m_dailyReport = new dayclose::Form10(m_services, m_form1, m_form1->dayTotals(), m_endProgram);
    m_dailyReport->showForm();
}

} // namespace app
