#include "app/App.h"
#include "floor/Form1.h"
#include "order_sheet/Form2.h"
#include "platform/Application.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Label.h"
#include "dayclose/Form10.h"
#include "store/MenuCatalogue.h"
#include "store/OrderStore.h"
#include "support/AppRoad.h"
#include "support/ExpectedFiles.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"

#include <QTest>
#include <functional>
#include <optional>

using order_sheet::Form2;
using platform::MessageBox;

namespace {

// The receipt goes out after the table is marked as being settled and before the bill is
// recorded: the moment at which the test stands in for a kill or a failing disk.
class ReceiptMoment final : public platform::Printer
{
public:
    std::function<void()> onReceipt;

    void setFontSize(double) override {}
    Result printLine(const QString &) override { return {true, {}}; }
    Result endDocument(Delivery) override
    {
        onReceipt();
        return {true, {}};
    }
};

// Table 3's bill of one beer at 8 %, as the settlement reference files record it.
struct Day
{
    Day()
    {
        store::MenuCatalogue(*env.settings).setItem(1, 1, u"生ビール"_qs, "1234");
        env.settings->write("save1", "myd81", "8");
        QVERIFY2(env.settings->save(), qPrintable(env.settings->errorString()));
    }

    platform::Services services() { return {*env.settings, *env.files, env.messages, env.clock, printer}; }

    // Orders the beer at table 3 and settles it with a receipt; the sheet has closed. False,
    // for the caller to check, when no sheet opened or it did not close.
    bool settleTable3(app::App &app, const QString &customer = u"山田"_qs)
    {
        Form2 *sheet = app_road::openTable(app, 3, customer);
        if (!sheet)
            return false;
        app_road::pressMenuButton(sheet, 0, 1);
        env.messages.setNextAnswers({MessageBox::Answer::Ok, MessageBox::Answer::Ok});
        QTest::mouseClick(sheet->settleButton(), Qt::LeftButton);
        return QTest::qWaitFor([&] { return !app.orderSheet(); });
    }

    // The program started anew on what the disk holds; null, for the caller to check, when it
    // did not start.
    std::unique_ptr<app::App> restart()
    {
        env.settings = env.freshStore();
        env.files = std::make_unique<platform::TextFiles>(env.dataDir());
        env.messages.clear();
        auto app = std::make_unique<app::App>(services(), [] {});
        if (!app->start())
            return nullptr;
        return app;
    }

    QStringList storedLines() const { return store::OrderStore(*env.freshStore()).lines(3); }
    bool isMarked() const { return !store::OrderStore(*env.freshStore()).settlingRecord(3).isEmpty(); }

