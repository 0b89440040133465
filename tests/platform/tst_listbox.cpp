/*
 * Checks ListBox's order and selection. A sorted list must show its entries in the same collation
 * order whether they were added one at a time or set together. An unsorted list keeps the order of
 * adding. A click with Control held must still leave a single selected row. The third constructor
 * argument chooses between sorted and unsorted.
 */
#include "platform/Application.h"
#include "platform/controls/Form.h"
#include "platform/controls/ListBox.h"

#include <QTest>

using platform::ListBox;

class TestListBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void sortedWhateverTheOrderOfAdding_data();
    void sortedWhateverTheOrderOfAdding();
    void unsortedKeepsTheOrderOfAdding();
    void oneSelectionAtMost();
};

void TestListBox::sortedWhateverTheOrderOfAdding_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("shown");

    // Case does not separate words: Ann and ann stay together, ahead of Bea and bob.
    QTest::newRow("latin, case does not split")
        << QStringList{"bob", "Ann", "ann", "Bea"} << QStringList{"Ann", "ann", "Bea", "bob"};
    QTest::newRow("kana in syllabary order")
        << QStringList{u"ゆき"_qs, u"さくら"_qs, u"あおい"_qs} << QStringList{u"あおい"_qs, u"さくら"_qs, u"ゆき"_qs};
    // Katakana is not sorted after hiragana: カナ falls between あい and ミカ by its sound.
    QTest::newRow("hiragana and katakana interleave")
        << QStringList{u"ミカ"_qs, u"あい"_qs, u"カナ"_qs} << QStringList{u"あい"_qs, u"カナ"_qs, u"ミカ"_qs};
    // Empty and blank entries come first, and the second b is kept rather than merged.
    QTest::newRow("empty and blank first, duplicates kept")
        << QStringList{"b", "", " ", "b", "a"} << QStringList{"", " ", "a", "b", "b"};
}

void TestListBox::sortedWhateverTheOrderOfAdding()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, shown);
    platform::Form form("FormT", 3000, 3000);
    ListBox one("List1", &form, true);
    for (const QString &entry : added)
        one.addEntry(entry);
    QCOMPARE(one.entries(), shown);

    // The same rows go in through setEntries, so both ways of filling must give one order.
    ListBox all("List2", &form, true);
    all.setEntries(added);
    QCOMPARE(all.entries(), shown);
}

void TestListBox::unsortedKeepsTheOrderOfAdding()
{
    platform::Form form("FormT", 3000, 3000);
    ListBox list("List1", &form, false);
    list.setEntries({"c", "a"});
    list.addEntry("b");
    QCOMPARE(list.entries(), QStringList({"c", "a", "b"}));
}

void TestListBox::oneSelectionAtMost()
{
    platform::Form form("FormT", 3000, 3000);
    ListBox list("List1", &form, true);
    list.setGeometry(0, 0, 100, 100);
    list.setEntries({"a", "b", "c"});
    form.showForm();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Filling selects nothing, and listIndex reports that as -1.
    QCOMPARE(list.listIndex(), -1);

    const auto clickRow = [&](int row) {
        // With Control held, a list that allows many selections would add the row; here the second
        // click must replace the first, so only row 0 stays selected.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list.visualItemRect(list.item(row)).center());
    };
    clickRow(2);
    clickRow(0);
    QCOMPARE(list.listIndex(), 0);
    QCOMPARE(list.selectedItems().size(), 1);

    list.removeEntry(0);
    // After row 0 is removed, the other entries move up to b and c, and -1 clears the selection.
    list.setListIndex(-1);
    QCOMPARE(list.listIndex(), -1);
    QCOMPARE(list.entries(), QStringList({"b", "c"}));
}

QTEST_MAIN(TestListBox)
#include "tst_listbox.moc"
