#include "app/App.h"
#include "floor/Form1.h"
#include "order_sheet/Form2.h"
#include "platform/Application.h"
#include "platform/CommandButton.h"
#include "platform/Label.h"
#include "platform/TextBox.h"
#include "settlement/Form10.h"
#include "store/MenuCatalogue.h"
#include "support/AppRoad.h"
#include "support/ExpectedFiles.h"
#include "support/PrintQueues.h"
#include "support/TestEnvironment.h"

#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QUuid>

using order_sheet::Form2;
using platform::MessageBox;

// A bill and a day close through the program as main() builds it, printing through a real
// CUPS queue: what the queue answers decides whether the bill is settled with its receipt
// and whether the day's report is deleted.
class TestPrintingRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void billAndDayCloseThroughCups_data();
    void billAndDayCloseThroughCups();
};

void TestPrintingRoad::billAndDayCloseThroughCups_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("billSettled");
    QTest::addColumn<bool>("dayClosed");
    // Whether day close waits for the report's job, long enough to be pressed again meanwhile.
    QTest::addColumn<bool>("waits");

    QTest::newRow("a queue that prints") << print_queues::accepting << true << true << true;
    QTest::newRow("a queue that refuses jobs") << print_queues::refusing << false << false << false;
    // A receipt accepted is enough; the report, deleted after printing, must come out.
    QTest::newRow("a stopped queue: jobs stay pending") << print_queues::holding << true << false << true;
}

void TestPrintingRoad::billAndDayCloseThroughCups()
{
    QFETCH(QString, queue);
    QFETCH(bool, billSettled);
    QFETCH(bool, dayClosed);
    QFETCH(bool, waits);
    REQUIRE_PRINT_QUEUES();
    const print_queues::ChosenQueue chosen(queue);
    const QString title = "floortest-" + QUuid::createUuid().toString(QUuid::Id128);
    const auto removePdfs = qScopeGuard([&] { print_queues::removePdfs(title); });
    platform::SystemPrinter printer(title);
    if (!dayClosed) // the wait is bound to fail: no need to wait long for it
        printer.setPrintedWait(std::chrono::milliseconds(50), std::chrono::seconds(1));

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
    QTest::mouseClick(sheet->taxRate(), Qt::LeftButton);
    QTest::keyClicks(sheet->taxRate(), "8");
    env.messages.setNextAnswers({MessageBox::Answer::Ok, MessageBox::Answer::Ok});
    QTest::mouseClick(sheet->settleButton(), Qt::LeftButton);
    if (billSettled) {
        QTRY_VERIFY(!app.orderSheet());
        QCOMPARE(env.readBytes("nipou.txt"), expectedBytes("settlement/record_tax_8.ref"));
        QCOMPARE(floor->dayTotal()->caption(), "1332.72");
    } else {
        const QString message = env.messages.texts().last();
        QVERIFY2(message.startsWith(u"印刷に失敗しました。"_qs) && message.contains(queue), qPrintable(message));
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->itemLabel(1)->caption(), u"刺身盛り合わせ"_qs);
        QCOMPARE(env.readBytes("nipou.txt"), QByteArray());
        QCOMPARE(floor->dayTotal()->caption(), "");
        QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
        QTRY_VERIFY(!app.orderSheet());
    }
    env.messages.clear();

    // Closing time, with the report printed.
    QTest::mouseClick(floor->command(21), Qt::LeftButton);
    settlement::Form10 *report = app.dailyReport();
    QVERIFY(report && report->isVisible());
    const QByteArray day = env.readBytes("nipou.txt");
    // A second press while the first one waits for the printer must not print the report
    // again, neither at once nor once the wait is over.
    bool firstPressRuns = false;
    bool pressedAgain = false;
    auto *pressAgain = new QTimer(report);
    connect(pressAgain, &QTimer::timeout, report, [&, report] {
        if (firstPressRuns && !pressedAgain) { // only a wait lets the timer fire in the press
            pressedAgain = true;
            QTest::mouseClick(report->command(1), Qt::LeftButton);
        }
    });
    pressAgain->start(10);
    firstPressRuns = true;
    QTest::mouseClick(report->command(1), Qt::LeftButton);
    firstPressRuns = false;
    QCOMPARE(pressedAgain, waits);
    if (dayClosed) {
        QCOMPARE(ended, 1);
        QVERIFY(env.messages.shown().isEmpty());
        QVERIFY(!QFile::exists(env.dataPath("nipou.txt")));
        QVERIFY2(!print_queues::waitForPdf(title).isEmpty(), "the report did not land");
    } else {
        QCOMPARE(env.messages.shown().size(), 1);
        const QString message = env.messages.texts().first();
        QVERIFY2(message.startsWith(u"印刷に失敗しました。"_qs) && message.contains(queue), qPrintable(message));
        QCOMPARE(ended, 0);
        QVERIFY(report->isVisible());
        QVERIFY(!floor->isUnloaded());
        QCOMPARE(env.readBytes("nipou.txt"), day);
    }
}

QTEST_MAIN(TestPrintingRoad)
#include "tst_printing_road.moc"
