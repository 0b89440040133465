#include "platform/Application.h"
#include "platform/printing/Printer.h"
#include "support/CupsServer.h"
#include "support/ReferenceLayout.h"
#include "support/ScopedVariable.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

using namespace std::chrono_literals;
using platform::Printer;
using platform::SystemPrinter;
using QueueState = CupsServer::QueueState;

namespace {

platform::PrintWait waitOf(std::chrono::milliseconds request, std::chrono::milliseconds stalled,
                           std::chrono::milliseconds perPage, std::chrono::milliseconds cancel)
{
    platform::PrintWait wait;
    wait.request = request;
    wait.stalled = stalled;
    wait.perPage = perPage;
    wait.cancel = cancel;
    return wait;
}

// Bounds short enough for a test, each far from the others, so that the one that ended a wait
// shows in its message.
platform::PrintWait shortWait()
{
    return waitOf(1s, 2s, 1s, 1s);
}

// Bounds that no test case reaches: a case that waits for one of them hangs the test.
platform::PrintWait endlessWait()
{
    return waitOf(600s, 600s, 600s, 600s);
}

QString newTitle()
{
    return "floortest-" + QUuid::createUuid().toString(QUuid::Id128);
}

// Two and a half pages' worth of lines at 11 points on the paper the printer lays out on where
// it names none, with an empty line and one line far wider than the paper among them.
QStringList longReport()
{
    QBuffer nowhere;
    nowhere.open(QIODevice::WriteOnly);
    QPdfWriter paper(&nowhere);
    paper.setPageLayout(SystemPrinter::fallbackPaper());
    QFont font = QApplication::font();
    font.setPointSizeF(11);
    const qreal pageHeight = paper.pageLayout().paintRectPixels(paper.resolution()).height();
    const int count = int(2.5 * pageHeight / QFontMetricsF(font, &paper).lineSpacing());
    QStringList report;
    for (int i = 1; i <= count; ++i)
        report << QStringLiteral("L%1 日報の行").arg(i, 4, 10, QLatin1Char('0'));
    report.insert(10, QString());
    report.insert(count / 2, QString("0123456789").repeated(40) + u"行末"_qs);
    return report;
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every line is there, in order: nothing is lost at a page break or cut off at the edge.
bool holdsInOrder(const QString &pdf, const QStringList &lines, QString *missing)
{
    QString text = run("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    text.remove(QRegularExpression("\\s"));
    qsizetype at = 0;
    for (QString line : lines) {
        line.remove(u' ');
        const qsizetype found = text.indexOf(line, at);
        if (found < 0) {
            *missing = line;
            return false;
        }
        at = found + line.size();
    }
    return true;
}

// A CUPS server of the test's own with one queue, "queue", chosen as the default printer, and
// the real printer sending it jobs titled `title`.
struct Printing
{
    explicit Printing(QueueState state = QueueState::Printing, std::chrono::milliseconds printing = 0ms,
                      CupsServer::Settings settings = CupsServer::Settings(), const QString &media = QString())
        : server(settings)
    {
        queued = server.error().isEmpty() && server.addQueue("queue", state, printing, media);
    }

    CupsServer server;
    bool queued = false;
    ChosenQueue chosen{"queue"};
    QString title = newTitle();
    SystemPrinter printer{title};
};

} // namespace

// Skips where the server cannot start here (fails in CI), fails where it refused the queue.
#define REQUIRE_QUEUE(p)                                                                                               \
    do {                                                                                                               \
        REQUIRE_CUPS_SERVER((p).server);                                                                               \
        QVERIFY2((p).queued, qPrintable((p).server.failure()));                                                        \
    } while (false)

// The real printer layer on paper and through a real CUPS server of the test's own. Qt's PDF
// output keeps the text, so the layout (page breaks, wrapping) is read back from it; what the
// server answers, and what it does meanwhile, decides the printer's result.
class TestRealPrinter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void layoutOnPaper();
    void laidOutOnTheQueuesPaper();
    void longDocumentLeavesTheWindowsGoing();
    void documentThatCannotBeWrittenFails();
    void answerOfThePrintSystem_data();
    void answerOfThePrintSystem();
    void printsWhereTheServerKeepsNoJobHistory();
    void jobThatPrintsForEverIsBounded();
    void jobThatNeverStartsIsBounded();
    void serverThatStopsAnsweringEndsTheWait();
    void serverRestartedDuringTheWait();
    void queueGoneAfterStartUp();
    void missingPrinterAsTheServerSaysIt_data();
    void missingPrinterAsTheServerSaysIt();
    void nothingLeftInTheTemporaryFolder();
};

void TestRealPrinter::layoutOnPaper()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    const QStringList report = longReport();

