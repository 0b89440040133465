/*
 * Checks the pure line builders of settlement::ReportLines. receipt compares the 31 receipt lines
 * with reference text, as the receipt test does. fileEntries appends a settlement record or a
 * day-total block to nipou.txt in a fresh TestEnvironment. It then compares the written bytes with
 * a reference file and reads the lines back to show the file format round-trips.
 */
#include "platform/Application.h"
#include "settlement/ReportLines.h"
#include "support/ExpectedFiles.h"
#include "support/TestEnvironment.h"

#include <QTest>

using settlement::ReportLines::Figures;
namespace ReportLines = settlement::ReportLines;

namespace {

const QString kWhen = u"2026/12/12 18:00:00"_qs;

// Pads a caption list with empty strings up to 19 entries; a longer list passes unchanged.
QStringList nineteen(QStringList captions)
{
    while (captions.size() < 19)
        captions.append(QString());
    return captions;
}

} // namespace

class TestReportLines : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void receipt_data();
    void receipt();
    void fileEntries_data();
    void fileEntries();
};

void TestReportLines::receipt_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("quantities");
    QTest::addColumn<QStringList>("figures");
    QTest::addColumn<QString>("ref");

    QTest::newRow("three used lines, one negative")
        << u"佐藤"_qs << nineteen({u"生ビール"_qs, u"枝豆"_qs, u"ウーロン茶"_qs}) << nineteen({"3", "-1", "12"})
        << QStringList{"1234", "98.72", "1332.72"} << "receipt_three_lines.ref";
    QTest::newRow("no name, no used line")
        << QString() << nineteen({}) << nineteen({}) << QStringList{"0", "0", "0"} << "receipt_no_name_no_lines.ref";
}

void TestReportLines::receipt()
{
    QFETCH(QString, customer);
    QFETCH(QStringList, items);
    QFETCH(QStringList, quantities);
    QFETCH(QStringList, figures);
    QFETCH(QString, ref);

    const QStringList lines =
        ReportLines::receipt(customer, items, quantities, {figures[0], figures[1], figures[2]}, kWhen);
    // Exactly 31 lines whatever the customer or the number of used lines.
    QCOMPARE(lines.size(), 31);
    QCOMPARE(lines.join(u'\n') + u'\n', QString::fromUtf8(expectedBytes("settlement/" + ref)));
}

void TestReportLines::fileEntries_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("ref");

    // Figures in the order subtotal, tax, total, matching the 8 % case 1234 + 98.72 = 1332.72.
    QTest::newRow("record, tax 8 %") << ReportLines::settlementRecord(u"山田"_qs, {"1234", "98.72", "1332.72"}, kWhen)
                                     << "record_tax_8.ref";
    QTest::newRow("record, no name, no lines")
        << ReportLines::settlementRecord(QString(), {"0", "0", "0"}, kWhen) << "record_no_name_no_lines.ref";
    // 5674 + 542.72 = 6216.72: a day-total block built from the sums of two settlements.
    QTest::newRow("block of two settlements")
        << ReportLines::dayTotalBlock({"5674", "542.72", "6216.72"}, kWhen) << "block_two_settlements.ref";
    // An empty figure list is the case of a day with no settlement at all.
    QTest::newRow("block of a day without settlement")
        << ReportLines::dayTotalBlock({}, kWhen) << "block_no_settlement.ref";
}

// The entries as they reach the file: Shift-JIS with its two-byte full-width space, CR LF.
void TestReportLines::fileEntries()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, ref);
    TestEnvironment env;
    // A fresh environment per row, so nipou.txt holds only this row's lines and the byte
    // comparison is exact.
    QVERIFY(env.files->appendLines("nipou.txt", lines));
    QCOMPARE(env.readBytes("nipou.txt"), expectedBytes("settlement/" + ref));
    // Reading back must give the same strings, so the encoding and line ends lose nothing for
    // these lines.
    QCOMPARE(env.files->readAll("nipou.txt").lines, lines);
}

QTEST_MAIN(TestReportLines)
#include "tst_reportlines.moc"
