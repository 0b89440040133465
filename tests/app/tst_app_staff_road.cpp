#include "app/App.h"
#include "attendance/Form6.h"
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Geometry.h"
#include "platform/controls/Label.h"
#include "platform/controls/Timer.h"
#include "support/TestEnvironment.h"
#include "support/WaitingListText.h"

#include <QLineEdit>
#include <QTest>

using floor_board::Form1;

// A manager's first hour with staff: clock three in, seat two at table 3, send one back to
// the waiting list, clock one out while seated; the floor board counts and shows the time
// through it all, also while it is hidden behind the attendance screen.
class TestAppStaffRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void road();

private:
    void openAttendance(app::App &app);
    void backToTheBoard(app::App &app);
    void clockIn(app::App &app, int item);
};

// Presses "出勤/退勤"; fails the test here unless the attendance screen takes the floor
// board's place, and the road stops there.
void TestAppStaffRoad::openAttendance(app::App &app)
{
    QTest::mouseClick(app.floorBoard()->command(19), Qt::LeftButton);
    QVERIFY(!app.floorBoard()->isVisible());
    QVERIFY(app.attendanceScreen());
    QVERIFY(app.attendanceScreen()->isVisible());
}

void TestAppStaffRoad::backToTheBoard(app::App &app)
{
    QTest::mouseClick(app.attendanceScreen()->command(3), Qt::LeftButton);
    QVERIFY(app.floorBoard()->isVisible());
    QTRY_VERIFY(!app.attendanceScreen());
    // The focus goes back to the button that was pressed: no table panel opens.
    QVERIFY(QTest::qWaitForWindowActive(app.floorBoard()));
    QCOMPARE(QApplication::focusWidget(), app.floorBoard()->command(19));
}

void TestAppStaffRoad::clockIn(app::App &app, int item)
{
    attendance::Form6 *form6 = app.attendanceScreen();
    form6->combo1()->setCurrentIndex(item);
    QTest::mouseClick(form6->command(1), Qt::LeftButton);
}

void TestAppStaffRoad::road()
{
    TestEnvironment env;
    env.writeBytes("hito.txt", "Aiko\r\nBen\r\nChika\r\n");
    env.clock.set(QDateTime(QDate(2026, 12, 11), QTime(19, 0, 0)));
    app::App app(env.services());
    QVERIFY(app.start());
    Form1 *board = app.floorBoard();
    // Every tick below is given by the test.
    board->timer1()->setInterval(0);
    board->timer2()->setInterval(0);
    QVERIFY(QTest::qWaitForWindowActive(board));

    openAttendance(app);
    if (QTest::currentTestFailed())
        return;
    for (int item : {0, 1, 2})
        clockIn(app, item);
    board->Timer1_Timer(); // hidden, the board counts on
    backToTheBoard(app);
    QCOMPARE(WaitingListText::get(*board), (QStringList{"Aiko=1", "Ben=1", "Chika=1"}));
    for (int k = 1; k <= Form1::kTables; ++k)
        QVERIFY(!board->isTableOpen(k));

    // Seat Aiko and Ben at table 3.
    QTest::mouseClick(board->combo(3)->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(board->combo(3), "Tanaka");
    QTest::mouseClick(board->slotName(1), Qt::LeftButton);
    QTest::mouseClick(board->seatLabel(3, 1), Qt::LeftButton);
    QTest::mouseClick(board->slotName(2), Qt::LeftButton);
    QTest::mouseClick(board->seatLabel(3, 2), Qt::LeftButton);
    board->Timer1_Timer();
    board->Timer1_Timer();
    QCOMPARE(WaitingListText::get(*board), (QStringList{"~Aiko=1", "~Ben=1", "Chika=3"}));
    QCOMPARE(board->minuteCounter(3)->caption(), "2");

    // Ben goes back to the waiting list, blinking on the way.
    QTest::mouseClick(board->seatLabel(3, 2), Qt::LeftButton);
    QCOMPARE(board->relayLabel()->caption(), "Ben");
    board->Timer2_Timer();
    QCOMPARE(board->relayLabel()->backColor(), platform::bgr(0xC0C0FF));
    QTest::mouseClick(board->relayLabel(), Qt::LeftButton);
    board->Timer1_Timer();
    QCOMPARE(WaitingListText::get(*board), (QStringList{"~Aiko=1", "Ben=2", "Chika=4"}));

    // Aiko leaves while seated: her slot empties and stays greyed, her seat keeps her name.
    openAttendance(app);
    if (QTest::currentTestFailed())
        return;
    app.attendanceScreen()->combo1()->lineEdit()->clear();
    QTest::keyClicks(app.attendanceScreen()->combo1()->lineEdit(), "Aiko");
    QTest::mouseClick(app.attendanceScreen()->command(2), Qt::LeftButton);
    backToTheBoard(app);
    board->Timer1_Timer();
    env.clock.set(QDateTime(QDate(2026, 12, 11), QTime(19, 4, 30)));
    board->Timer2_Timer();

    QCOMPARE(WaitingListText::get(*board), (QStringList{"~", "Ben=3", "Chika=5"}));
    QCOMPARE(board->seatLabel(3, 1)->caption(), "Aiko");
    QCOMPARE(board->seatLabel(3, 2)->caption(), "");
    QCOMPARE(board->relayLabel()->caption(), "");
    QCOMPARE(board->minuteCounter(3)->caption(), "4");
    QCOMPARE(board->minuteCounter(4)->caption(), "5");
    QCOMPARE(board->combo(3)->text(), "Tanaka");
    QCOMPARE(board->caption(), u"2026/12/11 19:04:30  (金曜日)"_qs);
    QVERIFY(env.messages.shown().isEmpty());
}

QTEST_MAIN(TestAppStaffRoad)
#include "tst_app_staff_road.moc"
