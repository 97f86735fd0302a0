#include "albums/AlbumGeometry.h"

#include "model/LeadingNumber.h"

#include <QLocale>
#include <cmath>

namespace AlbumGeometry {

double typedNumber(const QString& text)
{
    return leadingNumber(text);
}

bool isInches(const QString& units)
{
    return units.compare(QLatin1String("Inches"), Qt::CaseInsensitive) == 0;
}

PixelSize albumPixels(double w, double h, double t, double d, const QString& units)
{
    PixelSize size;
    if (isInches(units)) {
        size.height = d * h;
        size.width = d * (w * 2);
        size.trim = d * t;
    } else {
        size.height = d * (h / 25.4);
        size.width = d * ((w / 25.4) * 2);
        size.trim = d * (t / 25.4);
    }
    return size;
}

PixelSize presetPixels(double pageWidth, double pageHeight, double trimMm, double dpi)
{
    PixelSize size;
    size.width = 2 * pageWidth;
    size.height = pageHeight;
    size.trim = std::round(trimMm / 25.4 * dpi);
    return size;
}

QString labelNumber(double value, RoundedPoint point)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (point == RoundedPoint::Dropped && text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString fieldNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QString text = QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
    return text;
}

} // namespace AlbumGeometry
