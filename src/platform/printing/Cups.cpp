#include "platform/printing/Cups.h"

#include <QFile>
#include <QStringList>

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <linux/sockios.h>
#include <memory>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::cups {

namespace {

// Between two looks at the deadline while the server is silent.
constexpr double kWaitStepSeconds = 0.1;

JobState jobState(int value)
{
    switch (value) {
    case IPP_JSTATE_PENDING:
        return JobState::Pending;
    case IPP_JSTATE_HELD:
        return JobState::Held;
    case IPP_JSTATE_PROCESSING:
        return JobState::Processing;
    case IPP_JSTATE_STOPPED:
        return JobState::Stopped;
    case IPP_JSTATE_CANCELED:
        return JobState::Canceled;
    case IPP_JSTATE_ABORTED:
        return JobState::Aborted;
    case IPP_JSTATE_COMPLETED:
        return JobState::Completed;
    default:
        return JobState::NoAnswer;
    }
}

// A keyword list as people read it; "" for the keyword none.
QString reasonsText(ipp_attribute_t *keywords)
{
    QStringList words;
    for (int i = 0; keywords && i < ippGetCount(keywords); ++i)
        words << QString::fromUtf8(ippGetString(keywords, i, nullptr));
    words.removeAll(QStringLiteral("none"));
    return words.join(QStringLiteral(", "));
}

QByteArray printerUri(const QByteArray &queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.constData());
    return uri;
}

void addUser(ipp_t *request)
{
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
}

ipp_t *printerRequest(ipp_op_t operation, const QByteArray &queue)
{
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).constData());
    addUser(request);
    return request;
}

ipp_t *printerRequest(ipp_op_t operation, const Destination &destination)
{
    return printerRequest(operation, destination.name);
}

ipp_t *jobRequest(ipp_op_t operation, const Destination &destination, int job)
{
    ipp_t *request = printerRequest(operation, destination);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    return request;
}

using Response = std::unique_ptr<ipp_t, decltype(&ippDelete)>;

// What the server answered to a request: its response, whatever its status, or none when it
// did not answer, in which case the connection says why.
struct Reply
{
    Response response{nullptr, &ippDelete};
    QString error; // why the request failed, for people; "" when it did not
    explicit operator bool() const { return error.isEmpty(); }
    // The server answered, with a failure: the status it gave.
    ipp_status_t status() const { return response ? ippGetStatusCode(response.get()) : IPP_STATUS_ERROR_INTERNAL; }
};

// The server's words for a failure it answered with.
QString statusText(ipp_t *response)
{
    if (ipp_attribute_t *message = ippFindAttribute(response, "status-message", IPP_TAG_TEXT))
        return QString::fromUtf8(ippGetString(message, 0, nullptr));
    return QString::fromUtf8(ippErrorString(ippGetStatusCode(response)));
}

// Why a request that the server did not answer failed. libcups' last error may be an earlier
// request's answer, so the connection's own error comes first; a request that fails without an
// answer leaves the connection unusable, so that error is always this request's.
QString lostReason(http_t *http)
{
    const QString lost = QStringLiteral("印刷サーバー（%1）との接続が切れました。").arg(Connection::serverName());
    if (const int error = httpError(http))
        return lost + u'\n' + qt_error_string(error);
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING)
        return QString::fromUtf8(cupsLastErrorString());
    return lost;
}

