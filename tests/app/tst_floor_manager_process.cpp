#include "support/ProcessTree.h"
#include "support/XSession.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

// The floor manager as it is started, on a private X server with a window manager: what it
// loads, and what becomes of its browser windows when it is killed.
class TestFloorManagerProcess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void startsWithoutTheWebEngine();
    void killedFloorManagerTakesItsBrowsersAlong();

private:
    // Starts the floor manager in a fresh folder; its floor board's window, 0 if none came.
    quint32 startFloorManager();
    // A mouse click at a place of the window, in pixels of its client area.
    void click(quint32 window, int x, int y);

    static constexpr int kStartMs = 60000;
    std::unique_ptr<XSession> m_x;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QProcess> m_floorManager;
};

void TestFloorManagerProcess::initTestCase()
{
    m_x = std::make_unique<XSession>();
    QVERIFY2(m_x->isRunning(), qPrintable(m_x->error()));
}

void TestFloorManagerProcess::cleanup()
{
    if (m_floorManager) {
        m_floorManager->kill();
        m_floorManager->waitForFinished(kStartMs);
    }
    m_floorManager.reset();
    m_folder.reset();
}

quint32 TestFloorManagerProcess::startFloorManager()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QProcessEnvironment env = m_x->environment();
    env.insert("XDG_CONFIG_HOME", m_folder->filePath("config"));
    m_floorManager = std::make_unique<QProcess>();
    m_floorManager->setProcessEnvironment(env);
    m_floorManager->setWorkingDirectory(m_folder->path());
    m_floorManager->setProcessChannelMode(QProcess::ForwardedChannels);
    m_floorManager->start(QStringLiteral(FLOOR_MANAGER_PROGRAM), {});
    if (!m_floorManager->waitForStarted(kStartMs))
        return 0;
    const qint64 pid = m_floorManager->processId();
    quint32 board = 0;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (const XSession::Window &w : m_x->windows()) {
                if (w.pid == pid)
                    board = w.id;
            }
            return board != 0;
        },
        kStartMs);
    return shown ? board : 0;
}

void TestFloorManagerProcess::click(quint32 window, int x, int y)
{
    QProcess xdotool;
    xdotool.setProcessEnvironment(m_x->environment());
    xdotool.start(QStringLiteral("xdotool"), {"mousemove", "--window", QString::number(window), QString::number(x),
                                              QString::number(y), "click", "1"});
    QVERIFY2(xdotool.waitForFinished(kStartMs) && xdotool.exitCode() == 0, qPrintable(xdotool.errorString()));
}

void TestFloorManagerProcess::startsWithoutTheWebEngine()
{
    QVERIFY(startFloorManager() != 0);
    const qint64 pid = m_floorManager->processId();
    QVERIFY(processMaps(pid, "libQt6Widgets"));
    QVERIFY(!processMaps(pid, "libQt6WebEngine"));
}

void TestFloorManagerProcess::killedFloorManagerTakesItsBrowsersAlong()
{
    const quint32 board = startFloorManager();
    QVERIFY(board != 0);
    const qint64 pid = m_floorManager->processId();

    // "home" stands at Left 9060, Top 120, 855 x 495 twips: its middle in pixels.
    click(board, (9060 + 855 / 2) / 15, (120 + 495 / 2) / 15);
    const QString startPage = QStringLiteral("フロアマネージャー ホーム");
    QTRY_COMPARE_WITH_TIMEOUT(m_x->windowsTitled(startPage).size(), 1, kStartMs);
    const XSession::Window browser = m_x->windowsTitled(startPage).first();
    QVERIFY(browser.maximised);
    QCOMPARE(parentOf(browser.pid), pid);
    QVERIFY(processMaps(browser.pid, "libQt6WebEngineCore"));
    // The floor board is still shown behind it.
    const QList<XSession::Window> shown = m_x->windows();
    QVERIFY(std::any_of(shown.cbegin(), shown.cend(), [&](auto &w) { return w.id == board; }));

    const QList<qint64> below = descendantsOf(pid);
    QVERIFY(below.contains(browser.pid));
    m_floorManager->kill();
    QVERIFY(m_floorManager->waitForFinished(kStartMs));
    for (qint64 p : below)
        QTRY_VERIFY2_WITH_TIMEOUT(!processRuns(p), qPrintable(QString::number(p)), kStartMs);
    QTRY_VERIFY(m_x->windowsTitled(startPage).isEmpty());
}

QTEST_GUILESS_MAIN(TestFloorManagerProcess)
#include "tst_floor_manager_process.moc"