    SystemPrinter printer(QString(), pdf);
    const Printer::Result printed = printer.printDocument(report, 11);
    QVERIFY2(printed.ok, qPrintable(printed.error));
    QCOMPARE(CupsServer::pages(pdf), 3);
    QString missing;
    QVERIFY2(holdsInOrder(pdf, report, &missing), qPrintable("missing or out of order: " + missing));
}

// The document is laid out on the paper the queue names, not on a paper of Qt's choosing.
void TestRealPrinter::laidOutOnTheQueuesPaper()
{
    Printing p(QueueState::Printing, 0ms, CupsServer::Settings(), "iso_a5_148x210mm");
    REQUIRE_QUEUE(p);
    QVERIFY(p.printer.printDocument({u"小計　1234　円"_qs}, 11, Printer::Delivery::Printed).ok);
    const QString pdf = p.server.waitForPrinted(p.title);
    QVERIFY(!pdf.isEmpty());
    const QString info = run("pdfinfo", {pdf});
    QVERIFY2(info.contains(QRegularExpression("Page size:.*\\(A5\\)")), qPrintable(info));
}

namespace {

class CountedPaints : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

// A long report takes seconds to lay out: meanwhile the windows are drawn again as they ask,
// and the document comes out as it did when it was laid out line by line as printed (the same
// pages, rows and text), lines at another size included.
void TestRealPrinter::longDocumentLeavesTheWindowsGoing()
{
    QList<PrintedLine> lines;
    for (const QString &text : longReport())
        lines.append({text, 11});
    while (lines.size() < 20000)
        lines.append({QStringLiteral("%1 お客様 4440 444 4884").arg(lines.size()), 11});
    lines.insert(15000, {QString("0123456789").repeated(60), 11});
    for (int i = 0; i < 100; ++i)
        lines.append({QStringLiteral("集計 %1").arg(i), i < 50 ? 9.0 : 0.0});
    QTemporaryDir dir;
    const QString reference = dir.filePath("reference.pdf");
    const int pages = layOutOnThisThread(lines, reference);
    QVERIFY(pages > 100);

    CountedPaints window;
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bool printing = false;
    int paintsWhilePrinting = 0;
    QTimer asking; // the window asks to be drawn again, over and over
    connect(&asking, &QTimer::timeout, this, [&] {
        if (printing)
            paintsWhilePrinting = window.paints;
        window.update();
    });
    asking.start(0);
    const int paintsBefore = window.paints;

    const QString pdf = dir.filePath("report.pdf");
    SystemPrinter printer(QString(), pdf);
    printing = true;
    Printer::Result printed;
    for (const PrintedLine &line : lines) {
        printer.setFontSize(line.points);
        printed = printer.printLine(line.text);
        if (!printed)
            break;
    }
    if (printed)
        printed = printer.endDocument();
    printing = false;
    asking.stop();
    QVERIFY2(printed.ok, qPrintable(printed.error));
    QVERIFY2(paintsWhilePrinting > paintsBefore, "the window was not drawn while the document was laid out");

    QCOMPARE(CupsServer::pages(pdf), pages);
    const QString text = run("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    QVERIFY(text.contains(u"お客様"_qs));
    QCOMPARE(text, run("pdftotext", {"-layout", "-enc", "UTF-8", reference, "-"}));
}

// The document is written only once it is ended: that it could not be is said then, and the
// document is dropped rather than sent half made.
void TestRealPrinter::documentThatCannotBeWrittenFails()
{
    QTemporaryDir dir;
    SystemPrinter printer(QString(), dir.path()); // a folder where the file would go
    QVERIFY(printer.printLine(u"日報"_qs).ok);
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    const Printer::Result ended = printer.endDocument();
    QVERIFY(!ended.ok);
    QCOMPARE(ended.error, u"印刷する文書を作れません。"_qs);
    QVERIFY(printer.endDocument().ok); // nothing left to send
}

void TestRealPrinter::answerOfThePrintSystem_data()
{
    QTest::addColumn<QueueState>("state");
    QTest::addColumn<int>("printingSeconds");
    QTest::addColumn<Printer::Delivery>("delivery");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("printed");
    // What the message says below the printer's name, where it fails.
    QTest::addColumn<QStringList>("says");

    const auto accepted = Printer::Delivery::Accepted;
    const auto printed = Printer::Delivery::Printed;
    QTest::newRow("a queue that prints, waited for")
        << QueueState::Printing << 0 << printed << true << true << QStringList();
    QTest::newRow("a queue that prints, accepted")
        << QueueState::Printing << 0 << accepted << true << true << QStringList();
    QTest::newRow("a queue that refuses jobs") << QueueState::Refusing << 0 << printed << false << false
                                               << QStringList{u"が印刷を受け付けませんでした。\n"_qs};
    // Nothing comes out of a stopped printer, however long the wait: it fails at once, and the
    // job is taken back so that it does not print once the printer is started again.
    QTest::newRow("a stopped queue, waited for") << QueueState::Stopped << 0 << printed << false << false
                                                 << QStringList{u"で印刷が止まっています。"_qs, "paused"};
    // Nor is a job that only waits to be accepted: one on a stopped printer fails as soon as
    // it is taken, and is taken back.
    QTest::newRow("a stopped queue, accepted") << QueueState::Stopped << 0 << accepted << false << false
                                               << QStringList{u"で印刷が止まっています。"_qs, "paused"};
    // A job held by the queue's defaults would print only once someone releases it.
    QTest::newRow("a queue that holds its jobs, waited for")
        << QueueState::Holding << 0 << printed << false << false
        << QStringList{u"で印刷が保留されました。"_qs, "job-hold-until-specified"};
    QTest::newRow("a queue that holds its jobs, accepted")
        << QueueState::Holding << 0 << accepted << false << false
        << QStringList{u"で印刷が保留されました。"_qs, "job-hold-until-specified"};
    // Printing for longer than a job may stand still: it is printing, so it is waited for.
    QTest::newRow("a slow printer") << QueueState::Printing << 4 << printed << true << true << QStringList();
}

void TestRealPrinter::answerOfThePrintSystem()
{
    QFETCH(QueueState, state);
    QFETCH(int, printingSeconds);
    QFETCH(Printer::Delivery, delivery);
    QFETCH(bool, ok);
    QFETCH(bool, printed);
    QFETCH(QStringList, says);
    Printing p(state, std::chrono::seconds(printingSeconds));
    REQUIRE_QUEUE(p);
    const QStringList report = longReport();
    // A failure that waited for a bound would hang here.
    platform::PrintWait wait = endlessWait();
    if (printingSeconds > 0) {
        wait.stalled = 2s;
        wait.perPage = 2s;
    }
    p.printer.setWait(wait);

    const Printer::Result result = p.printer.printDocument(report, 11, delivery);
    QVERIFY2(result.ok == ok, qPrintable(result.error));
    for (const QString &words : says)
        QVERIFY2(result.error.contains(words), qPrintable(result.error));
    if (!ok)
        QVERIFY2(result.error.startsWith(u"プリンター「queue」"_qs), qPrintable(result.error));
    if (printed) {
        const QString pdf = p.server.waitForPrinted(p.title);
        QVERIFY2(!pdf.isEmpty(), "nothing was printed");
        QCOMPARE(CupsServer::pages(pdf), 3);
        QString missing;
        QVERIFY2(holdsInOrder(pdf, report, &missing), qPrintable("missing or out of order: " + missing));
    } else {
        QVERIFY(p.server.printed(p.title).isEmpty());
    }
    // Reported as not printed, it is out of the queue; accepted, it waits there.
    QCOMPARE(p.server.activeJobTitles("queue").contains(p.title), ok && !printed);
}

// A server that forgets a job the moment it ends still tells how it ended, and is left with
// nothing of the printer's.
void TestRealPrinter::printsWhereTheServerKeepsNoJobHistory()
{
    Printing p(QueueState::Printing, 1s, {.keepsJobHistory = false});
    REQUIRE_QUEUE(p);
    p.printer.setWait(endlessWait());
    for (int round = 1; round <= 2; ++round) { // the first job's subscription has gone with it
        const Printer::Result result = p.printer.printDocument({"one line"}, 11, Printer::Delivery::Printed);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(p.server.printed(p.title).size(), round);
    }
    // Each subscription is dropped once its job is over, though no answer is waited for.
    QTRY_COMPARE(p.server.subscriptions("queue"), 0);
}

// A printer that reports printing for ever is given up on after its pages' time, and the job
// is taken back. The message says what the bound found: a look at the job that its end cut
// short, or a server slow to answer on a loaded machine, does not change it.
void TestRealPrinter::jobThatPrintsForEverIsBounded()
{
    Printing p(QueueState::Printing, 3600s);
    REQUIRE_QUEUE(p);
    // Only the bound on printing is short: a request or a cancel ends long before its own.
    p.printer.setWait(waitOf(120s, 2s, 1s, 120s));
    const Printer::Result result = p.printer.printDocument({"one line"}, 11, Printer::Delivery::Printed);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(u"で3秒待っても印刷が終わりませんでした。"_qs), qPrintable(result.error));
    QVERIFY2(!result.error.contains(u"取り消せませんでした"_qs), qPrintable(result.error));
    QVERIFY2(!result.error.contains(u"印刷サーバー"_qs), qPrintable(result.error));
    QVERIFY(!p.server.activeJobTitles("queue").contains(p.title));
    QVERIFY(p.server.printed(p.title).isEmpty());
}

// A job that waits behind one that prints for ever is given up on after the stall bound, and
// the message says that it did not move: not what a look after the bound would have said.
void TestRealPrinter::jobThatNeverStartsIsBounded()
{
    Printing p(QueueState::Printing, 3600s);
    REQUIRE_QUEUE(p);
    p.printer.setWait(waitOf(120s, 2s, 600s, 120s));
    const Printer::Result first = p.printer.printDocument({"in the way"}, 11, Printer::Delivery::Accepted);
    QVERIFY2(first.ok, qPrintable(first.error));
    const Printer::Result result = p.printer.printDocument({"one line"}, 11, Printer::Delivery::Printed);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(u"で2秒のあいだ印刷が進みませんでした。"_qs), qPrintable(result.error));
    QVERIFY2(!result.error.contains(u"取り消せませんでした"_qs), qPrintable(result.error));
    QVERIFY2(!result.error.contains(u"印刷サーバー"_qs), qPrintable(result.error));
    QCOMPARE(p.server.activeJobTitles("queue").count(p.title), 1); // the first, still printing
}

