#pragma once

#include "platform/printing/Printer.h"

#include <QList>
#include <QStringList>

namespace platform {

// Records the documents sent, each line with the font size it was printed at, and fails on
// request the way a real printer may.
class RecordingPrinter final : public Printer
{
public:
    struct Line
    {
        QString text;
        double points = 0;
    };
    using Document = QList<Line>;

    enum class Fault {
        None,
        NoPrinter,  // the first line of a document fails
        JobFails,   // lines are taken, ending the document fails: the printer refuses it
        NotPrinted, // the document is accepted, but does not come out when that is waited for
    };

    void setFault(Fault fault) { m_fault = fault; }

    // Documents that were ended successfully, oldest first.
    const QList<Document> &documents() const { return m_documents; }
    // The document being printed, not yet ended.
    const Document &pending() const { return m_pending; }
    static QStringList texts(const Document &document);

    void setFontSize(double points) override { m_points = points; }
    Result printLine(const QString &text) override;
    Result endDocument(Delivery delivery = Delivery::Accepted) override;

private:
    Fault m_fault = Fault::None;
    double m_points = 0; // 0: the face's own size
    Document m_pending;
    QList<Document> m_documents;
};

} // namespace platform
