/*
 * Checks DateTimeText::general. For ja_JP, the rows expect the date, then hour, minute and second
 * marked by 時, 分 and 秒, or the date alone at midnight; for other locales, the short regional form.
 */
#include "platform/DateTimeText.h"

#include <QTest>

using platform::DateTimeText::general;

class TestDateTimeText : public QObject
{
    Q_OBJECT
private slots:
    void general_data();
    void general();
};

void TestDateTimeText::general_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("text");

    const QDate day(2026, 12, 12);
    QTest::newRow("evening") << "ja_JP" << QDateTime(day, QTime(18, 0)) << u"2026/12/12 18時00分00秒"_qs;
    QTest::newRow("morning, no leading zero on the hour") << "ja_JP" << QDateTime(day, QTime(9, 5, 3)) << u"2026/12/12 9時05分03秒"_qs;
    QTest::newRow("midnight: the date alone") << "ja_JP" << QDateTime(day, QTime(0, 0)) << u"2026/12/12"_qs;
    // 500 ms past midnight still expects the date alone: midnight is judged to the whole second.
    QTest::newRow("within the midnight second") << "ja_JP" << QDateTime(day, QTime(0, 0, 0, 500)) << u"2026/12/12"_qs;
    QTest::newRow("one second past midnight") << "ja_JP" << QDateTime(day, QTime(0, 0, 1)) << u"2026/12/12 0時00分01秒"_qs;
    QTest::newRow("other regional settings") << "de_DE" << QDateTime(day, QTime(18, 0)) << "12.12.26 18:00:00";
}

void TestDateTimeText::general()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, when);
    QFETCH(QString, text);
    // The leading :: picks the function brought in by the using-declaration; plain general would
    // name this slot itself.
    QCOMPARE(::general(when, QLocale(locale)), text);
}

QTEST_MAIN(TestDateTimeText)
#include "tst_datetimetext.moc"
