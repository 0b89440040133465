#pragma once

#include <QString>
#include <QStringList>

// What the settlement and day close write for people: the printed receipt, the settlement
// record and the day-total block of the daily report. Figures are taken as the texts shown
// on screen and never reformatted.
namespace settlement::ReportLines {

struct Figures
{
    QString subtotal;
    QString tax;
    QString total;
};

// 31 lines: the customer, one line per order line (every one, used or not), the figures and
// the date. items and quantities hold the captions of the order lines in order.
QStringList receipt(const QString &customer, const QStringList &items, const QStringList &quantities,
                    const Figures &figures, const QString &when);

// 10 lines, ending with an empty one.
QStringList settlementRecord(const QString &customer, const Figures &figures, const QString &when);

// 7 lines, ending without an empty one.
QStringList dayTotalBlock(const Figures &dayTotals, const QString &when);

// The figures of the settlement records that follow the report's last day-total block, in the
// order they were appended: the bills of a day not yet closed. A record or block counts
// however the line above it ended: its first line may have run on from that line.
QList<Figures> figuresSinceLastBlock(const QStringList &report);

} // namespace settlement::ReportLines
