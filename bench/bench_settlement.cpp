// A settlement appends its record without reading the daily report: settling with 100,000
// lines already in the report costs about what settling with an empty one does. The two cases
// are settled in turn, each over its own folder, and their medians compared, so that a slow
// spell of the shared machine weighs on both alike.
#include "InTurn.h"
#include "app/App.h"
#include "floor/Form1.h"
#include "order_sheet/Form2.h"
#include "platform/Application.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/files/SettingsStore.h"
#include "platform/files/TextFiles.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedMessageBox.h"
#include "support/SettableClock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kLongReport = 100000;
double g_ratio = 0;

void writeReport(const QDir &folder, int lines)
{
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += "=====================\r\n";
    QFile file(folder.filePath("nipou.txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        qFatal("cannot write nipou.txt");
    // On disk before timing: the first settlement's sync must not write the fixture out.
    ::fsync(file.handle());
}

// One day's program over its own folder; the settings store is shared.
struct Day
{
    Day(const QDir &folder, platform::SettingsStore &settings)
        : files(folder)
        , app({settings, files, messages, clock, printer}, [] {})
    {
        app.start();
    }

    // Opens table 3 with one line and times the click on "精算" alone, with a receipt.
    qint64 settle()
    {
        app.floorBoard()->Command_Click(3);
        order_sheet::Form2 *sheet = app.orderSheet();
        sheet->itemLabel(1)->setCaption(QStringLiteral("生ビール"));
        sheet->quantityLabel(1)->setCaption(QStringLiteral("3"));
        sheet->priceLabel(1)->setCaption(QStringLiteral("480"));
        sheet->taxRate()->setText(QStringLiteral("10"));
        QElapsedTimer t;
        t.start();
        sheet->settleButton()->click();
        const qint64 ns = t.nsecsElapsed();
        // What the screens posted (the closed sheet's deletion, repaints, layouts) is handled
        // now, as the event loop would between two bills; a queue left to grow would make
        // every later round slower.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return ns;
    }

    platform::TextFiles files;
    platform::ScriptedMessageBox messages;
    platform::SettableClock clock;
    platform::RecordingPrinter printer;
    app::App app;
};

void BM_SettleEmptyAgainstLongReport(benchmark::State &state)
{
    QTemporaryDir emptyDir, longDir;
    writeReport(QDir(emptyDir.path()), 0);
    writeReport(QDir(longDir.path()), kLongReport);
    platform::SettingsStore settings;
    Day empty(QDir(emptyDir.path()), settings);
    Day longer(QDir(longDir.path()), settings);

    std::vector<qint64> emptyTimes, longTimes;
    InTurn inTurn;
    for (auto _ : state)
        inTurn.round([&] { emptyTimes.push_back(empty.settle()); }, [&] { longTimes.push_back(longer.settle()); });
    if (empty.printer.documents().size() != qsizetype(emptyTimes.size())
        || longer.printer.documents().size() != qsizetype(longTimes.size()))
        state.SkipWithError("not every bill was settled");
    state.counters["empty_us"] = median(emptyTimes) / 1000;
    state.counters["long_us"] = median(longTimes) / 1000;
    g_ratio = median(longTimes) / median(emptyTimes);
    state.counters["ratio"] = g_ratio;
}

BENCHMARK(BM_SettleEmptyAgainstLongReport)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    platform::prepareApplication();
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("settling with a 100,000-line report against an empty one: %.2f (at most 1.20)\n", g_ratio);
    return g_ratio <= 1.2 ? 0 : 1;
}
