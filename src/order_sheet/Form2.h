#pragma once

#include "floor/Form1.h"
#include "menu_entry/OrderLines.h"
#include "platform/Form.h"
#include "platform/Numbered.h"
#include "platform/Services.h"

#include <QPointer>
#include <optional>

namespace platform {
class Label;
class CommandButton;
class TextBox;
class Shape;
class TabControl;
} // namespace platform

namespace order_sheet {

// The order sheet of the current table: created when a table button opens it, loaded from
// the settings store, and saved back whenever it closes, after which the floor board shows
// again. Its lines live only in the settings store between visits.
class Form2 : public platform::Form, private menu_entry::OrderLines
{
    Q_OBJECT
public:
    static constexpr int kLines = menu_entry::OrderLines::kLines;
    static constexpr int kMenuButtons = 120;

    // The sheet reads the floor board's current table when it loads and saves, and shows the
    // floor board again when it closes.
    Form2(platform::Services services, floor_board::Form1 *floorBoard);
    ~Form2() override;

    // Controls by their given numbers: Label1..Label72, Command1..Command141.
    platform::Label *label(int n) const;
    platform::CommandButton *command(int n) const;
    platform::TextBox *text1() const { return m_text1; }
    platform::Shape *shape1() const { return m_shape1; }
    platform::TabControl *ssTab1() const { return m_ssTab1; }

    // Roles. Order line i = 1..19.
    platform::Label *customerName() const { return label(1); }
    platform::Label *itemLabel(int line) const { return lineLabel(line, 1); }
    platform::Label *quantityLabel(int line) const { return lineLabel(line, 20); }
    platform::Label *priceLabel(int line) const { return lineLabel(line, 39); }
    platform::CommandButton *plusButton(int line) const;
    // Menu button n = 1..120, or slot 1..40 of menu 1..3.
    platform::CommandButton *menuButton(int n) const;
    platform::CommandButton *menuButton(int menu, int slot) const;
    platform::Label *subtotal() const { return label(59); }
    platform::Label *total() const { return label(60); }
    platform::Label *taxAmount() const { return label(68); }
    platform::TextBox *taxRate() const { return m_text1; }
    platform::CommandButton *okButton() const { return command(140); }
    platform::CommandButton *settleButton() const { return command(141); }
    platform::TabControl *menuTabs() const { return m_ssTab1; }
    floor_board::Form1 *floorBoard() const { return m_floorBoard; }

    // Closes the sheet the way "Ok" does: the lines and the tax rate are saved and the floor
    // board shows again.
    void closeSheet();
    // Writes the lines and the tax rate to the store as closing does, to be saved with its
    // next save().
    void writeOrder();

    // Handlers: every button but "精算" (whose click belongs to the settlement) and the
    // quantity labels Label21..Label39.
    void Command_Click(int n);
    void Label_Click(int n);

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    platform::Label *lineLabel(int line, int offset) const;
    platform::Label *addLabel(int n, const QRect &geometry);
    platform::CommandButton *addCommand(int n, const QString &caption, const QRect &geometry);
    void buildOrderLines();
    void buildTotals();
    void buildMenuTabs();
    void buildButtons();
    void setTabOrder();

    std::optional<int> currentTable() const;

    // The lines as the menu buttons fill them.
    QString itemName(int line) const override;
    void fillLine(int line, const QString &itemName, const QString &quantity, const QString &unitPrice) override;

    platform::Services m_services;
    QPointer<floor_board::Form1> m_floorBoard;
    platform::Numbered<platform::Label, 72> m_labels;
    platform::Numbered<platform::CommandButton, 141> m_commands;
    platform::TextBox *m_text1 = nullptr;
    platform::Shape *m_shape1 = nullptr;
    platform::TabControl *m_ssTab1 = nullptr;
};

} // namespace order_sheet
