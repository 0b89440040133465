// A further browser window of "home", against the yardstick of the earlier version, which
// opened the same window inside the running floor manager; both in one run, under Xvfb with
// openbox. Each way first opens a window of its own, which then stays open, iconified: "home"
// starts the browser program with it, the yardstick the web engine inside this program. Then:
//
// - first paint: from the click until the screen shows the start page's header colour, for a
//   further window, which is then closed through its frame's close box; the two ways in turn;
// - memory: the proportional set size (PSS) that five further windows add to the processes
//   of each way, per window: the browser program and the engine's processes below it, against
//   this program and the engine's processes below it.
//
// Targets: a further window of "home" paints within 1.2x of the yardstick and costs at most
// 70 MiB. A missed target is said, and the benchmark exits with 1; so does a benchmark that
// cannot go on (a message of the floor board's, a page that never shows, SIGINT or SIGTERM),
// with the reason. Every way out stops the X server and the browser program and removes the
// temporary folder.
#include "InTurn.h"
#include "PeakMemory.h"
#include "app/App.h"
#include "browser/BrowserProgram.h"
#include "browser/StartPage.h"
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/controls/CommandButton.h"
#include "platform/files/SettingsStore.h"
#include "platform/files/TextFiles.h"
#include "support/ProcessTree.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedMessageBox.h"
#include "support/XSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr QRgb kHeaderColour = 0x004060;
const QRect kHeaderStrip(12, 0, 1, 400);
const QString kStartPageTitle = QStringLiteral("フロアマネージャー ホーム");
constexpr double kPaintTarget = 1.2;
constexpr double kMemoryTargetMiB = 70;
constexpr int kRounds = 11;
constexpr int kMemoryWindows = 5;

// Why the benchmark cannot go on. Thrown only between waits, never out of the event loop, so
// that the X session, the floor manager with its browser program and the temporary folder
// are taken down on the way out of main.
struct Stop
{
    QString reason;
};

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void askToStop(int signal)
{
    stopSignal = signal;
}

// Runs the event loop until the condition holds, looking every millisecond. SIGINT or SIGTERM
// meanwhile stops the benchmark.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 60000)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer elapsed;
    elapsed.start();
    bool met = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        met = condition();
        if (met || stopSignal != 0 || elapsed.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    if (stopSignal != 0)
        throw Stop{QStringLiteral("stopped by signal %1").arg(int(stopSignal))};
    return met;
}

void pause(int ms)
{
    waitUntil([] { return false; }, ms);
}

// The memory a process takes, its shared pages counted in part (PSS).
long pssKiB(qint64 pid)
{
    return procKiB(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), "Pss:");
}

bool runsTheEngine(qint64 pid)
{
    QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return command.open(QIODevice::ReadOnly) && command.readAll().contains("QtWebEngineProcess");
}

double mib(long kib)
{
    return kib / 1024.0;
}

