/*
 * Keeps each table's order lines, its settling mark and the shared tax rate in the settings store,
 * turning table numbers into sections and line indexes into keys. The settling record is stored as
 * one text joined by line breaks and split back into lines on read.
 */
#include "store/OrderStore.h"

#include "platform/files/SettingsStore.h"
#include "store/StoreKeys.h"

namespace store {

namespace {

QString tableSection(int table)
{
    // Table 3 gives section(43), "save43"; tables 1..18 use save41..save58, apart from the menus
    // in save1..save3.
    return section(40 + table);
}

// The tax rate shares the drink menu's section.
const QString &taxRateSection()
{
    static const QString s = section(1);
    return s;
}

const QString &taxRateKey()
{
    static const QString k = key(81);
    return k;
}

const QString &settlingKey()
{
    static const QString k = QStringLiteral("settling");
    return k;
}

} // namespace

std::optional<int> OrderStore::tableOf(const QString &currentTable)
{
    bool ok = false;
    // The whole text must parse: "3.0" gives 3.0, which equals 3, so table 3; "3.5" or "19" match
    // no table.
    const double number = currentTable.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    for (int table = 1; table <= kTables; ++table) {
        if (number == table)
            return table;
    }
    return std::nullopt;
}

QStringList OrderStore::lines(int table) const
{
    QStringList values;
    values.reserve(kValues);
    const QString s = tableSection(table);
    for (int n = 1; n <= kValues; ++n)
        values << m_store.read(s, key(n));
    return values;
}

void OrderStore::setLines(int table, const QStringList &values)
{
    const QString s = tableSection(table);
    for (int n = 1; n <= kValues; ++n)
        m_store.write(s, key(n), values.value(n - 1));
}

void OrderStore::forget(int table)
{
    m_store.deleteSection(tableSection(table));
}

void OrderStore::markSettling(int table, const QStringList &record)
{
    m_store.write(tableSection(table), settlingKey(), record.join(u'\n'));
}

QStringList OrderStore::settlingRecord(int table) const
{
    const QString record = m_store.read(tableSection(table), settlingKey());
    // An empty stored text reads as no mark, not as one empty line.
    return record.isEmpty() ? QStringList() : record.split(u'\n');
}

void OrderStore::unmarkSettling(int table)
{
    m_store.deleteKey(tableSection(table), settlingKey());
}

QString OrderStore::taxRate() const
{
    return m_store.read(taxRateSection(), taxRateKey());
}

void OrderStore::setTaxRate(const QString &rate)
{
    m_store.write(taxRateSection(), taxRateKey(), rate);
}

} // namespace store
