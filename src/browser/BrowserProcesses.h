#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

namespace browser {

class RunningBrowser;

// The browser windows that "home" opens, all in one process of the browser program, so that
// the web engine never loads into the floor manager and a browser that crashes or hangs takes
// nothing of the night with it, while the windows share one engine.
//
// The first window starts the program; each further one is asked of it as one line of its
// standard input, and the program answers each window it shows with a line of its own. Once
// its last window is closed, it says so and is let go: its input is closed and it ends, and
// the next window starts a new one. A program that does not show an asked-for window in time
// has hung and is ended. Whatever of them still runs ends with this object, and with the floor
// manager's process if that is killed: the program ends when its input closes.
class BrowserProcesses : public QObject
{
    Q_OBJECT
public:
    // Given to the browser program: it opens a window for each address line of its input.
    static constexpr char kWindowsFromInputSwitch[] = "--windows-from-input";
    // Written by the browser program: once for each window it has shown, and once its last
    // window is closed.
    static constexpr char kShownLine[] = "shown\n";
    static constexpr char kNoWindowLine[] = "no window\n";

    // How long a window may take to show before the program counts as hung: starting the web
    // engine on a busy machine takes a few seconds.
    static constexpr std::chrono::milliseconds kDefaultShowBound{30000};

    // The browser program as installed and built: next to the running program.
    static QString defaultProgram();

    explicit BrowserProcesses(QObject *parent = nullptr);
    ~BrowserProcesses() override;

    QString program() const { return m_program; }
    void setProgram(const QString &program) { m_program = program; }
    std::chrono::milliseconds showBound() const { return m_showBound; }
    void setShowBound(std::chrono::milliseconds bound) { m_showBound = bound; }

    // Opens one more browser window on the address (one line: an address holds no line break)
    // and returns at once.
    void open(const QString &address);

    // The browser programs still running, for tests: the one that takes windows, and any
    // that are ending.
    QList<qint64> processIds() const;

signals:
    // The browser program could not be started, or did not show a window it was asked for:
    // it ended first, or it hung.
    void failedToStart();
    void windowShown(qint64 processId);

private:
    RunningBrowser *start();
    void failed(RunningBrowser *browser);

    QString m_program;
    std::chrono::milliseconds m_showBound = kDefaultShowBound;
    // The program that takes new windows; null until the next window starts one.
    QPointer<RunningBrowser> m_current;
};

} // namespace browser
