/*
 * Writes and reads back the daily report's lines: settlementRecord lays one bill out as a ten-line
 * record, dayTotalBlock writes the day's closing block, and recordsSinceLastBlock collects the
 * bill figures written after the last such block. The reader finds records by rule lines at fixed
 * offsets and cuts each figure out between its label and the yen suffix, so the writers' layout
 * and the reader's offsets must change together.
 */
#include "dayclose/ReportLines.h"

#include <optional>

namespace dayclose::ReportLines {

namespace {

const QString kYen = QStringLiteral("　円");
const QString kRule = QString(21, u'=');
const QString kBlockStart = QStringLiteral("======集計結果=======");
const QString kRecordSubtotal = QStringLiteral("小計 ");
const QString kRecordTax = QStringLiteral("TAX  ");
const QString kRecordTotal = QStringLiteral("合計 ");
constexpr qsizetype kRecordLines = 10;

// The figure of a record's line, or nothing when the line is not one of label's.
std::optional<QString> figureOf(const QString &line, const QString &label)
{
    // The length check keeps the label and the suffix from overlapping on a line too short to hold
    // both.
    if (!line.startsWith(label) || !line.endsWith(kYen) || line.size() < label.size() + kYen.size())
        return std::nullopt;
    return line.mid(label.size(), line.size() - label.size() - kYen.size());
}

} // namespace

QStringList settlementRecord(const QString &customer, const Figures &figures, const QString &when)
{
    return {
        kRule,
        customer + QStringLiteral("　様"),
        QString(),
        when,
        QString(),
        kRecordSubtotal + figures.subtotal + kYen,
        kRecordTax + figures.tax + kYen,
        kRecordTotal + figures.total + kYen,
        kRule,
        QString(),
    };
}

QStringList dayTotalBlock(const Figures &dayTotals, const QString &when)
{
    return {
        kBlockStart,
        QStringLiteral("小計トータル　") + dayTotals.subtotal + kYen,
        QStringLiteral("TAXトータル　") + dayTotals.tax + kYen,
        QStringLiteral("合計トータル　") + dayTotals.total + kYen,
        QString(),
        when,
        QStringLiteral("======お疲れ様でした======"),
    };
}

bool opensDayTotalBlock(const QString &line)
{
    return line.endsWith(kBlockStart);
}

QList<Record> recordsSinceLastBlock(const QStringList &report)
{
    qsizetype from = 0;
    // Scanning backward finds the last block; with none, from stays 0 and the whole report is
    // read.
    for (qsizetype i = report.size() - 1; i >= 0; --i) {
        if (opensDayTotalBlock(report.at(i))) {
            from = i + 1;
            break;
        }
    }
    QList<Record> bills;
    // i + 9 <= size means lines i to i + 8 exist, so a record lacking only its final blank line
    // still counts: with nine lines from 0, i = 0 is read.
    for (qsizetype i = from; i + kRecordLines - 1 <= report.size(); ++i) {
        if (!report.at(i).endsWith(kRule) || report.value(i + 8) != kRule)
            continue;
        const std::optional<QString> subtotal = figureOf(report.at(i + 5), kRecordSubtotal);
        const std::optional<QString> tax = figureOf(report.at(i + 6), kRecordTax);
        const std::optional<QString> total = figureOf(report.at(i + 7), kRecordTotal);
        if (subtotal && tax && total) {
            bills.append({{*subtotal, *tax, *total}, i + 5});
            // With the loop's own step, the scan resumes after the closing rule, so that rule is
            // not taken to open another record.
            i += 8;
        }
    }
    return bills;
}

} // namespace dayclose::ReportLines
