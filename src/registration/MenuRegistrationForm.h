#pragma once

#include "platform/Form.h"
#include "platform/Services.h"

namespace platform {
class CommandButton;
class Label;
class TextBox;
} // namespace platform

namespace registration {

class RegistrationNavigator;

// The registration screen of one menu: Form3 (drink menu), Form4 (meal menu) or Form5 (other
// menu). Its 80 boxes hold the menu's item names (Text1-Text40) and unit prices
// (Text41-Text80). It loads the stored menu whenever it becomes active and saves all 80 keys
// whenever it closes; there is no separate save and no cancel.
class MenuRegistrationForm : public platform::Form
{
    Q_OBJECT
public:
    static constexpr int kNameLength = 11;

    MenuRegistrationForm(int menu, platform::Services services, RegistrationNavigator &navigator);

    static QString formName(int menu) { return QStringLiteral("Form%1").arg(menu + 2); }

    int menu() const { return m_menu; }
    platform::CommandButton *command1() const { return command(1); }

    void Command1_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

private:
    void loadMenu();

    int m_menu;
    platform::Services m_services;
    RegistrationNavigator &m_navigator;
    // What the boxes show was not read from the store: saving it would overwrite the menu.
    bool m_loadFailed = false;
};

} // namespace registration
