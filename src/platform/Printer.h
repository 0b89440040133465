#pragma once

#include <QList>
#include <QString>
#include <memory>

namespace platform {

// The system's default printer, one document at a time. A document begins with its first
// printed line and goes to the printer when it is ended. Every step says whether it worked;
// after a failure the document is dropped and the next line begins a new one.
class Printer
{
public:
    struct Result
    {
        bool ok = false;
        QString error;
        explicit operator bool() const { return ok; }
    };

    virtual ~Printer() = default;

    // Applies to the lines printed after it, in this document and later ones. Until it is
    // first called, lines print at the size of the default face.
    virtual void setFontSize(double points) = 0;
    virtual Result printLine(const QString &text) = 0;
    // Sends the document to the printer. Without a printed line there is nothing to send.
    virtual Result endDocument() = 0;

    // One whole document: each line at this size, then the end; stops at the first failure.
    Result printDocument(const QStringList &lines, double points);
};

// The real one: Qt Print Support on the system's default printer, in the default font face.
// A line wider than the page is wrapped, never cut off; a full page continues on a new one.
// No default printer (no print system running, or no queue chosen as default) is a failure.
class SystemPrinter final : public Printer
{
public:
    // documentName is the job's title in the print queue. With a pdfFile, each document is
    // written to that file instead of the default printer: for tests of the page layout.
    explicit SystemPrinter(const QString &documentName = QString(), const QString &pdfFile = QString());
    ~SystemPrinter() override;

    void setFontSize(double points) override;
    Result printLine(const QString &text) override;
    Result endDocument() override;

private:
    struct Job;
    Result begin();
    Result drop(const QString &error);

    QString m_documentName;
    QString m_pdfFile;
    double m_points = 0; // 0: the face's own size
    std::unique_ptr<Job> m_job;
};

// For tests: records the documents sent, each line with the font size it was printed at,
// and fails on request the way a real printer may.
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
        NoPrinter, // the first line of a document fails
        JobFails, // lines are taken, ending the document fails
    };

    void setFault(Fault fault) { m_fault = fault; }

    // Documents that were ended successfully, oldest first.
    const QList<Document> &documents() const { return m_documents; }
    // The document being printed, not yet ended.
    const Document &pending() const { return m_pending; }
    static QStringList texts(const Document &document);

    void setFontSize(double points) override { m_points = points; }
    Result printLine(const QString &text) override;
    Result endDocument() override;

private:
    Fault m_fault = Fault::None;
    double m_points = 0; // 0: the face's own size
    Document m_pending;
    QList<Document> m_documents;
};

} // namespace platform
