#include "store/SettlementRecovery.h"

#include "platform/files/TextFiles.h"
#include "store/DataFiles.h"
#include "store/OrderStore.h"

#include <algorithm>

namespace store::SettlementRecovery {

namespace {

// Lines compared as the file holds them: a character that its code page lacks counts as
// what was written for it.
QStringList asWritten(const QStringList &lines)
{
    QStringList written;
    written.reserve(lines.size());
    for (const QString &line : lines)
        written << platform::TextFiles::decode(platform::TextFiles::encode(line));
    return written;
}

// Whether the record's lines stand one after another in the report. Its first line may end
// a line of the report: a record appended to a report whose last line had no line end ran on
// from that line.
bool isRecorded(const QStringList &report, const QStringList &record)
{
    const QStringList wanted = asWritten(record);
    if (wanted.isEmpty())
        return true;
    for (qsizetype i = 0; i + wanted.size() <= report.size(); ++i) {
        if (report.at(i).endsWith(wanted.first())
            && std::equal(wanted.cbegin() + 1, wanted.cend(), report.cbegin() + i + 1))
            return true;
    }
    return false;
}

} // namespace

Result finishCutOffSettlements(platform::SettingsStore &settings, const platform::TextFiles &files)
{
    OrderStore orders(settings);
    QList<int> marked;
    for (int table = 1; table <= OrderStore::kTables; ++table) {
        if (!orders.settlingRecord(table).isEmpty())
            marked << table;
    }
    if (marked.isEmpty())
        return {};

    const platform::TextFiles::Lines report = files.readAll(dailyReport());
    if (!report.ok)
        return {false, report.error};
    const QStringList written = asWritten(report.lines);
    for (const int table : marked) {
        if (isRecorded(written, orders.settlingRecord(table))) {
            // As a finished settlement leaves it: the section dropped, then every line
            // written again, empty.
            orders.forget(table);
            orders.setLines(table, QStringList());
        } else {
            orders.unmarkSettling(table);
        }
    }
    return {true, {}};
}

} // namespace store::SettlementRecovery