int run(int argc, char *argv[])
{
    XSession x;
    if (!x.isRunning()) {
        std::fprintf(stderr, "no X session: %s\n", qPrintable(x.error()));
        return 1;
    }
    const QProcessEnvironment env = x.environment();
    qputenv("DISPLAY", env.value("DISPLAY").toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // As scripts/run.sh starts the program: the web engine refuses to run as root with its
    // sandbox on, and "home" would only say so. The browser program inherits it.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Everything the run leaves on disk goes into one folder, removed on the way out: Qt's
    // runtime folder too, which would otherwise stay behind as /tmp/runtime-<user>.
    QTemporaryDir dir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = dir.filePath(QStringLiteral("runtime"));
        QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    QApplication application(argc, argv);
    platform::prepareApplication();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QDir::setCurrent(dir.path());

    platform::SettingsStore settings;
    platform::TextFiles files{QDir::current()};
    platform::ScriptedMessageBox messages;
    platform::SystemClock clock;
    platform::RecordingPrinter printer;
    app::App app({settings, files, messages, clock, printer}, [] {});
    app.start();
    waitUntil([&] { return !x.windows().isEmpty(); });
    app.browsers().setProgram(QStringLiteral(BROWSER_PROGRAM));

    const auto home = [&] { app.floorBoard()->command(22)->click(); };
    const auto inProgram = [] { browser::openWindow(browser::startPageAddress()); };
    const auto startPages = [&] {
        QSet<quint32> ids;
        for (const XSession::Window &w : x.windowsTitled(kStartPageTitle))
            ids << w.id;
        return ids;
    };
    // What the floor board said instead of opening a window (the engine cannot start, the
    // browser program did not come up) is the reason the benchmark stops.
    const auto floorBoardSaid = [&] {
        if (!messages.shown().isEmpty())
            throw Stop{QStringLiteral("the floor board said: %1").arg(messages.texts().join(u' '))};
    };
    // Opens a window the one way or the other and times it to the first paint of the page;
    // the new window, once its title shows.
    const auto timeToFirstPaint = [&](const std::function<void()> &open, quint32 *window) {
        const QSet<quint32> before = startPages();
        QElapsedTimer t;
        t.start();
        open();
        const bool painted = waitUntil([&] {
            return !messages.shown().isEmpty() || x.screenShows(kHeaderColour, kHeaderStrip);
        });
        floorBoardSaid();
        if (!painted)
            throw Stop{QStringLiteral("the start page never showed")};
        const double ms = t.nsecsElapsed() / 1e6;
        if (!waitUntil([&] { return !(startPages() - before).isEmpty(); }))
            throw Stop{QStringLiteral("the start page's window never showed")};
        *window = *(startPages() - before).cbegin();
        return ms;
    };
    const auto gone = [&](quint32 window) {
        waitUntil([&] { return !startPages().contains(window) && !x.screenShows(kHeaderColour, kHeaderStrip); });
    };

    // The window of each way that stays, out of sight.
    quint32 window = 0;
    const double homeFirst = timeToFirstPaint(home, &window);
    x.iconify(window);
    gone(window);
    const double inProgramFirst = timeToFirstPaint(inProgram, &window);
    x.iconify(window);
    gone(window);

    std::vector<double> homeTimes, inProgramTimes;
    const auto further = [&](const std::function<void()> &open, std::vector<double> &times) {
        times.push_back(timeToFirstPaint(open, &window));
        x.close(window);
        gone(window);
    };
    InTurn inTurn;
    for (int round = 0; round < kRounds; ++round)
        inTurn.round([&] { further(home, homeTimes); }, [&] { further(inProgram, inProgramTimes); });

    // The processes of each way: the browser program and all below it; this program and the
    // engine's processes below it that are not the browser program's.
    const qint64 browserProgram = app.browsers().processIds().value(0);
    const auto homeProcesses = [&] { return QList<qint64>{browserProgram} << descendantsOf(browserProgram); };
    const auto inProgramProcesses = [&] {
        const QList<qint64> ofHome = homeProcesses();
        QList<qint64> found{getpid()};
        for (qint64 pid : descendantsOf(getpid())) {
            if (!ofHome.contains(pid) && runsTheEngine(pid))
                found << pid;
        }
        return found;
    };
    const auto pss = [](const QList<qint64> &pids) {
        long kib = 0;
        for (qint64 pid : pids)
            kib += pssKiB(pid);
        return kib;
    };
    const auto perFurtherWindow = [&](const std::function<void()> &open, const std::function<QList<qint64>()> &tree) {
        pause(2000);
        const long before = pss(tree());
        QList<quint32> opened;
        for (int i = 0; i < kMemoryWindows; ++i) {
            timeToFirstPaint(open, &window);
            opened << window;
            x.iconify(window);
            gone(window);
        }
        pause(2000);
        const long after = pss(tree());
        for (quint32 w : std::as_const(opened))
            x.close(w);
        pause(2000);
        return double(after - before) / kMemoryWindows;
    };
    const double homeKiB = perFurtherWindow(home, homeProcesses);
    const double inProgramKiB = perFurtherWindow(inProgram, inProgramProcesses);
    floorBoardSaid();

    const double homeLater = median(homeTimes), inProgramLater = median(inProgramTimes);
    const double paintRatio = homeLater / inProgramLater;
    std::printf("first window, to first paint:   home %6.1f ms, inside the program %6.1f ms: %.2fx\n", homeFirst,
                inProgramFirst, homeFirst / inProgramFirst);
    std::printf("further window, to first paint: home %6.1f ms, inside the program %6.1f ms: %.2fx "
                "(medians of %d; target %.1fx)\n",
                homeLater, inProgramLater, paintRatio, kRounds, kPaintTarget);
    std::printf("further window, memory (PSS):   home %6.1f MiB, inside the program %6.1f MiB: %.2fx "
                "(means of %d; target %.0f MiB)\n",
                mib(homeKiB), mib(inProgramKiB), homeKiB / inProgramKiB, kMemoryWindows, kMemoryTargetMiB);
    bool met = true;
    if (paintRatio > kPaintTarget) {
        std::printf("MISSED: a further window paints %.2fx the yardstick's time, more than %.1fx\n", paintRatio,
                    kPaintTarget);
        met = false;
    }
    if (mib(homeKiB) > kMemoryTargetMiB) {
        std::printf("MISSED: a further window costs %.1f MiB, more than %.0f MiB\n", mib(homeKiB), kMemoryTargetMiB);
        met = false;
    }
    return met ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    std::signal(SIGINT, askToStop);
    std::signal(SIGTERM, askToStop);
    try {
        return run(argc, argv);
    } catch (const Stop &stop) {
        std::fprintf(stderr, "bench_browser_home: %s\n", qPrintable(stop.reason));
        return 1;
    }
}
