#include "app/App.h"
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/controls/ComboBox.h"
#include "support/TestEnvironment.h"

#include <QTest>

// The program as main() runs it, over scripted services.
class TestApp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void startsOnTheFloorBoard();
    void failedStartUpEndsTheProgram();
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

QTEST_MAIN(TestApp)
#include "tst_app.moc"
