#pragma once

#include <QDateTime>
#include <QLocale>

// The present date and time as the user's regional settings write it for receipts, the daily
// report and the floor board's caption.
namespace platform::DateTimeText {

// The short date, one blank, the long time without its time zone; at exactly midnight the
// date alone.
QString general(const QDateTime &when, const QLocale &locale = QLocale());

} // namespace platform::DateTimeText
