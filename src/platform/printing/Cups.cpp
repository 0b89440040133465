#include "platform/printing/Cups.h"

#include <QStringList>

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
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

QByteArray printerUri(const Destination &destination)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     destination.name.constData());
    return uri;
}

void addUser(ipp_t *request)
{
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
}

ipp_t *printerRequest(ipp_op_t operation, const Destination &destination)
{
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(destination).constData());
    addUser(request);
    return request;
}

bool succeeded()
{
    return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
}

// The response to a request, or null when it failed; the caller deletes it.
ipp_t *send(Connection &connection, ipp_t *request)
{
    ipp_t *response = cupsDoRequest(connection.http(), request, "/"); // takes the request
    if (response && !succeeded()) {
        ippDelete(response);
        return nullptr;
    }
    return response;
}

// Margins a driver gives as none at all belong to a borderless paper, on which most printers
// still cut off what stands at the edge: the caller's own margins are kept then.
std::optional<QMarginsF> marginsOf(const cups_size_t &size)
{
    if (size.left == 0 && size.top == 0 && size.right == 0 && size.bottom == 0)
        return std::nullopt;
    return QMarginsF(size.left, size.top, size.right, size.bottom) / 100.0;
}

std::optional<Paper> defaultPaper(Connection &connection, cups_dest_t *dest)
{
    cups_dinfo_t *info = cupsCopyDestInfo(connection.http(), dest);
    cups_size_t size{};
    const bool known = info && cupsGetDestMediaDefault(connection.http(), dest, info, 0, &size);
    cupsFreeDestInfo(info);
    if (known)
        return Paper{size.media, QSizeF(size.width, size.length) / 100.0, marginsOf(size)};
    // A queue without a driver still names its paper among its defaults.
    for (const char *option : {"media", "media-default"}) {
        const char *name = cupsGetOption(option, dest->num_options, dest->options);
        if (pwg_media_t *media = name ? pwgMediaForPWG(name) : nullptr)
            return Paper{name, QSizeF(media->width, media->length) / 100.0, std::nullopt};
    }
    return std::nullopt;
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

int subscribe(Connection &connection, const Destination &destination)
{
    ipp_t *request = printerRequest(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS, destination);
    ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr, "ippget");
    ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events", nullptr, "job-completed");
    // Taken back once the job is followed to its end; a run that is killed meanwhile leaves
    // it to lapse within the hour.
    ippAddInteger(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration", 3600);
    ipp_t *response = send(connection, request);
    ipp_attribute_t *id = ippFindAttribute(response, "notify-subscription-id", IPP_TAG_INTEGER);
    const int subscription = id ? ippGetInteger(id, 0) : 0;
    ippDelete(response);
    return subscription;
}

} // namespace

Connection::Connection(QDeadlineTimer deadline, const std::atomic_bool &stop)
    : m_deadline(deadline)
    , m_stop(stop)
{
    const qint64 left = deadline.isForever() ? INT_MAX : std::clamp<qint64>(deadline.remainingTime(), 1, INT_MAX);
    m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, int(left), nullptr);
    if (!m_http) {
        m_connectError = unreachableReason(deadline);
        return;
    }
    httpSetTimeout(m_http, kWaitStepSeconds, &Connection::keepWaiting, this);
}

Connection::~Connection()
{
    httpClose(m_http);
}

int Connection::keepWaiting(http_t *, void *self)
{
    return static_cast<Connection *>(self)->cutShort() ? 0 : 1;
}

bool Connection::cutShort() const
{
    return m_stop.load() || m_deadline.hasExpired();
}

QString Connection::error() const
{
    if (!m_http)
        return QStringLiteral("印刷サーバー（%1）に接続できませんでした。\n%2").arg(serverName(), m_connectError);
    if (cutShort())
        return QStringLiteral("印刷サーバー（%1）が時間内に応答しませんでした。").arg(serverName());
    return QString::fromUtf8(cupsLastErrorString());
}

QString Connection::serverName()
{
    return QString::fromUtf8(cupsServer());
}

