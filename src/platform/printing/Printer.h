#pragma once

#include <QList>
#include <QPageLayout>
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

    // What ending a document waits for: the printer's taking the job (the server has the
    // whole document, and the job is neither held nor waiting on a stopped printer), or the
    // job's coming out of the printer in full. The second is for printing that data is
    // deleted after: a job taken may still never be printed. A job that fails either is
    // taken back.
    enum class Delivery { Accepted, Printed };

    virtual ~Printer() = default;

    // Applies to the lines printed after it, in this document and later ones. Until it is
    // first called, lines print at the size of the default face.
    virtual void setFontSize(double points) = 0;
    virtual Result printLine(const QString &text) = 0;
    // Hands the document to the printer. Without a printed line there is nothing to send.
    virtual Result endDocument(Delivery delivery = Delivery::Accepted) = 0;

    // One whole document: each line at this size, then the end; stops at the first failure.
    Result printDocument(const QStringList &lines, double points, Delivery delivery = Delivery::Accepted);
};

// How long the real printer waits for the print system, in each state of a job. While it
// waits the program's windows are drawn and its timers run, and what the user does to them
// is dropped.
struct PrintWait
{
    using ms = std::chrono::milliseconds;
    // One request to the print server: a server that stops answering fails it after this.
    ms request{10000};
    // A job that makes no progress (waiting in the queue, or a server that does not answer)
    // fails after this.
    ms stalled{60000};
    // A job the printer reports as printing is waited for up to stalled plus this for each
    // page of the document, so that a long report prints and a printer that reports printing
    // for ever still ends the wait.
    ms perPage{30000};
    // A job that failed is taken out of the queue; taking it back is tried again for this long.
    ms cancel{10000};
    // How soon the job is first looked at; the looks then come less often, an eighth of the
    // time waited so far apart but at most longestPoll, so that a quick job ends the wait soon
    // after it is done.
    ms firstPoll{10};
    ms longestPoll{500};
};

// The real one: each document is laid out by Qt on the default printer's paper, in the default
// font face, and handed to CUPS as a PDF that never touches the disk; what CUPS answers is the
// result. The default printer is the one CUPS chooses (LPDEST or PRINTER, lpoptions, the
// server's default); none is a failure. A line wider than the page is wrapped, never cut off;
// a full page continues on a new one. Every call to CUPS is made off the GUI thread, and so is
// the layout: a printed line is only noted, and the document is laid out once it is ended,
// while the program waits for the printer. The lookup of the default printer is made with the
// first line, so that a printer that is not there fails that line.
class SystemPrinter final : public Printer
{
public:
    // documentName is the job's title in the print queue. With a pdfFile, each document is
    // written to that file instead of the default printer: for tests of the page layout.
    explicit SystemPrinter(const QString &documentName = QString(), const QString &pdfFile = QString());
    ~SystemPrinter() override;

    void setWait(const PrintWait &wait) { m_wait = wait; }
    // The paper a document is laid out on where the printer names none, and in a pdfFile.
    static QPageLayout fallbackPaper();

    void setFontSize(double points) override;
    Result printLine(const QString &text) override;
    Result endDocument(Delivery delivery = Delivery::Accepted) override;

private:
    struct Job;
    Result begin();
    Result drop(const QString &error);

    QString m_documentName;
    QString m_pdfFile;
    double m_points = 0; // 0: the face's own size
    PrintWait m_wait;
    std::unique_ptr<Job> m_job;
};

} // namespace platform
