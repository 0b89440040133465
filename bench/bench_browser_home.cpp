// "home" to the browser window's first paint of the start page, under Xvfb with openbox:
// from the click until the screen shows the start page's header colour; then the window is
// closed through its frame's close box and the next case follows. "home" starts the browser
// program for each window; the yardstick, taken in turn with it in the same run, opens the
// same window inside the running program, as "home" did before the browser had a program of
// its own. The first window of each is reported apart: inside the program, it pays for
// starting the web engine, which later windows share.
#include "InTurn.h"
#include "app/App.h"
#include "browser/BrowserProgram.h"
#include "browser/StartPage.h"
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/controls/CommandButton.h"
#include "platform/files/SettingsStore.h"
#include "platform/files/TextFiles.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedMessageBox.h"
#include "support/XSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

constexpr QRgb kHeaderColour = 0x004060;
const QRect kHeaderStrip(12, 0, 1, 400);
const QString kStartPageTitle = QStringLiteral("フロアマネージャー ホーム");

// Runs the event loop until the condition holds, looking every millisecond.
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
        if (met || elapsed.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    return met;
}

} // namespace

int main(int argc, char *argv[])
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
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    platform::prepareApplication();
    QTemporaryDir dir;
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
    // Opens a window the one way or the other and times it to the first paint of the page.
    auto timeToFirstPaint = [&](const std::function<void()> &open) {
        QElapsedTimer t;
        t.start();
        open();
        if (!waitUntil([&] { return x.screenShows(kHeaderColour, kHeaderStrip); }))
            qFatal("the start page never showed");
        const double ms = t.nsecsElapsed() / 1e6;
        waitUntil([&] { return !x.windowsTitled(kStartPageTitle).isEmpty(); });
        for (const XSession::Window &w : x.windowsTitled(kStartPageTitle))
            x.close(w.id);
        waitUntil(
            [&] { return x.windowsTitled(kStartPageTitle).isEmpty() && !x.screenShows(kHeaderColour, kHeaderStrip); });
        return ms;
    };
    const auto home = [&] { app.floorBoard()->command(22)->click(); };
    const auto inProgram = [] { browser::openWindow(browser::startPageAddress()); };

    constexpr int kRounds = 11;
    std::vector<double> homeTimes, inProgramTimes;
    InTurn inTurn;
    for (int round = 0; round < kRounds; ++round) {
        inTurn.round([&] { homeTimes.push_back(timeToFirstPaint(home)); },
                     [&] { inProgramTimes.push_back(timeToFirstPaint(inProgram)); });
    }
    if (!messages.shown().isEmpty())
        qFatal("the floor board said: %s", qPrintable(messages.texts().join(u' ')));
    const double homeFirst = homeTimes.front(), inProgramFirst = inProgramTimes.front();
    homeTimes.erase(homeTimes.begin());
    inProgramTimes.erase(inProgramTimes.begin());
    const double homeLater = median(homeTimes), inProgramLater = median(inProgramTimes);
    std::printf("home to first paint, first window:  own program %6.1f ms, inside the program %6.1f ms: %.2fx\n",
                homeFirst, inProgramFirst, homeFirst / inProgramFirst);
    std::printf("home to first paint, later windows: own program %6.1f ms, inside the program %6.1f ms: %.2fx "
                "(medians of %d)\n",
                homeLater, inProgramLater, homeLater / inProgramLater, kRounds - 1);
    return 0;
}
