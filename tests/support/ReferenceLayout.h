#pragma once

#include "platform/printing/Printer.h"

#include <QApplication>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

// A document as the real printer lays it out, done here the way it was done before on the
// calling thread, line by line as each was printed: the pages and rows a document must keep,
// and the stall of the screens' thread that the printer no longer causes. Writes a PDF file
// on the paper the printer falls back on; says how many pages it took, 0 where it failed.
struct PrintedLine
{
    QString text;
    double points = 0; // 0: the face's own size
};

inline int layOutOnThisThread(const QList<PrintedLine> &lines, const QString &pdfFile)
{
    QPdfWriter writer(pdfFile);
    writer.setPageLayout(platform::SystemPrinter::fallbackPaper());
    QPainter painter;
    if (!painter.begin(&writer))
        return 0;
    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    qreal y = 0;
    int pages = 1;
    for (const PrintedLine &line : lines) {
        QFont font = QApplication::font();
        if (line.points > 0)
            font.setPointSizeF(line.points);
        painter.setFont(font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        QTextLayout layout(line.text, font, &writer);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<QTextLine> rows;
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            row.setLineWidth(page.width());
            row.setLeadingIncluded(true);
            row.setPosition(QPointF(0, 0));
            rows.append(row);
        }
        layout.endLayout();
        for (const QTextLine &row : rows) {
            const qreal height = row.height();
            if (y > 0 && y + height > page.height()) {
                if (!writer.newPage())
                    return 0;
                y = 0;
                ++pages;
            }
            row.draw(&painter, QPointF(0, y));
            y += height;
        }
    }
    return painter.end() ? pages : 0;
}
