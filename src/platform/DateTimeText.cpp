#include "platform/DateTimeText.h"

namespace platform::DateTimeText {

namespace {

// The locale's long time names the time zone ("t"); a general date shows none.
QString longTimeWithoutZone(const QLocale &locale)
{
    QString pattern = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        result.append(c);
    }
    return result.trimmed();
}

} // namespace

QString general(const QDateTime &when, const QLocale &locale)
{
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    const QTime time = when.time();
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return date;
    return date + u' ' + locale.toString(time, longTimeWithoutZone(locale));
}

} // namespace platform::DateTimeText
