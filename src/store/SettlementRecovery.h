#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class SettingsStore;
class TextFiles;
} // namespace platform

namespace store {

// What start-up does with the tables whose settlement was cut off (OrderStore's mark): the
// daily report says how far each got. A table whose record stands in the report, complete
// and in one piece, was settled: it is emptied as its settlement would have left it. One
// whose record is not there, or only part of it, was not: it keeps its lines, to be settled
// again. Either way the mark goes. So a bill is recorded once, and none is lost.
namespace SettlementRecovery {

struct Result
{
    // Some table was put right in the store's memory: the caller saves it.
    bool changed = false;
    // Why the daily report could not be read; nothing was changed then, the marks stay.
    QString error;
};

// The report is read only when some table is marked.
Result finishCutOffSettlements(platform::SettingsStore &settings, const platform::TextFiles &files);

} // namespace SettlementRecovery

} // namespace store
