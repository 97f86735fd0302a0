#include "editor/preview/CanvasOverlays.h"
#include "editor/preview/PictureDrawing.h"
#include "editor/preview/PreviewBasics.h"

#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <cmath>

namespace EditorPreview {

void drawSafeGuides(PaintTarget& target, const QString& on, const QString& value, const QString& units, double dpi,
                    double scale, double W, double H)
{
    if (on.compare(QLatin1String("true"), Qt::CaseInsensitive) != 0)
        return;
    bool ok = false;
    double v = QLocale::c().toDouble(value.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        v = 0; // anything but a plain number keeps the guides on the edges
    if (units.compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0)
        v = v / 25.4;
    const double d = v * dpi * scale;
    const int a = roundAway(d), r = roundAway(W - d), b = roundAway(H - d);
    const QColor grey(204, 204, 204);
    QPainter& g = target.painter();
    onePixelLine(g, a, a, a, b, grey);
    onePixelLine(g, a, a, r, a, grey);
    onePixelLine(g, a, b, r, b, grey);
    onePixelLine(g, r, a, r, b, grey);
}

RulerStep rulerStep(bool centimetres, double P)
{
    if (centimetres) {
        if (P >= 30)
            return {0.2, 0};
        if (P >= 12)
            return {0.5, 5};
        return {1, 7};
    }
    if (P >= 48)
        return {0.125, 0};
    if (P >= 24)
        return {0.25, 3};
    if (P >= 12)
        return {0.5, 5};
    return {1, 7};
}

namespace {

constexpr double kEps = 1e-9;

// Where a tick mark starts, from the outer edge of its band.
int tickStart(double m, int inset)
{
    if (m >= 1 - kEps)
        return 5 + inset; // whole unit
    if (std::abs(m - 0.5) < kEps)
        return 9 + inset;
    if (std::abs(m - 0.25) < kEps || std::abs(m - 0.75) < kEps)
        return 12 + inset;
    return 15 + inset;
}

// The ruler font is set once per drawing; nothing between the ticks
// changes it, and setting it again per tick costs a font lookup each time.
void setRulerText(QPainter& g, const QFont&)
{
    g.setPen(QColor(250, 250, 250));
}

QColor gridColour(bool whole) { return whole ? QColor(119, 119, 119, 102) : QColor(204, 204, 204, 102); }

// A grid line across the spread; blended directly where the picture allows,
// since a hundred or more translucent fills per redraw are slow.
void gridLine(PaintTarget& target, int x1, int y1, int x2, int y2, bool whole)
{
    if (!blendStraightLine(*target.picture(), x1, y1, x2, y2, gridColour(whole)))
        onePixelLine(target.painter(), x1, y1, x2, y2, gridColour(whole));
}

} // namespace

double drawRulers(PaintTarget& target, const RulerInput& in)
{
    QPainter& g = target.painter();
    const double W = in.albumWidth * in.scale, H = in.albumHeight * in.scale;
    const QColor band(0, 0, 0, 85);
    g.fillRect(0, 0, cut(in.pictureWidth), 20, band);
    g.fillRect(0, 20, 20, cut(in.pictureHeight), band);

    QFont font(QStringLiteral("Helvetica Neue Light"));
    font.setPixelSize(10);
    font.setBold(false);
    g.setFont(font);
    setRulerText(g, font);

    const bool cm = in.units.compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0;
    g.drawText(1, 8, cm ? QStringLiteral("cm") : QStringLiteral("in"));

    // Without a positive resolution or size the extents are not finite and
    // the tick pass could never end: bands and label only.
    if (!(in.dpi > 0 && in.albumWidth > 0 && in.albumHeight > 0 && in.retina > 0))
        return 0;
    const double f = cm ? 2.54 : 1;
    const double EH = in.albumHeight / in.dpi * f, EW = in.albumWidth / in.dpi * f;
    const double P = roundAway(H / EH) / in.retina;
    const RulerStep step = rulerStep(cm, P);
    const double s = step.step;

    const QFontMetrics metrics(font);
    double w = 0, m = 0;
    while (w <= EH || w <= EW) {
        m += s;
        w += s;
        const bool whole = m >= 1 - kEps;
        const int start = tickStart(m, step.inset);
        const QString number = QString::number(std::lround(w));
        if (w <= EH) {
            setRulerText(g, font);
            const int y = roundAway(w / EH * H);
            if (y > 20) {
                if (whole)
                    g.drawText(2, y - 4, number);
                onePixelLine(g, start, y, 20, y, QColor(250, 250, 250));
                gridLine(target, 20, y, roundAway(W), y, whole);
            }
        }
        if (w <= EW) {
            setRulerText(g, font);
            const int x = roundAway(w / EW * W);
            if (x > 20) {
                if (whole)
                    g.drawText(cut(w / EW * W - (metrics.horizontalAdvance(number) + 2)), 10, number);
                onePixelLine(g, x, start, x, 20, QColor(250, 250, 250));
                gridLine(target, x, 20, x, cut(H), whole);
            }
        }
        if (m >= 1 - kEps)
            m = 0;
    }
    return s;
}

} // namespace EditorPreview
