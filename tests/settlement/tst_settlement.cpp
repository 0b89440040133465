#include "floor/Form1.h"
#include "order_sheet/Form2.h"
#include "platform/Application.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "settlement/Settlement.h"
#include "store/OrderStore.h"
#include "support/ExpectedFiles.h"
#include "support/FloorBoardFixture.h"
#include "support/TestEnvironment.h"

#include <QPointer>
#include <QTest>

using order_sheet::Form2;
using platform::MessageBox;
using platform::RecordingPrinter;

namespace {

const QString kPrintFailure = u"印刷に失敗しました。プリンターを確認してください"_qs;

// An order line as the sheet shows it: item name, quantity, unit price.
struct Line
{
    QString item;
    QString quantity;
    QString price;
};

// Table k's order sheet open over the floor board, its panel open and its customer chosen,
// with the settlement behind its "精算" button as the program wires it. A table that was
// saved before has, besides its lines, a key that the sheet never writes: only a deletion of
// the whole section takes that away.
struct OpenTable
{
    explicit OpenTable(int table = 3, const QString &customer = u"山田"_qs, bool savedBefore = true)
        : table(table)
    {
        if (savedBefore)
            saveBefore();
        floor = startFloorBoard(env);
        floor->Combo_GotFocus(table);
        floor->combo(table)->setText(customer);
        floor->currentTable()->setCaption(QString::number(table));
        floor->hide();
        sheet = new Form2(env.services(), floor.get());
        new settlement::Settlement(env.services(), sheet);
        sheet->showForm();
        sheet->customerName()->setCaption(customer);
    }
    ~OpenTable() { delete sheet; }

    // Fails the test here when the store cannot take it.
    void saveBefore()
    {
        env.settings->write(section(), "myd99", "kept");
        QVERIFY2(env.settings->save(), qPrintable(env.settings->errorString()));
    }

    void fill(const QList<Line> &lines, const QString &rate)
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            sheet->itemLabel(int(i) + 1)->setCaption(lines[i].item);
            sheet->quantityLabel(int(i) + 1)->setCaption(lines[i].quantity);
            sheet->priceLabel(int(i) + 1)->setCaption(lines[i].price);
        }
        sheet->taxRate()->setText(rate);
    }

    void settle(const QList<MessageBox::Answer> &answers)
    {
        env.messages.setNextAnswers(answers);
        QTest::mouseClick(sheet->settleButton(), Qt::LeftButton);
    }

    QStringList figures() const
    {
        return {sheet->subtotal()->caption(), sheet->total()->caption(), sheet->taxAmount()->caption()};
    }
    QStringList dayTotals() const
    {
        return {floor->daySubtotal()->caption(), floor->dayTax()->caption(), floor->dayTotal()->caption()};
    }
    QStringList lineTexts() const { return sheet->lineTexts(); }

    // The bill stays open as it was, with its figures shown: nothing printed, recorded,
    // added, emptied or deleted.
    void verifyNothingSettled(const QStringList &lines)
    {
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(!floor->isVisible());
        QCOMPARE(lineTexts(), lines);
        QVERIFY(env.printer.documents().isEmpty());
        QCOMPARE(env.readBytes("nipou.txt"), QByteArray());
        QCOMPARE(dayTotals(), QStringList({"", "", ""}));
        QCOMPARE(floor->combo(table)->text(), sheet->customerName()->caption());
        const std::unique_ptr<platform::SettingsStore> stored = env.freshStore();
        QCOMPARE(stored->read(section(), "myd99"), "kept");
        QVERIFY(isUnmarked(*stored));
    }

    // Not marked as being settled: nothing for the next start to put right.
    bool isUnmarked(platform::SettingsStore &store) const
    {
        return store::OrderStore(store).settlingRecord(table).isEmpty();
    }

    QString section() const { return QStringLiteral("save%1").arg(40 + table); }

    TestEnvironment env;
    int table;
    std::unique_ptr<floor_board::Form1> floor;
    QPointer<Form2> sheet;
};

} // namespace

class TestSettlement : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void figures_data();
    void figures();
    void settles_data();
    void settles();
    void failureLeavesTheBillOpen_data();
    void failureLeavesTheBillOpen();
    void figuresBeyondRange_data();
    void figuresBeyondRange();
};

