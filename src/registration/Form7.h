#pragma once

#include "platform/Form.h"
#include "platform/Services.h"

namespace platform {
class CommandButton;
class Label;
class ListBox;
class TextBox;
} // namespace platform

namespace registration {

class RegistrationNavigator;

// Staff and customer registration: the staff list "hito.txt" on the left, the regular
// customers "tokui.txt" on the right. Every registration and deletion goes to the file at
// once; the sorted lists show what the files hold.
class Form7 : public platform::Form
{
    Q_OBJECT
public:
    static constexpr int kStaffNameLength = 6;
    static constexpr int kCustomerNameLength = 20;

    Form7(platform::Services services, RegistrationNavigator &navigator);

    // List1, List2, beside Text1, Text2, Command1..Command5 and Label1..Label3.
    platform::ListBox *list(int n) const;

    // Command1 and Command2 register, Command4 and Command5 delete, Command3 is "OK(Enter)".
    void Command_Click(int n);

protected:
    void Form_Load() override;

private:
    // One side of the screen: its name box, its list and its file.
    struct Side
    {
        platform::TextBox *box = nullptr;
        platform::ListBox *list = nullptr;
        QString file;
    };

    void registerName(const Side &side);
    void deleteSelected(const Side &side);
    void reloadList(const Side &side);

    platform::Services m_services;
    RegistrationNavigator &m_navigator;
    Side m_staff;
    Side m_customers;
};

} // namespace registration
