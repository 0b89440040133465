// Start-up of the floor board (create, load, first show, offscreen) against a bare Qt window
// holding the same number of labels, buttons, combos and frames; and the same start-up with
// 10,000 regular customers. Runs are interleaved and the medians compared, so that the ratios
// hold on a busy machine. Peak memory is taken in child processes, one per case.
//
//   bench_floor_startup            time ratios and peak memory
//   bench_floor_startup --peak N   (internal) one start-up with N customers, prints peak KiB

#include "InTurn.h"
#include "PeakMemory.h"
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "platform/TextFiles.h"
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

long childPeak(const QString &self, int customers)
{
    QProcess child;
    child.start(self, {"--peak", QString::number(customers)});
    child.waitForFinished(-1);
    return child.readAllStandardOutput().trimmed().toLong();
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
    std::printf("floor board / bare window: %.2fx (target at most 1.5x)\n", f / b);
    std::printf("10,000 customers / none: %.2fx (target at most 1.2x)\n", f10k / f);

    const QString self = QCoreApplication::applicationFilePath();
    const long peak0 = childPeak(self, 0);
    const long peak10k = childPeak(self, 10000);
    std::printf("peak memory: %ld KiB without customers, %ld KiB with 10,000: +%.2f MiB (target at most 10 MiB)\n",
                peak0, peak10k, (peak10k - peak0) / 1024.0);
    return 0;
}