// A server that takes connections and never answers holds the program no longer than the
// bound, and meanwhile the program's timers run. The job could not be taken back: the message
// says it may still print, and it does once the server goes on.
void TestRealPrinter::serverThatStopsAnsweringEndsTheWait()
{
    Printing p(QueueState::Printing, 2s);
    REQUIRE_QUEUE(p);
    p.printer.setWait(shortWait());
    int ticks = 0;
    QTimer ticking;
    connect(&ticking, &QTimer::timeout, this, [&] {
        if (++ticks == 3)
            p.server.pause();
    });
    ticking.start(100);

    const Printer::Result result = p.printer.printDocument({"one line"}, 11, Printer::Delivery::Printed);
    ticking.stop();
    QVERIFY(!result.ok);
    QVERIFY2(ticks > 10, qPrintable(QString::number(ticks))); // it waited about two seconds
    QVERIFY2(result.error.contains(u"印刷の進み具合を確かめられませんでした。"_qs), qPrintable(result.error));
    QVERIFY2(result.error.contains(u"印刷を取り消せませんでした。このあと印刷されることがあります。"_qs),
             qPrintable(result.error));
    p.server.resume();
    QVERIFY(!p.server.waitForPrinted(p.title).isEmpty());
}

// A server restarted while the job prints keeps the job: the wait goes on through the restart,
// and the document is printed once, with the wait's answer that it was.
void TestRealPrinter::serverRestartedDuringTheWait()
{
    Printing p(QueueState::Printing, 1s);
    REQUIRE_QUEUE(p);
    platform::PrintWait wait = endlessWait();
    wait.request = 1s;
    p.printer.setWait(wait);
    bool restarted = false;
    QTimer::singleShot(300, this, [&] { restarted = p.server.restart(); });
    const Printer::Result result = p.printer.printDocument({"one line"}, 11, Printer::Delivery::Printed);
    QVERIFY2(restarted, qPrintable(p.server.error()));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(p.server.printed(p.title).size(), 1);
}

