/*
 * Checks NumberText's reading and writing. The rows expect read to take the number at the start of
 * the text and stop at the first character that cannot continue it, giving 0 where no number
 * starts. read gives no value at all when the number overflows a double, and readOr0 gives 0 then.
 * write is expected to give at most fifteen significant digits, E notation for values outside
 * that, and empty text for infinity and NaN.
 */
#include "platform/NumberText.h"

#include <QTest>

#include <limits>

using namespace platform;

class TestNumberText : public QObject
{
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void outOfRange_data();
    void outOfRange();
    void writes_data();
    void writes();
    void roundTrip();
};

void TestNumberText::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("percent sign ends it") << "8%" << 8.0;
    // The comma is not a grouping mark: reading stops there with 1.
    QTest::newRow("grouping comma ends it") << "1,000" << 1.0;
    // Spaces are skipped anywhere, even between digits, so " 1 2 3 " reads as 123. Tab and line
    // feed are skipped as well, but a carriage return ends the number.
    QTest::newRow("blanks between digits") << " 1 2 3 " << 123.0;
    QTest::newRow("tab and line feed skipped") << "\t4\n5" << 45.0;
    QTest::newRow("carriage return stops") << "4\r5" << 4.0;
    QTest::newRow("negative") << "-12.5" << -12.5;
    QTest::newRow("blank after sign") << "- 7" << -7.0;
    QTest::newRow("plus sign") << "+3" << 3.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    // Only one decimal point is taken: the second ends the number, so 1.2.3 gives 1.2.
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("exponent") << "1.5e3" << 1500.0;
    QTest::newRow("capital exponent with sign") << "25E-1" << 2.5;
    // An e with no digits after it is dropped rather than failing the read: 7e and 7e+ both read
    // as 7.
    QTest::newRow("exponent without digits") << "7e" << 7.0;
    QTest::newRow("exponent sign without digits") << "7e+" << 7.0;
    // With no digits before it, e starts no number, so e5 reads as 0, not as 1e5.
    QTest::newRow("exponent alone") << "e5" << 0.0;
    // Only ASCII 0-9 count as digits. Full-width digits and a leading yen sign give 0, while a
    // trailing 円 only ends the number.
    QTest::newRow("full-width digits are not digits") << "１２" << 0.0;
    QTest::newRow("yen sign first") << "¥500" << 0.0;
    QTest::newRow("digits then text") << "500円" << 500.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    // Underflow is not out of range: 1e-400 rounds to 0 and still has a value, unlike 1e400 below.
    QTest::newRow("tiny underflows to zero") << "1e-400" << 0.0;
}

void TestNumberText::reads()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    const std::optional<double> read = NumberText::read(text);
    // Every row here must have a value; only out-of-range text gives none.
    QVERIFY(read.has_value());
    QCOMPARE(*read, value);
    QCOMPARE(NumberText::readOr0(text), value);
}

void TestNumberText::outOfRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("huge exponent") << "1e400";
    QTest::newRow("negative huge") << "-1e999";
    // 400 nines go past the largest double (about 1.8e308) with no exponent at all.
    QTest::newRow("four hundred digits") << QString(400, u'9');
}

void TestNumberText::outOfRange()
{
    QFETCH(QString, text);
    QVERIFY(!NumberText::read(text).has_value());
    QCOMPARE(NumberText::readOr0(text), 0.0);
}

void TestNumberText::writes_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // 3/100*1234 is not exactly 37.02 in binary, and writing to fifteen significant digits hides
    // the error.
    QTest::newRow("3% of 1234") << 3.0 / 100 * 1234 << "37.02";
    // Whatever small error the binary sum carries is rounded away at fifteen digits, leaving 1080
    // with no decimal point.
    QTest::newRow("total with 8% tax") << 8.0 / 100 * 1000 + 1000 << "1080";
    QTest::newRow("zero") << 0.0 << "0";
    // Negative zero is written without its sign.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("whole") << 1500.0 << "1500";
    QTest::newRow("negative") << -250.5 << "-250.5";
    QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
    // 1e15 has sixteen digits, one more than fit, so it goes to E form; 123456789012345 has
    // fifteen and stays plain.
    QTest::newRow("beyond fifteen digits") << 1e15 << "1E+15";
    QTest::newRow("a third") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("small") << 0.0001 << "0.0001";
    // 0.0001 stays plain while 1e-7 turns to E form with an unpadded exponent.
    QTest::newRow("tiny") << 1e-7 << "1E-7";
    QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << "";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
}

void TestNumberText::writes()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(NumberText::write(value), text);
}

void TestNumberText::roundTrip()
{
    // Each value must come back exactly after a write and a read, including those written in E
    // form, which read must accept with a capital E and a signed exponent.
    for (double v : {37.02, -0.5, 1e-7, 1e15, 1234567.891})
        QCOMPARE(NumberText::readOr0(NumberText::write(v)), v);
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
