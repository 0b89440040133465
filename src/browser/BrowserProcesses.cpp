#include "browser/BrowserProcesses.h"

#include "browser/EngineStart.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace browser {

namespace {

constexpr int kEndMilliseconds = 3000;

// Signals the browser program together with every process it started in its group, such as
// a wrapper script's own children; the program alone if it has no group of its own yet.
void signalGroup(qint64 pid, int signal)
{
    if (pid <= 0)
        return;
    if (::kill(-pid_t(pid), signal) != 0)
        ::kill(pid_t(pid), signal);
}

} // namespace

// One process of the browser program, and the windows asked of it that it has not shown yet.
class RunningBrowser : public QObject
{
public:
    explicit RunningBrowser(QObject *parent)
        : QObject(parent)
        , process(new QProcess(this))
        , bound(new QTimer(this))
    {
        bound->setSingleShot(true);
    }

    QProcess *process;
    // Runs while a window is awaited, and while a program that was let go ends.
    QTimer *bound;
    qint64 pid = 0;
    int waiting = 0;
    bool told = false;
    QByteArray output;
};

QString BrowserProcesses::defaultProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/floor-browser");
}

BrowserProcesses::BrowserProcesses(QObject *parent)
    : QObject(parent)
    , m_program(defaultProgram())
{
}

BrowserProcesses::~BrowserProcesses()
{
    const QList<RunningBrowser *> browsers = findChildren<RunningBrowser *>(Qt::FindDirectChildrenOnly);
    for (RunningBrowser *browser : browsers) {
        // Ending them is no failure to tell the user about.
        browser->process->disconnect();
        browser->bound->disconnect();
        browser->process->closeWriteChannel();
        signalGroup(browser->pid, SIGTERM);
    }
    for (RunningBrowser *browser : browsers) {
        browser->process->waitForFinished(kEndMilliseconds);
        signalGroup(browser->pid, SIGKILL);
        browser->process->waitForFinished(kEndMilliseconds);
    }
}

void BrowserProcesses::open(const QString &address)
{
    if (!m_current)
        m_current = start();
    RunningBrowser *browser = m_current;
    browser->process->write(address.toUtf8() + '\n');
    if (browser->waiting++ == 0)
        browser->bound->start(m_showBound);
}

RunningBrowser *BrowserProcesses::start()
{
    auto *browser = new RunningBrowser(this);
    QProcess *process = browser->process;
    process->setProgram(m_program);
    process->setArguments(engineArguments() << QString::fromLatin1(kWindowsFromInputSwitch));
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const pid_t floorManager = getpid();
    process->setChildProcessModifier([floorManager] {
        // The browser ends with the floor manager even when that is killed, and does not
        // start at all if the floor manager is already gone. In a group of its own, it can be
        // ended with everything it starts.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != floorManager)
            ::_exit(1);
        ::setpgid(0, 0);
    });

    connect(process, &QProcess::readyReadStandardOutput, browser, [this, browser] {
        browser->output += browser->process->readAllStandardOutput();
        for (qsizetype end; (end = browser->output.indexOf('\n')) >= 0;) {
            const QByteArray line = browser->output.left(end + 1);
            browser->output.remove(0, end + 1);
            if (line == kShownLine && browser->waiting > 0) {
                if (--browser->waiting > 0)
                    browser->bound->start(m_showBound);
                else
                    browser->bound->stop();
                emit windowShown(browser->pid);
            } else if (line == kNoWindowLine && browser->waiting == 0 && m_current == browser) {
                // No window is on its way: the program is let go, and ends once its input
                // is closed. The next window starts a new one.
                m_current = nullptr;
                browser->process->closeWriteChannel();
                browser->bound->start(m_showBound);
            }
        }
    });
    connect(browser->bound, &QTimer::timeout, browser, [this, browser] {
        // A window did not show in time, or a program let go did not end: either has hung.
        signalGroup(browser->pid, SIGKILL);
        if (browser->waiting > 0)
            failed(browser);
    });
    connect(process, &QProcess::errorOccurred, browser, [this, browser](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        failed(browser);
        browser->deleteLater();
    });
    connect(process, &QProcess::finished, browser, [this, browser] {
        // Whatever it started and left behind goes with it.
        signalGroup(browser->pid, SIGKILL);
        if (browser->waiting > 0)
            failed(browser);
        if (m_current == browser)
            m_current = nullptr;
        browser->deleteLater();
    });
    process->start();
    browser->pid = process->processId();
    return browser;
}

void BrowserProcesses::failed(RunningBrowser *browser)
{
    // Its windows will not come; the next window starts another program.
    browser->waiting = 0;
    browser->bound->stop();
    if (m_current == browser)
        m_current = nullptr;
    if (browser->told)
        return;
    browser->told = true;
    emit failedToStart();
}

QList<qint64> BrowserProcesses::processIds() const
{
    QList<qint64> ids;
    for (const RunningBrowser *browser : findChildren<RunningBrowser *>(Qt::FindDirectChildrenOnly)) {
        if (browser->process->state() != QProcess::NotRunning)
            ids << browser->pid;
    }
    return ids;
}

} // namespace browser
