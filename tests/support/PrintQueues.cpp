/*
 * Helpers for the cups-pdf test queues. They check that CUPS knows each queue, find the folder
 * cups-pdf writes to by reading its config, wait for a job's PDF by title and count its pages with
 * pdfinfo, and list a queue's active jobs. ChosenQueue saves PRINTER and LPDEST when it is built
 * and sets PRINTER. When it goes, it puts back each old value, or its absence.
 */
#include "support/PrintQueues.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cups/cups.h>

namespace print_queues {

QString unavailable()
{
    // Stops at the first queue CUPS does not know, reporting CUPS's last error text for it.
    for (const QString &queue : {accepting, refusing, holding}) {
        cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), nullptr);
        if (!dest)
            return QStringLiteral("no print queue %1 here: %2").arg(queue, QString::fromUtf8(cupsLastErrorString()));
        cupsFreeDests(1, dest);
    }
    return QString();
}

QDir cupsPdfFolder()
{
    // This default holds when the config cannot be read or has no "Out " line; "${HOME}" is
    // replaced only at the end.
    QString out = QStringLiteral("${HOME}/PDF");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : conf.readAll().split('\n')) {
            // A later "Out " line overwrites an earlier one, so the last one counts.
            if (line.startsWith("Out "))
                out = QString::fromUtf8(line.mid(4).trimmed());
        }
    }
    return QDir(out.replace(QStringLiteral("${HOME}"), QDir::homePath()));
}

static QStringList pdfsOf(const QString &title)
{
    const QDir folder = cupsPdfFolder();
    QStringList paths;
    // Any file whose name contains the title and ends in ".pdf" matches; waitForPdf takes the
    // first entry listed.
    for (const QString &name : folder.entryList({"*" + title + "*.pdf"}, QDir::Files))
        paths << folder.filePath(name);
    return paths;
}

QString waitForPdf(const QString &title)
{
    QString found;
    const bool landed = QTest::qWaitFor(
        [&] {
            found = pdfsOf(title).value(0);
            // A file that exists but for which no positive page count comes back is polled again
            // instead of being returned.
            return !found.isEmpty() && pages(found) > 0; // and completely written
        },
        60000);
    // After 60 seconds without a complete PDF the result is "", even if a file was found.
    return landed ? found : QString();
}

void removePdfs(const QString &title)
{
    for (const QString &path : pdfsOf(title))
        QFile::remove(path);
}

int pages(const QString &pdf)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
    // If pdfinfo fails or does not run, its output has no "Pages:" line and the result is -1.
    pdfinfo.waitForFinished(60000);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(pdfinfo.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QStringList activeJobTitles(const QString &queue)
{
    cups_job_t *jobs = nullptr;
    // The 0 asks for the jobs of every user, not only this one's; only waiting or printing jobs
    // are listed.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    QStringList titles;
    for (int i = 0; i < count; ++i)
        titles << QString::fromUtf8(jobs[i].title);
    cupsFreeJobs(count, jobs);
    return titles;
}

ChosenQueue::Saved ChosenQueue::save(const char *name)
{
    // The optional tells a variable that is unset apart from one set to "".
    return {name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt};
}

void ChosenQueue::restore(const Saved &saved)
{
    if (saved.value)
        qputenv(saved.name, *saved.value);
    else
        qunsetenv(saved.name);
}

ChosenQueue::ChosenQueue(const QString &queue)
    : m_printer(save("PRINTER"))
    , m_lpdest(save("LPDEST"))
{
    qunsetenv("LPDEST");
    // restore doubles as a setter here: an empty queue unsets PRINTER, so CUPS picks its default.
    restore({"PRINTER", queue.isEmpty() ? std::nullopt : std::optional(queue.toUtf8())});
}

ChosenQueue::~ChosenQueue()
{
    // Both variables go back to their state from before construction, including being unset.
    restore(m_printer);
    restore(m_lpdest);
}

} // namespace print_queues