    QByteArray storeBytes() const
    {
        QFile file(env.settings->fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A folder in place of the store's file: it can be neither read nor written, by root too.
    // Each fails the test here when the file cannot be swapped.
    void blockStore() const
    {
        const QString file = env.settings->fileName();
        QVERIFY(QFile::rename(file, file + ".kept"));
        QVERIFY(QDir().mkdir(file));
    }
    void unblockStore() const
    {
        const QString file = env.settings->fileName();
        QVERIFY(QDir().rmdir(file));
        QVERIFY(QFile::rename(file + ".kept", file));
    }

    TestEnvironment env;
    ReceiptMoment printer;
};

const QStringList kBeerLines = [] {
    QStringList texts(57);
    texts[0] = u"生ビール"_qs;
    texts[19] = "1";
    texts[38] = "1234";
    return texts;
}();

} // namespace

// A run cut off inside a settlement, at the next start: a bill is recorded in the daily
// report at most once, and none is lost.
class TestCutOffSettlement : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void recordedBillIsEmptiedAtTheNextStart_data();
    void recordedBillIsEmptiedAtTheNextStart();
    void unrecordedBillStaysOpen();
    void recordRunOnFromTheLineAboveIsFound();
    void recordThatFailsAfterTheReceiptSaysSo();
    void dayTotalsCarryOverARestart_data();
    void dayTotalsCarryOverARestart();
};

void TestCutOffSettlement::recordedBillIsEmptiedAtTheNextStart_data()
{
    QTest::addColumn<bool>("dayClosed");
    QTest::addColumn<QString>("customer");

    QTest::newRow("killed after the record") << false << u"山田"_qs;
    QTest::newRow("day closed while the store could not be saved") << true << u"山田"_qs;
    // The report holds "?" for what its code page lacks: the record is found all the same.
    QTest::newRow("a name the report cannot hold") << false << u"🍺山田"_qs;
}

// The store takes the mark but not the emptied table (the disk fills up, or the run is killed
// right after the record): the bill is recorded, and its lines are still on disk.
void TestCutOffSettlement::recordedBillIsEmptiedAtTheNextStart()
{
    QFETCH(bool, dayClosed);
    QFETCH(QString, customer);
    Day day;
    const QByteArray record =
        expectedBytes("settlement/record_tax_8.ref")
            .replace(platform::TextFiles::encode(u"山田"_qs), platform::TextFiles::encode(customer));
    {
        int ended = 0;
        app::App app(day.services(), [&] { ++ended; });
        QVERIFY(app.start());
        day.printer.onReceipt = [&] { day.blockStore(); };
        QVERIFY(day.settleTable3(app, customer));
        QVERIFY(day.env.messages.texts().last().startsWith(u"注文を保存できませんでした。"_qs));
        QCOMPARE(day.env.readBytes("nipou.txt"), record);
        // This run goes on with the table empty.
        QCOMPARE(store::OrderStore(*day.env.settings).lines(3), QStringList(57));

        if (dayClosed) {
            // Deleting the report now would leave the next start a marked table whose
            // record is nowhere: it would take the bill for an open one.
            QTest::mouseClick(app.floorBoard()->command(21), Qt::LeftButton);
            QVERIFY(app.dailyReport());
            QVERIFY(day.env.messages.texts().last().startsWith(
                u"設定を保存できませんでした。日報のファイルは消さずに残します。"_qs));
            QTest::mouseClick(app.dailyReport()->command(2), Qt::LeftButton);
            QCOMPARE(ended, 1);
            QVERIFY(day.env.readBytes("nipou.txt").startsWith(record));
        }
    }
    day.unblockStore();
    QVERIFY(day.isMarked());
    QCOMPARE(day.storedLines(), kBeerLines);
    const QByteArray report = day.env.readBytes("nipou.txt");

    const std::unique_ptr<app::App> app = day.restart();
    QVERIFY(app);
    QVERIFY(day.env.messages.texts().isEmpty());
    QVERIFY(!day.isMarked());
    QCOMPARE(day.storedLines(), QStringList(57));
    Form2 *sheet = app_road::openTable(*app, 3, QString());
    QVERIFY(sheet);
    QCOMPARE(sheet->lineTexts(), QStringList(57));
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!app->orderSheet());
    QCOMPARE(day.env.readBytes("nipou.txt"), report);
    QCOMPARE(report.count(record), 1);
}