void TestSettlement::figures_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QStringList>("figures"); // subtotal, total, tax

    QTest::newRow("two lines at 10") << QList<Line>{{"A", "3", "480"}, {"B", "2", "1500"}} << "10"
                                     << QStringList{"4440", "4884", "444"};
    QTest::newRow("one line at 8") << QList<Line>{{"A", "1", "1234"}} << "8" << QStringList{"1234", "1332.72", "98.72"};
    QTest::newRow("3 % of 1234") << QList<Line>{{"A", "1", "1234"}} << "3" << QStringList{"1234", "1271.02", "37.02"};
    QTest::newRow("no used line") << QList<Line>{} << "8" << QStringList{"0", "0", "0"};
    QTest::newRow("empty rate") << QList<Line>{{"A", "2", "500"}} << "" << QStringList{"1000", "1000", "0"};
    QTest::newRow("rate without number") << QList<Line>{{"A", "2", "500"}} << "abc" << QStringList{"1000", "1000", "0"};
    QTest::newRow("rate 8%") << QList<Line>{{"A", "1", "1000"}} << "8%" << QStringList{"1000", "1080", "80"};
    QTest::newRow("negative quantity subtracts")
        << QList<Line>{{"A", "2", "1000"}, {"B", "-1", "500"}} << "0" << QStringList{"1500", "1500", "0"};
    QTest::newRow("free line clicked down to -1")
        << QList<Line>{{"A", "1", "700"}, {"", "-1", ""}} << "0" << QStringList{"700", "700", "0"};
    QTest::newRow("prices as free text") << QList<Line>{{"A", "1", "1,000"}, {"B", "1", "500円"}} << "0"
                                         << QStringList{"501", "501", "0"};
    QTest::newRow("lines 1 to 19 all count")
        << QList<Line>(19, {"A", "1", "100"}) << "10" << QStringList{"1900", "2090", "190"};
    // The total and the tax come from the subtotal as shown, rounded to 15 digits.
    QTest::newRow("more than 15 digits") << QList<Line>{{"A", "1", "1234567.891234567"}} << "100"
                                         << QStringList{"1234567.89123457", "2469135.78246914", "1234567.89123457"};
}

// Cancel at the first question shows the figures and settles nothing.
void TestSettlement::figures()
{
    QFETCH(QList<Line>, lines);
    QFETCH(QString, rate);
    QFETCH(QStringList, figures);
    OpenTable t;
    t.fill(lines, rate);
    const QStringList before = t.lineTexts();

    t.settle({MessageBox::Answer::Cancel});

    QCOMPARE(t.figures(), figures);
    QCOMPARE(t.env.messages.shown().size(), 1);
    QCOMPARE(t.env.messages.shown().first().text, "精算処理をしますか？");
    QCOMPARE(t.env.messages.shown().first().title, "精算処理確認");
    t.verifyNothingSettled(before);
}

void TestSettlement::settles_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<bool>("savedBefore");

    QTest::newRow("table 3 with a receipt") << 3 << true << true;
    QTest::newRow("table 3 without a receipt") << 3 << false << true;
    QTest::newRow("table 16") << 16 << true << true;
    QTest::newRow("table 18") << 18 << false << true;
    QTest::newRow("section never saved") << 1 << false << false;
}

void TestSettlement::settles()
{
    QFETCH(int, table);
    QFETCH(bool, receipt);
    QFETCH(bool, savedBefore);
    OpenTable t(table, u"山田"_qs, savedBefore);
    t.fill({{u"生ビール"_qs, "1", "1234"}}, "8");

    t.settle({MessageBox::Answer::Ok, receipt ? MessageBox::Answer::Ok : MessageBox::Answer::Cancel});

    QCOMPARE(t.env.messages.texts(), (QStringList{u"精算処理をしますか？"_qs, u"プリントしますか？"_qs}));
    QCOMPARE(t.env.messages.shown().at(1).title, "印刷確認");
    QCOMPARE(t.env.printer.documents().size(), receipt ? 1 : 0);
    if (receipt) {
        const RecordingPrinter::Document &printed = t.env.printer.documents().first();
        QCOMPARE(RecordingPrinter::texts(printed), expectedLines("settlement/receipt_tax_8.ref"));
        for (const RecordingPrinter::Line &line : printed)
            QCOMPARE(line.points, 12.0);
    }
    QCOMPARE(t.env.readBytes("nipou.txt"), expectedBytes("settlement/record_tax_8.ref"));
    QCOMPARE(t.dayTotals(), (QStringList{"1234", "98.72", "1332.72"}));

    // The table's customer is gone, its panel stays open; the sheet is closed.
    QCOMPARE(t.floor->combo(table)->text(), "");
    QVERIFY(t.floor->isTableOpen(table));
    QVERIFY(t.floor->isVisible());
    QTRY_VERIFY(t.sheet.isNull());

    // The section was deleted, then written again empty by the closing sheet.
    const std::unique_ptr<platform::SettingsStore> store = t.env.freshStore();
    QCOMPARE(store->read(t.section(), "myd99"), "");
    QVERIFY(t.isUnmarked(*store));
    for (int n = 1; n <= 57; ++n)
        QCOMPARE(store->read(t.section(), QStringLiteral("myd%1").arg(n)), "");
    QCOMPARE(store->read("save1", "myd81"), "8");
}

