#pragma once

#include "floor/FloorNavigator.h"
#include "floor/Form1.h"
#include "platform/Services.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace app {

// Owns the floor board for the whole run and opens the other screens for it. The services
// are handed in, so that tests build the same screens over scripted ones.
class App : public QObject, public floor_board::FloorNavigator
{
    Q_OBJECT
public:
    explicit App(platform::Services services);
    ~App() override;

    // Creates and shows the floor board; false when start-up failed (the user has been told).
    bool start();

    floor_board::Form1 *floorBoard() const { return m_form1; }
    platform::Services &services() { return m_services; }

    // A new browser window on the start page, maximised in front of the floor board.
    void openBrowser() override;

private:
    platform::Services m_services;
    QPointer<floor_board::Form1> m_form1;
};

} // namespace app
