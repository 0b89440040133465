#pragma once

#include "platform/Services.h"
#include "platform/controls/Form.h"
#include "platform/files/TextFiles.h"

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

    // The two sides, numbered as their boxes and lists are: Text1 and List1 hold the staff,
    // Text2 and List2 the regular customers. Side s registers with Command s and deletes
    // with Command(s + 3); Command3 is "OK(Enter)".
    static constexpr int kStaffSide = 1;
    static constexpr int kCustomerSide = 2;
    static constexpr int kOkButton = 3;
    static constexpr int registerButtonNumber(int side) { return side; }
    static constexpr int deleteButtonNumber(int side) { return kOkButton + side; }

    Form7(platform::Services services, RegistrationNavigator &navigator);

    // List1, List2, beside Text1, Text2, Command1..Command5 and Label1..Label3.
    platform::ListBox *list(int n) const;

    // Roles, by side.
    platform::TextBox *nameBox(int side) const { return text(side); }
    platform::ListBox *nameList(int side) const { return list(side); }
    platform::CommandButton *registerButton(int side) const { return command(registerButtonNumber(side)); }
    platform::CommandButton *deleteButton(int side) const { return command(deleteButtonNumber(side)); }
    platform::CommandButton *okButton() const { return command(kOkButton); }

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
        // The file as last read or written, and for each entry of the list, in the list's
        // order, the line of the file that it is: a deletion writes every other line back
        // with its own bytes.
        platform::TextFiles::Lines read;
        QList<qsizetype> lines;
    };

    void registerName(Side &side);
    void deleteSelected(Side &side);
    void reloadList(Side &side);

    platform::Services m_services;
    RegistrationNavigator &m_navigator;
    Side m_staff;
    Side m_customers;
};

} // namespace registration
