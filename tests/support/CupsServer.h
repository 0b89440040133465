#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <optional>

// A CUPS server of the test's own: its configuration, spool and logs in a temporary folder, a
// socket there instead of a port, and a printer backend of the tests' own
// (tests/support/cups/floortest) that keeps each document as a file. While it lives,
// CUPS_SERVER names it, so that the program under test prints to it as to any server; the
// machine's own printing is neither used nor changed. A test may pause, stop and restart it.
class CupsServer
{
public:
    struct Settings
    {
        // Whether the server still knows a job once it has ended (PreserveJobHistory).
        bool keepsJobHistory = true;
    };

    CupsServer();
    explicit CupsServer(Settings settings);
    ~CupsServer();
    CupsServer(const CupsServer &) = delete;
    CupsServer &operator=(const CupsServer &) = delete;

    // Why the server does not run, or "" when it does.
    QString error() const { return m_error; }
    // Why the last change to it (a queue added, its state set) failed.
    QString failure() const { return m_failure; }
    // Where it listens.
    QString socketPath() const { return QDir(m_dir.path()).filePath("cups.sock"); }

    // Holding: it takes jobs and holds each one (job-hold-until-default=indefinite).
    enum class QueueState { Printing, Refusing, Stopped, Holding };
    // A raw queue whose printer takes `printing` for each job; media names its default paper
    // ("" for none). False, with failure() saying why, when the server refuses it.
    bool addQueue(const QString &name, QueueState state = QueueState::Printing,
                  std::chrono::milliseconds printing = std::chrono::milliseconds(0), const QString &media = QString());
    bool setQueueState(const QString &name, QueueState state);
    bool deleteQueue(const QString &name);
    // The queue the server gives as its default.
    bool makeDefault(const QString &name);

    // Stopped with SIGSTOP, the server takes connections and answers nothing.
    void pause();
    void resume();
    bool stop();
    // Starts it again on what it kept (jobs included), with these settings.
    bool restart(Settings settings);
    bool restart() { return restart(m_settings); }

    // The documents printed for jobs with this title, oldest first, each written in full.
    QStringList printed(const QString &title) const;
    // The first document printed with this title, once it is there, or "" after the wait.
    QString waitForPrinted(const QString &title, std::chrono::milliseconds wait = std::chrono::seconds(60)) const;
    // Titles of the jobs still waiting or printing in a queue.
    QStringList activeJobTitles(const QString &queue) const;
    // How many event subscriptions of anyone's a queue has; -1 when the server does not say.
    int subscriptions(const QString &queue) const;

    // The number of pages of a PDF, or -1.
    static int pages(const QString &pdf);

private:
    bool start();
    bool writeConfiguration();
    // Runs one of CUPS's command-line tools against this server; false, with failure() set,
    // when it fails.
    bool run(const QString &tool, const QStringList &arguments);

    Settings m_settings;
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_error;
    QString m_failure;
    bool m_paused = false;
    std::optional<QByteArray> m_previousServer;
};

// While it lives, PRINTER names the queue ("" leaves CUPS's default), and LPDEST, which would
// come first, is unset.
class ChosenQueue
{
public:
    explicit ChosenQueue(const QString &queue);
    ~ChosenQueue();
    ChosenQueue(const ChosenQueue &) = delete;
    ChosenQueue &operator=(const ChosenQueue &) = delete;

private:
    struct Saved
    {
        const char *name;
        std::optional<QByteArray> value;
    };
    static Saved save(const char *name);
    static void restore(const Saved &saved);
    Saved m_printer;
    Saved m_lpdest;
};

// Skips a test whose CUPS server could not start here, saying why; in CI it must start.
#define REQUIRE_CUPS_SERVER(server)                                                                                    \
    do {                                                                                                               \
        if (const QString why = (server).error(); !why.isEmpty()) {                                                    \
            if (qgetenv("CI") == "true")                                                                               \
                QFAIL(qPrintable(why));                                                                                \
            QSKIP(qPrintable(why));                                                                                    \
        }                                                                                                              \
    } while (false)
