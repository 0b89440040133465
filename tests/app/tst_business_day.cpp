#include "app/App.h"
#include "floor/Form1.h"
#include "order_sheet/Form2.h"
#include "platform/Application.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "dayclose/Form10.h"
#include "store/MenuCatalogue.h"
#include "support/AppRoad.h"
#include "support/ExpectedFiles.h"
#include "support/TestEnvironment.h"

#include <QTest>
#include <QTimer>

using order_sheet::Form2;
using platform::MessageBox;
using platform::RecordingPrinter;

// A business day through the program as main() builds it, over scripted services: tables
// settled, then the day closed.
class TestBusinessDay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void twoBillsSettledThenTheDayClosed();
    void closingADayWithoutSettlement();
    void dayCloseEndsTheEventLoop();
};

// Two tables settled, one of them looked at first, then the day closed with its report
// printed: the records, the day totals and the block exact to the last digit.
void TestBusinessDay::twoBillsSettledThenTheDayClosed()
{
    TestEnvironment env;
    {
        store::MenuCatalogue catalogue(*env.settings);
        catalogue.setItem(1, 1, u"生ビール"_qs, "480");
        catalogue.setItem(1, 2, u"ボトル"_qs, "1500");
        catalogue.setItem(2, 1, u"刺身盛り合わせ"_qs, "1234");
        QVERIFY(env.settings->save());
    }
    int ended = 0;
    app::App app(env.services(), [&] { ++ended; });
    QVERIFY(app.start());

    // Table 3 orders, closes its sheet, and later opens it again to pay.
    Form2 *sheet = app_road::openTable(app, 3, u"山田"_qs);
    QVERIFY(sheet);
    app_road::pressMenuButton(sheet, 1, 41);
    app_road::typeTaxRate(sheet, "8");
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!app.orderSheet());
    sheet = app_road::openTable(app, 3, u"山田"_qs);
    QVERIFY(sheet);
    QCOMPARE(sheet->itemLabel(1)->caption(), u"刺身盛り合わせ"_qs);

    // A look at the figures first (Cancel), then the settlement with a receipt.
    env.messages.setNextAnswers({MessageBox::Answer::Cancel});
    QTest::mouseClick(sheet->settleButton(), Qt::LeftButton);
    QCOMPARE(sheet->subtotal()->caption(), "1234");
    QCOMPARE(sheet->total()->caption(), "1332.72");
    QCOMPARE(sheet->taxAmount()->caption(), "98.72");
    QVERIFY(sheet->isVisible());
    QCOMPARE(env.readBytes("nipou.txt"), QByteArray());

    env.messages.setNextAnswers({MessageBox::Answer::Ok, MessageBox::Answer::Ok});
    QTest::mouseClick(sheet->settleButton(), Qt::LeftButton);
    QTRY_VERIFY(!app.orderSheet());
    QVERIFY(app.floorBoard()->isVisible());
    QCOMPARE(env.printer.documents().size(), 1);
    // The receipt of the reference bill, with the dish in the place of its beer.
    QCOMPARE(RecordingPrinter::texts(env.printer.documents().first()),
             expectedLines("settlement/receipt_tax_8.ref").replaceInStrings(u"生ビール"_qs, u"刺身盛り合わせ"_qs));
    QCOMPARE(env.readBytes("nipou.txt"), expectedBytes("settlement/record_tax_8.ref"));
    QCOMPARE(app.floorBoard()->combo(3)->text(), "");

    // Table 5: three beers and two bottles at 10 %, settled without a receipt.
    sheet = app_road::openTable(app, 5, u"佐藤"_qs);
    QVERIFY(sheet);
    app_road::pressMenuButton(sheet, 0, 1);
    app_road::pressMenuButton(sheet, 0, 2);
    QTest::mouseClick(sheet->plusButton(1), Qt::LeftButton);
    QTest::mouseClick(sheet->plusButton(1), Qt::LeftButton);
    QTest::mouseClick(sheet->plusButton(2), Qt::LeftButton);
    app_road::typeTaxRate(sheet, "10");
    env.messages.setNextAnswers({MessageBox::Answer::Ok, MessageBox::Answer::Cancel});
    QTest::mouseClick(sheet->settleButton(), Qt::LeftButton);
    QTRY_VERIFY(!app.orderSheet());
    QCOMPARE(env.printer.documents().size(), 1);
    const QByteArray records =
        expectedBytes("settlement/record_tax_8.ref") + expectedBytes("settlement/record_two_lines_10.ref");
    QCOMPARE(env.readBytes("nipou.txt"), records);
    floor_board::Form1 *floor = app.floorBoard();
    QCOMPARE(floor->daySubtotal()->caption(), "5674");
    QCOMPARE(floor->dayTax()->caption(), "542.72");
    QCOMPARE(floor->dayTotal()->caption(), "6216.72");

    // Table 3 opens empty again, with an empty totals block.
    sheet = app_road::openTable(app, 3, QString());
    QVERIFY(sheet);
    QCOMPARE(sheet->lineTexts(), QStringList(57));
    QCOMPARE(sheet->subtotal()->caption(), "");
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!app.orderSheet());

    // Closing time.
    QTest::mouseClick(floor->command(21), Qt::LeftButton);
    QVERIFY(!floor->isVisible());
    dayclose::Form10 *report = app.dailyReport();
    QVERIFY(report && report->isVisible());
    const QByteArray day = records + expectedBytes("settlement/block_two_settlements.ref");
    QCOMPARE(env.readBytes("nipou.txt"), day);
    QCOMPARE(report->listedLines(), platform::TextFiles::splitLines(platform::TextFiles::decode(day)));

    QTest::mouseClick(report->command(1), Qt::LeftButton);
    QCOMPARE(env.printer.documents().size(), 2);
    QCOMPARE(RecordingPrinter::texts(env.printer.documents().last()), report->listedLines());
    QVERIFY(!QFile::exists(env.dataPath("nipou.txt")));
    QCOMPARE(ended, 1);
    const QString settle = u"精算処理をしますか？"_qs, print = u"プリントしますか？"_qs;
    QCOMPARE(env.messages.texts(), (QStringList{settle, settle, print, settle, print})); // questions only
    QTRY_VERIFY(!app.floorBoard());
}

