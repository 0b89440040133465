#include "dayclose/DayTotals.h"
#include "dayclose/ReportLines.h"
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/controls/Label.h"
#include "platform/files/TextFiles.h"
#include "support/TestEnvironment.h"

#include <QTest>

using floor_board::Form1;
namespace ReportLines = dayclose::ReportLines;

namespace {

const QString kWhen = u"2026/12/12 18:00:00"_qs;
const QString kLeftOut = u"日報（nipou.txt）に、計算できない金額の精算があります。その精算は、この日の集計に入れていません。"_qs;

QByteArray fileLines(const QStringList &lines, const QByteArray &lineEnd)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += platform::TextFiles::encode(line) + lineEnd;
    return bytes;
}

// A settlement record as the settlement writes it, 10 lines.
QByteArray record(const QString &subtotal, const QString &tax, const QString &total,
                  const QByteArray &lineEnd = "\r\n", const QString &customer = u"山田"_qs)
{
    return fileLines(ReportLines::settlementRecord(customer, {subtotal, tax, total}, kWhen), lineEnd);
}

// A day-total block as day close writes it, 7 lines.
QByteArray block(const QString &subtotal, const QString &tax, const QString &total, const QByteArray &lineEnd = "\r\n")
{
    return fileLines(ReportLines::dayTotalBlock({subtotal, tax, total}, kWhen), lineEnd);
}

QString leftOut(const QStringList &lines)
{
    return kLeftOut + u'\n' + lines.join(u'\n');
}

} // namespace

class TestDayTotals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void startUpCarriesTheDayOver_data();
    void startUpCarriesTheDayOver();
    void theLabelsShowTheOneSum();
};

void TestDayTotals::startUpCarriesTheDayOver_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QStringList>("dayTotals");
    QTest::addColumn<QString>("message");

    const QStringList none{"", "", ""};
    const QByteArray r1000 = record("1000", "100", "1100");
    const QByteArray r2500 = record("2500", "250", "2750");
    const QByteArray closed = record("4440", "444", "4884") + block("4440", "444", "4884");

    QTest::newRow("an empty report") << QByteArray() << none << QString();
    QTest::newRow("no day-total block: every record counts")
        << r1000 + r2500 << QStringList{"3500", "350", "3850"} << QString();
    QTest::newRow("only a closed day") << closed << none << QString();
    QTest::newRow("several closed days: only the records after the last block")
        << closed + r2500 + block("2500", "250", "2750") + closed + r1000 + r2500
        << QStringList{"3500", "350", "3850"} << QString();
    QTest::newRow("a block that ran on from a line left without its end")
        << r1000 + "note" + block("1000", "100", "1100") + r2500 << QStringList{"2500", "250", "2750"} << QString();
    QTest::newRow("last record without its line ends")
        << r1000 + r2500.chopped(4) << QStringList{"3500", "350", "3850"} << QString();
    QTest::newRow("CR line ends")
        << record("1000", "100", "1100", "\r") + block("1", "1", "1", "\r") + record("2500", "250", "2750", "\r")
               + record("1000", "100", "1100", "\r")
        << QStringList{"3500", "350", "3850"} << QString();
    // As everywhere in the list files, a lone LF ends no line: the report is one long line
    // that holds no record.
    QTest::newRow("LF line ends are no line ends")
        << record("1000", "100", "1100", "\n") + record("2500", "250", "2750", "\n") << none << QString();
    // Each sum is taken from the text of the one before, at most 15 digits: 0.4 added to a
    // hundred million million is lost each time, where a sum of the numbers would keep 2.
    QByteArray small;
    for (int i = 0; i < 5; ++i)
        small += record("0.4", "0", "0.4");
    QTest::newRow("each sum from the text of the one before")
        << record("100000000000000", "0", "100000000000000") + small
        << QStringList{"100000000000000", "0", "100000000000000"} << QString();
    QTest::newRow("figures summed as the settlements add them")
        << record("0.1", "0.01", "0.11") + record("0.2", "0.02", "0.22") + record("1234", "98.72", "1332.72")
        << QStringList{"1234.3", "98.75", "1333.05"} << QString();
    // 表 ソ 能 ポ: second bytes that read as '\', '\', '\' and '|' on their own.
    QTest::newRow("a name whose second bytes look like ASCII")
        << r1000 + record("2500", "250", "2750", "\r\n", u"表ソ能ポ"_qs) + record("1", "2", "3", "\r\n", u"表"_qs)
        << QStringList{"3501", "352", "3853"} << QString();

    QTest::newRow("one figure out of range among good ones")
        << r1000 + record("1e999", "100", "1100") + r2500 << QStringList{"3500", "350", "3850"}
        << leftOut({u"16行目: 小計 1e999　円"_qs});
    QTest::newRow("out of range in the total, CR line ends")
        << record("1000", "100", "1100", "\r") + record("1000", "100", "-1e400", "\r")
               + record("2500", "250", "2750", "\r")
        << QStringList{"3500", "350", "3850"} << leftOut({u"18行目: 合計 -1e400　円"_qs});
    QTest::newRow("a sum beyond range")
        << record("1e308", "0", "1e308") + record("1e308", "0", "1") + r1000
        << QStringList{"1E+308", "100", "1E+308"} << leftOut({u"16行目: 小計 1e308　円"_qs});
    // Numbered in the whole file, with the closed days above the part that is read.
    QTest::newRow("lines counted from the top of the report")
        << closed + closed + r1000 + record("1", "1e999", "1") + r2500 << QStringList{"3500", "350", "3850"}
        << leftOut({u"51行目: TAX  1e999　円"_qs});

    QByteArray many = r1000;
    QStringList named;
    for (int i = 0; i < 12; ++i) {
        many += record("1e999", "1", "1");
        if (i < 10)
            named << u"%1行目: 小計 1e999　円"_qs.arg(10 * (i + 1) + 6);
    }
    many += r2500;
    named << u"ほか2件"_qs;
    QTest::newRow("many left out: ten named, the rest counted")
        << many << QStringList{"3500", "350", "3850"} << leftOut(named);
}

