// Day close waits until the report's job has completed: the wait should end soon after the
// printer is done. A CUPS server of the benchmark's own prints each report in 250 ms; in each
// round the report is printed with the printer's own schedule of looks at the job and, in
// turn, with the earlier schedule of one look every 500 ms, and each wait is set against the
// moment the document came out (the backend's file appearing). Target: the median wait within
// 1.3x of that moment.
#include "InTurn.h"
#include "platform/Application.h"
#include "platform/printing/Printer.h"
#include "support/CupsServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUuid>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int kRounds = 15;
constexpr double kTarget = 1.3;

struct Timing
{
    qint64 printedMs = 0; // the document came out
    qint64 waitedMs = 0;  // the printer's answer came back
};

Timing printReport(CupsServer &server, const platform::PrintWait &wait)
{
    const QString title = "bench-" + QUuid::createUuid().toString(QUuid::Id128);
    QStringList report;
    for (int i = 0; i < 40; ++i)
        report << QStringLiteral("======集計結果======= %1").arg(i);
    platform::SystemPrinter printer(title);
    printer.setWait(wait);

    QElapsedTimer clock;
    std::atomic_bool done{false};
    std::atomic<qint64> printedAt{-1};
    clock.start();
    std::thread watcher([&] {
        while (!done.load() && server.printed(title).isEmpty())
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        printedAt = clock.elapsed();
    });
    const platform::Printer::Result result = printer.printDocument(report, 11, platform::Printer::Delivery::Printed);
    const qint64 waited = clock.elapsed();
    done = true;
    watcher.join();
    if (!result.ok)
        qFatal("the report did not print: %s", qPrintable(result.error));
    return {printedAt.load(), waited};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::prepareApplication();
    CupsServer server;
    if (!server.error().isEmpty()
        || !server.addQueue("floor", CupsServer::QueueState::Printing, std::chrono::milliseconds(250)))
        qFatal("no CUPS server: %s", qPrintable(server.error() + server.failure()));
    const ChosenQueue chosen("floor");

    platform::PrintWait earlier;
    earlier.firstPoll = earlier.longestPoll = std::chrono::milliseconds(500);
    std::vector<double> now, before, nowMargin, beforeMargin;
    InTurn turns;
    for (int round = 0; round < kRounds; ++round) {
        turns.round(
            [&] {
                const Timing t = printReport(server, platform::PrintWait());
                now.push_back(double(t.waitedMs) / double(t.printedMs));
                nowMargin.push_back(double(t.waitedMs - t.printedMs));
            },
            [&] {
                const Timing t = printReport(server, earlier);
                before.push_back(double(t.waitedMs) / double(t.printedMs));
                beforeMargin.push_back(double(t.waitedMs - t.printedMs));
            });
    }
    const double ratio = median(now);
    std::printf("report printed, wait against the document's coming out (median of %d):\n", kRounds);
    std::printf("  this version:      %.2fx, %.0f ms after it\n", ratio, median(nowMargin));
    std::printf("  a look every 500 ms: %.2fx, %.0f ms after it\n", median(before), median(beforeMargin));
    if (ratio > kTarget) {
        std::printf("MISSED: the wait is more than %.1fx the printing\n", kTarget);
        return 1;
    }
    return 0;
}
