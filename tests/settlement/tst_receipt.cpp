/*
 * Checks the 31 receipt lines built for a customer, 19 item and quantity captions, three figures
 * and a time against stored reference files, one data row per case. The lines are joined with
 * newlines and compared as text with the file's contents.
 */
#include "platform/Application.h"
#include "settlement/Receipt.h"
#include "support/ExpectedFiles.h"

#include <QTest>

namespace {

const QString kWhen = u"2026/12/12 18:00:00"_qs;

// Pads a caption list with empty strings up to the 19 lines a receipt takes; a longer list is left
// as it is.
QStringList nineteen(QStringList captions)
{
    while (captions.size() < 19)
        captions.append(QString());
    return captions;
}

} // namespace

class TestReceipt : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void receipt_data();
    void receipt();
};

void TestReceipt::receipt_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("quantities");
    QTest::addColumn<QStringList>("figures");
    QTest::addColumn<QString>("ref");

    // The quantity "-1" checks that a negative line is printed as given.
    QTest::newRow("three used lines, one negative")
        << u"佐藤"_qs << nineteen({u"生ビール"_qs, u"枝豆"_qs, u"ウーロン茶"_qs}) << nineteen({"3", "-1", "12"})
        << QStringList{"1234", "98.72", "1332.72"} << "receipt_three_lines.ref";
    QTest::newRow("no name, no used line")
        << QString() << nineteen({}) << nineteen({}) << QStringList{"0", "0", "0"} << "receipt_no_name_no_lines.ref";
}

void TestReceipt::receipt()
{
    QFETCH(QString, customer);
    QFETCH(QStringList, items);
    QFETCH(QStringList, quantities);
    QFETCH(QStringList, figures);
    QFETCH(QString, ref);

    const QStringList lines =
        settlement::receipt(customer, items, quantities, {figures[0], figures[1], figures[2]}, kWhen);
    // The count is checked first, so a missing or extra line fails here with a clear count and not
    // as a large text difference.
    QCOMPARE(lines.size(), 31);
    // The trailing newline matches the newline that ends the reference file.
    QCOMPARE(lines.join(u'\n') + u'\n', QString::fromUtf8(expectedBytes("settlement/" + ref)));
}

QTEST_MAIN(TestReceipt)
#include "tst_receipt.moc"
