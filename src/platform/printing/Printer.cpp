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
    std::optional<cups::Destination> destination; // none when writing to a file
    QBuffer pdf;                                  // what goes to the destination
    std::optional<QPdfWriter> writer;
    QPainter painter;
    qreal y = 0; // top of the next line on the current page, in device pixels
    int pages = 1;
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
    if (m_job) {
        if (m_job->painter.isActive())
            m_job->painter.end();
        m_job.reset();
    }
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
        m_job->pdf.open(QIODevice::WriteOnly);
        m_job->writer.emplace(&m_job->pdf);
    } else {
        m_job->writer.emplace(m_pdfFile);
    }
    QPdfWriter &writer = *m_job->writer;
    // Laid out as the printer will print it: on its paper, within its margins.
    writer.setPageLayout(pageLayoutFor(m_job->destination ? m_job->destination->paper : std::nullopt));
    writer.setTitle(m_documentName);
    writer.setCreator(QApplication::applicationName());
    if (!m_job->painter.begin(&writer))
        return drop(QStringLiteral("印刷する文書を作れません。"));
    return {true, {}};
}

Printer::Result SystemPrinter::printLine(const QString &text)
{
    if (!m_job) {
        if (Result begun = begin(); !begun)
            return begun;
    }
    QPdfWriter &writer = *m_job->writer;
    QPainter &painter = m_job->painter;

    QFont font = QApplication::font();
    if (m_points > 0)
        font.setPointSizeF(m_points);
    painter.setFont(font);

    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(text, font, &writer);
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
        if (m_job->y > 0 && m_job->y + height > page.height()) {
            if (!writer.newPage())
                return drop(QStringLiteral("次のページに進めません。"));
            m_job->y = 0;
            ++m_job->pages;
        }
        row.draw(&painter, QPointF(0, m_job->y));
        m_job->y += height;
    }
    return {true, {}};
}

Printer::Result SystemPrinter::endDocument(Delivery delivery)
{
    if (!m_job)
        return {true, {}};
    const std::unique_ptr<Job> job = std::move(m_job);
    if (!job->painter.end())
        return {false, QStringLiteral("印刷する文書を書き終えられませんでした。")};
    if (!job->destination)
        return {true, {}};
    job->writer.reset(); // everything written to the buffer
    return whileBusy([&](const std::atomic_bool &stop) {
        return deliverPdf(*job->destination, job->pdf.data(), m_documentName, job->pages, delivery, m_wait, stop);
    });
}

} // namespace platform
