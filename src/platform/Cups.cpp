/*
 * Wraps the libcups calls for finding the default destination, submitting a PDF, polling a job,
 * reading the queue's state reasons and cancelling. Each result from libcups (destinations,
 * options, IPP responses) is copied into Qt types and then freed before returning. The job number
 * that submitPdf returns is the one jobStatus and cancel take.
 */
#include "platform/Cups.h"

#include <QFile>
#include <QStringList>

#include <cups/cups.h>

namespace platform::cups {

namespace {

QString lastError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

JobState jobState(int value)
{
    // IPP job-state values not listed here become Unknown instead of failing.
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
        return JobState::Unknown;
    }
}

// A keyword list as people read it; "" for the keyword none.
QString reasonsText(QStringList words)
{
    // CUPS reports "none" when nothing is wrong, so dropping it lets an empty list join to an
    // empty text.
    words.removeAll(QStringLiteral("none"));
    return words.join(QStringLiteral(", "));
}

} // namespace

std::optional<Destination> defaultDestination()
{
    // A null name asks for the default destination; the name, instance and options must be copied
    // before cupsFreeDests releases dest.
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        return std::nullopt;
    Destination destination;
    destination.name = dest->name;
    destination.displayName = QString::fromUtf8(dest->name);
    if (dest->instance)
        destination.displayName += u'/' + QString::fromUtf8(dest->instance);
    for (int i = 0; i < dest->num_options; ++i)
        destination.options.append(std::pair(QByteArray(dest->options[i].name), QByteArray(dest->options[i].value)));
    cupsFreeDests(1, dest);
    return destination;
}

Submitted submitPdf(const Destination &destination, const QString &pdfFile, const QString &title,
                    const QByteArray &media)
{
    // As lp does: the destination's own options, then what this job needs.
    int count = 0;
    cups_option_t *options = nullptr;
    // The destination's options go in first, so media, added after, replaces any media they set,
    // because cupsAddOption overwrites a name that is already present.
    for (const auto &[name, value] : destination.options)
        count = cupsAddOption(name.constData(), value.constData(), count, &options);
    if (!media.isEmpty())
        count = cupsAddOption("media", media.constData(), count, &options);

    const QByteArray file = QFile::encodeName(pdfFile);
    const QByteArray jobName = title.toUtf8();
    // Creates the job, sends the document and ends it; 0 when any of these is refused.
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, destination.name.constData(), file.constData(),
                                   jobName.isEmpty() ? nullptr : jobName.constData(), count, options);
    // cupsFreeOptions sends no request, so the error that cupsPrintFile2 left is still the last
    // one when it is read below.
    cupsFreeOptions(count, options);
    if (job == 0)
        return {0, lastError()};
    return {job, QString()};
}

JobStatus jobStatus(int job)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char *const wanted[] = {"job-state", "job-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);

    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"); // takes the request
    JobStatus status;
    // Any status above successful-ok-conflicting-attributes counts as failure; reasons then holds
    // CUPS's message and state stays Unknown.
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        status.reasons = lastError();
    } else {
        if (ipp_attribute_t *state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
            status.state = jobState(ippGetInteger(state, 0));
        if (ipp_attribute_t *reasons = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD)) {
            QStringList words;
            for (int i = 0; i < ippGetCount(reasons); ++i)
                words << QString::fromUtf8(ippGetString(reasons, i, nullptr));
            status.reasons = reasonsText(words);
        }
    }
    ippDelete(response);
    return status;
}

QString printerStateReasons(const Destination &destination)
{
    // Looks the queue up again, so printer-state-reasons is current rather than what
    // defaultDestination saw.
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, destination.name.constData(), nullptr);
    if (!dest)
        return QString();
    const QString reasons = QString::fromUtf8(cupsGetOption("printer-state-reasons", dest->num_options, dest->options));
    cupsFreeDests(1, dest);
    // The option is one comma-separated string, so "paused,media-empty" becomes "paused,
    // media-empty".
    return reasonsText(reasons.split(u',', Qt::SkipEmptyParts));
}

void cancel(const Destination &destination, int job)
{
    // Purge 0 cancels the job but keeps it in the job history.
    cupsCancelJob2(CUPS_HTTP_DEFAULT, destination.name.constData(), job, 0);
}

} // namespace platform::cups
