#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The few calls of the print system (libcups) that the printer needs, with CUPS's own words
// for what went wrong. Every call goes to the server that CUPS itself would use.
namespace platform::cups {

// Where CUPS would send a job without being told: LPDEST or PRINTER, then the user's
// lpoptions, then the server's default.
struct Destination
{
    QByteArray name;                                  // the queue, without an instance
    QString displayName;                              // the queue and its instance, as people know it
    QList<std::pair<QByteArray, QByteArray>> options; // the instance's and the user's
};
std::optional<Destination> defaultDestination();

struct Submitted
{
    int job = 0; // 0: refused
    QString error;
};
// Sends a PDF file as one job; media is the paper it was laid out for.
Submitted submitPdf(const Destination &destination, const QString &pdfFile, const QString &title,
                    const QByteArray &media);

enum class JobState { Pending, Held, Processing, Stopped, Canceled, Aborted, Completed, Unknown };
struct JobStatus
{
    JobState state = JobState::Unknown;
    QString reasons; // job-state-reasons, or why the state could not be read; "" for none
};
JobStatus jobStatus(int job);

// printer-state-reasons of the destination's queue (such as paused or media-empty), "" for none.
QString printerStateReasons(const Destination &destination);

// Takes a job out of the queue.
void cancel(const Destination &destination, int job);

} // namespace platform::cups