// Sends a request, with a document after it where there is one, and reads the answer. The
// document is sent in pieces: each piece the server takes moves the request's deadline on,
// as does the server's taking what was sent while its answer is waited for, so that a slow
// link is waited for as long as it moves. Takes the request.
Reply send(Connection &connection, ipp_t *request, const char *resource = "/", const QByteArray *document = nullptr)
{
    const std::unique_ptr<ipp_t, decltype(&ippDelete)> owned(request, &ippDelete);
    Reply reply;
    if (!connection.usable()) {
        reply.error = connection.error();
        return reply;
    }
    http_t *http = connection.http();
    connection.beginRequest();
    const http_status_t started =
        cupsSendRequest(http, request, resource, document ? CUPS_LENGTH_VARIABLE : ippLength(request));
    bool sent = started == HTTP_STATUS_CONTINUE;
    constexpr qsizetype kPiece = 8 * 1024;
    for (qsizetype at = 0; sent && document && at < document->size(); at += kPiece) {
        const qsizetype n = std::min(kPiece, document->size() - at);
        sent = cupsWriteRequestData(http, document->constData() + at, size_t(n)) == HTTP_STATUS_CONTINUE;
        if (sent)
            connection.progressed();
    }
    // Read even after a failed upload: a server that refused the document early says why.
    if (!connection.cutShort() && (sent || started != HTTP_STATUS_ERROR))
        reply.response.reset(cupsGetResponse(http, resource));
    if (connection.cutShort() || !reply.response) {
        connection.fail(connection.cutShort() ? QString() : lostReason(http));
        reply.response.reset();
        reply.error = connection.error();
        return reply;
    }
    if (!sent && ippGetStatusCode(reply.response.get()) <= IPP_STATUS_OK_CONFLICTING) {
        // An answer of OK to a document that did not reach it in full is not an acceptance.
        connection.fail(lostReason(http));
        reply.error = connection.error();
        return reply;
    }
    if (ippGetStatusCode(reply.response.get()) > IPP_STATUS_OK_CONFLICTING)
        reply.error = statusText(reply.response.get());
    return reply;
}

// Margins a driver gives as none at all belong to a borderless paper, on which most printers
// still cut off what stands at the edge: the caller's own margins are kept then.
std::optional<QMarginsF> marginsOf(int left, int top, int right, int bottom)
{
    if (left == 0 && top == 0 && right == 0 && bottom == 0)
        return std::nullopt;
    return QMarginsF(left, top, right, bottom) / 100.0;
}

int member(ipp_t *collection, const char *name)
{
    ipp_attribute_t *attribute = ippFindAttribute(collection, name, IPP_TAG_INTEGER);
    return attribute ? ippGetInteger(attribute, 0) : -1;
}

// The paper from the printer's defaults, or the one the lpoptions name for it: its size from
// its name, its margins from the driver's default where that is the same paper.
std::optional<Paper> paperOf(ipp_t *printer, const QList<std::pair<QByteArray, QByteArray>> &options)
{
    QByteArray name;
    for (const auto &[option, value] : options) {
        if (option == "media")
            name = value.split(',').first();
    }
    if (name.isEmpty()) {
        if (ipp_attribute_t *media = ippFindAttribute(printer, "media-default", IPP_TAG_ZERO))
            name = ippGetString(media, 0, nullptr);
    }
    ipp_attribute_t *collection = ippFindAttribute(printer, "media-col-default", IPP_TAG_BEGIN_COLLECTION);
    ipp_t *col = collection ? ippGetCollection(collection, 0) : nullptr;
    ipp_attribute_t *sizeAttribute = col ? ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION) : nullptr;
    ipp_t *size = sizeAttribute ? ippGetCollection(sizeAttribute, 0) : nullptr;
    const int width = size ? member(size, "x-dimension") : -1;
    const int length = size ? member(size, "y-dimension") : -1;

    pwg_media_t *media = nullptr;
    if (!name.isEmpty()) {
        media = pwgMediaForPWG(name.constData());
        if (!media)
            media = pwgMediaForLegacy(name.constData());
        if (!media)
            media = pwgMediaForPPD(name.constData());
    } else if (width > 0 && length > 0) {
        media = pwgMediaForSize(width, length);
    }
    if (!media)
        return std::nullopt;
    Paper paper{media->pwg, QSizeF(media->width, media->length) / 100.0, std::nullopt};
    // The driver's margins belong to its default paper; within a millimetre it is that one.
    if (width > 0 && std::abs(width - media->width) <= 100 && std::abs(length - media->length) <= 100) {
        const int left = member(col, "media-left-margin"), top = member(col, "media-top-margin"),
                  right = member(col, "media-right-margin"), bottom = member(col, "media-bottom-margin");
        if (left >= 0 && top >= 0 && right >= 0 && bottom >= 0)
            paper.margins = marginsOf(left, top, right, bottom);
    }
    return paper;
}

// The queue chosen on this machine rather than by the server, with its options from the
// lpoptions files.
struct Chosen
{
    QByteArray name; // "" for the server's default
    QByteArray instance;
    QList<std::pair<QByteArray, QByteArray>> options;
};

