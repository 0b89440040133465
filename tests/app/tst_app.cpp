#include "app/App.h"
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/controls/ComboBox.h"
#include "platform/files/TextFiles.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QTest>

// The program as main() runs it, over scripted services.
class TestApp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void startsOnTheFloorBoard();
    void failedStartUpEndsTheProgram();
    void screenAskedForAgainComesForward_data();
    void screenAskedForAgainComesForward();
};

void TestApp::startsOnTheFloorBoard()
{
    TestEnvironment env;
    env.writeBytes("tokui.txt", "A\r\nB\r\n");
    app::App app(env.services());
    QVERIFY(app.start());
    QVERIFY(app.floorBoard()->isVisible());
    QCOMPARE(app.floorBoard()->combo(9)->count(), 2);
    QVERIFY(env.messages.shown().isEmpty());
}

void TestApp::failedStartUpEndsTheProgram()
{
    TestEnvironment env;
    QVERIFY(env.dataDir().mkdir("tokui.txt"));
    app::App app(env.services());
    QVERIFY(!app.start());
    QCOMPARE(env.messages.shown().size(), 1);
    QVERIFY(env.messages.texts().first().contains("tokui.txt"));
    // The floor board is unloaded, never left on the screen, and goes once events are handled.
    QVERIFY(app.floorBoard());
    QVERIFY(app.floorBoard()->isUnloaded());
    QVERIFY(!app.floorBoard()->isVisible());
    QTRY_VERIFY(!app.floorBoard());
}

enum class Screen { Attendance, OrderSheet, Index, DailyReport };
Q_DECLARE_METATYPE(Screen)

void TestApp::screenAskedForAgainComesForward_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<QString>("name");
    QTest::newRow("attendance") << Screen::Attendance << "Form6";
    QTest::newRow("order sheet") << Screen::OrderSheet << "Form2";
    QTest::newRow("registration index") << Screen::Index << "Form8";
    QTest::newRow("daily report") << Screen::DailyReport << "Form10";
}

// Asked for while it is open, a screen is not made a second time: the second would read and
// write the same data again, the daily report a second day-total block.
void TestApp::screenAskedForAgainComesForward()
{
    QFETCH(Screen, screen);
    QFETCH(QString, name);
    TestEnvironment env;
    app::App app(env.services(), [] {});
    QVERIFY(app.start());
    for (int time = 0; time < 2; ++time) {
        switch (screen) {
        case Screen::Attendance:
            app.openAttendance();
            break;
        case Screen::OrderSheet:
            app.openOrderSheet(3);
            break;
        case Screen::Index:
            app.openRegistrationIndex();
            break;
        case Screen::DailyReport:
            app.openDailyReport();
            break;
        }
    }
    QStringList shown;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            shown << w->objectName();
    }
    QCOMPARE(shown, QStringList{name});
    if (screen == Screen::DailyReport)
        QCOMPARE(env.files->readAll("nipou.txt").lines.filter(u"合計トータル"_qs).size(), 1);
}

QTEST_MAIN(TestApp)
#include "tst_app.moc"
