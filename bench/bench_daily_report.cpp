// The daily report display lists a whole day's report: with 100,000 lines, opening it costs
// at most a few times reading and decoding the file alone.
#include "RatioReporter.h"

#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "platform/SettingsStore.h"
#include "platform/TextFiles.h"
#include "settlement/Form10.h"
#include "settlement/ReportLines.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

constexpr int kLines = 100000;
QByteArray g_report; // the file as a day of 10,000 settlements leaves it

void writeReport()
{
    QFile file("nipou.txt");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(g_report) != g_report.size())
        qFatal("cannot write nipou.txt");
}

void BM_ReadAndDecode(benchmark::State &state)
{
    platform::TextFiles files;
    writeReport();
    for (auto _ : state) {
        const platform::TextFiles::Lines read = files.readAll("nipou.txt");
        benchmark::DoNotOptimize(read.lines.size());
    }
}

void BM_OpenDailyReport(benchmark::State &state)
{
    platform::SettingsStore settings;
    platform::TextFiles files;
    platform::ScriptedMessageBox messages;
    platform::SettableClock clock;
    platform::RecordingPrinter printer;
    const platform::Services services{settings, files, messages, clock, printer};
    floor_board::Form1 floor(services);
    for (auto _ : state) {
        state.PauseTiming();
        writeReport(); // the load appends its block: every opening starts from the same file
        state.ResumeTiming();
        settlement::Form10 display(services, &floor, [] {});
        display.showForm();
        if (display.listedLines().size() != kLines + 7)
            state.SkipWithError("not all lines listed");
    }
}

BENCHMARK(BM_ReadAndDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDailyReport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    platform::prepareApplication();
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("config"));

    QStringList lines;
    for (int i = 0; lines.size() < kLines; ++i)
        lines += settlement::ReportLines::settlementRecord(QStringLiteral("お客様%1").arg(i), {"4440", "444", "4884"},
                                                           QStringLiteral("2026/12/12 18時00分00秒"));
    for (const QString &line : lines)
        g_report += platform::TextFiles::encode(line) + "\r\n";

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool ok = reporter.ratio("listing against reading", "BM_OpenDailyReport", "BM_ReadAndDecode", 3.0);
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