// What cannot be written in place of its file: a folder of the same name, which stops root too.
enum class Blocked { Nothing, Report, Store };

void TestSettlement::failureLeavesTheBillOpen_data()
{
    QTest::addColumn<RecordingPrinter::Fault>("fault");
    QTest::addColumn<Blocked>("blocked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("receipts"); // printed before the fault stopped the settlement

    QTest::newRow("no printer") << RecordingPrinter::Fault::NoPrinter << Blocked::Nothing << kPrintFailure << 0;
    QTest::newRow("print job fails") << RecordingPrinter::Fault::JobFails << Blocked::Nothing << kPrintFailure << 0;
    // Found before the receipt goes out: settling again would print a second one.
    QTest::newRow("daily report cannot be written") << RecordingPrinter::Fault::None << Blocked::Report
                                                    << u"日報に書き込めなかったため、精算を中止しました。"_qs << 0;
    // Found before anything is printed or recorded: the store could not take the emptied
    // table either, and its lines would come back to be settled a second time.
    QTest::newRow("settings cannot be written") << RecordingPrinter::Fault::None << Blocked::Store
                                                << u"設定を保存できなかったため、精算を中止しました。"_qs << 0;
}

// The bill stays open, untouched, and can be settled once the fault is put right, or without
// a receipt: it is recorded once.
void TestSettlement::failureLeavesTheBillOpen()
{
    QFETCH(RecordingPrinter::Fault, fault);
    QFETCH(Blocked, blocked);
    QFETCH(QString, message);
    QFETCH(int, receipts);
    OpenTable t;
    t.fill({{u"生ビール"_qs, "1", "1234"}}, "8");
    const QStringList before = t.lineTexts();
    t.env.printer.setFault(fault);
    const QString path = blocked == Blocked::Store ? t.env.settings->fileName() : t.env.dataPath("nipou.txt");
    if (blocked != Blocked::Nothing) {
        QVERIFY(QFile::rename(path, path + ".kept"));
        QVERIFY(QDir().mkdir(path));
    }

    t.settle({MessageBox::Answer::Ok, MessageBox::Answer::Ok});

    QCOMPARE(t.env.messages.shown().size(), 3);
    const QString shown = t.env.messages.texts().last();
    QVERIFY2(shown.startsWith(message), qPrintable(shown));
    if (blocked == Blocked::Store)
        QVERIFY2(shown.contains(t.env.settings->fileName()), qPrintable(shown)); // the store's own reason
    QCOMPARE(t.figures(), (QStringList{"1234", "1332.72", "98.72"}));
    QCOMPARE(t.env.printer.documents().size(), receipts);
    if (blocked != Blocked::Nothing) {
        QVERIFY(QDir().rmdir(path));
        QVERIFY(QFile::rename(path + ".kept", path));
    }
    t.env.printer = RecordingPrinter();
    t.verifyNothingSettled(before);

    t.env.messages.clear();
    t.settle({MessageBox::Answer::Ok, MessageBox::Answer::Cancel});
    QCOMPARE(t.env.messages.shown().size(), 2);
    QCOMPARE(t.env.readBytes("nipou.txt"), expectedBytes("settlement/record_tax_8.ref"));
    QCOMPARE(t.dayTotals(), (QStringList{"1234", "98.72", "1332.72"}));
    QTRY_VERIFY(t.sheet.isNull());
    QVERIFY(t.isUnmarked(*t.env.freshStore()));
}

void TestSettlement::figuresBeyondRange_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QString>("rate");

    QTest::newRow("product overflows") << QList<Line>{{"A", "1e300", "1e300"}} << "0";
    QTest::newRow("quantity beyond range") << QList<Line>{{"A", "1e400", "1"}} << "0";
    QTest::newRow("rate beyond range") << QList<Line>{{"A", "1", "1"}} << "1e999";
    QTest::newRow("total overflows") << QList<Line>{{"A", "1", "1e308"}} << "100";
}

// A bill that cannot be computed is not settled on a wrong figure.
void TestSettlement::figuresBeyondRange()
{
    QFETCH(QList<Line>, lines);
    QFETCH(QString, rate);
    OpenTable t;
    t.fill(lines, rate);
    const QStringList before = t.lineTexts();

    t.settle({});

    QCOMPARE(t.env.messages.shown().size(), 1);
    QVERIFY(!t.env.messages.shown().first().question);
    QCOMPARE(t.figures(), (QStringList{"", "", ""}));
    t.verifyNothingSettled(before);
}

QTEST_MAIN(TestSettlement)
#include "tst_settlement.moc"