struct OptionsLine
{
    bool isDefault = false;
    QByteArray name;
    QByteArray instance;
    QByteArray options;
};

// The lines of the system's lpoptions, then the user's, which come after it and so override it.
QList<OptionsLine> optionsLines()
{
    QList<QString> files;
    const QByteArray serverRoot = qgetenv("CUPS_SERVERROOT");
    files << QFile::decodeName(serverRoot.isEmpty() ? QByteArray("/etc/cups") : serverRoot) + "/lpoptions";
    if (const QByteArray home = qgetenv("HOME"); !home.isEmpty())
        files << QFile::decodeName(home) + "/.cups/lpoptions";
    QList<OptionsLine> lines;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            const qsizetype space = line.indexOf(' ');
            const QByteArray keyword = line.left(space).toLower();
            if (space < 0 || (keyword != "dest" && keyword != "default"))
                continue;
            QByteArray rest = line.mid(space + 1).trimmed();
            const qsizetype end = rest.indexOf(' ');
            const QByteArray queue = end < 0 ? rest : rest.left(end);
            OptionsLine parsed;
            parsed.isDefault = keyword == "default";
            const qsizetype slash = queue.indexOf('/');
            parsed.name = slash < 0 ? queue : queue.left(slash);
            parsed.instance = slash < 0 ? QByteArray() : queue.mid(slash + 1);
            parsed.options = end < 0 ? QByteArray() : rest.mid(end + 1);
            lines << parsed;
        }
    }
    return lines;
}

void splitQueue(const QByteArray &queue, Chosen &chosen)
{
    const qsizetype slash = queue.indexOf('/');
    chosen.name = slash < 0 ? queue : queue.left(slash);
    chosen.instance = slash < 0 ? QByteArray() : queue.mid(slash + 1);
}

// As CUPS chooses: LPDEST, then PRINTER unless it is the placeholder "lp", then the default
// of the lpoptions; "" leaves it to the server.
Chosen chosenQueue(const QList<OptionsLine> &lines)
{
    Chosen chosen;
    QByteArray named = qgetenv("LPDEST");
    if (named.isEmpty() && qgetenv("PRINTER") != "lp")
        named = qgetenv("PRINTER");
    if (!named.isEmpty()) {
        splitQueue(named, chosen);
        return chosen;
    }
    for (const OptionsLine &line : lines) {
        if (line.isDefault) {
            chosen.name = line.name;
            chosen.instance = line.instance;
        }
    }
    return chosen;
}

void addOptions(Chosen &chosen, const QList<OptionsLine> &lines)
{
    for (const OptionsLine &line : lines) {
        if (line.name.compare(chosen.name, Qt::CaseInsensitive) != 0
            || line.instance.compare(chosen.instance, Qt::CaseInsensitive) != 0)
            continue;
        cups_option_t *options = nullptr;
        const int count = cupsParseOptions(line.options.constData(), 0, &options);
        for (int i = 0; i < count; ++i) {
            const QByteArray name(options[i].name);
            chosen.options.removeIf([&](const auto &option) { return option.first == name; });
            chosen.options.append(std::pair(name, QByteArray(options[i].value)));
        }
        cupsFreeOptions(count, options);
    }
}

// Why the server could not be reached, in the system's words: libcups keeps no more of a failed
// connection than that the host is down, so the first address is tried once more here.
QString unreachableReason(const QDeadlineTimer &deadline)
{
    const QByteArray port = QByteArray::number(ippPort());
    http_addrlist_t *addresses = httpAddrGetList(cupsServer(), AF_UNSPEC, port.constData());
    if (!addresses)
        return QString::fromUtf8(cupsLastErrorString()); // the name could not be looked up
    int error = EHOSTDOWN;
    for (http_addrlist_t *address = addresses; address && error; address = address->next) {
        const int fd = ::socket(httpAddrFamily(&address->addr), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            error = errno;
            continue;
        }
        if (::connect(fd, &address->addr.addr, socklen_t(httpAddrLength(&address->addr))) == 0) {
            error = 0;
        } else if (errno != EINPROGRESS) {
            error = errno;
        } else {
            pollfd waiting{fd, POLLOUT, 0};
            const qint64 left = std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX);
            socklen_t length = sizeof error;
            if (::poll(&waiting, 1, int(left)) <= 0)
                error = ETIMEDOUT;
            else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
        }
        ::close(fd);
    }
    httpAddrFreeList(addresses);
    return qt_error_string(error ? error : EHOSTDOWN);
}