// The next start after a run cut off before day close (a kill, a power cut) carries the day
// over from the report, through the floor board's own start.
void TestDayTotals::startUpCarriesTheDayOver()
{
    QFETCH(QByteArray, report);
    QFETCH(QStringList, dayTotals);
    QFETCH(QString, message);
    TestEnvironment env;
    env.writeBytes("nipou.txt", report);
    Form1 floor(env.services());
    floor.showForm();

    QCOMPARE(floor.startUpError(), "");
    QCOMPARE((QStringList{floor.daySubtotal()->caption(), floor.dayTax()->caption(), floor.dayTotal()->caption()}),
             dayTotals);
    const dayclose::DayTotals::Figures &sums = floor.dayTotals()->figures();
    QCOMPARE((QStringList{sums.subtotal, sums.tax, sums.total}), dayTotals);
    QCOMPARE(env.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(env.readBytes("nipou.txt"), report);
}

// The settlement and day close work on the one object; its labels follow every change.
void TestDayTotals::theLabelsShowTheOneSum()
{
    TestEnvironment env;
    env.writeBytes("nipou.txt", record("1234", "98.72", "1332.72"));
    Form1 floor(env.services());
    floor.showForm();
    dayclose::DayTotals &day = *floor.dayTotals();

    QVERIFY(day.add({"4440", "444", "4884"}));
    QCOMPARE(floor.daySubtotal()->caption(), "5674");
    QCOMPARE(floor.dayTax()->caption(), "542.72");
    QCOMPARE(floor.dayTotal()->caption(), "6216.72");

    // A bill with a figure, or a sum, beyond range changes nothing.
    QVERIFY(!day.add({"1", "1e999", "1"}));
    QVERIFY(day.add({"1", "0", "1.7e308"}));
    QVERIFY(!day.add({"1", "0", "1.7e308"}));
    QCOMPARE((QStringList{floor.daySubtotal()->caption(), floor.dayTax()->caption(), floor.dayTotal()->caption()}),
             (QStringList{"5675", "542.72", "1.7E+308"}));
}

QTEST_MAIN(TestDayTotals)
#include "tst_daytotals.moc"
