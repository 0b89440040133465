#pragma once

#include "platform/Form.h"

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
    explicit Form8(RegistrationNavigator &navigator);

    // Command1-Command5; Command6 has no handler.
    void Command_Click(int n);

private:
    RegistrationNavigator &m_navigator;
};

} // namespace registration
