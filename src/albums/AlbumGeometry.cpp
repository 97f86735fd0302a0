#include "albums/AlbumGeometry.h"

#include "model/LeadingNumber.h"

#include <QLocale>
#include <algorithm>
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

namespace {
// The number of fewest decimals (up to six) near `exact` that `toPixels`
// brings back to `pixels`; `exact` itself when none does.
template <typename ToPixels>
double fewestDecimals(double exact, double pixels, ToPixels toPixels)
{
    if (!std::isfinite(exact) || std::abs(exact) > 1e12)
        return exact;
    const bool whole = pixels == std::round(pixels);
    const auto gives = [&](double candidate) {
        const double back = toPixels(candidate);
        return whole ? std::round(back) == pixels : std::abs(back - pixels) <= 1e-6 * std::max(1.0, std::abs(pixels));
    };
    for (int places = 0; places <= 6; ++places) {
        const double scale = std::pow(10.0, places);
        const double candidate = std::round(exact * scale) / scale;
        if (gives(candidate))
            return candidate;
    }
    return exact;
}
} // namespace

PixelSize typedSize(double spreadWidth, double pageHeight, double trim, double dpi, const QString& units)
{
    const bool inches = isInches(units);
    const double perUnit = inches ? dpi : dpi / 25.4;
    PixelSize typed;
    typed.width = spreadWidth / 2 / perUnit;
    typed.height = pageHeight / perUnit;
    typed.trim = trim / perUnit;
    if (!(dpi > 0) || !std::isfinite(dpi))
        return typed;
    // Each is brought back as albumPixels makes it from what was typed.
    typed.width = fewestDecimals(typed.width, std::round(spreadWidth),
                                 [&](double w) { return albumPixels(w, 0, 0, dpi, units).width; });
    typed.height = fewestDecimals(typed.height, std::round(pageHeight),
                                  [&](double h) { return albumPixels(0, h, 0, dpi, units).height; });
    typed.trim = fewestDecimals(typed.trim, trim, [&](double t) { return albumPixels(0, 0, t, dpi, units).trim; });
    return typed;
}

namespace {
// `value` in fixed notation with `digits` significant digits, without
// trailing zeros.
QString significantText(double value, int digits)
{
    const int magnitude = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::abs(value))));
    const int decimals = std::clamp(digits - 1 - magnitude, 0, 30);
    QString text = QLocale::c().toString(value, 'f', decimals);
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

template <typename GivesBack>
QString shownNumber(double value, GivesBack givesBack)
{
    if (!std::isfinite(value) || std::abs(value) > 1e12)
        return fieldNumber(value);
    for (int digits = kShownSignificantDigits; digits <= 17; ++digits) {
        const QString text = significantText(value, digits);
        if (givesBack(typedNumber(text)))
            return text;
    }
    return fieldNumber(value);
}
} // namespace

SizeTexts resizeFormTexts(double spreadWidth, double pageHeight, double trim, double dpi, const QString& units)
{
    const bool inches = isInches(units);
    // In the order the form has always worked them out, so the same album
    // always shows the same digits.
    const double width = inches ? spreadWidth / dpi / 2 : spreadWidth / dpi * 25.4 / 2;
    const double height = inches ? pageHeight / dpi : pageHeight / dpi * 25.4;
    const double shownTrim = inches ? trim / dpi : trim / dpi * 25.4;
    SizeTexts texts;
    if (!(dpi > 0) || !std::isfinite(dpi)) {
        texts.width = fieldNumber(width);
        texts.height = fieldNumber(height);
        texts.trim = fieldNumber(shownTrim);
        return texts;
    }
    const auto sameWholePixels = [](double pixels) {
        return [pixels](double back) { return std::round(back) == std::round(pixels); };
    };
    texts.width = shownNumber(width, [&](double w) {
        return sameWholePixels(spreadWidth)(albumPixels(w, 0, 0, dpi, units).width);
    });
    texts.height = shownNumber(height, [&](double h) {
        return sameWholePixels(pageHeight)(albumPixels(0, h, 0, dpi, units).height);
    });
    texts.trim = shownNumber(shownTrim, [&](double t) {
        const double back = albumPixels(0, 0, t, dpi, units).trim;
        return std::abs(back - trim) <= 1e-6 * std::max(1.0, std::abs(trim));
    });
    return texts;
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
