/*
 * Replays moves of names between the waiting-list slots, the relay label and the seats of tables 3
 * and 7 as data rows. Each row sets up the board, performs its actions through real mouse clicks
 * or direct minute ticks, and compares the waiting list, the relay label and the occupied seats
 * afterwards. Tables 3 and 7 are opened first by typing a customer name, so that their seats can
 * be clicked, and the focus is left in combo 7, which every row then checks no move took away. Two
 * further tests cover an empty relay against a full list and the per-table minute counters.
 */
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "support/FloorBoardFixture.h"
#include "support/TestEnvironment.h"
#include "support/WaitingListText.h"

#include <QLineEdit>
#include <QTest>

using floor_board::Form1;

// Moves of names between the waiting list, the relay label and the seats, with minute ticks
// in between, replayed as rows of (board before, clicks, board after).
//
// The waiting list is written as WaitingListText says; a seat as "table.seat:name".
// Actions: "s1" clicks slot 1, "r" the relay label, "t3.2" seat 2 of table 3, "d3.2" double
// clicks it, "tick" is one minute tick.
class TestForm1Moves : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void init();
    void cleanup();

    void moves_data();
    void moves();
    void emptyRelayAgainstAFullList();
    void minuteTickCountsEveryTableCounter();

private:
    void setSeats(const QStringList &seats);
    QStringList seatsNow() const;
    void act(const QString &action);
    void openTable(int table);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<Form1> m_form;
};

void TestForm1Moves::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_form = startFloorBoard(*m_env);
    // The later focus checks depend on the window being active.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestForm1Moves::cleanup()
{
    m_form.reset();
    m_env.reset();
}

