/*
 * Tests the attendance screen Form6 on top of a real floor board built by startFloorBoard, whose
 * waiting list is set and read back through WaitingListText. Each test gets a fresh environment
 * and board from init, opens the screen with open, and drives it with press, which types a name
 * and clicks 出勤 or 退勤. cleanup tears down the screen, then the board, then the environment. The
 * cases cover filling the combo from hito.txt, where a clock in or out lands in the waiting list,
 * which message it shows, and what the box keeps afterwards.
 */
#include "attendance/Form6.h"
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Label.h"
#include "support/FloorBoardFixture.h"
#include "support/TestEnvironment.h"
#include "support/WaitingListText.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

using attendance::Form6;
using floor_board::Form1;

// Clock in and clock out against a real floor board, whose waiting list is written as
// WaitingListText says.
class TestForm6 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void init();
    void cleanup();

    void staffListFillsTheCombo_data();
    void staffListFillsTheCombo();
    void reopeningReadsTheListAfresh();
    void clockInAndOut_data();
    void clockInAndOut();
    void clockOutEmptiesOnlyItsSlot();
    void pickedNameIsClockedIn();
    void backUnloadsAndShowsTheFloorBoard();

private:
    Form6 *open();
    void press(platform::CommandButton *button, const QString &name);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<Form1> m_board;
    // Guarded pointer, because the back button destroys the screen; it then reads null and the
    // delete in cleanup does nothing.
    QPointer<Form6> m_form;
};

void TestForm6::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_board = startFloorBoard(*m_env);
}

void TestForm6::cleanup()
{
    // The screen goes first, while its parent board still exists.
    delete m_form;
    m_board.reset();
    m_env.reset();
}

Form6 *TestForm6::open()
{
    // Hidden as the board is when the screen takes over; backUnloadsAndShowsTheFloorBoard checks
    // that it comes back.
    m_board->hide();
    m_form = new Form6(m_env->services(), m_board.get());
    m_form->showForm();
    return m_form;
}

// Types the name into the box, as the manager would, and presses 出勤 or 退勤.
void TestForm6::press(platform::CommandButton *button, const QString &name)
{
    QLineEdit *edit = m_form->combo1()->lineEdit();
    // Cleared first, since a refused clock in leaves the name in the box and the next action in a
    // row would otherwise append to it.
    edit->clear();
    QTest::keyClicks(edit, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestForm6::staffListFillsTheCombo_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArray>("hito");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("file order, empty line, repeated name")
        << "bytes" << QByteArray("Ben\r\n\r\nAiko\r\nBen\r\n") << QStringList{"Ben", "", "Aiko", "Ben"};
    QTest::newRow("shift-jis names") << "bytes" << QByteArray("\x8e\x52\x93\x63\r\n") << QStringList{u"山田"_qs};
    QTest::newRow("empty list") << "bytes" << QByteArray() << QStringList{};
    QTest::newRow("file gone since start-up") << "missing" << QByteArray() << QStringList{};
    QTest::newRow("file unreadable") << "folder" << QByteArray() << QStringList{};
}

void TestForm6::staffListFillsTheCombo()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, hito);
    // Each row starts with no list file. "missing" leaves it absent; "folder" puts a directory in
    // its place, so reading it fails.
    QFile::remove(m_env->dataPath("hito.txt"));
    if (fixture == "bytes")
        m_env->writeBytes("hito.txt", hito);
    else if (fixture == "folder")
        QVERIFY(m_env->dataDir().mkdir("hito.txt"));

    open();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    QStringList items;
    for (int i = 0; i < m_form->combo1()->count(); ++i)
        items << m_form->combo1()->itemText(i);
    QTEST(items, "items");
    // The box starts empty even when the list has names: nothing is picked for the manager.
    QCOMPARE(m_form->combo1()->text(), "");
    QCOMPARE(QApplication::focusWidget(), m_form->combo1());
    QVERIFY(m_env->messages.shown().isEmpty());

    // Whatever the list, a typed name is clocked in.
    press(m_form->clockInButton(), "Typed");
    QCOMPARE(WaitingListText::get(*m_board), QStringList{"Typed"});
}

void TestForm6::reopeningReadsTheListAfresh()
{
    m_env->writeBytes("hito.txt", "Aiko\r\n");
    open();
    QCOMPARE(m_form->combo1()->count(), 1);
    QTest::mouseClick(m_form->backButton(), Qt::LeftButton);
    QTRY_VERIFY(m_form.isNull());

    // Added while the screen is unloaded; a count of 2 on the next open shows the file is read
    // again at each open.
    QVERIFY(m_env->files->appendLine("hito.txt", "Chika").ok);
    open();
    QCOMPARE(m_form->combo1()->count(), 2);
    QCOMPARE(m_form->combo1()->itemText(1), "Chika");
    QCOMPARE(m_form->combo1()->text(), "");
}

