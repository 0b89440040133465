// A settlement waits while its receipt is handed to the printer. A CUPS server of the
// benchmark's own has a raw queue whose printer prints at once; in each round the receipt
// (31 lines at 12 pt) is printed through the real printer until the server has taken it and,
// in turn, the same PDF is handed to the same server by the CUPS client command (`lp -d`),
// which looks the printer up and submits the job the way libcups does by default and pays for
// starting a process on top. The printer lays the receipt out as well, which lp is spared.
// Targets: the median of the rounds' ratios (ours / lp) at most 1.25, and no more IPP requests
// than lp makes (counted once each through the tests' IPP proxy). lp is what a bare submission
// costs, and its process start, which we do not pay, makes the ratio easier on us, not harder.
// The receipt's wait is then a few tens of milliseconds at most, below what anyone at the
// counter notices; the bound is kept tighter than that because the fault it is there for, the
// printer and its paper fetched twice (once by us and again inside libcups' job creation),
// cost 1.25-1.6x lp and six requests, where one lookup runs at 0.75-1.0x, quiet machine or
// loaded: the count finds it every time, the time nearly always. Both run in turn, so a busy
// machine slows both alike.
#include "InTurn.h"
#include "platform/Application.h"
#include "platform/printing/Printer.h"
#include "settlement/Receipt.h"
#include "support/CupsServer.h"
#include "support/IppProxy.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr int kRounds = 21;
constexpr double kTarget = 1.25;
constexpr double kReceiptPoints = 12;
const QString kQueue = QStringLiteral("floor");

QString newTitle()
{
    return "bench-" + QUuid::createUuid().toString(QUuid::Id128);
}

QStringList receiptLines()
{
    QStringList items, quantities;
    for (int i = 0; i < 19; ++i) {
        items << QStringLiteral("ボトル　焼酎%1").arg(i + 1);
        quantities << QString::number(i % 4 + 1);
    }
    return settlement::receipt(QStringLiteral("山田"), items, quantities, {"12,800", "1,280", "14,080"},
                               QStringLiteral("2026/12/13 01:30"));
}

// Milliseconds until the server has the receipt, through the real printer.
double printOurs(CupsServer &server, const QStringList &lines)
{
    const QString title = newTitle();
    QElapsedTimer clock;
    clock.start();
    platform::SystemPrinter printer(title);
    const platform::Printer::Result result =
        printer.printDocument(lines, kReceiptPoints, platform::Printer::Delivery::Accepted);
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    if (!result.ok)
        qFatal("the receipt did not print: %s", qPrintable(result.error));
    // Each round starts with the server idle.
    if (server.waitForPrinted(title).isEmpty())
        qFatal("the receipt never came out");
    return elapsed;
}

