/*
 * Runs a private CUPS scheduler for the tests in a temporary folder and points this process's
 * CUPS_SERVER at its socket for as long as the object lives. The constructor creates the folder
 * tree, links the exec helper and copies the test backend, then calls start. start writes both
 * configuration files, launches cupsd in the foreground and polls the socket until it answers.
 * Queues are added and switched between states with the lpadmin and cups* tools through run, which
 * records the first failing command's output. printed, waitForPrinted, activeJobTitles and
 * subscriptions read the results back. ChosenQueue separately sets PRINTER and clears LPDEST for
 * its own lifetime.
 */
#include "support/CupsServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

#include <csignal>
#include <cups/cups.h>
#include <sys/prctl.h>

namespace {

// Returns an empty string when the tool is neither on PATH nor in the sbin folders.
QString tool(const QString &name)
{
    // The administration tools and the scheduler live in sbin, which a normal user's PATH
    // may leave out.
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return found;
}

// Fails on a short write as well as on an open failure; empty permissions leave the file's
// defaults untouched.
bool writeFile(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    return !permissions || file.setPermissions(permissions);
}

} // namespace

CupsServer::CupsServer()
    : CupsServer(Settings{})
{
}

CupsServer::CupsServer(Settings settings)
    : m_settings(settings)
{
    // Remembers whether CUPS_SERVER was set, and its value, so that the destructor can restore it
    // exactly, including leaving it unset.
    if (qEnvironmentVariableIsSet("CUPS_SERVER"))
        m_previousServer = qgetenv("CUPS_SERVER");
    // On any setup failure only m_error is set, and the scheduler is not started.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the CUPS server: %1").arg(m_dir.errorString());
        return;
    }
    const QDir dir(m_dir.path());
    // These are the folders that the configuration written by writeConfiguration names.
    for (const char *folder : {"bin/backend", "bin/daemon", "spool/tmp", "cache", "state", "log", "printed"})
        dir.mkpath(QString::fromLatin1(folder));
    // The scheduler starts backends through its helper; the backend must be the owner's alone
    // for a scheduler run by root to start it, and as root.
    const QString helper = QStringLiteral("/usr/lib/cups/daemon/cups-exec");
    QFile backend(QStringLiteral(FLOOR_TEST_BACKEND));
    if (!QFile::link(helper, dir.filePath("bin/daemon/cups-exec")) || !backend.open(QIODevice::ReadOnly)
        || !writeFile(dir.filePath("bin/backend/floortest"), backend.readAll(),
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        m_error = QStringLiteral("cannot set up the CUPS server's programs in %1").arg(dir.path());
        return;
    }
    // Set before start, so every later CUPS call in this process and every tool that run starts
    // talks to this scheduler.
    qputenv("CUPS_SERVER", QFile::encodeName(dir.filePath("cups.sock")));
    start();
}

// The scheduler is stopped before CUPS_SERVER is put back, so nothing is left talking to a socket
// that is about to disappear.
CupsServer::~CupsServer()
{
    stop();
    if (m_previousServer)
        qputenv("CUPS_SERVER", *m_previousServer);
    else
        qunsetenv("CUPS_SERVER");
}

bool CupsServer::writeConfiguration()
{
    const QDir dir(m_dir.path());
    // Every root, spool, cache, state and log path points into the temporary folder; only the data
    // files come from the system. ServerBin %1/bin is where the scheduler finds the backend and
    // the cups-exec link set up by the constructor.
    const QByteArray files = QStringLiteral("ServerRoot %1\n"
                                            "ServerBin %1/bin\n"
                                            "DataDir /usr/share/cups\n"
                                            "RequestRoot %1/spool\n"
                                            "TempDir %1/spool/tmp\n"
                                            "CacheDir %1/cache\n"
                                            "StateDir %1/state\n"
                                            "ErrorLog %1/log/error_log\n"
                                            "AccessLog %1/log/access_log\n"
                                            "PageLog %1/log/page_log\n"
                                            "Printcap %1/printcap\n"
                                            "FileDevice No\n")
                                 .arg(dir.path())
                                 .toUtf8();
    // Anyone who reaches its socket may do anything: it is the test's alone.
    const QByteArray server = QStringLiteral("Listen %1/cups.sock\n"
                                             "LogLevel info\n"
                                             "Browsing No\n"
                                             "DefaultAuthType None\n"
                                             "WebInterface No\n"
                                             "PreserveJobHistory %2\n"
                                             "<Location />\n"
                                             "  Order allow,deny\n"
                                             "  Allow all\n"
                                             "</Location>\n"
                                             "<Policy default>\n"
                                             "  <Limit All>\n"
                                             "    Order deny,allow\n"
                                             "  </Limit>\n"
                                             "</Policy>\n")
                                  .arg(dir.path(), m_settings.keepsJobHistory ? "Yes" : "No")
                                  .toUtf8();
    // Both files must be written; cupsd reads them from the paths that start passes.
    return writeFile(dir.filePath("cups-files.conf"), files) && writeFile(dir.filePath("cupsd.conf"), server);
}