void TestForm6::clockInAndOut_data()
{
    QTest::addColumn<QStringList>("waiting");
    QTest::addColumn<QStringList>("actions"); // "in:name" or "out:name"
    QTest::addColumn<QStringList>("waitingAfter");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("boxAfter");

    using L = QStringList;
    // The expected messages come from Form6 itself, so these rows do not copy its wording.
    const QString in = Form6::alreadyInText();
    const QString out = Form6::alreadyOutText();
    const QString full = Form6::listFullText();
    const L thirty = WaitingListText::thirtyNames();

    QTest::newRow("first free slot") << L{} << L{"in:Aiko"} << L{"Aiko"} << L{} << "";
    QTest::newRow("a trailing blank makes another name")
        << L{"Aiko=3"} << L{"in:Aiko "} << L{"Aiko=3", "Aiko "} << L{} << "";
    QTest::newRow("the slot a clock out freed comes first")
        << L{"A", "B=4", "C", "D"} << L{"out:B", "in:E"} << L{"A", "E", "C", "D"} << L{} << "";
    QTest::newRow("already in, further down") << L{"A", "", "B", "C", "D", "E", "Aiko"} << L{"in:Aiko"}
                                              << L{"A", "", "B", "C", "D", "E", "Aiko"} << L{in} << "Aiko";
    QTest::newRow("already in while seated") << L{"~Aiko"} << L{"in:Aiko"} << L{"~Aiko"} << L{in} << "Aiko";
    QTest::newRow("empty name while a slot is free") << L{"A"} << L{"in:"} << L{"A"} << L{in} << "";
    // Only the first slot holding the name is emptied; the second equal name stays.
    QTest::newRow("first of two equal names") << L{"Aiko=1", "Aiko=2"} << L{"out:Aiko"} << L{"", "Aiko=2"} << L{} << "";
    QTest::newRow("clock out twice") << L{"Aiko=5"} << L{"out:Aiko", "out:Aiko"} << L{} << L{out} << "Aiko";
    // Names must match exactly, so nothing is clocked out and the typed name stays in the box.
    QTest::newRow("case differs") << L{"Aiko"} << L{"out:aiko"} << L{"Aiko"} << L{out} << "aiko";
    QTest::newRow("empty name while a slot is free, clock out") << L{"A=2"} << L{"out:"} << L{"A=2"} << L{} << "";
    // The slot stays greyed when its seated person leaves, and so does the next name in it.
    QTest::newRow("clock out while seated, then in")
        << L{"~Aiko=4", "Ben"} << L{"out:Aiko", "in:Chika"} << L{"~Chika", "Ben"} << L{} << "";
    // A full list keeps the name in the box and says why.
    QTest::newRow("full list") << thirty << L{"in:New"} << thirty << L{full} << "New";
    QTest::newRow("full list, empty name") << thirty << L{"in:"} << thirty << L{full} << "";
    QTest::newRow("full list, clock out of an empty name") << thirty << L{"out:"} << thirty << L{out} << "";
}

void TestForm6::clockInAndOut()
{
    QFETCH(QStringList, waiting);
    QFETCH(QStringList, actions);
    WaitingListText::set(*m_board, waiting);
    // A marker caption checked again at the end: clocking in or out must leave this label alone.
    m_board->relayLabel()->setCaption("Held");
    open();

    for (const QString &action : actions) {
        // Splits at the first colon, e.g. "out:B" gives colon 3, button "out" and name "B"; "in:"
        // gives an empty name.
        const qsizetype colon = action.indexOf(u':');
        press(action.left(colon) == u"in" ? m_form->clockInButton() : m_form->clockOutButton(), action.mid(colon + 1));
    }

    QTEST(WaitingListText::get(*m_board), "waitingAfter");
    QTEST(m_env->messages.texts(), "messages");
    // Every message shown must be a plain notice, never a question.
    for (const auto &shown : m_env->messages.shown())
        QVERIFY(!shown.question);
    QTEST(m_form->combo1()->text(), "boxAfter");
    QCOMPARE(m_board->relayLabel()->caption(), "Held");
}

void TestForm6::clockOutEmptiesOnlyItsSlot()
{
    open();
    for (int slot = 1; slot <= Form1::kSlots; ++slot) {
        QStringList waiting;
        for (int n = 1; n <= Form1::kSlots; ++n)
            waiting << QStringLiteral("N%1=%2").arg(n).arg(n + 100);
        WaitingListText::set(*m_board, waiting);
        press(m_form->clockOutButton(), QStringLiteral("N%1").arg(slot));
        waiting[slot - 1].clear();
        // Emptying the last slot leaves nothing after it, so the expected list is one entry
        // shorter instead of ending in a blank.
        if (slot == Form1::kSlots)
            waiting.removeLast();
        QCOMPARE(WaitingListText::get(*m_board), waiting);
    }
    QVERIFY(m_env->messages.shown().isEmpty());
}

void TestForm6::pickedNameIsClockedIn()
{
    m_env->writeBytes("hito.txt", "Aiko\r\nBen\r\n");
    open();
    // Picked from the list rather than typed, to show a chosen item is clocked in like a typed
    // one.
    m_form->combo1()->setCurrentIndex(1);
    QTest::mouseClick(m_form->clockInButton(), Qt::LeftButton);
    QCOMPARE(WaitingListText::get(*m_board), QStringList{"Ben"});
    QCOMPARE(m_form->combo1()->text(), "");
    // The box is cleared after clocking in, but the list itself keeps both names.
    QCOMPARE(m_form->combo1()->count(), 2);
}

void TestForm6::backUnloadsAndShowsTheFloorBoard()
{
    open();
    QVERIFY(!m_board->isVisible());
    QTest::mouseClick(m_form->backButton(), Qt::LeftButton);
    QVERIFY(!m_form->isVisible());
    QVERIFY(m_board->isVisible());
    // The screen is destroyed some time after the click, so this polls until the guarded pointer
    // reads null.
    QTRY_VERIFY(m_form.isNull());
}

QTEST_MAIN(TestForm6)
#include "tst_form6.moc"
