/*
 * Sits between CUPS clients and a server's Unix socket, passing bytes both ways on a thread of its
 * own while counting IPP requests by operation. The constructor names its own socket in
 * CUPS_SERVER and starts the thread; the destructor wakes the thread through a pipe, joins it and
 * puts the variable back. Each client gets a Connection with its own connection to the server.
 * Framing reads each direction to find where messages end and which operation a request carries,
 * so the proxy can freeze at the nth request of an operation, before sending it or once its answer
 * has reached the client, and can limit how fast a request body is read. stopAt, throttle and
 * requests share m_stop, m_throttles and m_seen with the thread under m_mutex.
 */
#include "support/IppProxy.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <list>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// One direction of an HTTP/1.1 connection, read as it goes by: where each message ends, and
// for requests, the IPP operation in the first four bytes of the body.
class Framing
{
public:
    // True reads client requests and looks for their operation; false reads server responses and
    // keeps each one's status.
    explicit Framing(bool requests)
        : m_requests(requests)
    {
    }

    enum class Event { None, OperationKnown, MessageEnd };
    // Takes bytes up to the next event, or all of them; returns how many it took.
    qsizetype advance(const char *data, qsizetype size, Event *event)
    {
        *event = Event::None;
        qsizetype used = 0;
        // When the operation and the end of the message come with the same byte, the end is
        // reported here on the next call, taking no bytes, so the caller sees both events in
        // order.
        if (m_endPending) {
            m_endPending = false;
            *event = end();
            return 0;
        }
        while (used < size) {
            switch (m_state) {
            case State::Head:
                m_line += data[used++];
                // The head ends at its blank line; if startBody leaves the state at Head, there is
                // no body and the message ends with this byte.
                if (m_line.endsWith("\r\n\r\n")) {
                    startBody();
                    if (m_state == State::Head) {
                        *event = end();
                        return used;
                    }
                }
                break;
            case State::Body:
            case State::ChunkData: {
                // A request's first four body bytes are taken apart from the rest, so
                // OperationKnown comes exactly when the fourth arrives and everything before it is
                // still held.
                qsizetype take = std::min<qsizetype>(size - used, m_remaining);
                if (m_requests && m_operationBytes < 4)
                    take = std::min<qsizetype>(take, 4 - m_operationBytes);
                for (qsizetype i = 0; m_requests && m_operationBytes < 4 && i < take; ++i)
                    m_operationBuffer[m_operationBytes++] = static_cast<unsigned char>(data[used + i]);
                used += take;
                m_remaining -= take;
                const bool bodyDone = m_remaining == 0;
                if (bodyDone)
                    m_state = m_state == State::Body ? State::Head : State::ChunkEnd;
                if (m_requests && m_operationBytes == 4 && m_operation < 0) {
                    // Bytes 2 and 3 of the IPP body, big-endian: 0x00 0x0B gives 11. It is set
                    // once per message; end() resets it to -1.
                    m_operation = (m_operationBuffer[2] << 8) | m_operationBuffer[3];
                    *event = Event::OperationKnown;
                    m_endPending = bodyDone && m_state == State::Head;
                    return used;
                }
                if (bodyDone && m_state == State::Head) {
                    *event = end();
                    return used;
                }
                break;
            }
            case State::ChunkSize:
                m_line += data[used++];
                if (m_line.endsWith("\r\n")) {
                    bool ok = false;
                    const qsizetype extension = m_line.indexOf(';');
                    // The size is hexadecimal with any extension after ';' dropped: "1a;x\r\n"
                    // gives 26. A zero or unreadable size goes to the trailer.
                    m_remaining = (extension < 0 ? m_line : m_line.left(extension)).trimmed().toLongLong(&ok, 16);
                    m_line.clear();
                    m_state = !ok || m_remaining == 0 ? State::Trailer : State::ChunkData;
                }
                break;
            case State::ChunkEnd:
                m_line += data[used++];
                if (m_line.endsWith("\r\n")) {
                    m_line.clear();
                    m_state = State::ChunkSize;
                }
                break;
            case State::Trailer:
                m_line += data[used++];
                // The trailer ends at an empty line; any trailer field lines before it are let
                // through and discarded.
                if (m_line == "\r\n") {
                    *event = end();
                    return used;
                }
                if (m_line.endsWith("\r\n"))
                    m_line.clear();
                break;
            }
        }
        return used;
    }