bool CupsServer::start()
{
    const QString cupsd = tool(QStringLiteral("cupsd"));
    // Without the scheduler binary start fails at once and leaves no process behind.
    if (cupsd.isEmpty()) {
        m_error = QStringLiteral("cupsd is not installed (scripts/install-deps.sh installs it)");
        return false;
    }
    if (!writeConfiguration()) {
        m_error = QStringLiteral("cannot write the CUPS server's configuration in %1").arg(m_dir.path());
        return false;
    }
    const QDir dir(m_dir.path());
    m_cupsd.setProgram(cupsd);
    // -f keeps cupsd in the foreground, so QProcess tracks the scheduler itself and not a forked
    // copy; -c and -s name the two configuration files.
    m_cupsd.setArguments({"-f", "-c", dir.filePath("cupsd.conf"), "-s", dir.filePath("cups-files.conf")});
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // Appending keeps earlier output when the server is restarted.
    m_cupsd.setStandardOutputFile(dir.filePath("log/cupsd.out"), QIODevice::Append);
    // Not outliving a test that crashes.
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_cupsd.start();
    const QByteArray socket = QFile::encodeName(dir.filePath("cups.sock"));
    const QDeadlineTimer deadline(std::chrono::seconds(20));
    // The loop also ends as soon as cupsd exits, so a scheduler that refuses its configuration is
    // reported without waiting the full 20 seconds.
    while (!deadline.hasExpired() && m_cupsd.state() != QProcess::NotRunning) {
        // A blocking connect on the local socket with a 1000 ms timeout; the first connection that
        // succeeds proves the scheduler is listening.
        if (http_t *http =
                httpConnect2(socket.constData(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr)) {
            httpClose(http);
            m_error.clear();
            return true;
        }
        QThread::msleep(20);
    }
    // The report combines cupsd's own output and the last 4000 characters of its error log.
    QFile log(dir.filePath("log/error_log"));
    QFile out(dir.filePath("log/cupsd.out"));
    log.open(QIODevice::ReadOnly);
    out.open(QIODevice::ReadOnly);
    m_error = QStringLiteral("the tests' CUPS server did not start:\n%1%2")
                  .arg(QString::fromLocal8Bit(out.readAll()), QString::fromLocal8Bit(log.readAll().right(4000)));
    // Stops a scheduler that is still running but never answered.
    stop();
    return false;
}

bool CupsServer::stop()
{
    // An already stopped scheduler counts as stopped.
    if (m_cupsd.state() == QProcess::NotRunning)
        return true;
    // A process stopped with SIGSTOP would not act on SIGTERM until continued, so the wait below
    // would run out.
    resume();
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(20000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
    return m_cupsd.state() == QProcess::NotRunning;
}

bool CupsServer::restart(Settings settings)
{
    // The new settings are stored first, so start writes them into the new configuration.
    m_settings = settings;
    // start runs only after stop has succeeded.
    return stop() && start();
}

void CupsServer::pause()
{
    // Only a running, not yet paused scheduler is stopped; the flag keeps pause and resume paired.
    if (m_cupsd.state() == QProcess::Running && !m_paused) {
        ::kill(pid_t(m_cupsd.processId()), SIGSTOP);
        m_paused = true;
    }
}

void CupsServer::resume()
{
    if (m_paused) {
        ::kill(pid_t(m_cupsd.processId()), SIGCONT);
        m_paused = false;
    }
}

bool CupsServer::run(const QString &name, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // An empty path from tool makes the start fail, which shows up below as a failed wait.
    process.start(tool(name), arguments);
    // A timeout, a crash and a non-zero exit code all count as failure, and the merged output is
    // kept in m_failure.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_failure =
            QStringLiteral("%1 %2: %3").arg(name, arguments.join(u' '), QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

bool CupsServer::addQueue(const QString &name, QueueState state, std::chrono::milliseconds printing,
                          const QString &media)
{
    // The printing time is written in seconds into the device URI: for instance, 1500 ms gives
    // floortest:/1.5.
    const QString seconds = QString::number(std::chrono::duration<double>(printing).count());
    // -E enables the queue and makes it accept jobs at once; setQueueState then sets the state
    // that was asked for.
    QStringList arguments{"-p", name, "-v", "floortest:/" + seconds, "-E"};
    if (!media.isEmpty())
        arguments << "-o"
                  << "media-default=" + media;
    return run("lpadmin", arguments) && setQueueState(name, state);
}

bool CupsServer::setQueueState(const QString &name, QueueState state)
{
    switch (state) {
    case QueueState::Printing:
        return run("cupsaccept", {name}) && run("cupsenable", {name});
    case QueueState::Refusing:
        // Enabled but rejecting, with a reason for the rejection.
        return run("cupsenable", {name}) && run("cupsreject", {"-r", "refuses jobs for the test", name});
    case QueueState::Stopped:
        // Still accepts jobs but does not print them, so they stay queued.
        return run("cupsaccept", {name}) && run("cupsdisable", {name});
    case QueueState::Holding:
        // Each new job is held indefinitely by default; the queue itself accepts and is enabled.
        return run("lpadmin", {"-p", name, "-o", "job-hold-until-default=indefinite"}) && run("cupsaccept", {name})
               && run("cupsenable", {name});
    }
    // Reached only for a value outside the enumeration.
    return false;
}

bool CupsServer::deleteQueue(const QString &name)
{
    return run("lpadmin", {"-x", name});
}

bool CupsServer::makeDefault(const QString &name)
{
    return run("lpadmin", {"-d", name});
}

// Lists the files in the printed folder for one title, sorted by job number.
QStringList CupsServer::printed(const QString &title) const
{
    const QDir folder(QDir(m_dir.path()).filePath("printed"));
    QStringList found;
    // "<job>-<title>.pdf", by job number; what is still being written starts with a dot.
    QStringList names = folder.entryList({"*-" + title + ".pdf"}, QDir::Files);
    // The job number before the first '-' is compared as a number, so job 10 sorts after job 9 and
    // not before it.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.section(u'-', 0, 0).toInt() < b.section(u'-', 0, 0).toInt();
    });
    for (const QString &name : names)
        found << folder.filePath(name);
    return found;
}

QString CupsServer::waitForPrinted(const QString &title, std::chrono::milliseconds wait) const
{
    QString found;
    const bool landed = QTest::qWaitFor(
        [&] {
            // value(0) gives an empty string while no file has appeared yet.
            found = printed(title).value(0);
            return !found.isEmpty();
        },
        int(wait.count()));
    // The path of the lowest-numbered job, or empty when nothing appeared within `wait`.
    return landed ? found : QString();
}

QStringList CupsServer::activeJobTitles(const QString &queue) const
{
    QStringList titles;
    http_t *http = httpConnect2(QFile::encodeName(QDir(m_dir.path()).filePath("cups.sock")).constData(), 0, nullptr,
                                AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    // No connection gives an empty list.
    if (!http)
        return titles;
    cups_job_t *jobs = nullptr;
    // myjobs 0 asks for every user's jobs; only jobs that are not yet finished are counted.
    const int count = cupsGetJobs2(http, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    for (int i = 0; i < count; ++i)
        titles << QString::fromUtf8(jobs[i].title);
    cupsFreeJobs(count, jobs);
    httpClose(http);
    return titles;
}

int CupsServer::subscriptions(const QString &queue) const
{
    http_t *http = httpConnect2(QFile::encodeName(QDir(m_dir.path()).filePath("cups.sock")).constData(), 0, nullptr,
                                AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    // -1 means the scheduler could not be reached, unlike 0, which means no subscriptions.
    if (!http)
        return -1;
    ipp_t *request = ippNewRequest(IPP_OP_GET_SUBSCRIPTIONS);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // False asks for every user's subscriptions, not only this user's.
    ippAddBoolean(request, IPP_TAG_OPERATION, "my-subscriptions", 0);
    ipp_t *response = cupsDoRequest(http, request, "/");
    int count = -1;
    // A not-found status counts as zero subscriptions; any other error leaves -1.
    if (response
        && (ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING
            || ippGetStatusCode(response) == IPP_STATUS_ERROR_NOT_FOUND)) {
        count = 0;
        // Each subscription carries one notify-subscription-id, so counting that attribute counts
        // the subscriptions.
        for (ipp_attribute_t *a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
            if (ippGetName(a) && QByteArray(ippGetName(a)) == "notify-subscription-id")
                ++count;
        }
    }
    ippDelete(response);
    httpClose(http);
    return count;
}

int CupsServer::pages(const QString &pdf)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
    pdfinfo.waitForFinished(60000);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(pdfinfo.readAllStandardOutput()));
    // -1 when pdfinfo printed no page count.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

ChosenQueue::Saved ChosenQueue::save(const char *name)
{
    // nullopt records that a variable is unset, as distinct from a variable set to an empty value.
    return {name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt};
}

void ChosenQueue::restore(const Saved &saved)
{
    if (saved.value)
        qputenv(saved.name, *saved.value);
    else
        qunsetenv(saved.name);
}

ChosenQueue::ChosenQueue(const QString &queue)
    : m_printer(save("PRINTER"))
    , m_lpdest(save("LPDEST"))
{
    // LPDEST is cleared so that only PRINTER can name the queue.
    qunsetenv("LPDEST");
    // An empty queue name leaves PRINTER unset instead of setting it empty.
    restore({"PRINTER", queue.isEmpty() ? std::nullopt : std::optional(queue.toUtf8())});
}

ChosenQueue::~ChosenQueue()
{
    // Both variables return to their saved values, or to unset if they were unset before.
    restore(m_printer);
    restore(m_lpdest);
}
