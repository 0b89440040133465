#include "app/App.h"
#include "floor/Form1.h"
#include "order_sheet/Form2.h"
#include "platform/Application.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "dayclose/Form10.h"
#include "store/MenuCatalogue.h"
#include "support/AppRoad.h"
#include "support/CupsServer.h"
#include "support/ExpectedFiles.h"
#include "support/IppProxy.h"
#include "support/TestEnvironment.h"

#include <QTest>
#include <QTimer>
#include <QUuid>

using namespace std::chrono_literals;
using order_sheet::Form2;
using platform::MessageBox;
using QueueState = CupsServer::QueueState;

namespace {

// What befalls the print server while day close waits for the report.
enum class Meanwhile { Nothing, ServerRestarts, ServerStopsAnswering };

// Counts the paint events of a window.
class Paints final : public QObject
{
public:
    explicit Paints(QWidget *window) { window->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

// A bill and a day close through the program as main() builds it, printing through a CUPS
// server of the test's own: what the server answers, and what happens to it meanwhile, decides
// whether the bill is settled with its receipt and whether the day's report is deleted.
class TestPrintingRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void billAndDayCloseThroughCups_data();
    void billAndDayCloseThroughCups();
    void receiptOnAServerThatStops_data();
    void receiptOnAServerThatStops();
};

void TestPrintingRoad::billAndDayCloseThroughCups_data()
{
    QTest::addColumn<QueueState>("state");
    QTest::addColumn<int>("printingSeconds");
    QTest::addColumn<bool>("keepsJobHistory");
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<bool>("billSettled");
    QTest::addColumn<bool>("dayClosed");
    // What the day close's failure message says below its first line.
    QTest::addColumn<QStringList>("says");

    QTest::newRow("a queue that prints") << QueueState::Printing << 0 << true << Meanwhile::Nothing << true << true
                                         << QStringList();
    QTest::newRow("a queue that refuses jobs") << QueueState::Refusing << 0 << true << Meanwhile::Nothing << false
                                               << false << QStringList{u"が印刷を受け付けませんでした。"_qs};
    // Nothing comes out of a stopped printer: neither the receipt, whose bill stays open, nor
    // the report, which day close would delete.
    QTest::newRow("a stopped queue") << QueueState::Stopped << 0 << true << Meanwhile::Nothing << false << false
                                     << QStringList{u"印刷が止まっています。"_qs, "paused"};
    // A job held by the queue's defaults prints only once someone releases it, if ever.
    QTest::newRow("a queue that holds its jobs")
        << QueueState::Holding << 0 << true << Meanwhile::Nothing << false << false
        << QStringList{u"印刷が保留されました。"_qs, "job-hold-until-specified"};
    // Printing for longer than a job may stand still in the queue.
    QTest::newRow("a slow printer") << QueueState::Printing << 3 << true << Meanwhile::Nothing << true << true
                                    << QStringList();
    QTest::newRow("a server that keeps no job history")
        << QueueState::Printing << 1 << false << Meanwhile::Nothing << true << true << QStringList();
    QTest::newRow("a server restarted while the report prints")
        << QueueState::Printing << 2 << true << Meanwhile::ServerRestarts << true << true << QStringList();
    // The report may still come out: the message says so, so that it is not printed again
    // blindly.
    QTest::newRow("a server that stops answering while the report prints")
        << QueueState::Printing << 2 << true << Meanwhile::ServerStopsAnswering << true << false
        << QStringList{u"印刷を取り消せませんでした。このあと印刷されることがあります。"_qs};
}

void TestPrintingRoad::billAndDayCloseThroughCups()
{
    QFETCH(QueueState, state);
    QFETCH(int, printingSeconds);
    QFETCH(bool, keepsJobHistory);
    QFETCH(Meanwhile, meanwhile);
    QFETCH(bool, billSettled);
    QFETCH(bool, dayClosed);
    QFETCH(QStringList, says);
    CupsServer server({.keepsJobHistory = keepsJobHistory});
    REQUIRE_CUPS_SERVER(server);
    QVERIFY2(server.addQueue("floor", state, std::chrono::seconds(printingSeconds)), qPrintable(server.failure()));
    const ChosenQueue chosen("floor");
    const QString title = "floortest-" + QUuid::createUuid().toString(QUuid::Id128);
    platform::SystemPrinter printer(title);
    // Short enough for a test, long enough for a loaded machine: a request or a cancel that
    // goes through is not cut short, and a job still waits less than the slow printer prints.
    platform::PrintWait wait;
    wait.stalled = 2s;
    wait.perPage = 5s;
    wait.cancel = 5s;
    printer.setWait(wait);

    TestEnvironment env;
    {
        store::MenuCatalogue(*env.settings).setItem(2, 1, u"刺身盛り合わせ"_qs, "1234");
        QVERIFY(env.settings->save());
    }
    int ended = 0;
    app::App app({*env.settings, *env.files, env.messages, env.clock, printer}, [&] { ++ended; });
    QVERIFY(app.start());
    floor_board::Form1 *floor = app.floorBoard();

    // The bill, with its receipt.
    Form2 *sheet = app_road::openTable(app, 3, u"山田"_qs);
    QVERIFY(sheet);
    app_road::pressMenuButton(sheet, 1, 41);
    app_road::typeTaxRate(sheet, "8");
    env.messages.setNextAnswers({MessageBox::Answer::Ok, MessageBox::Answer::Ok});
    QTest::mouseClick(sheet->settleButton(), Qt::LeftButton);
    if (billSettled) {
        QTRY_VERIFY(!app.orderSheet());
        QCOMPARE(env.readBytes("nipou.txt"), expectedBytes("settlement/record_tax_8.ref"));
        QCOMPARE(floor->dayTotal()->caption(), "1332.72");
        if (state == QueueState::Printing)
            QTRY_COMPARE(server.printed(title).size(), 1); // the receipt
    } else {
        const QString message = env.messages.texts().last();
        QVERIFY2(message.startsWith(u"印刷に失敗しました。"_qs) && message.contains(u"プリンター「floor」"_qs),
                 qPrintable(message));
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->itemLabel(1)->caption(), u"刺身盛り合わせ"_qs);
        QCOMPARE(env.readBytes("nipou.txt"), QByteArray());
        QCOMPARE(floor->dayTotal()->caption(), "");
        QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
        QTRY_VERIFY(!app.orderSheet());
    }
    env.messages.clear();
    const qsizetype receipts = server.printed(title).size();

