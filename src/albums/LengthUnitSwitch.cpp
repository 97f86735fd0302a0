#include "albums/LengthUnitSwitch.h"

#include "albums/AlbumGeometry.h"

#include <QLocale>
#include <cmath>

namespace {
constexpr double kMmPerInch = 25.4;
}

QString LengthUnitSwitch::convert(const QString& typed, const QString& from, const QString& to)
{
    const bool fromInches = AlbumGeometry::isInches(from);
    const bool toInches = AlbumGeometry::isInches(to);
    if (fromInches == toInches)
        return typed;
    bool isNumber = false;
    const double value = QLocale::c().toDouble(typed.trimmed(), &isNumber);
    if (!isNumber || !std::isfinite(value))
        return typed;
    const double converted = toInches ? value / kMmPerInch : value * kMmPerInch;
    const int decimals = toInches ? 4 : 3;
    QString text = QLocale::c().toString(converted, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString LengthUnitSwitch::switched(const QString& shown, const QString& from, const QString& to)
{
    if (AlbumGeometry::isInches(from) == AlbumGeometry::isInches(to))
        return shown;
    QString next;
    if (!m_shown.isNull() && shown == m_shown && AlbumGeometry::isInches(m_typedUnits) == AlbumGeometry::isInches(to))
        next = m_typed;
    else
        next = convert(shown, from, to);
    m_typed = shown;
    m_typedUnits = from;
    m_shown = next;
    return next;
}
