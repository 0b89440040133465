#include "browser/BrowserProcesses.h"

#include "browser/EngineStart.h"

#include <QCoreApplication>
#include <QProcess>

#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

namespace browser {

namespace {

constexpr int kEndMilliseconds = 3000;

} // namespace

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
    const QList<QProcess *> processes = findChildren<QProcess *>(Qt::FindDirectChildrenOnly);
    for (QProcess *process : processes) {
        // Ending them is no failure to tell the user about.
        process->disconnect(this);
        process->terminate();
    }
    for (QProcess *process : processes)
        end(process);
}

void BrowserProcesses::end(QProcess *process)
{
    if (!process->waitForFinished(kEndMilliseconds)) {
        process->kill();
        process->waitForFinished(kEndMilliseconds);
    }
}

void BrowserProcesses::open(const QString &address)
{
    auto *process = new QProcess(this);
    process->setProgram(m_program);
    process->setArguments(engineArguments() << address);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const pid_t floorManager = getpid();
    process->setChildProcessModifier([floorManager] {
        // The browser ends with the floor manager even when that is killed, and does not
        // start at all if the floor manager is already gone.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != floorManager)
            ::_exit(1);
    });

    // Until the window is shown, the process ending is a failure to start.
    auto shown = std::make_shared<bool>(false);
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process, shown] {
        const QByteArray output = process->readAllStandardOutput();
        if (!*shown && output.contains(kShownLine)) {
            *shown = true;
            emit windowShown(process->processId());
        }
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        emit failedToStart();
    });
    connect(process, &QProcess::finished, this, [this, process, shown] {
        process->deleteLater();
        if (!*shown)
            emit failedToStart();
    });
    process->start();
}

QList<qint64> BrowserProcesses::processIds() const
{
    QList<qint64> ids;
    for (const QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        if (process->state() != QProcess::NotRunning)
            ids << process->processId();
    }
    return ids;
}

} // namespace browser
