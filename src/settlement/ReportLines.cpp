/*
 * Builds the receipt, the settlement record and the day-total block as lists of lines, with each
 * figure followed by kYen. The record is framed by two kRule lines of 21 '=' signs.
 */
#include "settlement/ReportLines.h"

namespace settlement::ReportLines {

namespace {

const QString kYen = QStringLiteral("　円");
const QString kRule = QString(21, u'=');

} // namespace

QStringList receipt(const QString &customer, const QStringList &items, const QStringList &quantities,
                    const Figures &figures, const QString &when)
{
    QStringList lines{customer + QStringLiteral(" 様"), QString()};
    for (qsizetype i = 0; i < items.size(); ++i)
        lines.append(items[i] + QStringLiteral(" 　") + quantities.value(i));
    // With 19 order lines this comes to 2 + 19 + 3 + 6 + 1 = 31 lines.
    lines << QString() << QString() << QString();
    lines << QStringLiteral("小計　") + figures.subtotal + kYen << QString();
    lines << QStringLiteral("TAX　") + figures.tax + kYen << QString();
    lines << QStringLiteral("合計　") + figures.total + kYen << QString();
    lines << when;
    return lines;
}

QStringList settlementRecord(const QString &customer, const Figures &figures, const QString &when)
{
    // The empty line after the closing rule leaves a blank line before whatever is appended next.
    return {
        kRule,
        customer + QStringLiteral("　様"),
        QString(),
        when,
        QString(),
        QStringLiteral("小計 ") + figures.subtotal + kYen,
        QStringLiteral("TAX  ") + figures.tax + kYen,
        QStringLiteral("合計 ") + figures.total + kYen,
        kRule,
        QString(),
    };
}

QStringList dayTotalBlock(const Figures &dayTotals, const QString &when)
{
    // Fixed banners open and close the block instead of kRule, and no empty line follows the last
    // one.
    return {
        QStringLiteral("======集計結果======="),
        QStringLiteral("小計トータル　") + dayTotals.subtotal + kYen,
        QStringLiteral("TAXトータル　") + dayTotals.tax + kYen,
        QStringLiteral("合計トータル　") + dayTotals.total + kYen,
        QString(),
        when,
        QStringLiteral("======お疲れ様でした======"),
    };
}

} // namespace settlement::ReportLines
