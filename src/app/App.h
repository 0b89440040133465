#pragma once

#include "browser/BrowserProcesses.h"
#include "floor/FloorNavigator.h"
#include "platform/Services.h"
#include "registration/RegistrationNavigator.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace platform {
class Form;
}
namespace floor_board {
class Form1;
}
namespace attendance {
class Form6;
}
namespace order_sheet {
class Form2;
}
namespace dayclose {
class Form10;
}

namespace app {

// Owns the floor board for the whole run and opens the other screens for it. The services
// are handed in, so that tests build the same screens over scripted ones.
class App : public QObject, public floor_board::FloorNavigator, public registration::RegistrationNavigator
{
    Q_OBJECT
public:
    // endProgram ends the run at day close; by default it leaves the event loop, so that
    // main() returns. Tests hand in their own to keep the test process alive.
    explicit App(platform::Services services, std::function<void()> endProgram = {});
    ~App() override;

    // Creates and shows the floor board; false when start-up failed (the user has been told).
    bool start();

    platform::Services &services() { return m_services; }
    // The browser windows' processes; they end with the App.
    browser::BrowserProcesses &browsers() { return m_browsers; }

    // The screens, null while they are not open.
    floor_board::Form1 *floorBoard() const;
    attendance::Form6 *attendanceScreen() const;
    order_sheet::Form2 *orderSheet() const;
    dayclose::Form10 *dailyReport() const;

    // Where the floor board's buttons lead.
    void openOrderSheet(int table) override;
    void openAttendance() override;
    void openDailyReport() override;

    // The registration screens: the floor board's "データ" leads to the index, the index to
    // one screen at a time, each screen back to the index, the index back to the floor board.
    // One override serves the floor board and the registration screens alike.
    void openRegistrationIndex() override;
    void openMenuRegistration(int menu) override;
    void openPeopleRegistration() override;
    void returnToFloorBoard() override;
    // A new browser window on the start page, maximised in front of the floor board.
    void openBrowser() override;

private:
    platform::Services m_services;
    QPointer<floor_board::Form1> m_form1;
    QPointer<attendance::Form6> m_attendance;
    QPointer<order_sheet::Form2> m_orderSheet;
    QPointer<platform::Form> m_registrationScreen;
    std::function<void()> m_endProgram;
    QPointer<dayclose::Form10> m_dailyReport;
    browser::BrowserProcesses m_browsers;
};

} // namespace app