// Killed after the mark and before the record: the bill is still open at the next start,
// with all its lines, and is recorded once when it is settled.
void TestCutOffSettlement::unrecordedBillStaysOpen()
{
    Day day;
    QByteArray storeAtReceipt, reportAtReceipt;
    {
        app::App app(day.services(), [] {});
        QVERIFY(app.start());
        day.printer.onReceipt = [&] {
            storeAtReceipt = day.storeBytes();
            reportAtReceipt = day.env.readBytes("nipou.txt");
        };
        QVERIFY(day.settleTable3(app));
    }
    // What a kill at that moment leaves on disk.
    day.env.writeBytes("nipou.txt", reportAtReceipt);
    QFile store(day.env.settings->fileName());
    QVERIFY(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
    store.write(storeAtReceipt);
    store.close();
    QVERIFY(day.isMarked());
    QCOMPARE(reportAtReceipt, QByteArray());

    const std::unique_ptr<app::App> app = day.restart();
    QVERIFY(app);
    QVERIFY(!day.isMarked());
    QCOMPARE(day.storedLines(), kBeerLines);
    Form2 *sheet = app_road::openTable(*app, 3, u"山田"_qs);
    QVERIFY(sheet);
    QCOMPARE(sheet->lineTexts(), kBeerLines);
    day.printer.onReceipt = [] {};
    day.env.messages.setNextAnswers({MessageBox::Answer::Ok, MessageBox::Answer::Ok});
    QTest::mouseClick(sheet->settleButton(), Qt::LeftButton);
    QTRY_VERIFY(!app->orderSheet());
    QCOMPARE(day.env.readBytes("nipou.txt"), expectedBytes("settlement/record_tax_8.ref"));
    QVERIFY(!day.isMarked());
    QCOMPARE(day.storedLines(), QStringList(57));
}

// An earlier version appended a record to a report whose last line had no line end, so that
// the record's first line ran on from it: the record is found all the same, and counts.
void TestCutOffSettlement::recordRunOnFromTheLineAboveIsFound()
{
    Day day;
    const QByteArray record = expectedBytes("settlement/record_tax_8.ref");
    {
        app::App app(day.services(), [] {});
        QVERIFY(app.start());
        day.printer.onReceipt = [&] { day.blockStore(); };
        QVERIFY(day.settleTable3(app));
    }
    day.unblockStore();
    QVERIFY(day.isMarked());
    day.env.writeBytes("nipou.txt", "memo" + record);

    const std::unique_ptr<app::App> app = day.restart();
    QVERIFY(app);
    QVERIFY(day.env.messages.texts().isEmpty());
    QVERIFY(!day.isMarked());
    QCOMPARE(day.storedLines(), QStringList(57));
    QCOMPARE(app->floorBoard()->dayTotal()->caption(), "1332.72");
}

// The receipt is out when the record cannot be written after all (the disk fills up): the
// bill stays open, and the message says that its receipt was printed, so that settling it
// again does not come as a surprise.
void TestCutOffSettlement::recordThatFailsAfterTheReceiptSaysSo()
{
    Day day;
    app::App app(day.services(), [] {});
    QVERIFY(app.start());
    std::optional<FileSizeLimit> full;
    int receipts = 0;
    day.printer.onReceipt = [&] {
        ++receipts;
        full.emplace(0);
    };
    Form2 *sheet = app_road::openTable(app, 3, u"山田"_qs);
    QVERIFY(sheet);
    app_road::pressMenuButton(sheet, 0, 1);
    day.env.messages.setNextAnswers({MessageBox::Answer::Ok, MessageBox::Answer::Ok});
    QTest::mouseClick(sheet->settleButton(), Qt::LeftButton);
    full.reset();

    QCOMPARE(receipts, 1);
    const QString message = day.env.messages.texts().last();
    QVERIFY2(message.startsWith(u"日報に書き込めなかったため、精算を中止しました。"_qs)
                 && message.endsWith(u"\nレシートはすでに印刷されています。"_qs),
             qPrintable(message));
    QCOMPARE(day.env.readBytes("nipou.txt"), QByteArray());
    QVERIFY(app.orderSheet());
    QCOMPARE(sheet->lineTexts(), kBeerLines);
    QCOMPARE(app.floorBoard()->dayTotal()->caption(), "");
}

void TestCutOffSettlement::dayTotalsCarryOverARestart_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QStringList>("dayTotals");

    const QByteArray record = expectedBytes("settlement/record_tax_8.ref");
    const QByteArray block = expectedBytes("settlement/block_two_settlements.ref");
    QTest::newRow("no report") << QByteArray("<missing>") << QStringList{"", "", ""};
    QTest::newRow("an empty report") << QByteArray() << QStringList{"", "", ""};
    QTest::newRow("two bills of a run that was killed") << record + record << QStringList{"2468", "197.44", "2665.44"};
    // A day closed without deleting the report (its display was left another way): its
    // bills are in its block, not in this day's totals.
    QTest::newRow("a closed day above") << record + block + record << QStringList{"1234", "98.72", "1332.72"};
    QTest::newRow("only a closed day") << record + block << QStringList{"", "", ""};
    // A figure typed in by hand beyond range: its record is left out, the others still count,
    // and the settlement and day close go on from the same sums.
    QTest::newRow("a record whose total cannot be read")
        << record + QByteArray(record).replace("1332.72", "1e999") + record << QStringList{"2468", "197.44", "2665.44"};
}

// The day totals of a run cut off before day close (a kill, a power cut) are not lost: the
// next start sums the bills the report holds since its last day-total block, as the
// settlements added them, and the day's block totals the whole day.
void TestCutOffSettlement::dayTotalsCarryOverARestart()
{
    QFETCH(QByteArray, report);
    QFETCH(QStringList, dayTotals);
    Day day;
    if (report != "<missing>")
        day.env.writeBytes("nipou.txt", report);
    const std::unique_ptr<app::App> app = day.restart();
    QVERIFY(app);
    floor_board::Form1 *floor = app->floorBoard();
    QCOMPARE((QStringList{floor->daySubtotal()->caption(), floor->dayTax()->caption(), floor->dayTotal()->caption()}),
             dayTotals);

    // One more bill in this run adds to them.
    day.printer.onReceipt = [] {};
    QVERIFY(day.settleTable3(*app));
    const auto add = [](const QString &a, const QString &b) {
        return QString::number(a.toDouble() + b.toDouble(), 'g', 15);
    };
    QCOMPARE(floor->dayTotal()->caption(), add(dayTotals.at(2), "1332.72"));
    QTest::mouseClick(floor->command(21), Qt::LeftButton);
    QVERIFY(app->dailyReport());
    const QStringList listed = app->dailyReport()->listedLines();
    QCOMPARE(listed.at(listed.size() - 4), u"合計トータル　"_qs + add(dayTotals.at(2), "1332.72") + u"　円"_qs);
}

QTEST_MAIN(TestCutOffSettlement)
#include "tst_cut_off_settlement.moc"