// A subscription to the queue's job-completed events: 0 where the server does not make one,
// nothing where it did not answer.
std::optional<int> subscribe(Connection &connection, const Destination &destination)
{
    ipp_t *request = printerRequest(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS, destination);
    ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr, "ippget");
    ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events", nullptr, "job-completed");
    // Taken back once the job is followed to its end; a run that is killed meanwhile leaves
    // it to lapse within the hour.
    ippAddInteger(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration", 3600);
    const Reply reply = send(connection, request);
    if (!reply.response)
        return std::nullopt;
    ipp_attribute_t *id =
        reply ? ippFindAttribute(reply.response.get(), "notify-subscription-id", IPP_TAG_INTEGER) : nullptr;
    return id ? ippGetInteger(id, 0) : 0;
}

JobStatus jobStatusOf(ipp_t *response)
{
    JobStatus status;
    if (ipp_attribute_t *state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
        status.state = jobState(ippGetInteger(state, 0));
    status.reasons = reasonsText(ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD));
    return status;
}

} // namespace

Connection::Connection(std::chrono::milliseconds request, QDeadlineTimer until, const std::atomic_bool &stop)
    : m_request(request)
    , m_until(until)
    , m_stop(stop)
{
    const QDeadlineTimer deadline = requestDeadline();
    const qint64 left = deadline.isForever() ? INT_MAX : std::clamp<qint64>(deadline.remainingTime(), 1, INT_MAX);
    m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, int(left), nullptr);
    if (!m_http) {
        m_failure = QStringLiteral("印刷サーバー（%1）に接続できませんでした。\n%2")
                        .arg(serverName(), unreachableReason(deadline));
        return;
    }
    httpSetTimeout(m_http, kWaitStepSeconds, &Connection::keepWaiting, this);
    // A server that asks for a password is not answered with one: libcups' own way of asking
    // reads the terminal, and would wait there without end.
    cupsSetPasswordCB2(
        [](const char *, http_t *, const char *, const char *, void *) -> const char * { return nullptr; }, nullptr);
}

Connection::Connection(QDeadlineTimer deadline, const std::atomic_bool &stop)
    : Connection(deadline.isForever() ? std::chrono::milliseconds::max()
                                      : std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0)),
                 deadline, stop)
{
}

Connection::~Connection()
{
    httpClose(m_http);
}

QDeadlineTimer Connection::requestDeadline() const
{
    if (m_request == std::chrono::milliseconds::max())
        return m_until;
    const QDeadlineTimer own(m_request);
    return m_until.isForever() || own < m_until ? own : m_until;
}

void Connection::beginRequest()
{
    m_deadline = requestDeadline();
    m_unsent = -1;
}

void Connection::progressed()
{
    m_deadline = requestDeadline();
}

void Connection::fail(const QString &reason)
{
    m_failure = reason;
    if (m_cutShort || m_failure.isEmpty())
        m_failure = QStringLiteral("印刷サーバー（%1）が時間内に応答しませんでした。").arg(serverName());
}

int Connection::keepWaiting(http_t *http, void *self)
{
    Connection &connection = *static_cast<Connection *>(self);
    // What was sent and not yet taken by the server shrinks while a slow link moves.
    int unsent = 0;
    if (::ioctl(httpGetFd(http), SIOCOUTQ, &unsent) == 0) {
        if (connection.m_unsent >= 0 && unsent < connection.m_unsent)
            connection.progressed();
        connection.m_unsent = unsent;
    }
    if (connection.m_stop.load() || connection.m_deadline.hasExpired()) {
        connection.m_cutShort = true;
        return 0;
    }
    return 1;
}

QString Connection::error() const
{
    return m_failure;
}

QString Connection::serverName()
{
    const QString server = QString::fromUtf8(cupsServer());
    // A socket, or the port CUPS listens on where none is named.
    if (server.startsWith(u'/') || ippPort() == 631)
        return server;
    // An address of IPv6 comes in brackets already.
    return QStringLiteral("%1:%2").arg(server).arg(ippPort());
}