// Milliseconds until lp has handed the PDF to the server and ended.
double printWithLp(CupsServer &server, const QString &pdf)
{
    const QString title = newTitle();
    QProcess lp;
    lp.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lp.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    lp.start(QStringLiteral("lp"), {"-d", kQueue, "-t", title, pdf});
    const bool finished = lp.waitForFinished(60000);
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    if (!finished || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        qFatal("lp did not print: %s", qPrintable(lp.errorString()));
    if (server.waitForPrinted(title).isEmpty())
        qFatal("lp's job never came out");
    return elapsed;
}

struct Operation
{
    int id;
    const char *name;
};

// The operations either may send; any other one seen is counted under its number.
const std::vector<Operation> &operations()
{
    static const std::vector<Operation> known{
        {0x0002, "Print-Job"},
        {0x0004, "Validate-Job"},
        {0x0005, "Create-Job"},
        {0x0006, "Send-Document"},
        {0x0008, "Cancel-Job"},
        {0x0009, "Get-Job-Attributes"},
        {0x000A, "Get-Jobs"},
        {0x000B, "Get-Printer-Attributes"},
        {0x0016, "Create-Printer-Subscriptions"},
        {0x001B, "Cancel-Subscription"},
        {0x001C, "Get-Notifications"},
        {0x003B, "Close-Job"},
        {0x4001, "CUPS-Get-Default"},
        {0x4002, "CUPS-Get-Printers"},
        {0x4005, "CUPS-Get-Classes"},
    };
    return known;
}

// The requests seen by a proxy, in total and as "name n, ...".
std::pair<int, QString> countedRequests(const IppProxy &proxy)
{
    int total = 0;
    QStringList parts;
    const auto add = [&](int id, const QString &name) {
        if (const int n = proxy.requests(id); n > 0) {
            total += n;
            parts << QStringLiteral("%1 %2").arg(name).arg(n);
        }
    };
    std::vector<int> named;
    for (const Operation &operation : operations()) {
        add(operation.id, QString::fromLatin1(operation.name));
        named.push_back(operation.id);
    }
    const auto unnamed = [&](int from, int to) {
        for (int id = from; id <= to; ++id)
            if (std::find(named.begin(), named.end(), id) == named.end())
                add(id, QStringLiteral("0x%1").arg(id, 4, 16, QLatin1Char('0')));
    };
    unnamed(0x0001, 0x0080);
    unnamed(0x4001, 0x4040);
    return {total, parts.join(", ")};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::prepareApplication();
    CupsServer server;
    if (!server.error().isEmpty() || !server.addQueue(kQueue, CupsServer::QueueState::Printing))
        qFatal("no CUPS server: %s", qPrintable(server.error() + server.failure()));
    const ChosenQueue chosen(kQueue);
    const QStringList lines = receiptLines();

    // The receipt as the printer sends it: the raw queue keeps its bytes, which lp then sends.
    // Printing it also loads the fonts and libcups once for the rounds.
    QTemporaryDir folder;
    const QString pdf = folder.filePath("receipt.pdf");
    {
        const QString title = newTitle();
        platform::SystemPrinter printer(title);
        if (!printer.printDocument(lines, kReceiptPoints, platform::Printer::Delivery::Accepted).ok)
            qFatal("the receipt did not print");
        const QString printed = server.waitForPrinted(title);
        if (printed.isEmpty() || !QFile::copy(printed, pdf))
            qFatal("the printed receipt cannot be read back");
    }
    printWithLp(server, pdf);

    std::vector<double> ours, lp, ratios, differences;
    InTurn turns;
    for (int round = 0; round < kRounds; ++round) {
        double mine = 0, theirs = 0;
        turns.round([&] { mine = printOurs(server, lines); }, [&] { theirs = printWithLp(server, pdf); });
        ours.push_back(mine);
        lp.push_back(theirs);
        ratios.push_back(mine / theirs);
        differences.push_back(mine - theirs);
    }

    std::pair<int, QString> ourRequests, lpRequests;
    {
        IppProxy proxy(server.socketPath());
        if (!proxy.error().isEmpty())
            qFatal("%s", qPrintable(proxy.error()));
        printOurs(server, lines);
        ourRequests = countedRequests(proxy);
    }
    {
        IppProxy proxy(server.socketPath());
        if (!proxy.error().isEmpty())
            qFatal("%s", qPrintable(proxy.error()));
        printWithLp(server, pdf);
        lpRequests = countedRequests(proxy);
    }

    const double oursMs = median(ours), lpMs = median(lp), ratio = median(ratios);
    std::printf("a receipt of %lld lines handed to the server (median of %d rounds):\n",
                static_cast<long long>(lines.size()), kRounds);
    std::printf("  the printer:     %6.1f ms, %d IPP requests (%s)\n", oursMs, ourRequests.first,
                qPrintable(ourRequests.second));
    std::printf("  lp -d %s:     %6.1f ms, %d IPP requests (%s)\n", qPrintable(kQueue), lpMs, lpRequests.first,
                qPrintable(lpRequests.second));
    std::printf("  ours / lp: %.2fx, ours - lp: %+.1f ms (target: at most %.2fx, and no more requests)\n", ratio,
                median(differences), kTarget);
    bool missed = false;
    if (ratio > kTarget) {
        std::printf("MISSED: the receipt takes more than %.2fx as long as lp\n", kTarget);
        missed = true;
    }
    if (ourRequests.first > lpRequests.first) {
        std::printf("MISSED: the receipt makes more IPP requests than lp\n");
        missed = true;
    }
    return missed ? 1 : 0;
}
