// Start-up of the floor board (create, load, first show, offscreen) against a bare Qt window
// holding the same number of labels, buttons, combos and frames; the same start-up with
// 10,000 regular customers; and with 1,000,000 against the version before glibc's CP932.
// Runs are interleaved and the medians compared, so that the ratios hold on a busy machine.
// Peak memory and the start-up with 1,000,000 customers are taken in child processes, one
// per case, as a start of the program is. A missed target is said and the program exits
// non-zero. With a daily report of 1,000,000 lines, most of them closed days, the start-up
// and its peak memory are measured against the same start-up with a report of this day alone,
// and against the version that read the whole report to carry the day totals over.
//
//   bench_floor_startup                   time ratios and peak memory
//   bench_floor_startup --peak N          (internal) one start-up with N customers, prints peak KiB
//   bench_floor_startup --start-up DIR    (internal) one start-up on DIR, prints ns
//   bench_floor_startup --read DIR FIRST  (internal) DIR's list read both ways, FIRST ("now" or
//                                         "earlier") first; prints ns now, then earlier

#include "EarlierDayTotals.h"
#include "EarlierRead.h"
#include "InTurn.h"
#include "PeakMemory.h"
#include "dayclose/DayTotals.h"
#include "dayclose/ReportLines.h"
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/files/SettingsStore.h"
#include "platform/files/TextFiles.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedMessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

void writeCustomers(const QString &folder, int count)
{
    QFile file(folder + "/tokui.txt");
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "\x8c\xda\x8b\x71 " + QByteArray::number(i) + "\r\n"; // 顧客 n
    file.write(bytes);
}

// A daily report of closed days of 100 bills each, then this day's 20 bills: lines lines in
// all, about. A folder given only this day's bills has the report as a start finds it after
// a normal day close and a run cut off.
void writeReport(const QString &folder, qint64 lines)
{
    const auto fileLines = [](const QStringList &texts) {
        QByteArray bytes;
        for (const QString &text : texts)
            bytes += platform::TextFiles::encode(text) + "\r\n";
        return bytes;
    };
    const QString when = QStringLiteral("2026/12/12 18:00:00");
    const QByteArray bill =
        fileLines(dayclose::ReportLines::settlementRecord(QStringLiteral("山田"), {"4440", "444", "4884"}, when));
    const QByteArray day =
        bill.repeated(100) + fileLines(dayclose::ReportLines::dayTotalBlock({"444000", "44400", "488400"}, when));
    const qint64 dayLines = 100 * 10 + 7;
    QFile file(folder + "/nipou.txt");
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (qint64 written = 20 * 10; written + dayLines <= lines; written += dayLines)
        file.write(day);
    file.write(bill.repeated(20));
    // On disk before anything is measured, as a start finds the report: its writing back
    // would otherwise weigh on the first start-ups.
    file.flush();
    ::fsync(file.handle());
}

void settle()
{
    QCoreApplication::processEvents();
}

qint64 floorBoardStartUp(const QString &folder)
{
    platform::SettingsStore settings;
    platform::TextFiles files{QDir(folder)};
    platform::ScriptedMessageBox messages;
    platform::SystemClock clock;
    platform::RecordingPrinter printer;
    QElapsedTimer t;
    t.start();
    {
        floor_board::Form1 form({settings, files, messages, clock, printer});
        form.showForm();
        settle();
    }
    return t.nsecsElapsed();
}

qint64 bareWindowStartUp()
{
    QElapsedTimer t;
    t.start();
    {
        QWidget window;
        window.setFixedSize(866, 582);
        for (int i = 0; i < 175; ++i)
            (new QLabel(QStringLiteral("L%1").arg(i), &window))->setGeometry(i % 20 * 40, i / 20 * 20, 38, 17);
        for (int i = 0; i < 22; ++i)
            (new QPushButton(QStringLiteral("B%1").arg(i), &window))->setGeometry(i * 38, 400, 36, 30);
        for (int i = 0; i < 18; ++i) {
            auto *combo = new QComboBox(&window);
            combo->setEditable(true);
            combo->setGeometry(i % 3 * 240, 440 + i / 3 * 22, 225, 20);
        }
        for (int i = 0; i < 19; ++i)
            (new QWidget(&window))->setGeometry(i * 10, 500, 200, 70);
        new QLineEdit(&window);
        window.show();
        settle();
    }
    return t.nsecsElapsed();
}

QList<qint64> child(const QStringList &arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), arguments);
    process.waitForFinished(-1);
    QList<qint64> numbers;
    for (const QByteArray &number : process.readAllStandardOutput().simplified().split(' '))
        numbers.append(number.toLongLong());
    return numbers;
}