Found defaultDestination(Connection &connection)
{
    if (!connection.usable())
        return {std::nullopt, connection.error()};
    const QList<OptionsLine> lines = optionsLines();
    Chosen chosen = chosenQueue(lines);
    ipp_t *request = chosen.name.isEmpty() ? ippNewRequest(IPP_OP_CUPS_GET_DEFAULT)
                                           : printerRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, chosen.name);
    if (chosen.name.isEmpty())
        addUser(request);
    static const char *const wanted[] = {"printer-name", "media-default", "media-col-default"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    const Reply reply = send(connection, request);
    const QString displayed =
        QString::fromLocal8Bit(chosen.instance.isEmpty() ? chosen.name : chosen.name + '/' + chosen.instance);
    if (!reply) {
        // Only the server's answer says that there is no such printer.
        if (!reply.response)
            return {std::nullopt, reply.error};
        if (reply.status() != IPP_STATUS_ERROR_NOT_FOUND)
            return {std::nullopt,
                    chosen.name.isEmpty()
                        ? reply.error
                        : QStringLiteral("プリンター「%1」を確かめられませんでした。\n%2").arg(displayed, reply.error)};
        if (chosen.name.isEmpty())
            return {std::nullopt, QStringLiteral("既定のプリンターがありません。")};
        return {std::nullopt, QStringLiteral("プリンター「%1」がありません。\n%2").arg(displayed, reply.error)};
    }
    ipp_t *printer = reply.response.get();
    if (chosen.name.isEmpty()) {
        ipp_attribute_t *name = ippFindAttribute(printer, "printer-name", IPP_TAG_NAME);
        if (!name)
            return {std::nullopt, QStringLiteral("既定のプリンターがありません。")};
        chosen.name = ippGetString(name, 0, nullptr);
    }
    addOptions(chosen, lines);
    Destination destination;
    destination.name = chosen.name;
    destination.displayName = QString::fromUtf8(chosen.name);
    if (!chosen.instance.isEmpty())
        destination.displayName += u'/' + QString::fromUtf8(chosen.instance);
    destination.options = chosen.options;
    destination.paper = paperOf(printer, destination.options);
    return {std::move(destination), QString()};
}