    // Closing time, with the report printed.
    QTest::mouseClick(floor->command(21), Qt::LeftButton);
    dayclose::Form10 *report = app.dailyReport();
    QVERIFY(report && report->isVisible());
    const QByteArray day = env.readBytes("nipou.txt");
    // While day close waits for the printer the display is drawn, and a second press of the
    // button is dropped: it must not print the report again, neither at once nor once the
    // wait is over.
    const Paints paints(report);
    int ticks = 0;
    QTimer ticking;
    connect(&ticking, &QTimer::timeout, report, [&] {
        ++ticks;
        report->update();
        if (ticks == 1)
            QTest::mouseClick(report->command(1), Qt::LeftButton);
        if (ticks == 3 && meanwhile == Meanwhile::ServerRestarts)
            QVERIFY(server.restart());
        if (ticks == 3 && meanwhile == Meanwhile::ServerStopsAnswering)
            server.pause();
    });
    ticking.start(100);
    QTest::mouseClick(report->command(1), Qt::LeftButton);
    ticking.stop();
    const int paintsDuringTheWait = paints.count;
    server.resume();
    if (printingSeconds > 0 || meanwhile != Meanwhile::Nothing)
        QVERIFY2(ticks > 5 && paintsDuringTheWait > 5,
                 qPrintable(QStringLiteral("%1 %2").arg(ticks).arg(paintsDuringTheWait)));

    if (dayClosed) {
        QCOMPARE(ended, 1);
        QVERIFY(env.messages.shown().isEmpty());
        QVERIFY(!QFile::exists(env.dataPath("nipou.txt")));
        QCOMPARE(server.printed(title).size(), receipts + 1);
    } else {
        QCOMPARE(env.messages.shown().size(), 1);
        const QString message = env.messages.texts().first();
        QVERIFY2(message.startsWith(u"印刷に失敗しました。プリンターを確認してください\nプリンター「floor」"_qs),
                 qPrintable(message));
        for (const QString &words : says)
            QVERIFY2(message.contains(words), qPrintable(message));
        QCOMPARE(ended, 0);
        QVERIFY(report->isVisible());
        QVERIFY(!floor->isUnloaded());
        QCOMPARE(env.readBytes("nipou.txt"), day);
        // Taken back, neither the receipt nor the report prints later.
        if (meanwhile == Meanwhile::Nothing)
            QCOMPARE(server.activeJobTitles("floor").count(title), billSettled ? 1 : 0);
    }
    // Never a second report for the press during the wait.
    QTest::qWait(printingSeconds * 1000);
    QVERIFY(server.printed(title).size() <= receipts + 1);
}

void TestPrintingRoad::receiptOnAServerThatStops_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("when"); // IppProxy::When
    QTest::addColumn<bool>("comesBack");
    QTest::addColumn<QStringList>("says");
    QTest::addColumn<bool>("mayStillPrint");

