#include "platform/printing/Printer.h"

#include "platform/controls/BusyWait.h"
#include "platform/printing/Cups.h"
#include "platform/printing/PrintDelivery.h"

#include <QApplication>
#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <optional>
#include <utility>

namespace platform {

namespace {

// Where the printer names no margins it cannot print in.
constexpr QMarginsF kDefaultMargins(10, 10, 10, 10); // millimetres

QPageLayout pageLayoutFor(const std::optional<cups::Paper> &paper)
{
    if (!paper)
        return SystemPrinter::fallbackPaper();
    const QPageSize size(paper->millimetres, QPageSize::Millimeter, QString::fromUtf8(paper->media),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size, QPageLayout::Portrait, paper->margins.value_or(kDefaultMargins), QPageLayout::Millimeter);
}

} // namespace

Printer::Result Printer::printDocument(const QStringList &lines, double points, Delivery delivery)
{
    for (const QString &line : lines) {
        setFontSize(points);
        if (Result printed = printLine(line); !printed)
            return printed;
    }
    return endDocument(delivery);
}

struct SystemPrinter::Job
{
    // Lines that follow one another at one size.
    struct Run
    {
        QFont font;
        QStringList lines;
    };

    std::optional<cups::Destination> destination; // none when writing to a file
    double points = 0;                            // of the last run
    QList<Run> runs;                              // the document as printed, laid out once it is ended
    QBuffer pdf;                                  // what goes to the destination
    int pages = 1;

    Result layOut(QPdfWriter &writer, const std::atomic_bool &stop);
};

namespace {

// The face the lines are printed in, at a size: a copy of the application's font of its own
// (a setter detaches it), since it is laid out on another thread while this one goes on
// drawing the windows in the application's font.
QFont printedFont(double points)
{
    QFont font = QApplication::font();
    if (points > 0)
        font.setPointSizeF(points);
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF());
    else
        font.setPixelSize(font.pixelSize());
    return font;
}

} // namespace

// Runs on the thread of the wait: neither the writer nor the fonts are shared with the screens.
Printer::Result SystemPrinter::Job::layOut(QPdfWriter &writer, const std::atomic_bool &stop)
{
    QPainter painter;
    if (!painter.begin(&writer))
        return {false, QStringLiteral("印刷する文書を作れません。")};
    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal y = 0; // top of the next line on the current page, in device pixels
    for (const Run &run : std::as_const(runs)) {
        painter.setFont(run.font);
        for (const QString &text : run.lines) {
            if (stop.load()) { // the program is ending: the document is not sent
                painter.end();
                return {false, QStringLiteral("印刷する文書を書き終えられませんでした。")};
            }
            QTextLayout layout(text, run.font, &writer);
            layout.setTextOption(option);
            layout.beginLayout();
            QList<QTextLine> rows;
            for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
                row.setLineWidth(page.width());
                row.setLeadingIncluded(true); // rows a line spacing apart, as lines of text are
                row.setPosition(QPointF(0, 0));
                rows.append(row);
            }
            layout.endLayout();

            for (const QTextLine &row : rows) { // an empty line is one row too
                const qreal height = row.height();
                if (y > 0 && y + height > page.height()) {
                    if (!writer.newPage()) {
                        painter.end();
                        return {false, QStringLiteral("次のページに進めません。")};
                    }
                    y = 0;
                    ++pages;
                }
                row.draw(&painter, QPointF(0, y));
                y += height;
            }
        }
    }
    if (!painter.end())
        return {false, QStringLiteral("印刷する文書を書き終えられませんでした。")};
    return {true, {}};
}

SystemPrinter::SystemPrinter(const QString &documentName, const QString &pdfFile)
    : m_documentName(documentName)
    , m_pdfFile(pdfFile)
{
}

SystemPrinter::~SystemPrinter()
{
    drop(QString()); // a document never ended is not sent
}

QPageLayout SystemPrinter::fallbackPaper()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, kDefaultMargins, QPageLayout::Millimeter);
}

void SystemPrinter::setFontSize(double points)
{
    m_points = points;
}

Printer::Result SystemPrinter::drop(const QString &error)
{
    m_job.reset();
    return {false, error};
}

Printer::Result SystemPrinter::begin()
{
    m_job = std::make_unique<Job>();
    if (m_pdfFile.isEmpty()) {
        const cups::Found found = whileBusy([this](const std::atomic_bool &stop) {
            cups::Connection connection(QDeadlineTimer(m_wait.request), stop);
            return cups::defaultDestination(connection);
        });
        if (!found.destination)
            return drop(found.error);
        m_job->destination = found.destination;
    }
    return {true, {}};
}

Printer::Result SystemPrinter::printLine(const QString &text)
{
    if (!m_job) {
        if (Result begun = begin(); !begun)
            return begun;
    }
    // Only noted here: a long report takes seconds to lay out, which the wait for the printer
    // does off the screens' thread.
    if (m_job->runs.isEmpty() || m_job->points != m_points) {
        m_job->runs.append({printedFont(m_points), {}});
        m_job->points = m_points;
    }
    m_job->runs.last().lines.append(text);
    return {true, {}};
}

Printer::Result SystemPrinter::endDocument(Delivery delivery)
{
    if (!m_job)
        return {true, {}};
    const std::unique_ptr<Job> job = std::move(m_job);
    // Laid out as the printer will print it: on its paper, within its margins.
    const QPageLayout paper = pageLayoutFor(job->destination ? job->destination->paper : std::nullopt);
    const QString creator = QApplication::applicationName();
    return whileBusy([&](const std::atomic_bool &stop) -> Result {
        {
            std::optional<QPdfWriter> writer;
            if (job->destination) {
                job->pdf.open(QIODevice::WriteOnly);
                writer.emplace(&job->pdf);
            } else {
                writer.emplace(m_pdfFile);
            }
            writer->setPageLayout(paper);
            writer->setTitle(m_documentName);
            writer->setCreator(creator);
            if (Result laid = job->layOut(*writer, stop); !laid)
                return laid;
        } // everything written to the buffer, or the file closed
        if (!job->destination)
            return {true, {}};
        return deliverPdf(*job->destination, job->pdf.data(), m_documentName, job->pages, delivery, m_wait, stop);
    });
}

} // namespace platform