void TestForm1Moves::openTable(int table)
{
    // A customer name keeps the panel open when the focus moves on to the next table.
    QTest::mouseClick(m_form->combo(table)->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(m_form->combo(table), QStringLiteral("Guest"));
}

void TestForm1Moves::setSeats(const QStringList &seats)
{
    for (const QString &seat : seats) {
        // For "3.2:Aiko" the colon is at 3, the place splits into "3" and "2", and the caption is
        // "Aiko". Everything after the colon is kept, so a blank name " " is seated as it is.
        const qsizetype colon = seat.indexOf(u':');
        const QStringList place = seat.left(colon).split(u'.');
        m_form->seatLabel(place[0].toInt(), place[1].toInt())->setCaption(seat.mid(colon + 1));
    }
}

// Seats are listed table by table and then seat by seat, so expected lists must follow that order.
// Empty captions are skipped, but a blank " " counts.
QStringList TestForm1Moves::seatsNow() const
{
    QStringList seats;
    for (int k = 1; k <= Form1::kTables; ++k) {
        for (int s = 1; s <= Form1::kSeats; ++s) {
            if (!m_form->seatLabel(k, s)->caption().isEmpty())
                seats << QStringLiteral("%1.%2:%3").arg(k).arg(s).arg(m_form->seatLabel(k, s)->caption());
        }
    }
    return seats;
}

void TestForm1Moves::act(const QString &action)
{
    if (action == u"tick") {
        // A minute tick calls the timer handler directly.
        m_form->Timer1_Timer();
    } else if (action == u"r") {
        QTest::mouseClick(m_form->relayLabel(), Qt::LeftButton);
    } else if (action.startsWith(u's')) {
        // "s12" becomes slot 12.
        QTest::mouseClick(m_form->slotName(action.mid(1).toInt()), Qt::LeftButton);
    } else {
        // mid(1) drops the leading t or d, so "t7.5" gives table 7, seat 5.
        const QStringList place = action.mid(1).split(u'.');
        platform::Label *seat = m_form->seatLabel(place[0].toInt(), place[1].toInt());
        // A hidden seat, such as one on a table that was not opened, fails the row and names the
        // action.
        QVERIFY2(seat->isVisible(), qPrintable(action));
        if (action.startsWith(u'd')) {
            // This is the event order of a real double click: a full click, then a double-click
            // event and its release. The row "a double click is one move" expects the double-click
            // event not to count as a second click.
            QTest::mousePress(seat, Qt::LeftButton);
            QTest::mouseRelease(seat, Qt::LeftButton);
            QTest::mouseDClick(seat, Qt::LeftButton);
            QTest::mouseRelease(seat, Qt::LeftButton);
        } else {
            QTest::mouseClick(seat, Qt::LeftButton);
        }
    }
}

void TestForm1Moves::moves_data()
{
    QTest::addColumn<QStringList>("waiting");
    QTest::addColumn<QString>("relay");
    QTest::addColumn<QStringList>("seats");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("waitingAfter");
    QTest::addColumn<QString>("relayAfter");
    QTest::addColumn<QStringList>("seatsAfter");

    using L = QStringList;
    // Waiting list and relay label.
    QTest::newRow("pick up") << L{"Aiko", "Ben"} << "" << L{} << L{"s2"} << L{"Aiko", "~Ben"} << "Ben" << L{};
    QTest::newRow("pick up and straight back")
        << L{"Aiko", "Ben"} << "" << L{} << L{"s2", "r"} << L{"Aiko", "Ben"} << "" << L{};
    // A single blank is handled as a name, not as a free slot.
    QTest::newRow("a blank is a name") << L{" "} << "" << L{} << L{"s1"} << L{"~ "} << " " << L{};
    QTest::newRow("free slot, empty relay") << L{"", "Aiko"} << "" << L{} << L{"s1"} << L{"", "Aiko"} << "" << L{};
    QTest::newRow("free slot, relay holding")
        << L{"", "~Ben"} << "Ben" << L{} << L{"s1"} << L{"", "~Ben"} << "Ben" << L{};
    QTest::newRow("no swap while holding")
        << L{"Aiko", "~Ben"} << "Ben" << L{} << L{"s1"} << L{"Aiko", "~Ben"} << "Ben" << L{};
    QTest::newRow("greyed slot takes no click")
        << L{"~Aiko"} << "" << L{"3.1:Aiko"} << L{"s1"} << L{"~Aiko"} << "" << L{"3.1:Aiko"};
    // Clicking the empty relay enables only the lowest greyed free slot, here slot 2 of 3.
    QTest::newRow("empty relay enables the lowest free slot only")
        << L{"Aiko", "~", "~"} << "" << L{} << L{"r"} << L{"Aiko", "", "~"} << "" << L{};
    QTest::newRow("empty relay, lowest free slot enabled already")
        << L{"", "~"} << "" << L{} << L{"r"} << L{"", "~"} << "" << L{};
    QTest::newRow("held name clocked in again to an enabled slot")
        << L{"Aiko", "~"} << "Aiko" << L{} << L{"r"} << L{"Aiko", "~"} << "" << L{};
    // The held name goes back to the lower of two greyed slots with the same name.
    QTest::newRow("two equal names: the lower slot")
        << L{"~Aiko", "~Aiko"} << "Aiko" << L{} << L{"r"} << L{"Aiko", "~Aiko"} << "" << L{};
    // The next three rows show that only an exact match takes the name back: case, full width or a
    // trailing blank leave it in the relay.
    QTest::newRow("letter case differs") << L{"~aiko"} << "Aiko" << L{} << L{"r"} << L{"~aiko"} << "Aiko" << L{};
    QTest::newRow("width differs") << L{u"~Ａｉｋｏ"_qs} << "Aiko" << L{} << L{"r"} << L{u"~Ａｉｋｏ"_qs} << "Aiko"
                                   << L{};
    QTest::newRow("trailing blank differs") << L{"~Aiko "} << "Aiko" << L{} << L{"r"} << L{"~Aiko "} << "Aiko" << L{};
    // With no greyed slot holding the name, even repeated relay clicks keep it held, and the
    // greyed free slot is not filled. Only a seat releases it.
    QTest::newRow("clocked out while held: only a seat takes it")
        << L{"~", "Ben"} << "Aiko" << L{} << L{"r", "r", "r", "t3.1"} << L{"~", "Ben"} << "" << L{"3.1:Aiko"};

    // Seats.
    QTest::newRow("drop on a free seat") << L{"~Aiko"} << "Aiko" << L{} << L{"t3.2"} << L{"~Aiko"} << ""
                                         << L{"3.2:Aiko"};
    QTest::newRow("pick up from a seat") << L{"~Aiko"} << "" << L{"3.2:Aiko"} << L{"t3.2"} << L{"~Aiko"} << "Aiko"
                                         << L{};
    QTest::newRow("both hold a name: no swap")
        << L{"~Aiko", "~Ben"} << "Ben" << L{"3.2:Aiko"} << L{"t3.2"} << L{"~Aiko", "~Ben"} << "Ben" << L{"3.2:Aiko"};
    QTest::newRow("the same name held and seated")
        << L{"~Aiko"} << "Aiko" << L{"3.2:Aiko"} << L{"t3.2"} << L{"~Aiko"} << "Aiko" << L{"3.2:Aiko"};
    QTest::newRow("both empty") << L{} << "" << L{} << L{"t3.2"} << L{} << "" << L{};
    // The second click on the same seat picks the name up again.
    QTest::newRow("two clicks: drop, then pick up")
        << L{"~Aiko"} << "Aiko" << L{} << L{"t3.2", "t3.2"} << L{"~Aiko"} << "Aiko" << L{};
    QTest::newRow("a double click is one move")
        << L{"~Aiko"} << "Aiko" << L{} << L{"d3.2"} << L{"~Aiko"} << "" << L{"3.2:Aiko"};
    QTest::newRow("to another table") << L{"~Aiko"} << "" << L{"3.2:Aiko"} << L{"t3.2", "t7.5"} << L{"~Aiko"} << ""
                                      << L{"7.5:Aiko"};
    QTest::newRow("a blank seat is taken")
        << L{"~Ben"} << "Ben" << L{"3.1: "} << L{"t3.1"} << L{"~Ben"} << "Ben" << L{"3.1: "};
    QTest::newRow("a blank seat is picked up") << L{} << "" << L{"3.1: "} << L{"t3.1"} << L{} << " " << L{};
    // s1 picks up Aiko, t3.1 seats her, s2 picks up Ben, t3.2 seats him, t3.1 picks Aiko up again,
    // and r returns her to slot 1, which is enabled again. Ben's slot stays greyed because he is
    // seated.
    QTest::newRow("seat two, take one off the table")
        << L{"Aiko", "Ben"} << "" << L{} << L{"s1", "t3.1", "s2", "t3.2", "t3.1", "r"} << L{"Aiko", "~Ben"} << ""
        << L{"3.2:Ben"};

    // Waiting minutes: counted only while the person stands on the list.
    QTest::newRow("just clocked in") << L{"Aiko"} << "" << L{} << L{"tick", "tick"} << L{"Aiko=2"} << "" << L{};
    // Only the blank name counts on, from nothing to 1. Free, greyed and greyed free slots do not
    // count.
    QTest::newRow("free, greyed and free-greyed stand still")
        << L{"", "~Aiko=3", "~", " "} << "" << L{"3.1:Aiko"} << L{"tick"} << L{"", "~Aiko=3", "~", " =1"} << ""
        << L{"3.1:Aiko"};
    // While the name is held its minutes do not count, and returning it does not reset them.
    QTest::newRow("held minutes stand still and are not reset")
        << L{"Aiko=12"} << "" << L{} << L{"s1", "tick", "tick", "tick", "r"} << L{"Aiko=12"} << "" << L{};
    // One tick after the return, 12 becomes 13.
    QTest::newRow("counting on after the return")
        << L{"Aiko=12"} << "" << L{} << L{"s1", "tick", "tick", "r", "tick"} << L{"Aiko=13"} << "" << L{};
    QTest::newRow("seated minutes stand still")
        << L{"Aiko=4", "Ben=1"} << "" << L{} << L{"s1", "t3.1", "tick"} << L{"~Aiko=4", "Ben=2"} << "" << L{"3.1:Aiko"};
}

void TestForm1Moves::moves()
{
    QFETCH(QStringList, waiting);
    QFETCH(QString, relay);
    QFETCH(QStringList, seats);
    QFETCH(QStringList, actions);

    openTable(3);
    openTable(7);
    WaitingListText::set(*m_form, waiting);
    m_form->relayLabel()->setCaption(relay);
    setSeats(seats);

    for (const QString &action : actions)
        act(action);

    QTEST(WaitingListText::get(*m_form), "waitingAfter");
    QTEST(m_form->relayLabel()->caption(), "relayAfter");
    QTEST(seatsNow(), "seatsAfter");
    // No move takes the focus from the customer combo or touches the panels.
    QCOMPARE(QApplication::focusWidget(), m_form->combo(7));
    // Both panels stay open because each has a customer name.
    QVERIFY(m_form->isTableOpen(3));
    QVERIFY(m_form->isTableOpen(7));
}

void TestForm1Moves::emptyRelayAgainstAFullList()
{
    QStringList full = WaitingListText::thirtyNames();
    // The fifth name is greyed. When the relay is clicked with no greyed free slot, nothing
    // changes.
    full[4].prepend(u'~');
    WaitingListText::set(*m_form, full);
    QTest::mouseClick(m_form->relayLabel(), Qt::LeftButton);
    QCOMPARE(WaitingListText::get(*m_form), full);
    QCOMPARE(m_form->relayLabel()->caption(), "");
}

void TestForm1Moves::minuteTickCountsEveryTableCounter()
{
    // Closed panels count too, from their design caption, which reads as 0.
    m_form->Timer1_Timer();
    openTable(3);
    m_form->Timer1_Timer();
    m_form->Timer1_Timer();
    QTest::mouseClick(m_form->combo(4)->lineEdit(), Qt::LeftButton);
    m_form->Timer1_Timer();
    for (int k = 1; k <= Form1::kTables; ++k) {
        const QString expected = k == 3 ? "3" : k == 4 ? "1" : "4";
        QCOMPARE(m_form->minuteCounter(k)->caption(), expected);
    }
    // Table 1 was counted even though its counter stays hidden.
    QVERIFY(!m_form->minuteCounter(1)->isVisible());
}

QTEST_MAIN(TestForm1Moves)
#include "tst_form1_moves.moc"
