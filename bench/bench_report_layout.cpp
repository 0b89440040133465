// A long daily report is laid out while the program waits for the printer, off the screens'
// thread: the windows go on. A ticking timer on the screens' thread measures the longest time
// that thread stood still while a report of 100,000 lines was printed (to a PDF file, so that
// only the layout is measured), against the same document laid out the earlier way, line by
// line on the screens' thread as each was printed. Each is measured in turn with the other and
// their medians compared. Target: the longest stall at most a tenth of the earlier one's (it
// is about a hundredth on a quiet machine; the margin is for a busy one). A missed target is
// said and the program exits non-zero.
#include "InTurn.h"
#include "platform/Application.h"
#include "platform/printing/Printer.h"
#include "support/ReferenceLayout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kLines = 100000;
constexpr int kRounds = 5;
constexpr double kTarget = 0.1;

QList<PrintedLine> dayReport()
{
    QList<PrintedLine> lines;
    for (int i = 0; lines.size() < kLines; ++i) {
        lines.append({QStringLiteral("お客様%1").arg(i), 11});
        lines.append({QStringLiteral("小計 4440 円　TAX 444 円　合計 4884 円"), 11});
        lines.append({QStringLiteral("2026/12/12 18:00:00"), 11});
        lines.append({QString(), 11});
    }
    return lines;
}

// The longest time, in milliseconds, between one tick of a timer on this thread and the next
// while print runs, the start and the end of print counting as ticks.
double longestStall(const std::function<void()> &print)
{
    QElapsedTimer clock;
    std::vector<qint64> ticks;
    ticks.reserve(100000);
    QTimer ticking;
    ticking.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticking, &QTimer::timeout, [&] { ticks.push_back(clock.nsecsElapsed()); });
    ticking.start(1);
    clock.start();
    ticks.push_back(0);
    print();
    ticks.push_back(clock.nsecsElapsed());
    ticking.stop();
    qint64 longest = 0;
    for (size_t i = 1; i < ticks.size(); ++i)
        longest = std::max(longest, ticks[i] - ticks[i - 1]);
    return double(longest) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::prepareApplication();
    const QList<PrintedLine> report = dayReport();
    QTemporaryDir dir;

    std::vector<double> now, before;
    InTurn turns;
    for (int round = 0; round < kRounds; ++round) {
        turns.round(
            [&] {
                now.push_back(longestStall([&] {
                    platform::SystemPrinter printer(QString(), dir.filePath("now.pdf"));
                    for (const PrintedLine &line : report) {
                        printer.setFontSize(line.points);
                        if (!printer.printLine(line.text))
                            qFatal("the report was not printed");
                    }
                    if (!printer.endDocument())
                        qFatal("the report was not printed");
                }));
            },
            [&] {
                before.push_back(longestStall([&] {
                    if (layOutOnThisThread(report, dir.filePath("before.pdf")) == 0)
                        qFatal("the report was not laid out");
                }));
            });
    }
    const double ratio = median(now) / median(before);
    std::printf("longest stall of the screens' thread, a report of %d lines printed (median of %d):\n", kLines,
                kRounds);
    std::printf("  laid out in the wait:          %.1f ms\n", median(now));
    std::printf("  laid out line by line before:  %.1f ms\n", median(before));
    std::printf("  ratio: %.3f (target at most %.2f)\n", ratio, kTarget);
    if (ratio > kTarget) {
        std::printf("MISSED: the screens stand still for more than %.2f of the earlier stall\n", kTarget);
        return 1;
    }
    return 0;
}