// How long reading takes: the lines it gives are freed after the clock has stopped.
template <typename Read>
qint64 readingTime(Read read)
{
    QElapsedTimer t;
    t.start();
    const auto lines = read();
    return t.nsecsElapsed();
}

// A daily report of 1,000,000 lines against one of this day's bills alone: only what follows
// the last day-total block is read, so the start-up is as quick and as small. Against the
// version that read the whole report, the same start-up with its carrying over in the place
// of ours, as for the customers. Each start-up and each carrying over runs in a process of its
// own, as a start does; report(what, value, target, unit) says each result against its target.
template <typename Report>
void measureLongReport(Report &&report)
{
    constexpr int kRounds = 7;
    QTemporaryDir longReport, dayReport;
    writeReport(longReport.path(), 1000000);
    writeReport(dayReport.path(), 0);
    std::vector<qint64> longStartUp, dayStartUp, carried, earlierCarried;
    std::vector<long> longPeak, dayPeak;
    InTurn turns;
    for (int i = 0; i < kRounds; ++i) {
        turns.round([&] { longStartUp.push_back(child({"--start-up", longReport.path()}).value(0)); },
                    [&] { dayStartUp.push_back(child({"--start-up", dayReport.path()}).value(0)); });
        turns.round([&] { carried.push_back(child({"--carry-over", longReport.path(), "now"}).value(0)); },
                    [&] { earlierCarried.push_back(child({"--carry-over", longReport.path(), "earlier"}).value(0)); });
        if (i < 3) {
            turns.round([&] { longPeak.push_back(long(child({"--report-peak", longReport.path()}).value(0))); },
                        [&] { dayPeak.push_back(long(child({"--report-peak", dayReport.path()}).value(0))); });
        }
    }
    const double sLong = median(longStartUp), sDay = median(dayStartUp), c = median(carried),
                 cEarlier = median(earlierCarried);
    std::printf("daily report of 1,000,000 lines: start-up %.1f ms (this day's bills alone %.1f ms), carrying the day "
                "over %.2f ms, the earlier carrying over %.1f ms\n",
                sLong / 1e6, sDay / 1e6, c / 1e6, cEarlier / 1e6);
    std::printf("peak memory: %ld KiB with the long report, %ld KiB with this day's bills alone\n", long(median(longPeak)),
                long(median(dayPeak)));
    // Start-ups in processes of their own vary by some tens of percent on a busy machine (this
    // ratio read 1.0x-1.3x with nothing changed), and a few milliseconds more go unnoticed: 25%
    // over the target. The earlier reading took several times the whole start-up (12x).
    report("start-up with a 1,000,000-line report / with this day's bills alone", sLong / sDay, 1.5, "x", 0.25);
    report("start-up with a 1,000,000-line report / the earlier version's", sLong / (sLong - c + cEarlier), 0.5, "x");
    report("peak memory added by the 1,000,000-line report", (median(longPeak) - median(dayPeak)) / 1024.0, 5,
           " MiB");
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::prepareApplication();

    QTemporaryDir empty;
    QTemporaryDir full;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(empty.path()));

    const QStringList args = application.arguments();
    if (args.size() == 3 && args[1] == "--peak") {
        writeCustomers(full.path(), args[2].toInt());
        floorBoardStartUp(full.path());
        std::printf("%ld\n", peakKiB());
        return 0;
    }
    if (args.size() == 3 && args[1] == "--start-up") {
        floorBoardStartUp(empty.path());
        std::printf("%lld\n", floorBoardStartUp(args[2]));
        return 0;
    }
    if (args.size() == 3 && args[1] == "--report-peak") {
        floorBoardStartUp(args[2]);
        std::printf("%ld\n", peakKiB());
        return 0;
    }
    if (args.size() == 4 && args[1] == "--carry-over") {
        const platform::TextFiles files{QDir(args[2])};
        qint64 ns = 0;
        if (args[3] == "now") {
            ns = readingTime([&] {
                platform::ScriptedMessageBox messages;
                auto day = std::make_unique<dayclose::DayTotals>();
                day->carryOver(files, messages);
                return day;
            });
        } else {
            ns = readingTime([&] { return earlierCarryOver(files); });
        }
        // Both ways give this day's 20 bills of 4884.
        platform::ScriptedMessageBox messages;
        dayclose::DayTotals day;
        day.carryOver(files, messages);
        if (day.figures().total != "97680" || earlierCarryOver(files).total != "97680")
            qFatal("the day totals carried over are not this day's");
        std::printf("%lld\n", ns);
        return 0;
    }
    if (args.size() == 4 && args[1] == "--read") {
        const platform::TextFiles files{QDir(args[2])};
        const auto now = [&] { return readingTime([&] { return files.readAll("tokui.txt"); }); };
        const auto earlier = [&] {
            return readingTime([&] { return earlierRead(QDir(args[2]).filePath("tokui.txt")); });
        };
        qint64 nowNs = 0, earlierNs = 0;
        if (args[3] == "now") {
            nowNs = now();
            earlierNs = earlier();
        } else {
            earlierNs = earlier();
            nowNs = now();
        }
        std::printf("%lld %lld\n", nowNs, earlierNs);
        return 0;
    }

    // A target is missed only beyond its margin: the share of the target by which a loaded
    // machine moves the reading from run to run while the program stays as it is, so that a
    // miss means a fault and not a busy neighbour. Each margin is far below what a user would
    // notice at start-up (a tenth of a second); see each target.
    bool allMet = true;
    const auto report = [&](const char *what, double value, double target, const char *unit, double margin = 0) {
        const double bound = target * (1 + margin);
        const bool met = value <= bound;
        allMet = allMet && met;
        std::printf("%s: %.2f%s (target at most %.2f%s, missed above %.2f%s)%s\n", what, value, unit, target, unit,
                    bound, unit, met ? "" : "  MISSED");
    };

    writeCustomers(full.path(), 10000);
    // Warm up fonts, styles and plugins before anything is timed.
    bareWindowStartUp();
    floorBoardStartUp(empty.path());

    constexpr int kRounds = 31;
    std::vector<qint64> bare, board, board10k;
    for (int i = 0; i < kRounds; ++i) {
        bare.push_back(bareWindowStartUp());
        board.push_back(floorBoardStartUp(empty.path()));
        board10k.push_back(floorBoardStartUp(full.path()));
    }
    const double b = median(bare), f = median(board), f10k = median(board10k);
    std::printf("median start-up: bare window %.2f ms, floor board %.2f ms, with 10,000 customers %.2f ms\n", b / 1e6,
                f / 1e6, f10k / 1e6);
    // Ratios of medians of 31 start-ups of 10-20 ms. With every core of the machine busy, the
    // floor board against the bare window read 1.39x-1.62x from run to run: 25% over its target
    // holds that; 10,000 customers against none read 0.99x-1.14x: 20%. The margins are 3-4 ms
    // of a start-up, less than a frame; a fault, such as each customer box reading the list for
    // itself, doubles the ratio.
    report("floor board / bare window", f / b, 1.5, "x", 0.25);
    report("10,000 customers / none", f10k / f, 1.2, "x", 0.2);

    // The version before glibc's CP932 differs from this one in the reading of the list
    // alone: its start-up is this start-up with the earlier reading in the place of ours.
    // Each start-up and each pair of readings runs in a process of its own, as a start does.
    QTemporaryDir million;
    writeCustomers(million.path(), 1000000);
    constexpr int kMillionRounds = 7;
    std::vector<qint64> startUp, read, earlier;
    for (int i = 0; i < kMillionRounds; ++i) {
        startUp.push_back(child({"--start-up", million.path()}).value(0));
        const QList<qint64> reads = child({"--read", million.path(), i % 2 ? "earlier" : "now"});
        read.push_back(reads.value(0));
        earlier.push_back(reads.value(1));
    }
    const double s1m = median(startUp), r1m = median(read), e1m = median(earlier);
    std::printf("1,000,000 customers: start-up %.1f ms, its reading of the list %.1f ms, the earlier reading %.1f ms\n",
                s1m / 1e6, r1m / 1e6, e1m / 1e6);
    // "No slower than the earlier version" sits at 1.00x where both readings take as long, and
    // the medians of 7 starts in processes of their own read 0.85x-0.93x here from run to run
    // on a busy machine: 15% holds that spread on a machine where the two readings are even.
    // 15% of a start-up of about 120 ms is 18 ms, which no user sees; a reading twice as slow
    // as today's shows as 1.5x.
    report("start-up with 1,000,000 customers / the earlier version's", s1m / (s1m - r1m + e1m), 1.0, "x", 0.15);

    const long peak0 = long(child({"--peak", "0"}).value(0));
    const long peak10k = long(child({"--peak", "10000"}).value(0));
    std::printf("peak memory: %ld KiB without customers, %ld KiB with 10,000\n", peak0, peak10k);
    // Memory does not move with the machine's load (0.8-1.1 MiB in every run): no margin.
    report("peak memory added by 10,000 customers", (peak10k - peak0) / 1024.0, 10, " MiB");

    measureLongReport(report);
    return allMet ? 0 : 1;
}
