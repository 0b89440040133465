#include "dayclose/DayTotals.h"

#include "platform/NumberText.h"
#include "platform/controls/MessageBox.h"
#include "platform/files/TextFiles.h"
#include "store/DataFiles.h"

#include <array>

namespace dayclose {

using platform::NumberText::read;
using platform::NumberText::write;

namespace {

// A message lists this many left-out records at most; the rest are counted.
constexpr qsizetype kListedRecords = 10;

} // namespace

DayTotals::DayTotals(QObject *parent)
    : QObject(parent)
{
}

QString DayTotals::add(const QString &dayTotal, const QString &figure)
{
    const std::optional<double> x = read(dayTotal), y = read(figure);
    return x && y ? write(*x + *y) : QString();
}

std::optional<DayTotals::Figures> DayTotals::plus(const Figures &bill) const
{
    Figures day{add(m_figures.subtotal, bill.subtotal), add(m_figures.tax, bill.tax),
                add(m_figures.total, bill.total)};
    if (day.subtotal.isEmpty() || day.tax.isEmpty() || day.total.isEmpty())
        return std::nullopt;
    return day;
}

bool DayTotals::add(const Figures &bill)
{
    const std::optional<Figures> day = plus(bill);
    if (!day)
        return false;
    m_figures = *day;
    emit changed();
    return true;
}

void DayTotals::carryOver(const platform::TextFiles &files, platform::MessageBox &messages)
{
    // A closed day's records lie above its block and are not this day's: the report is read
    // back from its end to the last block only, however many days it holds.
    const platform::TextFiles::Tail report = files.readTail(store::dailyReport(), &ReportLines::opensDayTotalBlock);
    if (!report.ok) {
        messages.inform(QStringLiteral("日報を読み込めませんでした。日報にある精算は、この日の集計に入りません。\n%1")
                            .arg(report.error));
        return;
    }
    // One figure that cannot be read would otherwise empty a sum, and the next bill would
    // start it over: the record is left out whole, and every other one still counts.
    Figures day = m_figures;
    QList<qsizetype> leftOut;
    for (const ReportLines::Record &record : ReportLines::recordsSinceLastBlock(report.lines)) {
        const Figures &bill = record.figures;
        const std::array<QString, 3> sums{add(day.subtotal, bill.subtotal), add(day.tax, bill.tax),
                                          add(day.total, bill.total)};
        if (!sums[0].isEmpty() && !sums[1].isEmpty() && !sums[2].isEmpty()) {
            day = {sums[0], sums[1], sums[2]};
            continue;
        }
        // The line to point at: the first figure that cannot be read, else the first that
        // cannot be added.
        const std::array<const QString *, 3> figures{&bill.subtotal, &bill.tax, &bill.total};
        qsizetype at = -1;
        for (qsizetype i = 0; i < 3 && at < 0; ++i)
            at = read(*figures[size_t(i)]) ? at : i;
        for (qsizetype i = 0; i < 3 && at < 0; ++i)
            at = sums[size_t(i)].isEmpty() ? i : at;
        leftOut.append(record.subtotalLine + at);
    }
    if (day.subtotal != m_figures.subtotal || day.tax != m_figures.tax || day.total != m_figures.total) {
        m_figures = day;
        emit changed();
    }
    if (leftOut.isEmpty())
        return;

    // Lines are numbered in the whole file, as an editor shows them: the lines above the
    // part read are counted only now, when there is something to point at.
    const std::optional<qint64> above = files.linesBefore(store::dailyReport(), report.offset);
    QStringList where;
    for (qsizetype i = 0; i < leftOut.size() && i < kListedRecords; ++i) {
        const qsizetype at = leftOut.at(i);
        const QString number = above ? QString::number(*above + at + 1)
                                     : QStringLiteral("最後から%1").arg(report.lines.size() - at);
        where << QStringLiteral("%1行目: %2").arg(number, report.lines.at(at));
    }
    if (leftOut.size() > kListedRecords)
        where << QStringLiteral("ほか%1件").arg(leftOut.size() - kListedRecords);
    messages.inform(QStringLiteral("日報（%1）に、計算できない金額の精算があります。その精算は、この日の集計に入れていません。\n%2")
                        .arg(store::dailyReport(), where.join(u'\n')));
}

} // namespace dayclose
