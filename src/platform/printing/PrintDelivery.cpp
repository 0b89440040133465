#include "platform/printing/PrintDelivery.h"

#include <QDeadlineTimer>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

namespace platform {

namespace {

using namespace std::chrono;
using steady = steady_clock;
using cups::Connection;
using cups::JobState;
using cups::JobStatus;

QDeadlineTimer until(steady::time_point when)
{
    return QDeadlineTimer(std::max(duration_cast<milliseconds>(when - steady::now()), milliseconds(0)));
}

// Sleeps in short steps, so that stop ends it soon; false when stopped.
bool pause(milliseconds length, const std::atomic_bool &stop)
{
    const steady::time_point end = steady::now() + length;
    while (!stop.load()) {
        const steady::time_point now = steady::now();
        if (now >= end)
            return true;
        std::this_thread::sleep_for(std::min<steady::duration>(end - now, milliseconds(20)));
    }
    return false;
}

QString seconds(milliseconds length)
{
    return QString::number(duration<double>(length).count());
}

// One document's way from the program to the paper.
class Job
{
public:
    Job(const cups::Destination &destination, const PrintWait &wait, const std::atomic_bool &stop)
        : m_destination(destination)
        , m_wait(wait)
        , m_stop(stop)
    {
    }

    Printer::Result submit(const QByteArray &pdf, const QString &title, bool followed);
    Printer::Result followUntilPrinted(int pages);

private:
    Printer::Result failed(const QString &what, const QStringList &reasons, bool takeBack);
    // A receipt is taken once: not one held, or waiting on a stopped printer, which would
    // come out only once someone starts it, if ever.
    Printer::Result checkTaken(Connection &connection);
    // How the job ended, once the server no longer knows it: nothing when that cannot be told.
    std::optional<JobStatus> endOfGoneJob(Connection &connection) const;
    cups::Cancel takeBack(steady::time_point giveUp);
    // Drops the subscription, within the bound: it does not wait for the server's answer.
    void unsubscribe(steady::time_point bound);
    void unsubscribe() { unsubscribe(steady::now() + m_wait.request); }
    // Each request on it gets the request bound, and none goes past bound.
    Connection connect(steady::time_point bound) const
    {
        return Connection(m_wait.request,
                          bound == steady::time_point::max() ? QDeadlineTimer(QDeadlineTimer::Forever) : until(bound),
                          m_stop);
    }
    Connection connect() const { return connect(steady::time_point::max()); }

