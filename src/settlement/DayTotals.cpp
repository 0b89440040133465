/*
 * Adds bills' figures as number text and, at start-up, puts the sums of the bills recorded since
 * the daily report's last day-total block on the floor board. carryOver() reads the report, picks
 * those bills through ReportLines, folds them with sumOf() and add(), then sets the three
 * captions.
 */
#include "settlement/DayTotals.h"

#include "floor/Form1.h"
#include "platform/NumberText.h"
#include "platform/controls/Label.h"
#include "platform/controls/MessageBox.h"
#include "platform/files/TextFiles.h"
#include "store/DataFiles.h"

#include <optional>

namespace settlement::DayTotals {

using platform::NumberText::read;
using platform::NumberText::write;

QString add(const QString &dayTotal, const QString &figure)
{
    const std::optional<double> x = read(dayTotal), y = read(figure);
    // Empty when either text yields no number, or when write cannot show the sum.
    return x && y ? write(*x + *y) : QString();
}

ReportLines::Figures sumOf(const QList<ReportLines::Figures> &bills)
{
    // Each figure starts from an empty text and grows bill by bill, in the order given.
    ReportLines::Figures day;
    for (const ReportLines::Figures &bill : bills) {
        day.subtotal = add(day.subtotal, bill.subtotal);
        day.tax = add(day.tax, bill.tax);
        day.total = add(day.total, bill.total);
    }
    return day;
}

void carryOver(floor_board::Form1 &floor, const platform::TextFiles &files, platform::MessageBox &messages)
{
    const platform::TextFiles::Lines report = files.readAll(store::dailyReport());
    // An unreadable report leaves the floor board's day totals as they were.
    if (!report.ok) {
        messages.inform(QStringLiteral("日報を読み込めませんでした。日報にある精算は、この日の集計に入りません。\n%1")
                            .arg(report.error));
        return;
    }
    const QList<ReportLines::Figures> bills = ReportLines::figuresSinceLastBlock(report.lines);
    // With no bills since the last block, the captions are not touched.
    if (bills.isEmpty())
        return;
    const ReportLines::Figures day = sumOf(bills);
    floor.daySubtotal()->setCaption(day.subtotal);
    floor.dayTax()->setCaption(day.tax);
    floor.dayTotal()->setCaption(day.total);
}

} // namespace settlement::DayTotals
