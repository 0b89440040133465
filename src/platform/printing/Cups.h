#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <optional>
#include <utility>

typedef struct _http_s http_t;

// The calls of the print system (libcups) that the printer needs, with CUPS's own words for
// what went wrong. Every call goes to the server that CUPS itself would use (CUPS_SERVER,
// client.conf, the local socket) and may block: they are made off the GUI thread, each on a
// connection whose waits end at a deadline of the caller's.
namespace platform::cups {

// One connection to the print server. Connecting and every wait for the server's answer end
// at the deadline, or as soon as stop is set: a server that accepts connections and never
// answers holds the caller no longer than that.
class Connection
{
public:
    Connection(QDeadlineTimer deadline, const std::atomic_bool &stop);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Null when the server could not be reached; error() says why.
    http_t *http() const { return m_http; }
    // Why the last request (or the connection) failed, in CUPS's words, or that the server
    // did not answer in time.
    QString error() const;
    // The server as people would look for it: its host or its socket.
    static QString serverName();

private:
    static int keepWaiting(http_t *http, void *self);
    bool cutShort() const;

    QDeadlineTimer m_deadline;
    const std::atomic_bool &m_stop;
    http_t *m_http = nullptr;
    QString m_connectError;
};

// The paper a queue prints on by default, with the margins it cannot print in where the
// driver says so.
struct Paper
{
    QByteArray media; // its name for CUPS, such as iso_a4_210x297mm
    QSizeF millimetres;
    std::optional<QMarginsF> margins; // millimetres
};

// Where CUPS would send a job without being told: LPDEST or PRINTER, then the user's
// lpoptions, then the server's default.
struct Destination
{
    QByteArray name;                                  // the queue, without an instance
    QString displayName;                              // the queue and its instance, as people know it
    QList<std::pair<QByteArray, QByteArray>> options; // the instance's and the user's
    std::optional<Paper> paper;
};

struct Found
{
    std::optional<Destination> destination;
    QString error; // for people, when there is none
};
Found defaultDestination(Connection &connection);

struct Submitted
{
    int job = 0;           // 0: no job was made
    bool accepted = false; // the whole document reached the server with the job
    // A subscription to the queue's job-completed events, which tells how a job ended after
    // the server has forgotten the job itself (PreserveJobHistory No); 0 when there is none.
    int subscription = 0;
    QString error;
};
// Sends a PDF document as one job. A job that was made but not accepted may or may not print:
// the caller takes it back. With followed, the job's end can be learned later even from a
// server that keeps no job history; unsubscribe() once it has been.
Submitted submitPdf(Connection &connection, const Destination &destination, const QByteArray &pdf, const QString &title,
                    bool followed);

enum class JobState { Pending, Held, Processing, Stopped, Canceled, Aborted, Completed, Gone, NoAnswer };
struct JobStatus
{
    JobState state = JobState::NoAnswer;
    QString reasons; // job-state-reasons, or CUPS's words for why the state could not be read
};
JobStatus jobStatus(Connection &connection, int job);
// How the job ended, as the subscription heard it; nothing when it has not heard of its end.
std::optional<JobStatus> endNotice(Connection &connection, const Destination &destination, int subscription, int job);

struct PrinterStatus
{
    bool answered = false;
    bool stopped = false;
    QString reasons; // printer-state-reasons such as paused or media-empty; "" for none
};
PrinterStatus printerStatus(Connection &connection, const Destination &destination);

enum class Cancelled { Yes, AlreadyEnded, No };
struct Cancel
{
    Cancelled outcome = Cancelled::No;
    QString error; // why it was not cancelled
};
Cancel cancel(Connection &connection, const Destination &destination, int job);

void unsubscribe(Connection &connection, const Destination &destination, int subscription);

} // namespace platform::cups
