#pragma once
// Short English day and month names, the time of day as the proofing texts
// show it, and the two date texts of the proofing service's replies.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

namespace Globals {

// 1 "Sun" … 7 "Sat"; anything else gives empty text.
QString convertIntToDayStr(int dayOfWeek);
// 1 "Jan" … 12 "Dec"; anything else gives empty text.
QString convertIntToMonthStr(int month);
// Hours and minutes in the locale's short time form, without the seconds
// that some locales' short form carries ("09:15", "9:15 AM").
QString shortTimeText(const QTime& time, const QLocale& locale);
// A month name (any case) gives its number as text ("1"…"12"); a number
// 1…12 gives its name; anything else gives empty text.
QString toggleMonth(const QVariant& value);

// commaForm false: a UTC time in SQL form ("2024-07-01 18:30:00", a date
// alone is accepted too), returned in local time at `utcOffsetSeconds`.
// commaForm true: "Wed Jan 15, 2025 GMT" gives local midnight of that day
// (the last four characters are not read).
// Empty or malformed text gives no date.
std::optional<QDateTime> convertStrToDate(const QString& text, bool commaForm, int utcOffsetSeconds);

// The same, at the UTC offset of the program's start-up date (appContext().today).
std::optional<QDateTime> convertStrToDate(const QString& text, bool commaForm);

} // namespace Globals
