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

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <unistd.h>

// "home" through the real browser program: each press opens one more window of one browser
// process, which appears on a private X server with a window manager, maximised on the start
// page.
class TestAppBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void homeOpensOneMoreWindowEachPress();
    void closingWindowsInAnyOrder_data();
    void closingWindowsInAnyOrder();
    void homeAsTheLastWindowCloses();
    void browsersEndWithTheFloorManager_data();
    void browsersEndWithTheFloorManager();
    void browserThatCannotStart_data();
    void browserThatCannotStart();
    void browserThatDiesIsStartedAgain();
    void engineThatCannotStartKeepsFloorBoard();
    void programRunByHandOpensMaximised_data();
    void programRunByHandOpensMaximised();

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
    // A shell script in the test's folder, run as the browser program.
    static QString script(const TestEnvironment &env, const QByteArray &body)
    {
        env.writeBytes("browser.sh", "#!/bin/sh\n" + body + '\n');
        QFile::setPermissions(env.dataPath("browser.sh"), QFile::ReadOwner | QFile::ExeOwner);
        return env.dataPath("browser.sh");
    }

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
    // One browser program shows them all, with the one engine it loads; the floor manager
    // never loads it.
    const QList<qint64> pids = day.app.browsers().processIds();
    QCOMPARE(pids.size(), 1);
    QCOMPARE(shown.size(), 3);
    for (const QList<QVariant> &s : shown)
        QCOMPARE(s.first().toLongLong(), pids.first());
    for (const XSession::Window &w : startPages()) {
        QVERIFY(w.maximised);
        QCOMPARE(w.pid, pids.first());
    }
    QVERIFY(processMaps(pids.first(), "libQt6WebEngineCore"));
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
    std::sort(windows.begin(), windows.end(), [](auto &a, auto &b) { return a.id < b.id; });
    const qint64 program = day.app.browsers().processIds().value(0);

    QList<int> open{0, 1, 2};
    for (int i : order) {
        m_x->close(windows[i].id);
        // Closing a window closes that one only; the program ends with its last window.
        open.removeOne(i);
        QTRY_COMPARE(startPages().size(), open.size());
        for (const XSession::Window &w : startPages())
            QVERIFY(std::any_of(open.cbegin(), open.cend(), [&](int k) { return windows[k].id == w.id; }));
        if (!open.isEmpty())
            QCOMPARE(day.app.browsers().processIds(), QList<qint64>{program});
        QVERIFY(board->isVisible());
        QVERIFY(board->isTableOpen(3));
        QCOMPARE(board->combo(3)->text(), "Ann");
        QCOMPARE(board->currentTable()->caption(), currentTable);
    }
    QTRY_VERIFY_WITH_TIMEOUT(day.app.browsers().processIds().isEmpty(), kStartMs);
    QTRY_VERIFY(!processRuns(program));
    QVERIFY(day.env.messages.shown().isEmpty());

    // The floor board still opens windows afterwards, in a program started anew.
    day.pressHome();
    QTRY_COMPARE_WITH_TIMEOUT(startPages().size(), 1, kStartMs);
    QCOMPARE(day.app.browsers().processIds().size(), 1);
}

// "home" pressed while the last window closes: whether the program is still there to take the
// window or has already been let go, the window opens, once.
void TestAppBrowser::homeAsTheLastWindowCloses()
{
    Day day;
    day.pressHome();
    QTRY_COMPARE_WITH_TIMEOUT(startPages().size(), 1, kStartMs);
    for (int round = 0; round < 3; ++round) {
        const quint32 last = startPages().first().id;
        m_x->close(last);
        day.pressHome();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QList<XSession::Window> shown = startPages();
                return shown.size() == 1 && shown.first().id != last;
            }(),
            kStartMs);
        QTest::qWait(500);
        QCOMPARE(startPages().size(), 1);
        // A program let go as its last window closed ends by itself.
        QTRY_COMPARE_WITH_TIMEOUT(day.app.browsers().processIds().size(), 1, kStartMs);
    }
    QVERIFY(day.env.messages.shown().isEmpty());
}

void TestAppBrowser::browsersEndWithTheFloorManager_data()
{
    QTest::addColumn<bool>("wrapped");
    QTest::newRow("the browser program") << false;
    // A script that runs the browser as a child of its own, as a wrapper may.
    QTest::newRow("a wrapper around it") << true;
}