    int operation() const { return m_operation; }
    // Of a response: its status; 1xx ones come before the final one.
    int status() const { return m_status; }

private:
    enum class State { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer };

    // The status is the second word of the status line, so "HTTP/1.1 200 OK" gives 200. Header
    // names and values are lowercased before matching.
    void startBody()
    {
        const QList<QByteArray> lines = m_line.split('\n');
        m_line.clear();
        bool chunked = false;
        qint64 length = 0;
        if (!m_requests)
            m_status = lines.value(0).split(' ').value(1).toInt();
        for (const QByteArray &raw : lines) {
            const QByteArray line = raw.trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed().toLower();
            if (name == "content-length")
                length = value.toLongLong();
            else if (name == "transfer-encoding" && value.contains("chunked"))
                chunked = true;
        }
        // Chunked encoding wins over Content-Length; with neither, or a length of zero, the
        // message has no body.
        if (!m_requests && m_status / 100 == 1)
            m_state = State::Head; // an interim answer, with nothing after it
        else if (chunked)
            m_state = State::ChunkSize;
        else if (length > 0)
            m_state = State::Body, m_remaining = length;
        else
            m_state = State::Head;
    }

    // Clears the per-message state; m_status is kept so the caller can read it after MessageEnd.
    Event end()
    {
        m_state = State::Head;
        m_line.clear();
        m_operationBytes = 0;
        m_operation = -1;
        return Event::MessageEnd;
    }

    const bool m_requests;
    State m_state = State::Head;
    QByteArray m_line;
    qint64 m_remaining = 0;
    unsigned char m_operationBuffer[4] = {};
    int m_operationBytes = 0;
    int m_operation = -1;
    int m_status = 0;
    bool m_endPending = false;
};

// Leaves fd at -1, so a second call closes nothing.
void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool setNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

sockaddr_un addressOf(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address keeps the last byte of sun_path a terminator; a longer path is cut short.
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    return address;
}

// Writes what it can of bytes; false when the other side is gone.
bool flush(int fd, QByteArray &bytes)
{
    while (!bytes.isEmpty()) {
        // MSG_NOSIGNAL turns a gone peer into an EPIPE error instead of a SIGPIPE.
        const ssize_t n = ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        bytes.remove(0, n);
    }
    return true;
}

using Clock = std::chrono::steady_clock;

} // namespace

// One client connection and its own server connection. Client bytes go fromClient, then held or
// toServer; server bytes go fromServer, then toClient.
struct IppProxy::Connection
{
    int client = -1;
    int server = -1;
    Framing requests{true};
    Framing responses{false};
    QByteArray fromClient; // read, not yet looked at
    QByteArray held;       // the start of a request whose operation is not known yet
    // True from the start of each request until its operation is known, so nothing of it reaches
    // the server before known() has decided.
    bool holding = true;
    QByteArray toServer;
    QByteArray fromServer;
    QByteArray toClient;
    // Responses are matched to requests in order, one flag popped for each final answer.
    std::deque<bool> stopWhenAnswered; // for each request forwarded and not yet answered
    bool stopOnceFlushed = false;
    int bytesPerSecond = -1; // of the body being taken; -1 for no limit
    // Bytes the client may still be read for now, refilled each round from bytesPerSecond.
    double allowance = 0;
    bool closed = false;

    ~Connection()
    {
        closeFd(client);
        closeFd(server);
    }
};

// On failure m_error says why, no thread runs and CUPS_SERVER is left as it was.
IppProxy::IppProxy(const QString &serverSocket)
    : m_serverSocket(QFile::encodeName(serverSocket))
{
    if (qEnvironmentVariableIsSet("CUPS_SERVER"))
        m_previousServer = qgetenv("CUPS_SERVER");
    const QByteArray path = QFile::encodeName(QDir(m_dir.path()).filePath("proxy.sock"));
    const sockaddr_un address = addressOf(path);
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!m_dir.isValid() || m_listener < 0
        || ::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listener, 64) != 0 || !setNonBlocking(m_listener)
        || ::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_error = QStringLiteral("the IPP proxy cannot listen on %1: %2")
                      .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    qputenv("CUPS_SERVER", path);
    // The thread starts only after every descriptor is ready and CUPS_SERVER is set.
    m_thread = std::thread([this] { run(); });
}

