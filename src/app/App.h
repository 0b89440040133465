#pragma once

#include "attendance/Form6.h"
#include "floor/FloorNavigator.h"
#include "floor/Form1.h"
#include "order_sheet/Form2.h"
#include "platform/Services.h"
#include "registration/RegistrationNavigator.h"

#include <QObject>
#include <QPointer>

namespace app {

// Owns the floor board for the whole run and opens the other screens for it. The services
// are handed in, so that tests build the same screens over scripted ones.
class App : public QObject, public floor_board::FloorNavigator, public registration::RegistrationNavigator
{
    Q_OBJECT
public:
    explicit App(platform::Services services);
    ~App() override;

    // Creates and shows the floor board; false when start-up failed (the user has been told).
    bool start();

    platform::Services &services() { return m_services; }

    // The screens, null while they are not open.
    floor_board::Form1 *floorBoard() const { return m_form1; }
    attendance::Form6 *attendanceScreen() const { return m_attendance; }
    order_sheet::Form2 *orderSheet() const { return m_orderSheet; }

    // Where the floor board's buttons lead.
    void openOrderSheet(int table) override;
    void openAttendance() override;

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
};

} // namespace app