Found defaultDestination(Connection &connection)
{
    if (!connection.http())
        return {std::nullopt, connection.error()};
    cups_dest_t *dest = cupsGetNamedDest(connection.http(), nullptr, nullptr);
    if (!dest) {
        if (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            return {std::nullopt, connection.error()};
        // As CUPS chooses it: LPDEST, then PRINTER unless it is the placeholder "lp".
        QByteArray named = qgetenv("LPDEST");
        if (named.isEmpty() && qgetenv("PRINTER") != "lp")
            named = qgetenv("PRINTER");
        if (named.isEmpty())
            return {std::nullopt, QStringLiteral("既定のプリンターがありません。")};
        return {std::nullopt, QStringLiteral("プリンター「%1」がありません。\n%2")
                                  .arg(QString::fromLocal8Bit(named), connection.error())};
    }
    Destination destination;
    destination.name = dest->name;
    destination.displayName = QString::fromUtf8(dest->name);
    if (dest->instance)
        destination.displayName += u'/' + QString::fromUtf8(dest->instance);
    for (int i = 0; i < dest->num_options; ++i)
        destination.options.append(std::pair(QByteArray(dest->options[i].name), QByteArray(dest->options[i].value)));
    destination.paper = defaultPaper(connection, dest);
    cupsFreeDests(1, dest);
    return {std::move(destination), QString()};
}

Submitted submitPdf(Connection &connection, const Destination &destination, const QByteArray &pdf, const QString &title,
                    bool followed)
{
    Submitted submitted;
    if (!connection.http()) {
        submitted.error = connection.error();
        return submitted;
    }
    // Before the job, so that no end of it can come before the subscription.
    if (followed)
        submitted.subscription = subscribe(connection, destination);

    // As lp does: the destination's own options, then what this job needs.
    int count = 0;
    cups_option_t *options = nullptr;
    for (const auto &[name, value] : destination.options)
        count = cupsAddOption(name.constData(), value.constData(), count, &options);
    if (destination.paper)
        count = cupsAddOption("media", destination.paper->media.constData(), count, &options);
    const QByteArray jobName = title.toUtf8();
    const char *name = destination.name.constData();
    submitted.job =
        cupsCreateJob(connection.http(), name, jobName.isEmpty() ? nullptr : jobName.constData(), count, options);
    cupsFreeOptions(count, options);
    if (submitted.job == 0) {
        submitted.error = connection.error();
        return submitted;
    }

    bool sent = cupsStartDocument(connection.http(), name, submitted.job, jobName.constData(), CUPS_FORMAT_PDF, 1)
                == HTTP_STATUS_CONTINUE;
    constexpr qsizetype kChunk = 64 * 1024;
    for (qsizetype at = 0; sent && at < pdf.size(); at += kChunk) {
        const qsizetype n = std::min(kChunk, pdf.size() - at);
        sent = cupsWriteRequestData(connection.http(), pdf.constData() + at, size_t(n)) == HTTP_STATUS_CONTINUE;
    }
    // Always finished, so that the server's answer (and its words for a failure) is read.
    const ipp_status_t finished = cupsFinishDocument(connection.http(), name);
    submitted.accepted = sent && finished <= IPP_STATUS_OK_CONFLICTING;
    if (!submitted.accepted)
        submitted.error = connection.error();
    return submitted;
}

JobStatus jobStatus(Connection &connection, int job)
{
    if (!connection.http())
        return {JobState::NoAnswer, connection.error()};
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    addUser(request);
    static const char *const wanted[] = {"job-state", "job-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);

    ipp_t *response = send(connection, request);
    if (!response) {
        const bool gone = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
        return {gone ? JobState::Gone : JobState::NoAnswer, connection.error()};
    }
    JobStatus status;
    if (ipp_attribute_t *state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
        status.state = jobState(ippGetInteger(state, 0));
    status.reasons = reasonsText(ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD));
    ippDelete(response);
    return status;
}

std::optional<JobStatus> endNotice(Connection &connection, const Destination &destination, int subscription, int job)
{
    if (!connection.http() || subscription == 0)
        return std::nullopt;
    ipp_t *request = printerRequest(IPP_OP_GET_NOTIFICATIONS, destination);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids", subscription);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-sequence-numbers", 1);
    ipp_t *response = send(connection, request);
    if (!response)
        return std::nullopt;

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
    ippDelete(response);
    return notice;
}

PrinterStatus printerStatus(Connection &connection, const Destination &destination)
{
    if (!connection.http())
        return {};
    ipp_t *request = printerRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, destination);
    static const char *const wanted[] = {"printer-state", "printer-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    ipp_t *response = send(connection, request);
    if (!response)
        return {};
    PrinterStatus status;
    status.answered = true;
    if (ipp_attribute_t *state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
        status.stopped = ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
    status.reasons = reasonsText(ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD));
    ippDelete(response);
    return status;
}

Cancel cancel(Connection &connection, const Destination &destination, int job)
{
    if (!connection.http())
        return {Cancelled::No, connection.error()};
    switch (cupsCancelJob2(connection.http(), destination.name.constData(), job, 0)) {
    case IPP_STATUS_OK:
        return {Cancelled::Yes, QString()};
    case IPP_STATUS_ERROR_NOT_POSSIBLE: // already completed, cancelled or aborted
    case IPP_STATUS_ERROR_NOT_FOUND:    // ended and forgotten
        return {Cancelled::AlreadyEnded, QString()};
    default:
        return {Cancelled::No, connection.error()};
    }
}

void unsubscribe(Connection &connection, const Destination &destination, int subscription)
{
    if (!connection.http() || subscription == 0)
        return;
    ipp_t *request = printerRequest(IPP_OP_CANCEL_SUBSCRIPTION, destination);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", subscription);
    ippDelete(send(connection, request));
}

} // namespace platform::cups
