#pragma once

#include "dayclose/ReportLines.h"

#include <QObject>
#include <optional>

namespace platform {
class TextFiles;
class MessageBox;
} // namespace platform

namespace dayclose {

// The day totals: the running sums of the day's bills, as number text, "" before the first
// bill. The settlement adds each bill, day close writes them to the daily report, and the
// floor board shows them in its off-screen labels; all three work on this one object.
class DayTotals : public QObject
{
    Q_OBJECT
public:
    using Figures = ReportLines::Figures;

    explicit DayTotals(QObject *parent = nullptr);

    const Figures &figures() const { return m_figures; }

    // The totals with one more bill: each a running sum of its own figure, as shown. Nothing
    // when a figure of the bill, or a sum, lies beyond what can be computed.
    std::optional<Figures> plus(const Figures &bill) const;

    // Adds a bill as plus() does; false, with nothing changed, where plus() gives nothing.
    bool add(const Figures &bill);

    // At start-up: a day whose run was cut off (a kill, a power cut) before day close goes on
    // from the bills that run recorded since the report's last day-total block, added as the
    // settlements added them, so that day close totals the whole day. Only the report's lines
    // from that block on are read. A record whose figures cannot be added is left out, and
    // said, with its line; a report that cannot be read is said, with why.
    void carryOver(const platform::TextFiles &files, platform::MessageBox &messages);

    // A day total grown by one bill's figure, as number text; "" when either, or the sum,
    // lies beyond what can be computed.
    static QString add(const QString &dayTotal, const QString &figure);

signals:
    void changed();

private:
    Figures m_figures;
};

} // namespace dayclose
