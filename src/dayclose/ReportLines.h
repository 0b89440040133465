#pragma once

#include <QString>
#include <QStringList>

// What the daily report holds: the settlement records and the day-total block, as written
// and as read back. Figures are taken as the texts shown on screen and never reformatted.
namespace dayclose::ReportLines {

struct Figures
{
    QString subtotal;
    QString tax;
    QString total;
};

// 10 lines, ending with an empty one.
QStringList settlementRecord(const QString &customer, const Figures &figures, const QString &when);

// 7 lines, ending without an empty one.
QStringList dayTotalBlock(const Figures &dayTotals, const QString &when);

// Whether a line of the report opens a day-total block. It counts however the line above it
// ended: it may have run on from that line.
bool opensDayTotalBlock(const QString &line);

// A settlement record as read back: its figures as written, and where its subtotal line
// stands among the lines read (its tax and total lines follow it).
struct Record
{
    Figures figures;
    qsizetype subtotalLine = 0;
};

// The settlement records that follow the report's last day-total block, in the order they
// were appended: the bills of a day not yet closed. A record counts however the line above
// it ended: its first line may have run on from that line.
QList<Record> recordsSinceLastBlock(const QStringList &report);

} // namespace dayclose::ReportLines
