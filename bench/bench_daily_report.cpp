// The daily report display lists a whole day's report: with 100,000 lines, opening it costs
// at most a few times reading and decoding the file alone, and that reading is no slower
// than the earlier one (the system Qt's converter). Each is measured in turn with the others
// and their medians compared, so that a slow spell of the shared machine weighs on all alike.
// A missed target is said and the program exits non-zero.
#include "EarlierRead.h"
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/files/SettingsStore.h"
#include "platform/files/TextFiles.h"
#include "dayclose/Form10.h"
#include "dayclose/ReportLines.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedMessageBox.h"
#include "support/SettableClock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kLines = 100000;
double g_ratio = 0;
double g_readRatio = 0;

// The report as a day of 10,000 settlements leaves it.
QByteArray dayOfSettlements()
{
    QStringList lines;
    for (int i = 0; lines.size() < kLines; ++i)
        lines += dayclose::ReportLines::settlementRecord(QStringLiteral("お客様%1").arg(i), {"4440", "444", "4884"},
                                                           QStringLiteral("2026/12/12 18:00:00"));
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += platform::TextFiles::encode(line) + "\r\n";
    return bytes;
}

// Synced, as the settlements that wrote it leave it: otherwise the display's own append,
// which syncs the file, would put the fixture on the disk within the time taken.
void writeReport(const QByteArray &bytes)
{
    QFile file("nipou.txt");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()
        || ::fsync(file.handle()) != 0)
        qFatal("cannot write nipou.txt");
}

double median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return double(v[v.size() / 2]);
}

void BM_ListAgainstRead(benchmark::State &state)
{
    const QByteArray report = dayOfSettlements();
    platform::SettingsStore settings;
    platform::TextFiles files;
    platform::ScriptedMessageBox messages;
    platform::SettableClock clock;
    platform::RecordingPrinter printer;
    const platform::Services services{settings, files, messages, clock, printer};
    floor_board::Form1 floor(services);

    std::vector<qint64> readTimes, earlierTimes, listTimes;
    QElapsedTimer t;
    for (auto _ : state) {
        // Every opening appends its block: each starts from the same file.
        writeReport(report);
        t.start();
        const platform::TextFiles::Lines read = files.readAll("nipou.txt");
        readTimes.push_back(t.nsecsElapsed());
        benchmark::DoNotOptimize(read.lines.size());

        t.start();
        const QStringList earlier = earlierRead("nipou.txt");
        earlierTimes.push_back(t.nsecsElapsed());
        benchmark::DoNotOptimize(earlier.size());

        // Opening it, up to the list on the screen; like the reading's lines, the display is
        // freed after the clock has stopped.
        t.start();
        dayclose::Form10 display(services, &floor, floor.dayTotals(), [] {});
        display.showForm();
        listTimes.push_back(t.nsecsElapsed());
        if (display.listedLines().size() != kLines + 7)
            state.SkipWithError("not all lines listed");
    }
    state.counters["read_ms"] = median(readTimes) / 1e6;
    state.counters["earlier_read_ms"] = median(earlierTimes) / 1e6;
    state.counters["list_ms"] = median(listTimes) / 1e6;
    g_ratio = median(listTimes) / median(readTimes);
    g_readRatio = median(readTimes) / median(earlierTimes);
    state.counters["ratio"] = g_ratio;
}

BENCHMARK(BM_ListAgainstRead)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    platform::prepareApplication();
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool listed = g_ratio <= 3.0;
    const bool read = g_readRatio <= 1.0;
    std::printf("listing a 100,000-line report against reading and decoding it: %.2fx (at most 3.00x)%s\n", g_ratio,
                listed ? "" : "  MISSED");
    std::printf("reading it against the earlier reading: %.2fx (at most 1.00x)%s\n", g_readRatio,
                read ? "" : "  MISSED");
    return listed && read ? 0 : 1;
}
