#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <chrono>
#include <optional>
#include <utility>

typedef struct _http_s http_t;

// The calls of the print system (libcups) that the printer needs, with CUPS's own words for
// what went wrong. Every call goes to the server that CUPS itself would use (CUPS_SERVER,
// client.conf, the local socket) and may block: they are made off the GUI thread, each on a
// connection whose waits end at a deadline of the caller's. Every request is built here and
// sent on that connection: none of libcups' own look-ups, which open connections of their own
// with waits of their own, is used.
namespace platform::cups {

// One connection to the print server. Connecting, and each request on it, end at a deadline,
// or as soon as stop is set: a server that accepts connections and never answers holds the
// caller no longer than that. A request that failed or was cut short leaves the connection
// unusable: what comes after it on the same connection fails at once with its reason.
class Connection
{
public:
    // Each request gets `request` from its start, and none goes past `until`.
    Connection(std::chrono::milliseconds request, QDeadlineTimer until, const std::atomic_bool &stop);
    // Connecting and every request end at the one deadline.
    Connection(QDeadlineTimer deadline, const std::atomic_bool &stop);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Null when the server could not be reached; error() says why.
    http_t *http() const { return m_http; }
    // Whether a request may still be made on it.
    bool usable() const { return m_http && m_failure.isEmpty(); }
    // Why the connection or its last request failed, in CUPS's words, or that the server did
    // not answer in time.
    QString error() const;
    // The server as people would look for it: its host, with its port where that is not
    // CUPS's own, or its socket.
    static QString serverName();

    // For the requests of this file: the deadline of a request about to be made; that the
    // server took more of it, which moves the deadline on; and that it failed.
    void beginRequest();
    void progressed();
    void fail(const QString &reason);
    bool cutShort() const { return m_cutShort; }

private:
    static int keepWaiting(http_t *http, void *self);
    QDeadlineTimer requestDeadline() const;

    std::chrono::milliseconds m_request;
    QDeadlineTimer m_until;
    const std::atomic_bool &m_stop;
    QDeadlineTimer m_deadline; // of the request being made
    int m_unsent = -1;         // bytes sent that the server has not yet taken, when last looked
    bool m_cutShort = false;
    http_t *m_http = nullptr;
    QString m_failure;
};

// The paper a queue prints on by default, with the margins it cannot print in where the
// driver says so.
struct Paper
{
    QByteArray media; // its name for CUPS, such as iso_a4_210x297mm
    QSizeF millimetres;
    std::optional<QMarginsF> margins; // millimetres
};

// Where CUPS would send a job without being told: LPDEST or PRINTER, then the default of the
// lpoptions (the user's over the system's), then the server's default. Its printer and paper
// are looked up with one request.
struct Destination
{
    QByteArray name;                                  // the queue, without an instance
    QString displayName;                              // the queue and its instance, as people know it
    QList<std::pair<QByteArray, QByteArray>> options; // the lpoptions' for the queue and instance
    std::optional<Paper> paper;
};

struct Found
{
    std::optional<Destination> destination;
    QString error; // for people, when there is none
};
Found defaultDestination(Connection &connection);

enum class JobState { Pending, Held, Processing, Stopped, Canceled, Aborted, Completed, Gone, NoAnswer };
struct JobStatus
{
    JobState state = JobState::NoAnswer;
    QString reasons; // job-state-reasons, or CUPS's words for why the state could not be read
};

struct Submitted
{
    int job = 0; // 0: no job was made
    // The whole document reached the server with the job: the server answered so to the
    // document itself.
    bool accepted = false;
    JobStatus state; // the job's, as the server gave it with that answer
    // A subscription to the queue's job-completed events, which tells how a job ended after
    // the server has forgotten the job itself (PreserveJobHistory No); 0 when there is none.
    int subscription = 0;
    QString error;
};
// Sends a PDF document as one job. A job that was made but not accepted may or may not print:
// the caller takes it back. With followed, the job's end can be learned later even from a
// server that keeps no job history; unsubscribe() once it has been. The document is waited for
// by its progress: it fails once the server has taken nothing of it for the connection's
// request bound, however long it takes as a whole.
Submitted submitPdf(Connection &connection, const Destination &destination, const QByteArray &pdf, const QString &title,
                    bool followed);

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

// Asks the server to drop the subscription without waiting for its answer: a clean-up that a
// server which no longer answers cannot hold up. One that is not dropped lapses within the hour.
void unsubscribe(Connection &connection, const Destination &destination, int subscription);

} // namespace platform::cups
