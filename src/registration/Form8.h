#pragma once

#include "platform/controls/Form.h"

namespace platform {
class CommandButton;
}

namespace registration {

class RegistrationNavigator;

// The registration index: the junction between the floor board and the registration
// screens. It holds no data; each of its buttons closes it before the next screen shows.
class Form8 : public platform::Form
{
    Q_OBJECT
public:
    // The buttons' given numbers: Command1..Command3 open the registration of menu 1..3;
    // Command6 is blank and does nothing.
    static constexpr int kPeopleButton = 4;
    static constexpr int kBackButton = 5;
    static constexpr int kBlankButton = 6;
    static constexpr int menuButtonNumber(int menu) { return menu; }

    explicit Form8(RegistrationNavigator &navigator);

    // Roles.
    platform::CommandButton *menuButton(int menu) const { return command(menuButtonNumber(menu)); }
    platform::CommandButton *peopleButton() const { return command(kPeopleButton); }
    platform::CommandButton *backButton() const { return command(kBackButton); }

    void Command_Click(int n);

private:
    RegistrationNavigator &m_navigator;
};

} // namespace registration
