#pragma once

#include <QList>
#include <QString>
#include <chrono>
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
    // Hands the document to the printer, which has accepted it when this succeeds. Without a
    // printed line there is nothing to send.
    virtual Result endDocument() = 0;
    // Waits until the document ended last has come out of the printer in full; a failure when
    // it is stopped, held, cancelled or not done within the wait. For printing that data is
    // deleted after: a job accepted may still never be printed.
    virtual Result waitUntilPrinted() = 0;

    // One whole document: each line at this size, then the end; stops at the first failure.
    Result printDocument(const QStringList &lines, double points);
};

// The real one: each document is laid out by Qt on the paper of the default printer, in the
// default font face, and handed to CUPS as a PDF; what CUPS answers is the result. The default
// printer is the one CUPS chooses (LPDEST or PRINTER, lpoptions, the server's default); none is
// a failure. A line wider than the page is wrapped, never cut off; a full page continues on a
// new one.
class SystemPrinter final : public Printer
{
public:
    // documentName is the job's title in the print queue. With a pdfFile, each document is
    // written to that file instead of the default printer: for tests of the page layout.
    explicit SystemPrinter(const QString &documentName = QString(), const QString &pdfFile = QString());
    ~SystemPrinter() override;

    // How often CUPS is asked about the job while waiting until it is printed, and for how
    // long at most (about a minute unless set).
    void setPrintedWait(std::chrono::milliseconds interval, std::chrono::milliseconds limit);

    void setFontSize(double points) override;
    Result printLine(const QString &text) override;
    Result endDocument() override;
    Result waitUntilPrinted() override;

private:
    struct Job;
    struct Sent;
    Result begin();
    Result drop(const QString &error);

    QString m_documentName;
    QString m_pdfFile;
    double m_points = 0; // 0: the face's own size
    std::chrono::milliseconds m_waitInterval{500};
    std::chrono::milliseconds m_waitLimit{60000};
    std::unique_ptr<Job> m_job;
    std::unique_ptr<Sent> m_sent; // the job ended last, until it is waited for
};

} // namespace platform
