#include "albums/PresetAlbumPreview.h"

#include "albums/AlbumGeometry.h"
#include "albums/PreviewDrawing.h"
#include "imaging/pipeline/PicturePrimitives.h"

#include <QFontMetricsF>
#include <algorithm>
#include <QPainter>
#include <cmath>

namespace PresetAlbumPreview {
namespace {
using namespace PreviewDrawing;
constexpr double kPointsPerInch = 72;
constexpr double kCmPerInch = 2.54;
constexpr double kDrawingLimit = 32767;

// Every line of this preview is drawn in the band's colour.
void line(QPainter& g, double x1, double y1, double x2, double y2)
{
    PreviewDrawing::line(g, kBand, x1, y1, x2, y2);
}

bool isCm(const QString& units)
{
    return units.compare(QLatin1String("cm"), Qt::CaseInsensitive) == 0;
}
} // namespace

NameNumbers readSizeName(const QString& name)
{
    NameNumbers numbers;
    qsizetype i = 0;
    const qsizetype line = name.indexOf(QLatin1String("Album99"), 0, Qt::CaseInsensitive);
    if (line >= 0)
        i = line + 8; // the product line's own 99 is no size
    qsizetype stop = -1;
    for (; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('x') || c == QLatin1Char('X')) {
            if (!numbers.width.isEmpty()) {
                stop = i;
                break;
            }
        } else if (c.isDigit() && c.unicode() < 128) {
            numbers.width += c;
        } else if (c == QLatin1Char('.')) {
            numbers.width += c;
        } else if (AlbumGeometry::typedNumber(numbers.width) > 1000) {
            numbers.width.clear(); // a model number, not a size
        }
    }
    if (stop < 0)
        return numbers;
    for (qsizetype j = stop + 1; j < name.size(); ++j) {
        const QChar c = name.at(j);
        if ((c.isDigit() && c.unicode() < 128) || c == QLatin1Char('.'))
            numbers.height += c;
        else if (c != QLatin1Char(' '))
            break;
    }
    return numbers;
}

QString decideUnits(const QString& name, double w, double t)
{
    QString units = name.right(2);
    if (!isCm(units))
        units = QStringLiteral("inches");
    const double lower = (w - t) * 0.9 * kCmPerInch;
    const double upper = (w + t) * 1.1 * kCmPerInch;
    const NameNumbers numbers = readSizeName(name);
    const auto within = [&](const QString& number) {
        const double v = AlbumGeometry::typedNumber(number);
        return v >= lower && v <= upper;
    };
    if (within(numbers.width) || within(numbers.height))
        units = QStringLiteral("cm");
    if (!isCm(units)) {
        for (const char* paper : {"A3", "A4", "A5"})
            if (name.contains(QLatin1String(paper), Qt::CaseInsensitive))
                units = QStringLiteral("cm");
    }
    return units;
}

QString labelNumber(double value)
{
    return AlbumGeometry::labelNumber(value, AlbumGeometry::RoundedPoint::Kept);
}

QString paint(QPainter& g, QSize surface, const Entries& e, const QColor& background, const QColor& labelColour)
{
    using AlbumGeometry::typedNumber;
    const double cw = surface.width();
    const double ch = surface.height();
    const QFont font = PreviewDrawing::begin(g, surface, background);

    const double w = typedNumber(e.width);
    const double h = typedNumber(e.height);
    const double t = typedNumber(e.trim);
    const QString units = decideUnits(e.sizeName, w, t);
    const bool inches = AlbumGeometry::isInches(units);
    const double factor = inches ? 1.0 : kCmPerInch;
    const QString pageLabel = labelNumber(w * factor);
    const QString spreadLabel = inches ? labelNumber(2 * w) : labelNumber(2 * typedNumber(pageLabel));
    const QString heightLabel = labelNumber(h * factor);
    const QString trimLabel = labelNumber(t * factor);
    const double spreadUnits = w * factor * kPointsPerInch * 2;
    const double heightUnits = h * factor * kPointsPerInch;
    const double trimUnits = t * factor * kPointsPerInch;
    if (!(spreadUnits > 0) || !(heightUnits > 0) || spreadUnits >= kDrawingLimit || heightUnits >= kDrawingLimit)
        return units;

    const double boxW = cw - 70;
    const double boxH = ch - 70;
    const double SW = std::round(ModuleImage::getAspectRatioWidth(spreadUnits, heightUnits, boxW, boxH));
    const double SH = std::round(ModuleImage::getAspectRatioHeight(spreadUnits, heightUnits, boxW, boxH));
    // The band shows that there is a trim, not how much.
    const double ST = trimUnits > 0 ? SW * 0.0225 : 0;
    const double x0 = std::round((cw - SW) / 2);
    const double y0 = std::round((ch - SH) / 2);
    const QFontMetricsF metrics(font);
    const int th = static_cast<int>(std::trunc(metrics.height() * 0.8));
    const auto width = [&](const QString& s) { return cut(metrics.horizontalAdvance(s)); };

    if (ST != 0)
        fill(g, kBand, x0, y0, SW, SH);
    fill(g, kPage, x0 + ST, y0 + ST, std::round(SW - 2 * ST), std::round(SH - 2 * ST));
    // The fold stops a little above the bottom edge.
    line(g, x0 + SW / 2, y0, x0 + SW / 2, 0.95 * y0 + SH);

    // Spread width, above the spread, centred on the canvas.
    const double L = y0 - 20;
    line(g, x0, L, x0 + SW, L);
    const QString spreadText = spreadLabel + QLatin1Char(' ') + units;
    int tw = width(spreadText);
    double tx = (cw - tw) / 2;
    fill(g, kLabelBox, cut(tx) - 10, L - th / 2.0, tw + 20, th);
    text(g, labelColour, spreadText, tx, L + th / 2.0);

    // Page height, left of the spread: the number over the unit.
    line(g, x0 - 20, y0, x0 - 20, y0 + SH);
    const int uw = width(units);
    fill(g, kLabelBox, x0 - 20 - uw / 2.0, y0 + SH / 2 - th - 8, uw, 2 * th + 15);
    // Each line centred on the dimension line by its own width, but never
    // left of the canvas's edge: the unit word, placed by the narrower
    // number's width, ran into the spread's trim band.
    tw = width(heightLabel);
    text(g, labelColour, heightLabel, std::max(1.0, x0 - 20 - tw / 2.0), y0 + SH / 2);
    text(g, labelColour, units, std::max(1.0, x0 - 20 - uw / 2.0), y0 + SH / 2 + 11);

    // Trim swatch and text, under the left page.
    fill(g, kBand, x0, y0 + SH + 22 - 2 * ST, 4 * ST, 2 * ST);
    const QString trimText = QStringLiteral("Trim = ") + trimLabel + QLatin1Char(' ') + units;
    const double room = std::max(0.0, SW / 2 - (4 * ST + 5));
    text(g, labelColour, metrics.elidedText(trimText, Qt::ElideRight, room), x0 + 4 * ST + 5, y0 + SH + 20);

    // Page width, under the right-hand page.
    line(g, x0 + SW / 2, y0 + SH + 15, x0 + SW, y0 + SH + 15);
    const QString pageText = pageLabel + QLatin1Char(' ') + units;
    tw = width(pageText);
    tx = x0 + SW / 2 + (SW / 2 - tw) / 2;
    fill(g, kLabelBox, cut(tx) - 10, y0 + SH + 10, tw + 20, th);
    text(g, labelColour, pageText, tx, y0 + SH + 20);
    return units;
}

} // namespace PresetAlbumPreview