void TestBusinessDay::closingADayWithoutSettlement()
{
    TestEnvironment env;
    int ended = 0;
    {
        app::App app(env.services(), [&] { ++ended; });
        QVERIFY(app.start());
        QTest::mouseClick(app.floorBoard()->command(21), Qt::LeftButton);

        QVERIFY(!app.floorBoard()->isVisible());
        dayclose::Form10 *report = app.dailyReport();
        QVERIFY(report && report->isVisible());
        QCOMPARE(report->listedLines().size(), 7);
        QCOMPARE(report->listedLines().at(1), u"小計トータル　　円"_qs);

        QTest::mouseClick(report->command(1), Qt::LeftButton);
        QCOMPARE(ended, 1);
        QCOMPARE(env.printer.documents().size(), 1);
        QCOMPARE(RecordingPrinter::texts(env.printer.documents().first()), report->listedLines());
        QVERIFY(!QFile::exists(env.dataPath("nipou.txt")));
        QTRY_VERIFY(!app.floorBoard());
    }
    // The next day starts with an empty daily report.
    app::App nextDay(env.services());
    QVERIFY(nextDay.start());
    QVERIFY(QFile::exists(env.dataPath("nipou.txt")));
    QCOMPARE(env.readBytes("nipou.txt"), QByteArray());
}

// As main() runs it: day close makes the event loop return, and main() with it.
void TestBusinessDay::dayCloseEndsTheEventLoop()
{
    TestEnvironment env;
    app::App app(env.services());
    QVERIFY(app.start());
    QTimer::singleShot(0, &app, [&] {
        app.floorBoard()->command(21)->click();
        app.dailyReport()->command(2)->click();
    });
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(1); }); // not ended: fail, don't hang
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!QFile::exists(env.dataPath("nipou.txt")));
}

QTEST_MAIN(TestBusinessDay)
#include "tst_business_day.moc"
