// "home" to the browser window's first paint of the start page, under Xvfb with openbox:
// from the click until the screen shows the start page's header colour, then the window is
// closed through its frame's close box and the next press follows. The first press is
// reported apart, since it may pay for starting the web engine.
#include "app/App.h"
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/CommandButton.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "platform/SettingsStore.h"
#include "platform/TextFiles.h"
#include "support/XSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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
    platform::DialogMessageBox messages;
    platform::SystemClock clock;
    platform::RecordingPrinter printer;
    app::App app({settings, files, messages, clock, printer}, [] {});
    app.start();
    waitUntil([&] { return !x.windows().isEmpty(); });

    constexpr int kPresses = 11;
    std::vector<double> times;
    for (int press = 0; press < kPresses; ++press) {
        QElapsedTimer t;
        t.start();
        app.floorBoard()->command(22)->click();
        if (!waitUntil([&] { return x.screenShows(kHeaderColour, kHeaderStrip); })) {
            std::fprintf(stderr, "the start page never showed\n");
            return 1;
        }
        times.push_back(t.nsecsElapsed() / 1e6);
        waitUntil([&] { return !x.windowsTitled(kStartPageTitle).isEmpty(); });
        for (const XSession::Window &w : x.windowsTitled(kStartPageTitle))
            x.close(w.id);
        waitUntil([&] {
            return x.windowsTitled(kStartPageTitle).isEmpty() && !x.screenShows(kHeaderColour, kHeaderStrip);
        });
    }
    const double first = times.front();
    times.erase(times.begin());
    std::printf("home to first paint: first press %.1f ms, later presses median %.1f ms (%d presses)\n", first,
                median(times), kPresses - 1);
    return 0;
}
