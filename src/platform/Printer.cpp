#include "platform/Printer.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>

namespace platform {

Printer::Result Printer::printDocument(const QStringList &lines, double points)
{
    for (const QString &line : lines) {
        setFontSize(points);
        if (Result printed = printLine(line); !printed)
            return printed;
    }
    return endDocument();
}

struct SystemPrinter::Job
{
    explicit Job(const QPrinterInfo &info)
        : printer(info, QPrinter::HighResolution)
    {
    }

    QPrinter printer;
    QPainter painter;
    qreal y = 0; // top of the next line on the current page, in device pixels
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

void SystemPrinter::setFontSize(double points)
{
    m_points = points;
}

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

Printer::Result SystemPrinter::begin()
{
    const QPrinterInfo info = m_pdfFile.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo();
    if (info.isNull() && m_pdfFile.isEmpty())
        return {false, QStringLiteral("既定のプリンターがありません。")};
    m_job = std::make_unique<Job>(info);
    if (!m_pdfFile.isEmpty()) {
        m_job->printer.setOutputFormat(QPrinter::PdfFormat);
        m_job->printer.setOutputFileName(m_pdfFile);
    }
    m_job->printer.setDocName(m_documentName);
    if (!m_job->painter.begin(&m_job->printer))
        return drop(QStringLiteral("プリンター「%1」で印刷を始められません。").arg(info.printerName()));
    return {true, {}};
}

Printer::Result SystemPrinter::printLine(const QString &text)
{
    if (!m_job) {
        if (Result begun = begin(); !begun)
            return begun;
    }
    QPrinter &printer = m_job->printer;
    QPainter &painter = m_job->painter;

    QFont font = QApplication::font();
    if (m_points > 0)
        font.setPointSizeF(m_points);
    painter.setFont(font);

    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(text, font, &printer);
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
    const bool ended = m_job->painter.end();
    const bool failed = !ended || m_job->printer.printerState() == QPrinter::Error;
    const QString name = m_job->printer.printerName();
    m_job.reset();
    if (failed)
        return {false, QStringLiteral("プリンター「%1」に送れませんでした。").arg(name)};
    return {true, {}};
}

QStringList RecordingPrinter::texts(const Document &document)
{
    QStringList result;
    for (const Line &line : document)
        result.append(line.text);
    return result;
}

Printer::Result RecordingPrinter::printLine(const QString &text)
{
    if (m_fault == Fault::NoPrinter) {
        m_pending.clear();
        return {false, QStringLiteral("既定のプリンターがありません。")};
    }
    m_pending.append({text, m_points});
    return {true, {}};
}

Printer::Result RecordingPrinter::endDocument()
{
    if (m_pending.isEmpty())
        return {true, {}};
    if (m_fault == Fault::JobFails) {
        m_pending.clear();
        return {false, QStringLiteral("プリンターに送れませんでした。")};
    }
    m_documents.append(m_pending);
    m_pending.clear();
    return {true, {}};
}

} // namespace platform