void TestAppBrowser::browsersEndWithTheFloorManager()
{
    QFETCH(bool, wrapped);
    TestEnvironment scripts;
    const QString program = wrapped ? script(scripts, "'" BROWSER_PROGRAM "' \"$@\"") : QStringLiteral(BROWSER_PROGRAM);
    QList<qint64> started;
    {
        Day day(program);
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
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("missing") << QByteArray();
    // A program that starts and ends at once, as a browser whose engine gives up would.
    QTest::newRow("ends before its window shows") << QByteArray("exit 1");
    // One that hangs before its window shows, with a child of its own.
    QTest::newRow("hangs before its window shows") << QByteArray("sleep 600 &\nsleep 600");
}

void TestAppBrowser::browserThatCannotStart()
{
    QFETCH(QByteArray, script);

    TestEnvironment scripts;
    Day day(script.isEmpty() ? QStringLiteral("no-such-browser") : TestAppBrowser::script(scripts, script));
    day.app.browsers().setShowBound(std::chrono::seconds(3));
    day.board()->Combo_GotFocus(3);
    day.board()->combo(3)->setText("Ann");
    day.pressHome();
    // The hanging one's child, once it runs.
    QList<qint64> started = day.app.browsers().processIds();
    if (script.contains("sleep")) {
        QTRY_VERIFY(!descendantsOf(started.value(0)).isEmpty());
        started << descendantsOf(started.value(0));
    }
    QTRY_COMPARE_WITH_TIMEOUT(day.env.messages.texts(), QStringList{kCannotStart}, kStartMs);
    // Nothing of it is left running.
    QTRY_VERIFY(day.app.browsers().processIds().isEmpty());
    for (qint64 pid : std::as_const(started))
        QTRY_VERIFY2(!processRuns(pid), qPrintable(QString::number(pid)));
    QVERIFY(day.board()->isVisible());
    QVERIFY(day.board()->isTableOpen(3));
    QCOMPARE(day.board()->combo(3)->text(), "Ann");

    // Told once; the next press tries again.
    day.pressHome();
    QTRY_COMPARE_WITH_TIMEOUT(day.env.messages.texts(), (QStringList{kCannotStart, kCannotStart}), kStartMs);
}

// A browser program that dies takes its windows with it, and tells nothing, as when the user
// closes them; the next "home" starts a new one.
void TestAppBrowser::browserThatDiesIsStartedAgain()
{
    Day day;
    day.pressHome();
    QTRY_COMPARE_WITH_TIMEOUT(startPages().size(), 1, kStartMs);
    const qint64 died = day.app.browsers().processIds().value(0);
    QVERIFY(::kill(pid_t(died), SIGKILL) == 0);
    QTRY_VERIFY_WITH_TIMEOUT(startPages().isEmpty(), kStartMs);
    QTRY_VERIFY(day.app.browsers().processIds().isEmpty());

    day.pressHome();
    QTRY_COMPARE_WITH_TIMEOUT(startPages().size(), 1, kStartMs);
    QVERIFY(startPages().first().pid != died);
    QVERIFY(day.env.messages.shown().isEmpty());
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

void TestAppBrowser::programRunByHandOpensMaximised_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no address") << QStringList{};
    QTest::newRow("the start page") << QStringList{"qrc:/browser/start.html"};
}

// Run by hand, the browser program is one window, maximised like those of "home", with a page
// to load or none.
void TestAppBrowser::programRunByHandOpensMaximised()
{
    QFETCH(QStringList, arguments);
    QProcess program;
    program.setProcessEnvironment(m_x->environment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(BROWSER_PROGRAM), arguments);
    QVERIFY(program.waitForStarted(kStartMs));
    const auto window = [&] {
        for (const XSession::Window &w : m_x->windows()) {
            if (w.pid == program.processId())
                return w;
        }
        return XSession::Window{};
    };
    // Once the page's view is in it, the window is made anew: what counts is the one that stays.
    QVERIFY(QTest::qWaitFor([&] { return window().maximised; }, kStartMs));
    QTest::qWait(1000);
    QVERIFY(window().maximised);
    // From then on it is the user's: minimised, it stays so.
    const quint32 shown = window().id;
    m_x->iconify(shown);
    QTRY_VERIFY(window().id == 0);
    QTest::qWait(500);
    QCOMPARE(window().id, 0u);

    m_x->close(shown);
    QVERIFY(program.waitForFinished(kStartMs));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
}

QTEST_MAIN(TestAppBrowser)
#include "tst_app_browser.moc"
