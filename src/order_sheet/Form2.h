#pragma once

#include "menu_entry/MenuButtons.h"
#include "menu_entry/OrderLines.h"
#include "platform/Services.h"
#include "platform/controls/Form.h"

#include <QPointer>
#include <optional>

namespace platform {
class Label;
class CommandButton;
class TextBox;
class Shape;
class TabControl;
} // namespace platform

namespace floor_board {
class Form1;
}

namespace order_sheet {

// The order sheet of the current table: created when a table button opens it, loaded from
// the settings store, and saved back whenever it closes, after which the floor board shows
// again. Its lines live only in the settings store between visits.
class Form2 : public platform::Form, private menu_entry::OrderLines
{
    Q_OBJECT
public:
    static constexpr int kLines = menu_entry::OrderLines::kLines;
    static constexpr int kMenuButtons = menu_entry::kMenuButtons;

    // Where each role stands in the numbering of the controls' given names. Order line i
    // (1..19) is Label2..Label20 for its item name, Label21..Label39 for its quantity,
    // Label40..Label58 for its unit price and Command121..Command139 for its plus button;
    // Command1..Command120 are the menu buttons. The sheet has Label1..Label72 and
    // Command1..Command141.
    static constexpr int kCustomerNameLabel = 1;
    static constexpr int kSubtotalLabel = 59;
    static constexpr int kTotalLabel = 60;
    static constexpr int kTaxAmountLabel = 68;
    static constexpr int kOkButton = 140;
    static constexpr int kSettleButton = 141;
    static constexpr int itemLabelNumber(int line) { return kCustomerNameLabel + line; }
    static constexpr int quantityLabelNumber(int line) { return itemLabelNumber(kLines) + line; }
    static constexpr int priceLabelNumber(int line) { return quantityLabelNumber(kLines) + line; }
    static constexpr int plusButtonNumber(int line) { return kMenuButtons + line; }

    // The sheet reads the floor board's current table when it loads and saves, and shows the
    // floor board again when it closes.
    Form2(platform::Services services, floor_board::Form1 *floorBoard);
    ~Form2() override;

    // Controls by their given names beside label(n), command(n) and text(n).
    platform::TextBox *text1() const { return m_text1; }
    platform::Shape *shape1() const { return m_shape1; }
    platform::TabControl *ssTab1() const { return m_ssTab1; }

    // Roles. Order line i = 1..19; nullptr for a number that names no line.
    platform::Label *customerName() const { return label(kCustomerNameLabel); }
    platform::Label *itemLabel(int line) const;
    platform::Label *quantityLabel(int line) const;
    platform::Label *priceLabel(int line) const;
    platform::CommandButton *plusButton(int line) const;
    // Menu button n = 1..120, or slot 1..40 of menu 1..3.
    platform::CommandButton *menuButton(int n) const;
    platform::CommandButton *menuButton(int menu, int slot) const;
    platform::Label *subtotal() const { return label(kSubtotalLabel); }
    platform::Label *total() const { return label(kTotalLabel); }
    platform::Label *taxAmount() const { return label(kTaxAmountLabel); }
    platform::TextBox *taxRate() const { return m_text1; }
    platform::CommandButton *okButton() const { return command(kOkButton); }
    platform::CommandButton *settleButton() const { return command(kSettleButton); }
    platform::TabControl *menuTabs() const { return m_ssTab1; }
    floor_board::Form1 *floorBoard() const;

    // Closes the sheet the way "Ok" does: the lines and the tax rate are saved and the floor
    // board shows again.
    void closeSheet();
    // Writes the lines and the tax rate to the store as closing does, to be saved with its
    // next save().
    void writeOrder();

    // The 57 texts of the order lines as they are stored: the 19 item names, then the 19
    // quantities, then the 19 unit prices.
    QStringList lineTexts() const;
    // Empties every order line: item name, quantity and unit price.
    void clearLines();

    // Handlers: every button but "精算" (whose click belongs to the settlement), and the
    // quantity labels, by their given numbers.
    void Command_Click(int n);
    void Label_Click(int n);

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void buildOrderLines();
    void buildTotals();
    void buildMenuTabs();
    void buildButtons();
    void buildTabOrder();
    // Missing texts are taken as "".
    void setLineTexts(const QStringList &texts);

    std::optional<int> currentTable() const;

    // The lines as the menu buttons fill them.
    QString itemName(int line) const override;
    void fillLine(int line, const QString &itemName, const QString &quantity, const QString &unitPrice) override;

    platform::Services m_services;
    QPointer<floor_board::Form1> m_floorBoard;
    platform::TextBox *m_text1 = nullptr;
    platform::Shape *m_shape1 = nullptr;
    platform::TabControl *m_ssTab1 = nullptr;
};

} // namespace order_sheet
