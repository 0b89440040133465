// Start-up as a whole process, from exec to the first paint of the first window: the floor
// manager against a bare Qt program with the same widgets, both built with a probe that
// reports the first paint and the peak memory and ends the program there. The two start in
// turn, in one run, offscreen and under Xvfb with openbox; medians and their ratios are
// printed.
#include "InTurn.h"
#include "support/XSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

struct Run
{
    double ms = 0;
    long peakKiB = 0;
};

struct Program
{
    const char *name;
    QString path;
    std::vector<double> ms;
    std::vector<double> peakKiB;
};

Run runOnce(const QString &program, const QProcessEnvironment &env, const QString &folder)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(folder);
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    child.start(program, {});
    QByteArray out;
    while (!out.contains('\n') && child.waitForReadyRead(60000))
        out += child.readAllStandardOutput();
    Run run{t.nsecsElapsed() / 1e6, out.trimmed().toLong()};
    child.waitForFinished(60000);
    if (!out.contains('\n'))
        qFatal("%s did not paint: %s", qPrintable(program), qPrintable(child.errorString()));
    return run;
}

void compare(const char *where, const QProcessEnvironment &env, const QString &folder, Program &bare, Program &floor)
{
    constexpr int kRounds = 21;
    runOnce(bare.path, env, folder);
    runOnce(floor.path, env, folder);
    const auto run = [&](Program &p) {
        const Run r = runOnce(p.path, env, folder);
        p.ms.push_back(r.ms);
        p.peakKiB.push_back(r.peakKiB);
    };
    InTurn inTurn;
    for (int i = 0; i < kRounds; ++i)
        inTurn.round([&] { run(bare); }, [&] { run(floor); });
    const double bareMs = median(bare.ms), floorMs = median(floor.ms);
    const double bareMiB = median(bare.peakKiB) / 1024, floorMiB = median(floor.peakKiB) / 1024;
    std::printf("%s, wall:        floor manager %6.1f ms, bare window %6.1f ms: %.2fx (target at most 1.5x)\n", where,
                floorMs, bareMs, floorMs / bareMs);
    std::printf("%s, peak memory: floor manager %6.1f MiB, bare window %6.1f MiB: %.2fx (target at most 1.5x)\n", where,
                floorMiB, bareMiB, floorMiB / bareMiB);
    bare.ms.clear(), bare.peakKiB.clear(), floor.ms.clear(), floor.peakKiB.clear();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    Program bare{"bare window", dir + "/bench_bare_window_probe", {}, {}};
    Program floor{"floor manager", dir + "/bench_floor_manager_probe", {}, {}};

    // The floor manager keeps its files in the current directory and its settings in the
    // config folder: both fresh.
    QTemporaryDir folder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    compare("offscreen", env, folder.path(), bare, floor);

    XSession x;
    if (!x.isRunning()) {
        std::fprintf(stderr, "no X session: %s\n", qPrintable(x.error()));
        return 1;
    }
    compare("Xvfb + openbox", x.environment(env), folder.path(), bare, floor);
    return 0;
}
