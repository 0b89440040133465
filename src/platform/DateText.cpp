#include "platform/DateText.h"

#include <QRegularExpression>

namespace platform::DateText {

namespace {

// Drops the time-zone fields ("t" and its longer forms) outside quoted literals.
QString withoutTimeZone(const QString &format)
{
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        result += c;
    }
    return result.trimmed();
}

// Whether a time format writes words beside the figures: quoted text, or letters that are no
// field of a time ("時", "分" and "秒" in Japanese).
bool holdsWords(const QString &format)
{
    static const QString fieldLetters = QStringLiteral("hHmszapAPt");
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (c.isLetter() && (quoted || !fieldLetters.contains(c)))
            return true;
    }
    return false;
}

// Hours, minutes and seconds with colons, with the hour and the morning or afternoon mark
// as the locale's short time writes them, and in its order: "H:mm:ss" for Japanese.
QString figuresOnly(const QString &shortFormat)
{
    QString format = shortFormat;
    format.remove(QRegularExpression(QStringLiteral("'[^']*'")));
    const QRegularExpressionMatch hour = QRegularExpression(QStringLiteral("HH|H|hh|h")).match(format);
    const QRegularExpressionMatch mark = QRegularExpression(QStringLiteral("AP|ap|A|a")).match(format);
    const QString hourField = hour.hasMatch() ? hour.captured() : QStringLiteral("H");
    const QString clock = hourField + QStringLiteral(":mm:ss");
    if (mark.hasMatch() && hour.hasMatch() && mark.capturedStart() < hour.capturedStart())
        return mark.captured() + u' ' + clock;
    if (mark.hasMatch())
        return clock + u' ' + mark.captured();
    // A twelve-hour clock needs its mark.
    return hourField.startsWith(u'h') ? clock + QStringLiteral(" AP") : clock;
}

} // namespace

QString longTime(const QTime &time, const QLocale &locale)
{
    const QString longForm = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    const QString format = holdsWords(longForm) ? figuresOnly(locale.timeFormat(QLocale::ShortFormat)) : longForm;
    return locale.toString(time, format);
}

QString generalDate(const QDateTime &when, const QLocale &locale)
{
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    const QTime time = when.time();
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return date;
    return date + u' ' + longTime(time, locale);
}

QString weekdayName(const QDate &date, const QLocale &locale)
{
    return locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
}

} // namespace platform::DateText