IppProxy::~IppProxy()
{
    // The byte on the pipe wakes poll, so the loop sees m_quit without waiting out its timeout.
    if (m_thread.joinable()) {
        m_quit = true;
        const char wake = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &wake, 1);
        m_thread.join();
    }
    closeFd(m_listener);
    closeFd(m_wake[0]);
    closeFd(m_wake[1]);
    if (m_previousServer)
        qputenv("CUPS_SERVER", *m_previousServer);
    else
        qunsetenv("CUPS_SERVER");
}

// Replaces any earlier stop. nth counts from the first request of that operation the proxy ever
// saw, since m_seen is never reset.
void IppProxy::stopAt(int operation, int nth, When when, Resume resume)
{
    const std::lock_guard lock(m_mutex);
    m_stop = Stop{operation, nth, when, resume};
}

// Takes effect for requests whose operation becomes known after the call; each such request starts
// with no allowance.
void IppProxy::throttle(int operation, int bytesPerSecond)
{
    const std::lock_guard lock(m_mutex);
    m_throttles[operation] = bytesPerSecond;
}

// Includes a request held back by a Before stop, since known() counts before deciding.
int IppProxy::requests(int operation) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_seen.find(operation);
    return found == m_seen.end() ? 0 : found->second;
}

void IppProxy::run()
{
    std::list<std::unique_ptr<Connection>> connections;
    Clock::time_point last = Clock::now();

    // A request whose operation is known: counted, then held back for good, or sent on.
    const auto known = [this](Connection &c, int operation) {
        const std::lock_guard lock(m_mutex);
        const int nth = ++m_seen[operation];
        const bool matches = m_stop && m_stop->operation == operation && m_stop->nth == nth;
        if (matches && m_stop->when == When::Before) {
            m_stopped = true;
            return;
        }
        c.stopWhenAnswered.push_back(matches);
        const auto throttle = m_throttles.find(operation);
        c.bytesPerSecond = throttle == m_throttles.end() ? -1 : throttle->second;
        c.allowance = 0;
        c.toServer += c.held;
        c.held.clear();
        c.holding = false;
    };

    while (!m_quit.load()) {
        const Clock::time_point now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;

        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        bool waitingForAllowance = false;
        // The allowance is capped at a fifth of a second's bytes: at 1000 bytes per second and
        // 0.05 s elapsed it gains 50, up to at most 200.
        for (const auto &c : connections) {
            if (c->bytesPerSecond > 0)
                c->allowance =
                    std::min(c->allowance + c->bytesPerSecond * elapsed, std::max(c->bytesPerSecond / 5.0, 1.0));
            short clientEvents = 0, serverEvents = 0;
            // A stopped or closed connection is still polled with no events, so the entries stay
            // two per connection in list order.
            if (!m_stopped.load() && !c->closed) {
                const bool mayRead = c->bytesPerSecond < 0 || c->allowance >= 1;
                waitingForAllowance = waitingForAllowance || (c->bytesPerSecond > 0 && !mayRead);
                clientEvents = short((mayRead ? POLLIN : 0) | (c->toClient.isEmpty() ? 0 : POLLOUT));
                serverEvents = short(POLLIN | (c->toServer.isEmpty() ? 0 : POLLOUT));
            }
            fds.push_back({c->client, clientEvents, 0});
            fds.push_back({c->server, serverEvents, 0});
        }
        // Polls every 5 ms while a throttled connection waits for allowance, otherwise every 200
        // ms; an interrupted poll just goes round again.
        if (::poll(fds.data(), nfds_t(fds.size()), waitingForAllowance ? 5 : 200) < 0 && errno != EINTR)
            break;

        // Accepts every pending client, then starts over, as fds no longer matches the list of
        // connections.
        if (fds[1].revents & POLLIN) {
            while (true) {
                const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (client < 0)
                    break;
                bool resumes = false;
                {
                    const std::lock_guard lock(m_mutex);
                    // With Resume::OnNextConnection, the next client after a stop drops every held
                    // connection and clears the stop.
                    resumes = m_stopped.load() && m_stop && m_stop->resume == Resume::OnNextConnection;
                    if (resumes)
                        m_stop.reset();
                }
                if (resumes) {
                    connections.clear(); // what the server held is lost, as in a restart
                    m_stopped = false;
                }
                auto c = std::make_unique<Connection>();
                c->client = client;
                if (!m_stopped.load()) {
                    const sockaddr_un address = addressOf(m_serverSocket);
                    c->server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    if (c->server < 0
                        || ::connect(c->server, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
                        || !setNonBlocking(c->server)) {
                        // Dropping c closes the client's connection at once.
                        continue; // no server: the client's connection is closed
                    }
                } else {
                    // While stopped, a new client is kept open with no server, and removal below
                    // skips it because its server is -1.
                    c->closed = true; // held open, never answered
                }
                connections.push_back(std::move(c));
            }
            continue; // the list of descriptors has changed
        }

        // The first two entries are the wake pipe and the listener.
        std::size_t index = 2;
        for (const auto &c : connections) {
            const short clientReady = fds[index++].revents;
            const short serverReady = fds[index++].revents;
            if (m_stopped.load() || c->closed)
                continue;
            // From the client: only as much of a throttled body as its allowance.
            if (clientReady & (POLLIN | POLLHUP | POLLERR)) {
                char buffer[4096];
                qsizetype want = sizeof buffer;
                // A throttled connection is read for no more than its whole allowance; a want of
                // zero skips recv, and the -1 that results is not taken as an error.
                if (c->bytesPerSecond >= 0)
                    want = std::min<qsizetype>(want, qsizetype(c->allowance));
                const ssize_t n = want > 0 ? ::recv(c->client, buffer, size_t(want), 0) : -1;
                if (n == 0 || (n < 0 && want > 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                    c->closed = true;
                    continue;
                }
                if (n > 0) {
                    c->fromClient.append(buffer, n);
                    if (c->bytesPerSecond > 0)
                        c->allowance -= double(n);
                }
            }
            // Frames all client bytes read so far; those before the operation is known go to held,
            // the rest to toServer.
            while (!m_stopped.load()) {
                Framing::Event event;
                const qsizetype n = c->requests.advance(c->fromClient.constData(), c->fromClient.size(), &event);
                (c->holding ? c->held : c->toServer).append(c->fromClient.constData(), n);
                c->fromClient.remove(0, n);
                if (event == Framing::Event::OperationKnown) {
                    known(*c, c->requests.operation());
                } else if (event == Framing::Event::MessageEnd) {
                    if (c->holding) { // a request without an operation
                        c->toServer += c->held;
                        c->held.clear();
                        c->stopWhenAnswered.push_back(false);
                    }
                    // After each request, the next one is held again and no longer throttled.
                    c->holding = true;
                    c->bytesPerSecond = -1;
                } else if (n == 0 || c->fromClient.isEmpty()) {
                    break;
                }
            }
            if (m_stopped.load())
                continue;
            if (!flush(c->server, c->toServer)) {
                c->closed = true;
                continue;
            }
            // From the server, up to the answer after which the proxy stops.
            if (serverReady & (POLLIN | POLLHUP | POLLERR)) {
                char buffer[16384];
                const ssize_t n = ::recv(c->server, buffer, sizeof buffer, 0);
                if (n > 0)
                    c->fromServer.append(buffer, n);
                else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                    c->closed = c->fromServer.isEmpty() && c->toClient.isEmpty();
            }
            // Once the matching answer is complete, later server bytes stay in fromServer and are
            // never passed on.
            while (!c->stopOnceFlushed && !c->fromServer.isEmpty()) {
                Framing::Event event;
                const qsizetype n = c->responses.advance(c->fromServer.constData(), c->fromServer.size(), &event);
                c->toClient.append(c->fromServer.constData(), n);
                c->fromServer.remove(0, n);
                // Only a final answer pops a flag; a 1xx one leaves the request outstanding.
                if (event == Framing::Event::MessageEnd && c->responses.status() / 100 != 1
                    && !c->stopWhenAnswered.empty()) {
                    c->stopOnceFlushed = c->stopWhenAnswered.front();
                    c->stopWhenAnswered.pop_front();
                } else if (n == 0) {
                    break;
                }
            }
            if (!flush(c->client, c->toClient)) {
                c->closed = true;
                continue;
            }
            // The proxy stops only after the whole matching answer has been sent to the client.
            if (c->stopOnceFlushed && c->toClient.isEmpty())
                m_stopped = true;
        }
        // A connection either side has closed goes, unless the proxy holds it.
        if (!m_stopped.load()) {
            // Connections accepted while stopped have no server and stay until a resume clears
            // them.
            connections.remove_if([](const auto &c) { return c->closed && c->server >= 0; });
        }
    }
}
