#include "app/App.h"
#include "browser/BrowserProcesses.h"
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Label.h"
#include "support/ProcessTree.h"
#include "support/TestEnvironment.h"
#include "support/XSession.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <memory>
#include <unistd.h>

// "home" through the real browser program: each press starts a process whose window appears
// on a private X server with a window manager, maximised on the start page.
class TestAppBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void homeOpensOneMoreWindowEachPress();
    void closingWindowsInAnyOrder_data();
    void closingWindowsInAnyOrder();
    void browsersEndWithTheFloorManager();
    void browserThatCannotStart_data();
    void browserThatCannotStart();
    void engineThatCannotStartKeepsFloorBoard();

private:
    struct Day
    {
        explicit Day(const QString &browserProgram = QStringLiteral(BROWSER_PROGRAM))
        {
            app.browsers().setProgram(browserProgram);
            app.start();
        }
        floor_board::Form1 *board() const { return app.floorBoard(); }
        void pressHome() const { QTest::mouseClick(board()->command(22), Qt::LeftButton); }

        TestEnvironment env;
        app::App app{env.services(), [] {}};
    };

    QList<XSession::Window> startPages() const { return m_x->windowsTitled(kStartPageTitle); }

    static constexpr int kStartMs = 60000;
    const QString kStartPageTitle = QStringLiteral("フロアマネージャー ホーム");
    const QString kCannotStart = QStringLiteral("ブラウザーを起動できませんでした。");
    std::unique_ptr<XSession> m_x;
};

void TestAppBrowser::initTestCase()
{
    platform::prepareApplication();
    m_x = std::make_unique<XSession>();
    QVERIFY2(m_x->isRunning(), qPrintable(m_x->error()));
    // The floor board stays offscreen here; the browser programs it starts show their windows
    // on the X server.
    qputenv("DISPLAY", m_x->display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
}

void TestAppBrowser::homeOpensOneMoreWindowEachPress()
{
    Day day;
    QSignalSpy shown(&day.app.browsers(), &browser::BrowserProcesses::windowShown);
    for (int press = 1; press <= 3; ++press) {
        day.pressHome();
        QTRY_COMPARE_WITH_TIMEOUT(startPages().size(), press, kStartMs);
    }
    QList<qint64> pids = day.app.browsers().processIds();
    QCOMPARE(pids.size(), 3);
    QCOMPARE(shown.size(), 3);
    for (const XSession::Window &w : startPages()) {
        QVERIFY(w.maximised);
        QVERIFY(pids.removeOne(w.pid));
        // The engine runs in the browser program, never in the floor manager.
        QVERIFY(processMaps(w.pid, "libQt6WebEngineCore"));
    }
    QVERIFY(!processMaps(getpid(), "libQt6WebEngineCore"));

    // The floor board is still there behind them, and still works.
    QVERIFY(day.board()->isVisible());
    day.board()->Combo_GotFocus(3);
    QVERIFY(day.board()->isTableOpen(3));
    QVERIFY(day.env.messages.shown().isEmpty());
}

void TestAppBrowser::closingWindowsInAnyOrder_data()
{
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("first to last") << QList<int>{0, 1, 2};
    QTest::newRow("last to first") << QList<int>{2, 1, 0};
    QTest::newRow("middle first") << QList<int>{1, 2, 0};
}

void TestAppBrowser::closingWindowsInAnyOrder()
{
    QFETCH(QList<int>, order);

    Day day;
    floor_board::Form1 *board = day.board();
    board->Combo_GotFocus(3);
    board->combo(3)->setText("Ann");
    const QString currentTable = board->currentTable()->caption();

    for (int press = 1; press <= 3; ++press) {
        day.pressHome();
        QTRY_COMPARE_WITH_TIMEOUT(startPages().size(), press, kStartMs);
    }
    QList<XSession::Window> windows = startPages();
    std::sort(windows.begin(), windows.end(), [](auto &a, auto &b) { return a.pid < b.pid; });

    QList<int> open{0, 1, 2};
    for (int i : order) {
        m_x->close(windows[i].id);
        // Closing the window ends its program, and only that.
        QTRY_VERIFY_WITH_TIMEOUT(!day.app.browsers().processIds().contains(windows[i].pid), kStartMs);
        QVERIFY(!processRuns(windows[i].pid));
        open.removeOne(i);
        QList<qint64> running;
        for (int k : open)
            running << windows[k].pid;
        QTRY_COMPARE(startPages().size(), open.size());
        for (const XSession::Window &w : startPages())
            QVERIFY(running.contains(w.pid));
        QVERIFY(board->isVisible());
        QVERIFY(board->isTableOpen(3));
        QCOMPARE(board->combo(3)->text(), "Ann");
        QCOMPARE(board->currentTable()->caption(), currentTable);
    }
    QVERIFY(day.env.messages.shown().isEmpty());

    // The floor board still opens windows afterwards.
    day.pressHome();
    QTRY_COMPARE_WITH_TIMEOUT(startPages().size(), 1, kStartMs);
}

void TestAppBrowser::browsersEndWithTheFloorManager()
{
    QList<qint64> started;
    {
        Day day;
        for (int press = 1; press <= 2; ++press) {
            day.pressHome();
            QTRY_COMPARE_WITH_TIMEOUT(startPages().size(), press, kStartMs);
        }
        started = day.app.browsers().processIds();
        for (qint64 pid : day.app.browsers().processIds())
            started << descendantsOf(pid);
        QVERIFY(started.size() > 2);
    }
    // The program's end takes the browser programs with it, and the engine's helpers below.
    for (qint64 pid : std::as_const(started))
        QTRY_VERIFY2_WITH_TIMEOUT(!processRuns(pid), qPrintable(QString::number(pid)), kStartMs);
    QTRY_VERIFY(startPages().isEmpty());
}

void TestAppBrowser::browserThatCannotStart_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("missing") << QStringLiteral("no-such-browser");
    // A program that starts and ends at once, as a browser whose engine gives up would.
    QTest::newRow("ends before its window shows") << QStandardPaths::findExecutable("false");
}

void TestAppBrowser::browserThatCannotStart()
{
    QFETCH(QString, program);

    Day day(program);
    day.board()->Combo_GotFocus(3);
    day.board()->combo(3)->setText("Ann");
    day.pressHome();
    QTRY_COMPARE_WITH_TIMEOUT(day.env.messages.texts(), QStringList{kCannotStart}, kStartMs);
    QVERIFY(day.app.browsers().processIds().isEmpty());
    QVERIFY(day.board()->isVisible());
    QVERIFY(day.board()->isTableOpen(3));
    QCOMPARE(day.board()->combo(3)->text(), "Ann");

    // Told once; the next press tries again.
    day.pressHome();
    QTRY_COMPARE_WITH_TIMEOUT(day.env.messages.texts(), (QStringList{kCannotStart, kCannotStart}), kStartMs);
}

void TestAppBrowser::engineThatCannotStartKeepsFloorBoard()
{
    if (geteuid() != 0)
        QSKIP("the engine refuses to start only for the administrator");
    const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const auto restore = qScopeGuard([&] { qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved); });

    Day day;
    day.pressHome();
    // The floor board says so itself, and starts no browser program.
    QCOMPARE(day.env.messages.texts(), QStringList{u"管理者(root)の権限で実行中のため、ブラウザーを開けません。"_qs});
    QVERIFY(day.app.browsers().processIds().isEmpty());
    QVERIFY(day.board()->isVisible());
}

QTEST_MAIN(TestAppBrowser)
#include "tst_app_browser.moc"
