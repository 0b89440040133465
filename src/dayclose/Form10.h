#pragma once

#include "platform/Services.h"
#include "platform/controls/Form.h"

#include <QPointer>
#include <functional>

class QListView;
class QStringListModel;

namespace platform {
class CommandButton;
}

namespace dayclose {

class DayTotals;

// The daily report display that closes the business day: on opening it writes the day totals
// to the daily report and lists the whole report; either button closes the floor board,
// deletes the report and ends the program, one of them after printing the list.
class Form10 : public platform::Form
{
    Q_OBJECT
public:
    // The buttons' given numbers.
    static constexpr int kPrintAndEndButton = 1;
    static constexpr int kEndWithoutPrintingButton = 2;

    // floorBoard is closed at day close; the day totals are written out at opening. endProgram
    // ends the run; the display calls it as the very last step of day close.
    Form10(platform::Services services, platform::Form *floorBoard, const DayTotals *dayTotals,
           std::function<void()> endProgram);
    ~Form10() override;

    QListView *list1() const { return m_list1; }
    platform::CommandButton *printAndEndButton() const { return command(kPrintAndEndButton); }
    platform::CommandButton *endWithoutPrintingButton() const { return command(kEndWithoutPrintingButton); }
    QStringList listedLines() const;

    void Command1_Click();
    void Command2_Click();

protected:
    void Form_Load() override;

private:
    // Closes the floor board and deletes the report; "" or what went wrong.
    QString closeDay();

    platform::Services m_services;
    QPointer<platform::Form> m_floorBoard;
    QPointer<const DayTotals> m_dayTotals;
    std::function<void()> m_endProgram;
    QListView *m_list1 = nullptr;
    QStringListModel *m_lines = nullptr;
    // Set when the report could not be read in full, or the day totals not written to it:
    // day close must not delete what nobody has seen, nor a day's records without its totals.
    // Set too when the settings store cannot be saved: see Form_Load.
    bool m_keepReport = false;
};

} // namespace dayclose
