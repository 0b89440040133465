#pragma once

#include <QListWidget>
#include <QStringList>

namespace platform {

// A list of text entries with at most one selected. A sorted list keeps its entries in
// ascending order however they are added, in Japanese collation (kana in syllabary order,
// letters without regard to case); entries that collate alike stay in code point order, so
// the order is always the same for the same entries. Positions count from 0 in that order.
class ListBox : public QListWidget
{
    Q_OBJECT
public:
    ListBox(const QString &name, QWidget *parent, bool sorted);

    bool isSorted() const { return m_sorted; }

    void addEntry(const QString &text);
    // Replaces every entry at once. Gives, for each position of the list, the position in
    // entries of the entry that stands there.
    QList<qsizetype> setEntries(const QStringList &entries);
    void removeEntry(int index);

    int entryCount() const { return count(); }
    QString entry(int index) const;
    QStringList entries() const;

    // The selected entry's position, -1 when none is selected.
    int listIndex() const;
    void setListIndex(int index);

    // Whether a comes before b in a sorted list.
    static bool lessThan(const QString &a, const QString &b);

private:
    bool m_sorted;
};

} // namespace platform
