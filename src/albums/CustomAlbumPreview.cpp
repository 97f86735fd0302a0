#include "albums/CustomAlbumPreview.h"

#include "albums/AlbumGeometry.h"
#include "albums/PreviewDrawing.h"
#include "imaging/pipeline/PicturePrimitives.h"

#include <QFontMetricsF>
#include <algorithm>
#include <QPainter>
#include <cmath>

namespace CustomAlbumPreview {
namespace {
using namespace PreviewDrawing;
const QColor kInvalid(0xEA, 0xEA, 0xEA);
const QColor kNotice(0x33, 0x33, 0x33);
} // namespace

bool usableSize(double ws, double hs)
{
    return ws > 0 && hs > 0 && ws < 32767 && hs < 32767 && !(ws * hs > 288000000.0);
}

bool paint(QPainter& g, QSize surface, const Entries& e, const QColor& background, const QColor& labelColour)
{
    using namespace AlbumGeometry;
    const double sw = surface.width();
    const double sh = surface.height();
    const QFont font = PreviewDrawing::begin(g, surface, background);

    const double w = typedNumber(e.width);
    const double h = typedNumber(e.height);
    const double t = typedNumber(e.trim);
    const double d = typedNumber(e.dpi);
    const QString spreadLabel = labelNumber(w * 2) + QLatin1Char(' ') + e.units;
    const QString heightNumber = labelNumber(h);
    const QString trimLabel = QStringLiteral("Trim = ") + labelNumber(t) + QLatin1Char(' ') + e.units;
    const QString pageLabel = labelNumber(w) + QLatin1Char(' ') + e.units;

    // Every unit text but "inches" (any letter case) is millimetres.
    const bool inches = isInches(e.units);
    double ws = inches ? (d * w) * 2 : (d * (w / 25.4)) * 2;
    double hs = inches ? d * h : d * (h / 25.4);
    double ts = inches ? d * t : d * (t / 25.4);
    const bool valid = usableSize(ws, hs);
    if (!valid) {
        ws = 5000;
        hs = 2500;
        ts = 62.5;
    }

    const double bw = ModuleImage::getAspectRatioWidth(ws, hs, sw - 70, sh - 70);
    const double bh = ModuleImage::getAspectRatioHeight(ws, hs, sw - 70, sh - 70);
    const double scale = bw / ws;
    const double tt = std::round(scale * ts);
    const double x0 = std::round((sw - bw) / 2);
    const double y0 = std::round((sh - bh) / 2);
    const QFontMetricsF metrics(font);
    const int lh = static_cast<int>(0.8 * static_cast<int>(std::ceil(metrics.height())));

    if (tt != 0)
        fill(g, kBand, x0, y0, bw, bh);
    fill(g, valid ? kPage : kInvalid, x0 + tt, y0 + tt, std::round(bw - 2 * tt), std::round(bh - 2 * tt));
    const QColor spreadLine = valid ? kBand : kInvalid;
    if (valid)
        line(g, kBand, x0 + bw / 2, y0, x0 + bw / 2, y0 + bh);

    // Spread width, above the spread, centred on the canvas.
    const int yd = cut(y0 - 20);
    line(g, spreadLine, x0, yd, x0 + bw, yd);
    const int tw = cut(metrics.horizontalAdvance(spreadLabel));
    const int tx = cut((sw - tw) / 2);
    fill(g, kLabelBox, tx - 10, yd - lh / 2.0, tw + 20, lh);
    text(g, labelColour, spreadLabel, tx, yd + lh / 2.0);

    // Page height, left of the spread: the number over the unit.
    const int xl = cut(x0 - 20);
    line(g, kBand, xl, y0, xl, y0 + bh);
    const double uw = metrics.horizontalAdvance(e.units);
    fill(g, kLabelBox, x0 - 20 - uw / 2, y0 + bh / 2 - lh - 8, uw, 2 * lh + 15);
    // Centred on the line, but never left of the canvas's edge: a long
    // number or unit would lose its first letters there.
    const int hw = cut(metrics.horizontalAdvance(heightNumber));
    text(g, labelColour, heightNumber, std::max(1.0, x0 - 20 - hw / 2.0), y0 + bh / 2);
    const int uw2 = cut(uw);
    text(g, labelColour, e.units, std::max(1.0, x0 - 20 - uw2 / 2.0), y0 + bh / 2 + 11);

    // Trim swatch and label, under the left page.
    fill(g, kBand, x0, y0 + bh + 20 - 2 * tt, 4 * tt, 2 * tt);
    const double trimWrap = bw / 2 - (4 * tt + 5);
    g.setPen(labelColour);
    g.drawText(QPoint(cut(x0 + 4 * tt + 5), cut(y0 + bh + 20)),
               metrics.elidedText(trimLabel, Qt::ElideRight, std::max(0.0, trimWrap)));

    // Page width, under the right page.
    const double yb = y0 + bh + 15;
    line(g, kBand, x0 + bw / 2, yb, x0 + bw, yb);
    const int pw = cut(metrics.horizontalAdvance(pageLabel));
    const int bx = cut(x0 + bw / 2 + (bw / 2 - pw) / 2);
    fill(g, kLabelBox, bx - 10, y0 + bh + 10, pw + 20, lh);
    text(g, labelColour, pageLabel, bx, y0 + bh + 20);

    if (!valid) {
        QFont notice = font;
        notice.setPixelSize(11);
        g.setFont(notice);
        const QFontMetricsF nm(notice);
        const QString words = QStringLiteral("Invalid Size");
        const int nw = cut(nm.horizontalAdvance(words));
        const int nh = cut(nm.boundingRect(QRectF(0, 0, sw - 10, 1000), Qt::TextWordWrap, words).height());
        text(g, kNotice, words, (sw - nw) / 2, sh / 2 + nh / 2.0);
        g.setFont(font);
    }
    return valid;
}

} // namespace CustomAlbumPreview
