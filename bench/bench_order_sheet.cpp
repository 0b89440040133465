// Opening a table's order sheet and closing it again, against a bare Qt window that builds
// the same widgets and does the same settings-store work by hand, in turn in one run; the
// ratio of the medians is printed: the machine is shared, so only the ratio means something.
#include "InTurn.h"
#include "app/App.h"
#include "floor/Form1.h"
#include "order_sheet/Form2.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/files/SettingsStore.h"
#include "platform/files/TextFiles.h"
#include "store/MenuCatalogue.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Destroys every window queued with deleteLater now, then handles what that posts, so each closed
// window is torn down inside the timed work and none pile up across rounds.
void deleteClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Fills the store once before any round, so both sides read the same data: three menus of 40 items
// (names in slots 1-40, prices 100*k in 41-80), an open order of 19 lines, and save1/myd81 set to
// 10.
void fillStore()
{
    platform::SettingsStore store;
    store::MenuCatalogue catalogue(store);
    for (int m = 1; m <= 3; ++m) {
        for (int k = 1; k <= 40; ++k) {
            catalogue.setValue(m, k, QStringLiteral("品目%1-%2").arg(m).arg(k));
            catalogue.setValue(m, 40 + k, QString::number(100 * k));
        }
    }
    for (int n = 1; n <= 19; ++n) {
        // Each order line n fills three keys; for n = 5 that is myd5 = 品目1-5, myd24 = 1 and myd43
        // = 500.
        store.write("save43", QStringLiteral("myd%1").arg(n), QStringLiteral("品目1-%1").arg(n));
        store.write("save43", QStringLiteral("myd%1").arg(n + 19), "1");
        store.write("save43", QStringLiteral("myd%1").arg(n + 38), QString::number(100 * n));
    }
    store.write("save1", "myd81", "10");
    store.save();
}

// The order sheet of table 3, opened and closed through the program.
struct Program
{
    // The members app is given are declared above it, so they are built first; app must stay the
    // last member.
    Program()
        : app({settings, files, messages, clock, printer})
    {
        app.start();
    }

    void openAndClose()
    {
        // Opens table 3's sheet through the floor board, as a click on its button would, and
        // closes it again.
        app.floorBoard()->Command_Click(3);
        app.orderSheet()->closeSheet();
        deleteClosedWindows();
    }

    platform::SettingsStore settings;
    platform::TextFiles files{QDir::current()};
    platform::ScriptedMessageBox messages;
    platform::SystemClock clock;
    platform::RecordingPrinter printer;
    app::App app;
};

// The same widgets and settings-store work, by hand on bare Qt.
void bareWindowOpenAndClose(QSettings &settings)
{
    auto *window = new QWidget;
    // The bare side builds 72 labels, three tabs of 40 buttons in two columns of 20, and 21 "+"
    // buttons: 141 buttons in all.
    window->setFixedSize(734, 514);
    QList<QLabel *> labels;
    for (int n = 1; n <= 72; ++n) {
        labels << new QLabel(window);
        labels.back()->setGeometry(8, 4 + 24 * (n % 20), 150, 21);
    }
    auto *text = new QLineEdit(window);
    auto *tabs = new QTabWidget(window);
    tabs->setGeometry(456, 8, 277, 457);
    QList<QPushButton *> buttons;
    for (int m = 0; m < 3; ++m) {
        auto *page = new QWidget;
        tabs->addTab(page, QStringLiteral("tab%1").arg(m));
        for (int k = 0; k < 40; ++k) {
            buttons << new QPushButton(page);
            buttons.back()->setGeometry(k < 20 ? 4 : 140, 8 + 20 * (k % 20), 133, 17);
        }
    }
    for (int n = 121; n <= 141; ++n)
        buttons << new QPushButton(QStringLiteral("+"), window);

    text->setText(settings.value("save1/myd81").toString());
    for (int n = 0; n < 120; ++n)
        buttons[n]->setText(settings.value(QStringLiteral("save%1/myd%2").arg(n / 40 + 1).arg(n % 40 + 1)).toString());
    // labels[0] is never read or written; labels 1-57 hold the order's 57 keys.
    for (int n = 1; n <= 57; ++n)
        labels[n]->setText(settings.value(QStringLiteral("save43/myd%1").arg(n)).toString());
    window->show();

    // Writes back what was read and syncs, so the disk write is inside the timing, as the sheet's
    // save on close is.
    for (int n = 1; n <= 57; ++n)
        settings.setValue(QStringLiteral("save43/myd%1").arg(n), labels[n]->text());
    settings.setValue("save1/myd81", text->text());
    settings.sync();
    window->hide();
    window->deleteLater();
    deleteClosedWindows();
}

template <typename Work>
qint64 timed(Work &&work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed();
}

// Global, so main can print the ratio after the benchmark library has run; it stays 0 if the
// benchmark is not run.
double g_ratio = 0;

void BM_OrderSheetAgainstBareWindow(benchmark::State &state)
{
    // Both sides are built before the loop, so their construction is left out of the timing.
    Program program;
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, platform::SettingsStore::applicationName(),
                       platform::SettingsStore::applicationName());
    std::vector<qint64> sheetTimes, bareTimes;
    InTurn inTurn;
    for (auto _ : state) {
        inTurn.round([&] { sheetTimes.push_back(timed([&] { program.openAndClose(); })); },
                     [&] { bareTimes.push_back(timed([&] { bareWindowOpenAndClose(settings); })); });
    }
    // Any message box shown during the rounds means the sheet reported a failure, so the run is
    // marked as an error.
    if (!program.messages.shown().isEmpty())
        state.SkipWithError("the order could not be saved");
    state.counters["sheet_ms"] = median(sheetTimes) / 1e6;
    state.counters["bare_ms"] = median(bareTimes) / 1e6;
    g_ratio = median(sheetTimes) / median(bareTimes);
    state.counters["ratio"] = g_ratio;
}

// Each of the 200 iterations runs one round of both sides.
BENCHMARK(BM_OrderSheetAgainstBareWindow)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless the caller has chosen a platform, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::prepareApplication();
    QTemporaryDir dir;
    // Settings and files go to a fresh temporary folder; this must come before fillStore writes to
    // it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    QDir::setCurrent(dir.path());
    fillStore();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("order sheet open and close / bare window: %.2fx\n", g_ratio);
    return 0;
}
