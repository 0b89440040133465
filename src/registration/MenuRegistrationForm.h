#pragma once

#include "platform/Services.h"
#include "platform/controls/Form.h"
#include "store/MenuCatalogue.h"

namespace platform {
class CommandButton;
class Label;
class TextBox;
} // namespace platform

namespace registration {

class RegistrationNavigator;

// The registration screen of one menu: Form3 (drink menu), Form4 (meal menu) or Form5 (other
// menu). Its 80 boxes hold the menu's item names (Text1-Text40) and unit prices
// (Text41-Text80). It loads the stored menu when it is shown and saves all 80 keys whenever
// it closes; there is no separate save and no cancel.
class MenuRegistrationForm : public platform::Form
{
    Q_OBJECT
public:
    static constexpr int kNameLength = 11;

    // Where each role stands in the numbering of the controls' given names. Box Text n holds
    // key n of the menu, as the catalogue numbers them: slot k's item name in Text k, its unit
    // price in Text(40 + k).
    static constexpr int kTitleLabel = 1;
    static constexpr int kNameHeading = 2;
    static constexpr int kPriceHeading = 3;
    static constexpr int kOkButton = 1;
    static constexpr int nameBoxNumber(int slot) { return slot; }
    static constexpr int priceBoxNumber(int slot) { return store::MenuCatalogue::kSlots + slot; }

    MenuRegistrationForm(int menu, platform::Services services, RegistrationNavigator &navigator);

    static QString formName(int menu) { return QStringLiteral("Form%1").arg(menu + 2); }

    int menu() const { return m_menu; }

    // Roles. Slot 1..40.
    platform::TextBox *nameBox(int slot) const;
    platform::TextBox *priceBox(int slot) const;
    platform::Label *titleLabel() const { return label(kTitleLabel); }
    platform::CommandButton *okButton() const { return command(kOkButton); }

    void Command1_Click();

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    int m_menu;
    platform::Services m_services;
    RegistrationNavigator &m_navigator;
    // What the boxes show was not read from the store: saving it would overwrite the menu.
    bool m_loadFailed = false;
};

} // namespace registration
