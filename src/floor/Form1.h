#pragma once

#include "platform/Services.h"
#include "platform/controls/Form.h"

class QStringListModel;

namespace platform {

class Label;
class CommandButton;
class ComboBox;
class TextBox;
class Shape;
class Timer;
} // namespace platform

namespace dayclose {
class DayTotals;
}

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

    // Where each role stands in the numbering of the controls' given names. Label1..Label30
    // name the waiting-list slots, Label32..Label61 their waiting minutes, Label62..Label151
    // the seats and Label162..Label179 the table minute counters; Command1..Command18 are the
    // table buttons, Combo1..Combo18 the customer combos and Shape1..Shape18 the table frames.
    // Label155..Label158 do not exist.
    static constexpr int kRelayLabel = 31;
    static constexpr int kCurrentTableLabel = 152;
    static constexpr int kDaySubtotalLabel = 159;
    static constexpr int kDayTaxLabel = 160;
    static constexpr int kDayTotalLabel = 161;
    static constexpr int kAttendanceButton = 19;
    static constexpr int kRegistrationButton = 20;
    static constexpr int kDayCloseButton = 21;
    static constexpr int kHomeButton = 22;
    static constexpr int kWaitingListFrame = 19;
    static constexpr int slotNameNumber(int slot) { return slot; }
    static constexpr int waitingMinutesNumber(int slot) { return kRelayLabel + slot; }
    static constexpr int seatLabelNumber(int table, int seat) { return 56 + kSeats * table + seat; }
    static constexpr int minuteCounterNumber(int table) { return kDayTotalLabel + table; }

    Form1(platform::Services services, FloorNavigator *navigator = nullptr);
    ~Form1() override;

    // Controls by their given numbers beside label(n) and command(n): Combo1..Combo18,
    // Shape1..Shape19.
    platform::ComboBox *combo(int table) const;
    platform::Shape *shape(int n) const;
    platform::TextBox *text1() const { return m_text1; }
    platform::Timer *timer1() const { return m_timer1; }
    platform::Timer *timer2() const { return m_timer2; }

    // Roles.
    platform::Label *seatLabel(int table, int seat) const { return label(seatLabelNumber(table, seat)); }
    platform::Label *minuteCounter(int table) const { return label(minuteCounterNumber(table)); }
    platform::CommandButton *tableButton(int table) const { return command(table); }
    platform::Label *slotName(int slot) const { return label(slotNameNumber(slot)); }
    platform::Label *waitingMinutes(int slot) const { return label(waitingMinutesNumber(slot)); }
    platform::Label *relayLabel() const { return label(kRelayLabel); }
    platform::Label *currentTable() const { return label(kCurrentTableLabel); }
    platform::Label *daySubtotal() const { return label(kDaySubtotalLabel); }
    platform::Label *dayTax() const { return label(kDayTaxLabel); }
    platform::Label *dayTotal() const { return label(kDayTotalLabel); }
    // The day totals that the three labels above show; the settlement adds to them and day
    // close writes them out. At start-up they carry over the bills of a run cut off before
    // day close.
    dayclose::DayTotals *dayTotals() const { return m_dayTotals; }
    platform::CommandButton *attendanceButton() const { return command(kAttendanceButton); }
    platform::CommandButton *registrationButton() const { return command(kRegistrationButton); }
    platform::CommandButton *dayCloseButton() const { return command(kDayCloseButton); }
    platform::CommandButton *homeButton() const { return command(kHomeButton); }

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
    void SlotLabel_Click(int slot);            // Label1..Label30: pick up from the waiting list
    void Label31_Click();                      // the relay label: return to the waiting list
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
    void buildTabOrder();
    platform::Shape *addShape(int n, const QRect &geometry, const QColor &border);
    bool prepareDataFiles();

    platform::Services m_services;
    FloorNavigator *m_navigator;
    platform::Numbered<platform::ComboBox> m_combos;
    platform::Numbered<platform::Shape> m_shapes;
    platform::TextBox *m_text1 = nullptr;
    platform::Timer *m_timer1 = nullptr;
    platform::Timer *m_timer2 = nullptr;
    QStringListModel *m_customers = nullptr;
    dayclose::DayTotals *m_dayTotals = nullptr;
    QString m_startUpError;
};

} // namespace floor_board
