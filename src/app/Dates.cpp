#include "app/Dates.h"

#include "app/AppContext.h"
#include "app/TextHelpers.h"
#include "app/WholeNumbers.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>
#include <array>
#include <cmath>

namespace {
const std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
} // namespace

namespace Globals {

QString convertIntToDayStr(int dayOfWeek)
{
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return QString();
    return QString::fromLatin1(kDays[dayOfWeek - 1]);
}

QString convertIntToMonthStr(int month)
{
    if (month < 1 || month > 12)
        return QString();
    return QString::fromLatin1(kMonths[month - 1]);
}

QString shortTimeText(const QTime& time, const QLocale& locale)
{
    // The seconds field goes with the separator before it.
    static const QRegularExpression seconds(QStringLiteral("[.:]?s{1,2}"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return locale.toString(time, format.trimmed());
}

QString toggleMonth(const QVariant& value)
{
    const QString text = value.toString();
    for (int i = 0; i < 12; ++i)
        if (text.compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0)
            return QString::number(i + 1);
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (ok && number >= 1 && number <= 12)
        return convertIntToMonthStr(number);
    return QString();
}

std::optional<QDateTime> convertStrToDate(const QString& text, bool commaForm, int utcOffsetSeconds)
{
    if (text.isEmpty())
        return std::nullopt;
    QString t = text.trimmed();

    if (!commaForm) {
        // Date and time are read apart so that no local-time rule (a
        // daylight-saving gap) touches a text that is UTC.
        const QString datePart = t.section(QLatin1Char(' '), 0, 0);
        const QString timePart = t.section(QLatin1Char(' '), 1);
        const QDate date = QDate::fromString(datePart, QStringLiteral("yyyy-MM-dd"));
        const QTime time = timePart.isEmpty() ? QTime(0, 0) : QTime::fromString(timePart, QStringLiteral("HH:mm:ss"));
        if (!date.isValid() || !time.isValid())
            return std::nullopt;
        return QDateTime(date, time, Qt::UTC).toOffsetFromUtc(utcOffsetSeconds);
    }

    t.chop(4); // the zone letters are not read
    const QStringList halves = t.split(QLatin1Char(','));
    if (halves.size() != 2)
        return std::nullopt;
    const int year = truncatedInteger<int>(leadingNumber(halves[1].trimmed()));
    const QStringList words = halves[0].trimmed().split(QLatin1Char(' '));
    if (words.size() != 3)
        return std::nullopt;
    const int month = toggleMonth(words[1]).toInt();
    const int day = truncatedInteger<int>(leadingNumber(words[2]));
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt; // no month name, or a day the month does not have
    return QDateTime(date, QTime(0, 0));
}

std::optional<QDateTime> convertStrToDate(const QString& text, bool commaForm)
{
    const QDateTime today = appContext().today.isValid() ? appContext().today : QDateTime::currentDateTime();
    return convertStrToDate(text, commaForm, today.offsetFromUtc());
}

} // namespace Globals
