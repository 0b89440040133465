#pragma once

namespace registration {

// The registration screens lead to one another and back to the floor board through their
// owner, which creates each screen when it is shown.
class RegistrationNavigator
{
public:
    virtual ~RegistrationNavigator() = default;

    virtual void openRegistrationIndex() = 0;
    // Menu 1 drink, 2 meal, 3 other.
    virtual void openMenuRegistration(int menu) = 0;
    virtual void openPeopleRegistration() = 0;
    virtual void returnToFloorBoard() = 0;
};

} // namespace registration
