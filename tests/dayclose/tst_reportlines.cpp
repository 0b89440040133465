/*
 * Checks that the ReportLines builders produce settlement records and day total blocks which,
 * appended to nipou.txt, match reference files byte for byte and read back as the same lines. A
 * fixed timestamp keeps the references stable.
 */
#include "platform/Application.h"
#include "dayclose/ReportLines.h"
#include "support/ExpectedFiles.h"
#include "support/TestEnvironment.h"

#include <QTest>

using dayclose::ReportLines::Figures;
namespace ReportLines = dayclose::ReportLines;

namespace {

const QString kWhen = u"2026/12/12 18:00:00"_qs;

} // namespace

class TestReportLines : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void fileEntries_data();
    void fileEntries();
};

void TestReportLines::fileEntries_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("ref");

    // The record takes a name, the subtotal, tax and total figures, and the time.
    QTest::newRow("record, tax 8 %") << ReportLines::settlementRecord(u"山田"_qs, {"1234", "98.72", "1332.72"}, kWhen)
                                     << "record_tax_8.ref";
    QTest::newRow("record, no name, no lines")
        << ReportLines::settlementRecord(QString(), {"0", "0", "0"}, kWhen) << "record_no_name_no_lines.ref";
    QTest::newRow("block of two settlements")
        << ReportLines::dayTotalBlock({"5674", "542.72", "6216.72"}, kWhen) << "block_two_settlements.ref";
    QTest::newRow("block of a day without settlement")
        << ReportLines::dayTotalBlock({}, kWhen) << "block_no_settlement.ref";
}

// The entries as they reach the file: Shift-JIS with its two-byte full-width space, CR LF.
void TestReportLines::fileEntries()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, ref);
    TestEnvironment env;
    QVERIFY(env.files->appendLines("nipou.txt", lines));
    QCOMPARE(env.readBytes("nipou.txt"), expectedBytes("settlement/" + ref));
    // Reading the file back must give exactly the lines that were appended, so the encoding
    // round-trips.
    QCOMPARE(env.files->readAll("nipou.txt").lines, lines);
}

QTEST_MAIN(TestReportLines)
#include "tst_reportlines.moc"
