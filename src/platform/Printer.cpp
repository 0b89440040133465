/*
 * Lays out printed lines with Qt and sends each document to CUPS as a PDF. The first printLine()
 * calls begin(), which creates a Job holding the printer, the painter, the temporary PDF and the
 * current height on the page. Each line is wrapped and added page by page. endDocument() finishes
 * the PDF, submits it and keeps a Sent record. waitUntilPrinted() consumes that record and polls
 * the job's state through a nested event loop. drop() discards a Job on any failure, so the next
 * line starts a fresh document.
 */
#include "platform/Printer.h"

#include "platform/Cups.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTextLayout>
#include <QTimer>
#include <optional>
#include <utility>

namespace platform {

// setFontSize() only stores the size, so calling it before every line keeps the size fixed for the
// whole document. A failed line returns at once without endDocument().
Printer::Result Printer::printDocument(const QStringList &lines, double points)
{
    for (const QString &line : lines) {
        setFontSize(points);
        if (Result printed = printLine(line); !printed)
            return printed;
    }
    return endDocument();
}

// The document being written. Destroying it also deletes its temporary PDF.
struct SystemPrinter::Job
{
    explicit Job(const QPrinterInfo &info)
        : printer(info, QPrinter::HighResolution)
    {
    }

    std::optional<cups::Destination> destination; // none when writing to a file
    QTemporaryFile pdf;                           // what goes to the destination
    QPrinter printer;
    QPainter painter;
    qreal y = 0; // top of the next line on the current page, in device pixels
};

// What waitUntilPrinted() needs to ask CUPS about a job that was accepted.
struct SystemPrinter::Sent
{
    cups::Destination destination;
    int job = 0;
};

SystemPrinter::SystemPrinter(const QString &documentName, const QString &pdfFile)
    : m_documentName(documentName)
    , m_pdfFile(pdfFile)
{
}

SystemPrinter::~SystemPrinter()
{
    drop(QString()); // a document never ended is not sent
}

void SystemPrinter::setPrintedWait(std::chrono::milliseconds interval, std::chrono::milliseconds limit)
{
    m_waitInterval = interval;
    m_waitLimit = limit;
}

void SystemPrinter::setFontSize(double points)
{
    m_points = points;
}

// Aborts the printer before ending the painter, then destroys the Job and its temporary file. It
// leaves m_sent alone and always returns a failure carrying error.
Printer::Result SystemPrinter::drop(const QString &error)
{
    if (m_job) {
        m_job->printer.abort();
        if (m_job->painter.isActive())
            m_job->painter.end();
        m_job.reset();
    }
    return {false, error};
}

// With no pdfFile, the CUPS default destination is needed, and its QPrinterInfo gives the QPrinter
// that driver's paper from the start. With a pdfFile, the PDF format's own page layout stands.
Printer::Result SystemPrinter::begin()
{
    std::optional<cups::Destination> destination;
    if (m_pdfFile.isEmpty()) {
        destination = cups::defaultDestination();
        if (!destination)
            return {false, QStringLiteral("既定のプリンターがありません。")};
    }
    m_job = std::make_unique<Job>(destination ? QPrinterInfo::printerInfo(destination->displayName) : QPrinterInfo());
    QPrinter &printer = m_job->printer;
    QString output = m_pdfFile;
    if (destination) {
        // Opening the temporary file gives it a unique name, and QPrinter then writes the PDF
        // under that name.
        m_job->pdf.setFileTemplate(QDir::temp().filePath(QStringLiteral("floor-print-XXXXXX.pdf")));
        if (!m_job->pdf.open())
            return drop(QStringLiteral("印刷する文書を一時ファイルに書けません。\n%1").arg(m_job->pdf.errorString()));
        output = m_job->pdf.fileName();
    }
    // The paper and margins of the printer's driver, kept over the switch to PDF output, so
    // that the document is laid out as the printer will print it.
    const QPageLayout paper = printer.pageLayout();
    printer.setOutputFormat(QPrinter::PdfFormat);
    if (destination)
        printer.setPageLayout(paper);
    printer.setOutputFileName(output);
    printer.setDocName(m_documentName);
    // The destination is only stored once the temporary file is open. endDocument() then uses it
    // to tell a printer job from a pdfFile one.
    m_job->destination = std::move(destination);
    if (!m_job->painter.begin(&printer))
        return drop(QStringLiteral("印刷する文書を作れません。"));
    return {true, {}};
}

// Starts a document when none is open. A failed begin() has already dropped its Job.
Printer::Result SystemPrinter::printLine(const QString &text)
{
    if (!m_job) {
        if (Result begun = begin(); !begun)
            return begun;
    }
    QPrinter &printer = m_job->printer;
    QPainter &painter = m_job->painter;

    // The application font is the face, and a size is applied only once setFontSize() has given a
    // positive size.
    QFont font = QApplication::font();
    if (m_points > 0)
        font.setPointSizeF(m_points);
    painter.setFont(font);

    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The printer as paint device gives metrics at the printer's resolution, matching the page
    // rectangle in device pixels.
    QTextLayout layout(text, font, &printer);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> rows;
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(page.width());
        row.setLeadingIncluded(true); // rows a line spacing apart, as lines of text are
        // Every row sits at the origin, because draw() adds the position passed to it and each row
        // is drawn at the current y.
        row.setPosition(QPointF(0, 0));
        rows.append(row);
    }
    layout.endLayout();

