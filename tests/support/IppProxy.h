#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

// An IPP proxy of the tests' own in front of a CupsServer: it listens on a socket in a
// temporary folder, forwards each connection to the server, and reads just enough of each
// HTTP request (its framing and the IPP operation at the start of its body) to be told when to
// stop answering. While it lives, CUPS_SERVER names it. Stopped, it holds every connection open
// and forwards nothing more either way, as a server that hangs does; a server that stops in
// the middle of a request, or after it answered one, can so be made at an exact point.
class IppProxy
{
public:
    // IPP operation ids, as they go over the wire.
    enum Operation : int {
        PrintJob = 0x0002,
        CreateJob = 0x0005,
        SendDocument = 0x0006,
        CancelJob = 0x0008,
        GetJobAttributes = 0x0009,
        GetPrinterAttributes = 0x000B,
        CreatePrinterSubscriptions = 0x0016,
        GetNotifications = 0x001C,
        CancelSubscription = 0x001B,
        CupsGetDefault = 0x4001,
    };
    enum class When { Before, After };
    // Whether the proxy answers again once it has stopped: never, or (as a server restarted)
    // from the next connection made to it on, the connections it held being closed.
    enum class Resume { Never, OnNextConnection };

    explicit IppProxy(const QString &serverSocket);
    ~IppProxy();
    IppProxy(const IppProxy &) = delete;
    IppProxy &operator=(const IppProxy &) = delete;

    // Why it does not run, or "" when it does.
    QString error() const { return m_error; }
    // Where it listens, as CUPS_SERVER names it.
    QString socketPath() const { return m_dir.filePath("proxy.sock"); }

    // Stops answering just before the nth request (from 1) of the operation is forwarded, or
    // just after its answer has been.
    void stopAt(int operation, int nth, When when, Resume resume = Resume::Never);
    // The bodies of the operation's requests are taken from the client at this many bytes a
    // second, 0 for none at all.
    void throttle(int operation, int bytesPerSecond);

    // How many requests of the operation it has seen; whether it has stopped.
    int requests(int operation) const;
    bool stopped() const { return m_stopped.load(); }

private:
    struct Connection;
    void run();

    QTemporaryDir m_dir;
    QByteArray m_serverSocket;
    QString m_error;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::optional<QByteArray> m_previousServer;
    std::thread m_thread;
    std::atomic_bool m_quit{false};
    std::atomic_bool m_stopped{false};

    mutable std::mutex m_mutex; // what follows, shared with the proxy's thread
    struct Stop
    {
        int operation = 0;
        int nth = 0;
        When when = When::Before;
        Resume resume = Resume::Never;
    };
    std::optional<Stop> m_stop;
    std::map<int, int> m_throttles; // operation, bytes a second
    std::map<int, int> m_seen;      // operation, requests
};
