#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Dates and times as the user's regional settings write them.
namespace platform::DateText {

// The general date form: the short date, a blank and the long time; in the second
// 0:00:00 the date alone.
QString generalDate(const QDateTime &when, const QLocale &locale = QLocale());

// The long time form without the time-zone name: the desktop's long time shows the wall
// clock only. Where the locale's long form spells the clock out in words ("18時05分07秒"),
// hours, minutes and seconds with colons instead ("18:05:07"), as a desktop's long time
// reads in that locale.
QString longTime(const QTime &time, const QLocale &locale = QLocale());

// The full weekday name, "土曜日" in a Japanese locale.
QString weekdayName(const QDate &date, const QLocale &locale = QLocale());

} // namespace platform::DateText
