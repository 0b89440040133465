#pragma once

#include <QDir>
#include <QString>
#include <QTest>
#include <optional>

// The real print queues that scripts/start-printer.sh sets up beside the default "PDF": all
// cups-pdf queues, one taking jobs, one refusing them (cupsreject), one stopped so that its
// jobs stay pending (cupsdisable). A test chooses one through PRINTER, as a user would.
namespace print_queues {

inline const QString accepting = QStringLiteral("floor-test-accepting");
inline const QString refusing = QStringLiteral("floor-test-refusing");
inline const QString holding = QStringLiteral("floor-test-holding");

// Why the queues cannot be used here, or "" when CUPS runs with all of them.
QString unavailable();

// Where cups-pdf puts this user's jobs.
QDir cupsPdfFolder();
// The PDF of a job with this title once cups-pdf has written it in full, or "".
QString waitForPdf(const QString &title);
// Removes the PDFs of jobs with this title.
void removePdfs(const QString &title);
// The number of pages of a PDF, or -1.
int pages(const QString &pdf);
// Titles of the jobs still waiting or printing in a queue.
QStringList activeJobTitles(const QString &queue);

// While it lives, PRINTER names the queue ("" leaves CUPS's default), and LPDEST, which
// would come first, is unset.
class ChosenQueue
{
public:
    explicit ChosenQueue(const QString &queue);
    ~ChosenQueue();
    ChosenQueue(const ChosenQueue &) = delete;
    ChosenQueue &operator=(const ChosenQueue &) = delete;

private:
    struct Saved
    {
        const char *name;
        std::optional<QByteArray> value;
    };
    static Saved save(const char *name);
    static void restore(const Saved &saved);
    Saved m_printer;
    Saved m_lpdest;
};

} // namespace print_queues

// Skips a test that needs the real queues where there are none; in CI they must be there.
#define REQUIRE_PRINT_QUEUES()                                                                                         \
    do {                                                                                                               \
        if (const QString why = print_queues::unavailable(); !why.isEmpty()) {                                         \
            if (qgetenv("CI") == "true")                                                                               \
                QFAIL(qPrintable(why));                                                                                \
            QSKIP(qPrintable(why + QStringLiteral(" (scripts/start-printer.sh sets them up)")));                       \
        }                                                                                                              \
    } while (false)
