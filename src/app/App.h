#pragma once

#include "floor/FloorNavigator.h"
#include "floor/Form1.h"
#include "platform/Services.h"
#include "registration/RegistrationNavigator.h"

#include <QObject>
#include <QPointer>
#include <memory>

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

    floor_board::Form1 *floorBoard() const { return m_form1; }
    platform::Services &services() { return m_services; }

    // The registration screens: the floor board's "データ" leads to the index, the index to
    // one screen at a time, each screen back to the index, the index back to the floor board.
    // One override serves the floor board and the registration screens alike.
    void openRegistrationIndex() override;
    void openMenuRegistration(int menu) override;
    void openPeopleRegistration() override;
    void returnToFloorBoard() override;
    // The registration screen shown at the moment, if any.
    platform::Form *registrationScreen() const { return m_registrationScreen; }

private:
    platform::Services m_services;
    QPointer<floor_board::Form1> m_form1;
    QPointer<platform::Form> m_registrationScreen;
};

} // namespace app