    const cups::Destination &m_destination;
    const PrintWait &m_wait;
    const std::atomic_bool &m_stop;
    cups::Submitted m_submitted;
};

Printer::Result Job::submit(const QByteArray &pdf, const QString &title, bool followed)
{
    Connection connection = connect();
    m_submitted = cups::submitPdf(connection, m_destination, pdf, title, followed);
    if (m_submitted.job == 0) {
        unsubscribe();
        return {false, QStringLiteral("プリンター「%1」が印刷を受け付けませんでした。\n%2")
                           .arg(m_destination.displayName, m_submitted.error)};
    }
    // Only the server's answer to the document itself says that it has it.
    if (!m_submitted.accepted)
        return failed(QStringLiteral("文書を送りきれませんでした"), {m_submitted.error}, true);
    if (!followed)
        return checkTaken(connection);
    return {true, {}};
}

Printer::Result Job::checkTaken(Connection &connection)
{
    const JobStatus &status = m_submitted.state;
    switch (status.state) {
    case JobState::Held:
        return failed(QStringLiteral("印刷が保留されました"), {status.reasons}, true);
    case JobState::Stopped:
        return failed(QStringLiteral("印刷が止まりました"), {status.reasons}, true);
    case JobState::Canceled:
        return failed(QStringLiteral("印刷が取り消されました"), {status.reasons}, false);
    case JobState::Aborted:
        return failed(QStringLiteral("印刷が中止されました"), {status.reasons}, false);
    case JobState::Processing:
    case JobState::Completed:
        return {true, {}};
    case JobState::Pending:
    case JobState::Gone:
    case JobState::NoAnswer:
        break;
    }
    const cups::PrinterStatus printer = cups::printerStatus(connection, m_destination);
    if (!printer.answered)
        return failed(QStringLiteral("印刷の進み具合を確かめられませんでした"), {connection.error()}, true);
    if (printer.stopped)
        return failed(QStringLiteral("印刷が止まっています"), {status.reasons, printer.reasons}, true);
    return {true, {}};
}

Printer::Result Job::followUntilPrinted(int pages)
{
    const steady::time_point start = steady::now();
    steady::time_point lastProgress = start;
    std::optional<steady::time_point> printingSince;
    JobStatus status;       // none yet
    bool answered = false;  // whether the server has told anything of the job
    QString printerReasons; // the printer's, when it was last looked at

    for (;;) {
        // A job printing is waited for by its pages; one that does not move, by stalled.
        const steady::time_point stallBound = lastProgress + m_wait.stalled;
        const steady::time_point printingBound =
            printingSince ? *printingSince + m_wait.stalled + m_wait.perPage * pages : steady::time_point::max();
        const steady::time_point bound =
            status.state == JobState::Processing ? printingBound : std::min(stallBound, printingBound);
        // Looked at soon after it was sent, then less often: the wait ends within an eighth of
        // its length after the job, and a long job costs the server few requests.
        const milliseconds poll =
            std::clamp(duration_cast<milliseconds>(steady::now() - start) / 8, m_wait.firstPoll, m_wait.longestPoll);
        if (!pause(std::min(poll, duration_cast<milliseconds>(std::max(bound - steady::now(), steady::duration(0)))),
                   m_stop))
            return {false, QString()};
        // At the bound the verdict is the last look's: a look on what is left of no time
        // would only fail for want of it.
        if (steady::now() >= bound)
            break;

        // A look that the bound rather than the server cut short tells nothing of the job.
        const bool fullLook = steady::now() + m_wait.request <= bound;
        Connection connection = connect(bound);
        const JobStatus seen = cups::jobStatus(connection, m_submitted.job);
        if (seen.state == JobState::NoAnswer && answered && !fullLook && connection.cutShort())
            continue;
        status = seen;
        answered = answered || status.state != JobState::NoAnswer;
        if (status.state == JobState::Gone) {
            const std::optional<JobStatus> end = endOfGoneJob(connection);
            if (!end) {
                unsubscribe();
                return {false, QStringLiteral("プリンター「%1」で印刷が終わったかどうか確かめられませんでした。\n%2\n"
                                              "印刷されていることがあります。")
                                   .arg(m_destination.displayName, status.reasons)};
            }
            status = *end;
        }
        switch (status.state) {
        case JobState::Completed:
            unsubscribe();
            return {true, {}};
        case JobState::Processing:
            lastProgress = steady::now();
            if (!printingSince)
                printingSince = lastProgress;
            break;
        case JobState::Pending:
            // Nothing comes out of a printer that is stopped, however long one waits.
            if (const cups::PrinterStatus printer = cups::printerStatus(connection, m_destination); printer.answered) {
                if (printer.stopped)
                    return failed(QStringLiteral("印刷が止まっています"), {status.reasons, printer.reasons}, true);
                printerReasons = printer.reasons;
            }
            break;
        case JobState::Held:
            return failed(QStringLiteral("印刷が保留されました"), {status.reasons}, true);
        case JobState::Stopped:
            return failed(QStringLiteral("印刷が止まりました"),
                          {status.reasons, cups::printerStatus(connection, m_destination).reasons}, true);
        case JobState::Canceled:
            return failed(QStringLiteral("印刷が取り消されました"), {status.reasons}, false);
        case JobState::Aborted:
            return failed(QStringLiteral("印刷が中止されました"), {status.reasons}, false);
        case JobState::NoAnswer: // status.reasons says why
        case JobState::Gone:     // taken as its end notice above
            break;
        }
    }
    // What the bound found: a job printing for longer than its pages take, a server that did
    // not answer, or a job that did not move.
    if (status.state == JobState::Processing) {
        return failed(QStringLiteral("%1秒待っても印刷が終わりませんでした")
                          .arg(seconds(m_wait.stalled + m_wait.perPage * pages)),
                      {status.reasons}, true);
    }
    if (status.state == JobState::NoAnswer)
        return failed(QStringLiteral("印刷の進み具合を確かめられませんでした"), {status.reasons}, true);
    return failed(QStringLiteral("%1秒のあいだ印刷が進みませんでした").arg(seconds(m_wait.stalled)),
                  {status.reasons, printerReasons}, true);
}

Printer::Result Job::failed(const QString &what, const QStringList &reasons, bool takeBack)
{
    // CUPS's own words for the job and for the printer, such as paused or media-empty.
    QStringList lines{QStringLiteral("プリンター「%1」で%2。").arg(m_destination.displayName, what)};
    const auto say = [&lines](const QString &words) {
        if (!words.isEmpty() && !lines.contains(words))
            lines << words;
    };
    for (const QString &reason : reasons)
        say(reason);
    // The clean-up stays within the cancel's bound: what is left of it once the job is taken
    // back, if anything.
    steady::time_point cleanUp = steady::now() + m_wait.request;
    if (takeBack && !m_stop.load()) {
        cleanUp = steady::now() + m_wait.cancel;
        const cups::Cancel cancel = this->takeBack(cleanUp);
        if (cancel.outcome == cups::Cancelled::AlreadyEnded) {
            // It ended while it was given up on; if that end was its printing, it printed.
            Connection connection = connect(cleanUp);
            JobStatus end = cups::jobStatus(connection, m_submitted.job);
            if (end.state == JobState::Gone)
                end = endOfGoneJob(connection).value_or(end);
            if (end.state == JobState::Completed) {
                unsubscribe(cleanUp);
                return {true, {}};
            }
        } else if (cancel.outcome == cups::Cancelled::No) {
            say(QStringLiteral("印刷を取り消せませんでした。このあと印刷されることがあります。"));
            say(cancel.error);
        }
    }
    unsubscribe(cleanUp);
    return {false, lines.join(u'\n')};
}

std::optional<JobStatus> Job::endOfGoneJob(Connection &connection) const
{
    return cups::endNotice(connection, m_destination, m_submitted.subscription, m_submitted.job);
}

cups::Cancel Job::takeBack(steady::time_point giveUp)
{
    for (;;) {
        Connection connection = connect(giveUp);
        const cups::Cancel cancel = cups::cancel(connection, m_destination, m_submitted.job);
        if (cancel.outcome != cups::Cancelled::No || steady::now() >= giveUp)
            return cancel;
        if (!pause(std::min(milliseconds(200), duration_cast<milliseconds>(giveUp - steady::now())), m_stop))
            return cancel;
    }
}

void Job::unsubscribe(steady::time_point bound)
{
    const int subscription = std::exchange(m_submitted.subscription, 0);
    // Where no time is left, the subscription lapses on its own within the hour.
    if (subscription == 0 || m_stop.load() || steady::now() >= bound)
        return;
    Connection connection = connect(bound);
    cups::unsubscribe(connection, m_destination, subscription);
}

} // namespace

Printer::Result deliverPdf(const cups::Destination &destination, const QByteArray &pdf, const QString &title, int pages,
                           Printer::Delivery delivery, const PrintWait &wait, const std::atomic_bool &stop)
{
    Job job(destination, wait, stop);
    const bool followed = delivery == Printer::Delivery::Printed;
    if (Printer::Result submitted = job.submit(pdf, title, followed); !submitted || !followed)
        return submitted;
    return job.followUntilPrinted(pages);
}

} // namespace platform