Submitted submitPdf(Connection &connection, const Destination &destination, const QByteArray &pdf, const QString &title,
                    bool followed)
{
    Submitted submitted;
    // Before the job, so that no end of it can come before the subscription. A server that
    // answers without one is followed by the job alone; one that does not answer ends it here.
    if (followed) {
        const std::optional<int> subscription = subscribe(connection, destination);
        if (!subscription) {
            submitted.error = connection.error();
            return submitted;
        }
        submitted.subscription = *subscription;
    }

    // As lp does: the destination's own options, then what this job needs.
    int count = 0;
    cups_option_t *options = nullptr;
    for (const auto &[name, value] : destination.options)
        count = cupsAddOption(name.constData(), value.constData(), count, &options);
    if (destination.paper)
        count = cupsAddOption("media", destination.paper->media.constData(), count, &options);
    const QByteArray jobName = title.toUtf8();
    ipp_t *create = printerRequest(IPP_OP_CREATE_JOB, destination);
    if (!jobName.isEmpty())
        ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, jobName.constData());
    cupsEncodeOptions2(create, count, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(create, count, options, IPP_TAG_JOB);
    cupsFreeOptions(count, options);
    const Reply created = send(connection, create);
    ipp_attribute_t *id = created ? ippFindAttribute(created.response.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    if (!id) {
        submitted.error =
            created
                ? QStringLiteral("印刷サーバー（%1）がジョブの番号を返しませんでした。").arg(Connection::serverName())
                : created.error;
        return submitted;
    }
    submitted.job = ippGetInteger(id, 0);

    ipp_t *document = jobRequest(IPP_OP_SEND_DOCUMENT, destination, submitted.job);
    if (!jobName.isEmpty())
        ippAddString(document, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, jobName.constData());
    ippAddString(document, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    ippAddBoolean(document, IPP_TAG_OPERATION, "last-document", 1);
    const QByteArray resource = "/printers/" + destination.name;
    const Reply sent = send(connection, document, resource.constData(), &pdf);
    submitted.accepted = bool(sent);
    if (!submitted.accepted) {
        submitted.error = sent.error;
        return submitted;
    }
    submitted.state = jobStatusOf(sent.response.get());
    return submitted;
}

JobStatus jobStatus(Connection &connection, int job)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    addUser(request);
    static const char *const wanted[] = {"job-state", "job-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);

    const Reply reply = send(connection, request);
    if (!reply) {
        const bool gone = reply.response && reply.status() == IPP_STATUS_ERROR_NOT_FOUND;
        return {gone ? JobState::Gone : JobState::NoAnswer, reply.error};
    }
    return jobStatusOf(reply.response.get());
}

std::optional<JobStatus> endNotice(Connection &connection, const Destination &destination, int subscription, int job)
{
    if (subscription == 0)
        return std::nullopt;
    ipp_t *request = printerRequest(IPP_OP_GET_NOTIFICATIONS, destination);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids", subscription);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-sequence-numbers", 1);
    const Reply reply = send(connection, request);
    if (!reply)
        return std::nullopt;
    ipp_t *response = reply.response.get();

    // One group of attributes an event; the job's own is the one that counts.
    std::optional<JobStatus> notice;
    int eventJob = 0;
    JobStatus event;
    const auto endOfEvent = [&] {
        if (eventJob == job && event.state != JobState::NoAnswer)
            notice = event;
        eventJob = 0;
        event = JobStatus();
    };
    for (ipp_attribute_t *attribute = ippFirstAttribute(response); attribute; attribute = ippNextAttribute(response)) {
        const char *name = ippGetName(attribute);
        if (!name || ippGetGroupTag(attribute) != IPP_TAG_EVENT_NOTIFICATION) {
            endOfEvent();
            continue;
        }
        const QByteArray key(name);
        if (key == "notify-job-id")
            eventJob = ippGetInteger(attribute, 0);
        else if (key == "job-state")
            event.state = jobState(ippGetInteger(attribute, 0));
        else if (key == "job-state-reasons")
            event.reasons = reasonsText(attribute);
    }
    endOfEvent();
    return notice;
}

PrinterStatus printerStatus(Connection &connection, const Destination &destination)
{
    ipp_t *request = printerRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, destination);
    static const char *const wanted[] = {"printer-state", "printer-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    const Reply reply = send(connection, request);
    if (!reply)
        return {};
    PrinterStatus status;
    status.answered = true;
    if (ipp_attribute_t *state = ippFindAttribute(reply.response.get(), "printer-state", IPP_TAG_ENUM))
        status.stopped = ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
    status.reasons = reasonsText(ippFindAttribute(reply.response.get(), "printer-state-reasons", IPP_TAG_KEYWORD));
    return status;
}

Cancel cancel(Connection &connection, const Destination &destination, int job)
{
    const Reply reply = send(connection, jobRequest(IPP_OP_CANCEL_JOB, destination, job));
    if (reply)
        return {Cancelled::Yes, QString()};
    if (!reply.response)
        return {Cancelled::No, reply.error};
    switch (reply.status()) {
    case IPP_STATUS_ERROR_NOT_POSSIBLE: // already completed, cancelled or aborted
    case IPP_STATUS_ERROR_NOT_FOUND:    // ended and forgotten
        return {Cancelled::AlreadyEnded, QString()};
    default:
        return {Cancelled::No, reply.error};
    }
}

void unsubscribe(Connection &connection, const Destination &destination, int subscription)
{
    if (!connection.usable() || subscription == 0)
        return;
    ipp_t *request = printerRequest(IPP_OP_CANCEL_SUBSCRIPTION, destination);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", subscription);
    // The request is on its way once it is written; the server acts on it whether or not the
    // connection is still there for its answer. Written by hand: libcups' own sending waits up
    // to a second for the server's first reply, which a server that hangs never gives.
    connection.beginRequest();
    http_t *http = connection.http();
    httpClearFields(http);
    httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
    httpSetLength(http, ippLength(request));
    if (httpPost(http, "/") == 0) {
        ipp_state_t state = IPP_STATE_IDLE;
        do
            state = ippWrite(http, request);
        while (state != IPP_STATE_DATA && state != IPP_STATE_ERROR);
        httpFlushWrite(http);
    }
    ippDelete(request);
}

} // namespace platform::cups
