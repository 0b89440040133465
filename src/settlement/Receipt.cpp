/*
 * Lays out the printed receipt as lines: the customer and a blank line, each item with its
 * quantity, three blank lines, each figure with a blank line after it, then the date.
 */
#include "settlement/Receipt.h"

namespace settlement {

QStringList receipt(const QString &customer, const QStringList &items, const QStringList &quantities,
                    const dayclose::ReportLines::Figures &figures, const QString &when)
{
    const QString yen = QStringLiteral("　円");
    QStringList lines{customer + QStringLiteral(" 様"), QString()};
    for (qsizetype i = 0; i < items.size(); ++i)
        lines.append(items[i] + QStringLiteral(" 　") + quantities.value(i));
    lines << QString() << QString() << QString();
    lines << QStringLiteral("小計　") + figures.subtotal + yen << QString();
    lines << QStringLiteral("TAX　") + figures.tax + yen << QString();
    lines << QStringLiteral("合計　") + figures.total + yen << QString();
    lines << when;
    return lines;
}

} // namespace settlement
