#pragma once

#include "platform/Form.h"
#include "platform/Numbered.h"
#include "platform/Services.h"
#include "store/DataFiles.h"

class QStringListModel;

namespace platform {

class Label;
class CommandButton;
class ComboBox;
class TextBox;
class Shape;
class Timer;
} // namespace platform

namespace floor_board {

class FloorNavigator;

// The floor board: the start-up window and hub of the business day. Its controls hold the
// floor state for the whole run (who sits where, who waits, the customers, the current table
// and the day totals); nothing of it is saved.
class Form1 : public platform::Form
{
    Q_OBJECT
public:
    static constexpr int kTables = 18;
    static constexpr int kSeats = 5;
    static constexpr int kSlots = 30;

    // The daily report's file, as the daily report display asks the floor board for it.
    static QString reportFile() { return store::dailyReport(); }

    Form1(platform::Services services, FloorNavigator *navigator = nullptr);
    ~Form1() override;

    // Controls by their given numbers: Label1..Label179 (155-158 do not exist),
    // Command1..Command22, Combo1..Combo18, Shape1..Shape19.
    platform::Label *label(int n) const;
    platform::CommandButton *command(int n) const;
    platform::ComboBox *combo(int table) const;
    platform::Shape *shape(int n) const;
    platform::TextBox *text1() const { return m_text1; }
    platform::Timer *timer1() const { return m_timer1; }
    platform::Timer *timer2() const { return m_timer2; }

    // Roles.
    platform::Label *seatLabel(int table, int seat) const { return label(56 + 5 * table + seat); }
    platform::Label *minuteCounter(int table) const { return label(161 + table); }
    platform::CommandButton *tableButton(int table) const { return command(table); }
    platform::Label *slotName(int slot) const { return label(slot); }
    platform::Label *waitingMinutes(int slot) const { return label(slot + 31); }
    platform::Label *relayLabel() const { return label(31); }
    platform::Label *currentTable() const { return label(152); }
    platform::Label *daySubtotal() const { return label(159); }
    platform::Label *dayTax() const { return label(160); }
    platform::Label *dayTotal() const { return label(161); }

    bool isTableOpen(int table) const;

    // What went wrong at start-up, "" when the data files are in order.
    QString startUpError() const { return m_startUpError; }

    // The regular customers, one list that all 18 customer combos show.
    QStringListModel *customerList() const { return m_customers; }

    // Handlers.
    void Combo_GotFocus(int table);
    // reason: how the focus left the combo (the Tab keys move it on along the tab order).
    void Combo_LostFocus(int table, Qt::FocusReason reason = Qt::OtherFocusReason);
    void Command_Click(int n);
    void SlotLabel_Click(int slot);           // Label1..Label30: pick up from the waiting list
    void Label31_Click();                     // the relay label: return to the waiting list
    void SeatLabel_Click(int table, int seat); // Label62..Label151: drop or pick up
    void Timer1_Timer();
    void Timer2_Timer();

protected:
    void Form_Load() override;

private:
    void buildTablePanels();
    void buildWaitingList();
    void buildRelayAndButtons();
    void buildOffScreenLabels();
    void setTabOrder();
    platform::Label *addLabel(int n, const QRect &twipsGeometry);
    bool prepareDataFiles();

    platform::Services m_services;
    FloorNavigator *m_navigator;
    platform::Numbered<platform::Label, 179> m_labels;
    platform::Numbered<platform::CommandButton, 22> m_commands;
    platform::Numbered<platform::ComboBox, kTables> m_combos;
    platform::Numbered<platform::Shape, 19> m_shapes;
    platform::TextBox *m_text1 = nullptr;
    platform::Timer *m_timer1 = nullptr;
    platform::Timer *m_timer2 = nullptr;
    QStringListModel *m_customers = nullptr;
    QString m_startUpError;
};

} // namespace floor_board
