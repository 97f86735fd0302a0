#include "dialogs/GeometryUnits.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace GeometryUnits {

namespace {
bool is(const QString& unit, const char* name)
{
    return unit.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}
} // namespace

QString suffix(const QString& unit)
{
    if (is(unit, "Millimetres"))
        return QStringLiteral("mm");
    if (is(unit, "Inches"))
        return QStringLiteral("in");
    if (is(unit, "Pixels"))
        return QStringLiteral("px");
    return QString();
}

double calcForPixels(const QString& unit, double dpi, double value)
{
    if (is(unit, "Millimetres"))
        return value / 25.4 * dpi;
    if (is(unit, "Inches"))
        return value * dpi;
    if (is(unit, "Pixels"))
        return value;
    return 0;
}

double calcForUnits(const QString& unit, double dpi, qint64 pixels)
{
    double x;
    if (is(unit, "Millimetres"))
        x = double(pixels) / dpi * 25.4;
    else if (is(unit, "Inches"))
        x = double(pixels) / dpi;
    else if (is(unit, "Pixels"))
        return double(pixels);
    else
        return 0;
    if (!std::isfinite(x))
        return 0;
    return std::round(x * 100) / 100;
}

QString fieldText(double value)
{
    // A value that rounds to zero is written without its sign.
    const double rounded = std::round(value * 100) / 100;
    if (rounded == 0)
        return QStringLiteral("0");
    return QLocale::c().toString(rounded, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

} // namespace GeometryUnits