    for (const QTextLine &row : rows) { // an empty line is one row too
        const qreal height = row.height();
        // A new page is started only when something is already on the page. This keeps a row
        // taller than the page from starting page after page without end. Example: with a page
        // height of 6000, y at 5900 and a row of 200, a new page starts, the row is drawn at 0 and
        // y becomes 200.
        if (m_job->y > 0 && m_job->y + height > page.height()) {
            if (!printer.newPage())
                return drop(QStringLiteral("次のページに進めません。"));
            m_job->y = 0;
        }
        row.draw(&painter, QPointF(0, m_job->y));
        m_job->y += height;
    }
    return {true, {}};
}

Printer::Result SystemPrinter::endDocument()
{
    if (!m_job)
        return {true, {}};
    // Moving the Job out first means no document is left open whatever this returns. The temporary
    // PDF lives until the return, after the submit.
    const std::unique_ptr<Job> job = std::move(m_job);
    m_sent.reset(); // what went before is no longer the document ended last
    // Ending the painter is what finishes writing the PDF, so its failure is a failure of the
    // document.
    if (!job->painter.end() || job->printer.printerState() == QPrinter::Error)
        return {false, QStringLiteral("印刷する文書を書き終えられませんでした。")};
    if (!job->destination)
        return {true, {}};

    const cups::Destination &destination = *job->destination;
    // The page size key is passed along with the PDF for the submitted job.
    const cups::Submitted submitted = cups::submitPdf(destination, job->pdf.fileName(), m_documentName,
                                                      job->printer.pageLayout().pageSize().key().toUtf8());
    // A job number of 0 means CUPS did not accept the job.
    if (!submitted.job) {
        return {false, QStringLiteral("プリンター「%1」が印刷を受け付けませんでした。\n%2")
                           .arg(destination.displayName, submitted.error)};
    }
    m_sent = std::make_unique<Sent>(Sent{destination, submitted.job});
    return {true, {}};
}

Printer::Result SystemPrinter::waitUntilPrinted()
{
    if (!m_sent)
        return {true, {}};
    // The record is taken out, so a second call without a new document succeeds at once. The scope
    // guard restores the cursor on every return.
    const std::unique_ptr<Sent> sent = std::move(m_sent);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });

    // Cancels the job unless CUPS already ended it as canceled or aborted. It then builds the
    // message from the printer's name, what happened, and any reasons given for the job and the
    // printer.
    const auto failed = [&](const QString &what, const cups::JobStatus &status) -> Result {
        if (status.state != cups::JobState::Canceled && status.state != cups::JobState::Aborted)
            cups::cancel(sent->destination, sent->job);
        // CUPS's own words for the job and for the printer, such as paused or media-empty.
        QStringList lines{QStringLiteral("プリンター「%1」で%2。").arg(sent->destination.displayName, what)};
        for (const QString &reasons : {status.reasons, cups::printerStateReasons(sent->destination)}) {
            if (!reasons.isEmpty())
                lines << reasons;
        }
        return {false, lines.join(u'\n')};
    };
    const QDeadlineTimer deadline(m_waitLimit);
    // The state is checked before the deadline, so a job found completed on the last poll still
    // succeeds. Pending and Processing go on to the next poll.
    for (;;) {
        const cups::JobStatus status = cups::jobStatus(sent->job);
        switch (status.state) {
        case cups::JobState::Completed:
            return {true, {}};
        case cups::JobState::Pending:
        case cups::JobState::Processing:
            break;
        case cups::JobState::Held:
            return failed(QStringLiteral("印刷が保留されました"), status);
        case cups::JobState::Stopped:
            return failed(QStringLiteral("印刷が止まりました"), status);
        case cups::JobState::Canceled:
            return failed(QStringLiteral("印刷が取り消されました"), status);
        case cups::JobState::Aborted:
            return failed(QStringLiteral("印刷が中止されました"), status);
        case cups::JobState::Unknown:
            return failed(QStringLiteral("印刷の進み具合を確かめられませんでした"), status);
        }
        if (deadline.hasExpired()) {
            // Example: the default 60000 ms limit reads as 60 in the message.
            const double seconds = std::chrono::duration<double>(m_waitLimit).count();
            return failed(QStringLiteral("%1秒待っても印刷が終わりませんでした").arg(seconds), status);
        }
        // The windows are still drawn while waiting. Input is delivered too, so that it is not
        // held back and replayed after the wait: the caller keeps its window from acting on it.
        QEventLoop pause;
        // The timer's context is pause, and quitting after m_waitInterval ends this one poll.
        QTimer::singleShot(m_waitInterval, &pause, &QEventLoop::quit);
        pause.exec();
    }
}

} // namespace platform