// A queue chosen by PRINTER that is no longer there is said to be gone, not that there is no
// default printer; a server not there at all is said to be out of reach, in CUPS's words.
void TestRealPrinter::queueGoneAfterStartUp()
{
    Printing p;
    REQUIRE_QUEUE(p);
    QVERIFY(p.server.deleteQueue("queue"));
    const Printer::Result result = p.printer.printLine("one line");
    QVERIFY(!result.ok);
    QVERIFY2(result.error.startsWith(u"プリンター「queue」がありません。"_qs), qPrintable(result.error));
}

// Whichever way the printer was chosen, a printer that is not there is named with CUPS's own
// words; that there is no default printer is said only when the server said so.
void TestRealPrinter::missingPrinterAsTheServerSaysIt_data()
{
    QTest::addColumn<QString>("printerVariable"); // "" for none
    QTest::addColumn<QByteArray>("lpoptions");    // the user's
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("says");

    // Below it, the server's words, in the language of the request.
    const QString gone = u"プリンター「ghost」がありません。\n"_qs;
    QTest::newRow("PRINTER names a queue that is not there") << "ghost" << QByteArray() << false << QStringList{gone};
    QTest::newRow("the lpoptions' default names a queue that is not there")
        << "" << QByteArray("Default ghost\n") << false << QStringList{gone};
    QTest::newRow("no default anywhere") << "" << QByteArray() << false
                                         << QStringList{u"既定のプリンターがありません。"_qs};
    QTest::newRow("the lpoptions' default, an instance of the queue")
        << "" << QByteArray("Dest queue/receipts media=iso_a5_148x210mm\nDefault queue/receipts\n") << true
        << QStringList();
}