    const int before = int(IppProxy::When::Before);
    const int after = int(IppProxy::When::After);
    // The server's silence after the job was made is no answer to the document: the receipt
    // has not printed, whatever libcups last heard.
    QTest::newRow("before the document") << int(IppProxy::SendDocument) << before << false
                                         << QStringList{u"文書を送りきれませんでした。"_qs} << true;
    QTest::newRow("before the document, back for the cancel")
        << int(IppProxy::SendDocument) << before << true << QStringList{u"文書を送りきれませんでした。"_qs} << false;
    QTest::newRow("after the document") << int(IppProxy::SendDocument) << after << false
                                        << QStringList{u"印刷の進み具合を確かめられませんでした。"_qs} << true;
}

// A receipt whose server stops answering on its way: the bill is not recorded, the job is
// taken back, and where it cannot be, the message says the receipt may still print.
void TestPrintingRoad::receiptOnAServerThatStops()
{
    QFETCH(int, operation);
    QFETCH(int, when);
    QFETCH(bool, comesBack);
    QFETCH(QStringList, says);
    QFETCH(bool, mayStillPrint);
    CupsServer server;
    REQUIRE_CUPS_SERVER(server);
    QVERIFY2(server.addQueue("floor"), qPrintable(server.failure()));
    IppProxy proxy(server.socketPath());
    QVERIFY2(proxy.error().isEmpty(), qPrintable(proxy.error()));
    proxy.stopAt(operation, 1, IppProxy::When(when),
                 comesBack ? IppProxy::Resume::OnNextConnection : IppProxy::Resume::Never);
    const ChosenQueue chosen("floor");
    const QString title = "floortest-" + QUuid::createUuid().toString(QUuid::Id128);
    platform::SystemPrinter printer(title);
    platform::PrintWait wait;
    wait.request = 5s;
    wait.cancel = comesBack ? 20s : 2s; // where the cancel can go through, it has time to
    printer.setWait(wait);

    TestEnvironment env;
    {
        store::MenuCatalogue(*env.settings).setItem(2, 1, u"刺身盛り合わせ"_qs, "1234");
        QVERIFY(env.settings->save());
    }
    app::App app({*env.settings, *env.files, env.messages, env.clock, printer}, [] {});
    QVERIFY(app.start());
    floor_board::Form1 *floor = app.floorBoard();
    Form2 *sheet = app_road::openTable(app, 3, u"山田"_qs);
    QVERIFY(sheet);
    app_road::pressMenuButton(sheet, 1, 41);
    app_road::typeTaxRate(sheet, "8");
    env.messages.setNextAnswers({MessageBox::Answer::Ok, MessageBox::Answer::Ok});
    QTest::mouseClick(sheet->settleButton(), Qt::LeftButton);

    QVERIFY(!env.messages.texts().isEmpty());
    const QString message = env.messages.texts().last();
    QVERIFY2(message.startsWith(u"印刷に失敗しました。プリンターを確認してください\nプリンター「floor」"_qs),
             qPrintable(message));
    for (const QString &words : says)
        QVERIFY2(message.contains(words), qPrintable(message));
    QCOMPARE(message.contains(u"印刷を取り消せませんでした。このあと印刷されることがあります。"_qs), mayStillPrint);
    // The bill stays open, unrecorded, to be settled again.
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->itemLabel(1)->caption(), u"刺身盛り合わせ"_qs);
    QCOMPARE(env.readBytes("nipou.txt"), QByteArray());
    QCOMPARE(floor->dayTotal()->caption(), "");
    if (comesBack) {
        QVERIFY(!server.activeJobTitles("floor").contains(title));
        QVERIFY(server.printed(title).isEmpty());
    }
}

QTEST_MAIN(TestPrintingRoad)
#include "tst_printing_road.moc"
