#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class SettingsStore;
}

namespace store {

// Where an open order lives between visits of its sheet: table k's lines in section
// "save"(40+k), keys "myd1".."myd57" (the 19 item names, then the 19 quantities, then the
// 19 unit prices), and the one tax rate for all tables under "save1"/"myd81". Every value
// is text, kept exactly as it stood on the sheet. Like every write, changes reach the disk
// with the store's next save().
//
// While a bill is being settled, its table's section also holds the key "settling": the
// settlement record that goes to the daily report, its lines joined by line breaks. The
// settlement saves this mark, with the lines it settles, before it appends the record, and
// emptying the table takes the mark away with the section. A table found marked at start-up
// was therefore cut off between the two (a crash, a kill, a store that took the mark but not
// the emptied table), and whether its record is in the daily report tells whether the bill
// was settled: see SettlementRecovery. The order sheet neither reads nor writes the key.
class OrderStore
{
public:
    static constexpr int kTables = 18;
    static constexpr int kLines = 19;
    static constexpr int kValues = 3 * kLines;

    // The table that the floor board's current-table caption names: the whole text read as
    // a number and equal to one of 1..18; anything else names no table.
    static std::optional<int> tableOf(const QString &currentTable);

    explicit OrderStore(platform::SettingsStore &store)
        : m_store(store)
    {
    }

    // The 57 texts of a table, "" for each that is not stored.
    QStringList lines(int table) const;
    // Writes all 57, empty ones too; nothing is cleared first.
    void setLines(int table, const QStringList &values);
    // Drops the table's whole section, mark included: the table reads as 19 free lines again.
    void forget(int table);

    // The mark of a bill being settled, with the record that its settlement appends.
    void markSettling(int table, const QStringList &record);
    // The record of the mark; empty when the table is not marked.
    QStringList settlingRecord(int table) const;
    void unmarkSettling(int table);

    QString taxRate() const;
    void setTaxRate(const QString &rate);

private:
    platform::SettingsStore &m_store;
};

} // namespace store