void TestRealPrinter::missingPrinterAsTheServerSaysIt()
{
    QFETCH(QString, printerVariable);
    QFETCH(QByteArray, lpoptions);
    QFETCH(bool, ok);
    QFETCH(QStringList, says);
    CupsServer server;
    REQUIRE_CUPS_SERVER(server);
    QVERIFY2(server.addQueue("queue"), qPrintable(server.failure()));
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(".cups"));
    QFile file(home.filePath(".cups/lpoptions"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(lpoptions) == lpoptions.size());
    file.close();
    const ScopedVariable homeVariable("HOME", home.path());
    const ScopedVariable noSystemOptions("CUPS_SERVERROOT", home.path());
    const ChosenQueue chosen(printerVariable);
    const QString title = newTitle();
    SystemPrinter printer(title);
    printer.setWait(endlessWait());

    const Printer::Result result = printer.printDocument({"one line"}, 11, Printer::Delivery::Printed);
    QVERIFY2(result.ok == ok, qPrintable(result.error));
    for (const QString &words : says) {
        QVERIFY2(result.error.startsWith(words), qPrintable(result.error));
        QVERIFY2(!result.error.endsWith(u'\n'), qPrintable(result.error));
    }
    if (ok) {
        const QString pdf = server.waitForPrinted(title);
        QVERIFY(!pdf.isEmpty());
        const QString info = run("pdfinfo", {pdf});
        QVERIFY2(info.contains(QRegularExpression("Page size:.*\\(A5\\)")), qPrintable(info));
    }
}

// Nothing of a bill is written to the disk on its way to the printer.
void TestRealPrinter::nothingLeftInTheTemporaryFolder()
{
    Printing p;
    REQUIRE_QUEUE(p);
    QTemporaryDir temporary;
    const std::optional<QByteArray> previous =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    bool empty = true;
    QTimer looking; // while the document is laid out and sent
    connect(&looking, &QTimer::timeout, this, [&] {
        empty = empty && QDir(temporary.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    });
    looking.start(1);
    const Printer::Result result =
        p.printer.printDocument({u"山田　様"_qs, u"合計 1332.72　円"_qs}, 12, Printer::Delivery::Printed);
    if (previous)
        qputenv("TMPDIR", *previous);
    else
        qunsetenv("TMPDIR");
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(empty);
    QVERIFY(QDir(temporary.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

QTEST_MAIN(TestRealPrinter)
#include "tst_real_printer.moc"
