/*
 * Checks DateText's general date text and weekday names against fixed strings for several locales.
 * The rows expect the date with its time, but the date alone when the time is midnight to the
 * whole second. Each test slot reads its rows from its _data companion through QFETCH.
 */
#include "platform/DateText.h"

#include <QTest>

using namespace platform;

class TestDateText : public QObject
{
    Q_OBJECT
private slots:
    void generalDate_data();
    void generalDate();
    void weekdayName_data();
    void weekdayName();
};

void TestDateText::generalDate_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("expected");

    // One fixed day in every row keeps the date part constant, so only the time and the locale
    // change from row to row.
    const QDate day(2026, 12, 12);
    QTest::newRow("ja evening") << "ja_JP" << QDateTime(day, QTime(18, 5, 7)) << u"2026/12/12 18:05:07"_qs;
    QTest::newRow("ja midnight: date alone") << "ja_JP" << QDateTime(day, QTime(0, 0)) << "2026/12/12";
    // Half a second past midnight still counts as midnight: the expected text drops the time, so
    // milliseconds alone do not bring the time back.
    QTest::newRow("ja half a second past midnight") << "ja_JP" << QDateTime(day, QTime(0, 0, 0, 500)) << "2026/12/12";
    // One whole second past midnight brings the time back, with the hour unpadded (0, not 00)
    // while minutes and seconds keep two digits.
    QTest::newRow("ja one second past midnight")
        << "ja_JP" << QDateTime(day, QTime(0, 0, 1)) << u"2026/12/12 0:00:01"_qs;
    QTest::newRow("ja last second of the day")
        << "ja_JP" << QDateTime(day, QTime(23, 59, 59)) << u"2026/12/12 23:59:59"_qs;
    // Regional forms, without the time-zone name that the long time form would add.
    QTest::newRow("en_US") << "en_US" << QDateTime(day, QTime(18, 5, 7)) << "12/12/26 6:05:07 PM";
    // Expected here: a two-digit year and a 24-hour clock.
    QTest::newRow("de_DE") << "de_DE" << QDateTime(day, QTime(18, 5, 7)) << "12.12.26 18:05:07";
    // The time takes the locale's dots rather than colons.
    QTest::newRow("fi_FI: the locale's own separators")
        << "fi_FI" << QDateTime(day, QTime(18, 5, 7)) << "12.12.2026 18.05.07";
    // Long forms in words give figures with colons, the hour and the afternoon mark as the
    // short time has them.
    QTest::newRow("ko_KR: mark first") << "ko_KR" << QDateTime(day, QTime(18, 5, 7)) << u"26. 12. 12. 오후 6:05:07"_qs;
    QTest::newRow("bg_BG: quoted word") << "bg_BG" << QDateTime(day, QTime(8, 5, 7)) << u"12.12.26 г. 8:05:07"_qs;
}

void TestDateText::generalDate()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, when);
    QFETCH(QString, expected);
    // QLocale is built from its name, so the expected text depends on that locale's data and not
    // on the machine's own settings.
    QCOMPARE(DateText::generalDate(when, QLocale(locale)), expected);
}

void TestDateText::weekdayName_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    // 12 December 2026 is a Saturday, so the 13th is a Sunday and the 14th a Monday.
    QTest::newRow("ja Sunday") << "ja_JP" << QDate(2026, 12, 13) << u"日曜日"_qs;
    QTest::newRow("ja Saturday") << "ja_JP" << QDate(2026, 12, 12) << u"土曜日"_qs;
    QTest::newRow("en Monday") << "en_US" << QDate(2026, 12, 14) << "Monday";
}

void TestDateText::weekdayName()
{
    QFETCH(QString, locale);
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(DateText::weekdayName(date, QLocale(locale)), expected);
}

QTEST_MAIN(TestDateText)
#include "tst_datetext.moc"
