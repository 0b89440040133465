/*
 * Keeps a single-selection list whose entries, when sorted, are placed by lessThan. addEntry finds
 * the place by binary search, and setEntries stable-sorts the positions of its input and fills the
 * widget in that order. Both use one shared Japanese collator.
 */
#include "platform/controls/ListBox.h"

#include <QCollator>

#include <algorithm>
#include <numeric>

namespace platform {

namespace {

const QCollator &japaneseCollator()
{
    // Built once, on the first call, and shared by every list. It is case-insensitive, so letters
    // of either case collate alike.
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Japanese, QLocale::Japan)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

ListBox::ListBox(const QString &name, QWidget *parent, bool sorted)
    : QListWidget(parent)
    , m_sorted(sorted)
{
    setObjectName(name);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    setUniformItemSizes(true);
}

bool ListBox::lessThan(const QString &a, const QString &b)
{
    const int order = japaneseCollator().compare(a, b);
    // Where the collator finds two strings equal, such as "abc" and "ABC", code point order
    // decides.
    return order != 0 ? order < 0 : a < b;
}

void ListBox::addEntry(const QString &text)
{
    int row = count();
    if (m_sorted) {
        // After every entry that does not come after it: equal entries keep their order.
        int low = 0;
        int high = count();
        // Finds the first row whose entry comes after text. For "b" into ["a","b","c"]: mid 1
        // gives "b" not before "b", so low becomes 2; mid 2 gives "b" before "c", so high becomes
        // 2. The new "b" goes to row 2, after the old one.
        while (low < high) {
            const int mid = (low + high) / 2;
            if (lessThan(text, item(mid)->text()))
                high = mid;
            else
                low = mid + 1;
        }
        row = low;
    }
    insertItem(row, text);
}

QList<qsizetype> ListBox::setEntries(const QStringList &entries)
{
    // from starts as 0, 1, 2, ...; once sorted, from[i] is the position in entries of the entry
    // shown at row i.
    QList<qsizetype> from(entries.size());
    std::iota(from.begin(), from.end(), 0);
    if (m_sorted) {
        std::stable_sort(from.begin(), from.end(),
                         [&](qsizetype a, qsizetype b) { return lessThan(entries.at(a), entries.at(b)); });
    }
    QStringList ordered;
    ordered.reserve(entries.size());
    for (const qsizetype at : from)
        ordered.append(entries.at(at));
    clear();
    addItems(ordered);
    return from;
}

void ListBox::removeEntry(int index)
{
    delete takeItem(index);
}

QString ListBox::entry(int index) const
{
    const QListWidgetItem *it = item(index);
    return it ? it->text() : QString();
}

QStringList ListBox::entries() const
{
    QStringList all;
    all.reserve(count());
    for (int i = 0; i < count(); ++i)
        all.append(item(i)->text());
    return all;
}

int ListBox::listIndex() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void ListBox::setListIndex(int index)
{
    // An index out of range, such as -1, clears the selection instead.
    if (QListWidgetItem *it = item(index))
        setCurrentItem(it, QItemSelectionModel::ClearAndSelect);
    else
        clearSelection();
}

} // namespace platform
