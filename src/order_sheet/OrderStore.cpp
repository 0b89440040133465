/*
 * Keeps each table's order lines and the tax rate in the settings store. lines and setLines move
 * kValues texts between a list and the table's section, under the catalogue's keys 1 to kValues,
 * while the tax rate has one fixed section and key that every table shares.
 */
#include "order_sheet/OrderStore.h"

#include "platform/SettingsStore.h"
#include "registration/MenuCatalogue.h"

namespace order_sheet {

namespace {

using registration::MenuCatalogue;

const QString &taxRateSection()
{
    static const QString section = MenuCatalogue::section(1);
    return section;
}

const QString &taxRateKey()
{
    static const QString key = MenuCatalogue::key(81);
    return key;
}

} // namespace

// Accepts the text only when its number equals a table from 1 to kTables: "3" and "3.0" give table
// 3, while "3.5", "0" or "abc" give none.
std::optional<int> OrderStore::tableOf(const QString &currentTable)
{
    bool ok = false;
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
    const QString s = section(table);
    for (int n = 1; n <= kValues; ++n)
        values << m_store.read(s, MenuCatalogue::key(n));
    return values;
}

void OrderStore::setLines(int table, const QStringList &values)
{
    const QString s = section(table);
    for (int n = 1; n <= kValues; ++n)
        m_store.write(s, MenuCatalogue::key(n), values.value(n - 1));
}

QString OrderStore::taxRate() const
{
    return m_store.read(taxRateSection(), taxRateKey());
}

void OrderStore::setTaxRate(const QString &rate)
{
    m_store.write(taxRateSection(), taxRateKey(), rate);
}

} // namespace order_sheet
