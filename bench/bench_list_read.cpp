// Reading the list files and the daily report, against the reading of the version before
// glibc's CP932 (the system Qt's converter over the whole file): a regular-customer list of
// 1,000,000 names as start-up reads it, a staff list of 100,000 as the attendance screen
// reads it, and a daily report of 1,000,000 lines as its display reads it. The two readings
// take turns and their medians are compared, so that a slow spell of the shared machine
// weighs on both alike. Target: no reading slower than the earlier one; a miss is said and
// the program exits non-zero.
#include "EarlierRead.h"
#include "InTurn.h"
#include "platform/files/TextFiles.h"
#include "dayclose/ReportLines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

QByteArray linesOf(qsizetype count, const std::function<QString(qsizetype)> &line)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < count; ++i)
        bytes += platform::TextFiles::encode(line(i)) + "\r\n";
    return bytes;
}

QByteArray dailyReport(qsizetype count)
{
    QStringList lines;
    for (qsizetype i = 0; lines.size() < count; ++i)
        lines += dayclose::ReportLines::settlementRecord(QStringLiteral("お客様%1").arg(i), {"4440", "444", "4884"},
                                                           QStringLiteral("2026/12/12 18:00:00"));
    lines.resize(count);
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += platform::TextFiles::encode(line) + "\r\n";
    return bytes;
}

struct Case
{
    const char *what;
    const char *file;
    QByteArray bytes;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const platform::TextFiles files{QDir(dir.path())};

    const Case cases[] = {
        {"1,000,000 regular customers", "tokui.txt",
         linesOf(1000000, [](qsizetype i) { return QStringLiteral("顧客 %1").arg(i); })},
        {"100,000 staff", "hito.txt",
         linesOf(100000, [](qsizetype i) { return QStringLiteral("山田%1").arg(i % 10000); })},
        {"daily report of 1,000,000 lines", "nipou.txt", dailyReport(1000000)},
    };

    bool allMet = true;
    for (const Case &c : cases) {
        QFile file(dir.filePath(c.file));
        if (!file.open(QIODevice::WriteOnly) || file.write(c.bytes) != c.bytes.size())
            qFatal("cannot write %s", c.file);
        file.close();

        constexpr int kRounds = 15;
        std::vector<qint64> now, earlier;
        InTurn turns;
        QElapsedTimer t;
        for (int i = 0; i < kRounds; ++i) {
            turns.round(
                [&] {
                    t.start();
                    const platform::TextFiles::Lines read = files.readAll(c.file);
                    now.push_back(t.nsecsElapsed());
                    if (!read.ok)
                        qFatal("cannot read %s", c.file);
                },
                [&] {
                    t.start();
                    const QStringList read = earlierRead(file.fileName());
                    earlier.push_back(t.nsecsElapsed());
                });
        }
        const double ratio = median(now) / median(earlier);
        const bool met = ratio <= 1.0;
        allMet = allMet && met;
        std::printf("%s: read %.1f ms, earlier reading %.1f ms: %.2fx (target at most 1.00x)%s\n", c.what,
                    median(now) / 1e6, median(earlier) / 1e6, ratio, met ? "" : "  MISSED");
    }
    return allMet ? 0 : 1;
}
