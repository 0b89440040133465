#pragma once

#include "settlement/ReportLines.h"

#include <QString>

namespace floor_board {
class Form1;
}
namespace platform {
class TextFiles;
class MessageBox;
} // namespace platform

// The day totals on the floor board: the running sums of the day's bills, which day close
// writes to the daily report.
namespace settlement::DayTotals {

// A day total grown by one bill's figure, as number text; "" when either, or the sum, lies
// beyond what can be computed.
QString add(const QString &dayTotal, const QString &figure);

// The day totals as the settlements added them, bill by bill, starting from none.
ReportLines::Figures sumOf(const QList<ReportLines::Figures> &bills);

// At start-up: a day whose run was cut off (a kill, a power cut) before day close goes on
// from the bills that run recorded, so that day close totals the whole day. After a normal
// day close the report is gone and the totals stay empty. A report that cannot be read is
// said, with why.
void carryOver(floor_board::Form1 &floor, const platform::TextFiles &files, platform::MessageBox &messages);

} // namespace settlement::DayTotals
