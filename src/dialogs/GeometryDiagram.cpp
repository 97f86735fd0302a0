#include "dialogs/GeometryDiagram.h"

#include "dialogs/GeometryUnits.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "model/LeadingNumber.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <cmath>

namespace GeometryDiagram {

namespace {
constexpr int kMargin = 70;
constexpr int kOffset = 20;
constexpr double kSizeLimit = 32767;

bool drawable(double a, double b)
{
    return a > 0 && b > 0 && a < kSizeLimit && b < kSizeLimit;
}

int r(double v)
{
    return int(std::lround(v));
}
} // namespace

QString labelNumber(double value)
{
    if (std::floor(value) == value)
        return QLocale::c().toString(qint64(value));
    return GeometryUnits::fieldText(value);
}

QRect spreadPlace(QSize canvas, double albumWidth, double albumHeight)
{
    if (!drawable(albumWidth, albumHeight))
        return QRect();
    const double boxW = canvas.width() - kMargin;
    const double boxH = canvas.height() - kMargin;
    const int W = int(ModuleImage::getAspectRatioWidth(albumWidth, albumHeight, boxW, boxH));
    const int H = int(ModuleImage::getAspectRatioHeight(albumWidth, albumHeight, boxW, boxH));
    return QRect(r((canvas.width() - W) / 2.0), r((canvas.height() - H) / 2.0), W, H);
}

QRect groupBox(QSize canvas, const GeometryDiagramInput& input)
{
    const QRect spread = spreadPlace(canvas, input.albumWidth, input.albumHeight);
    if (spread.isEmpty())
        return QRect();
    const double s = spread.width() / input.albumWidth;
    return QRect(spread.left() + r(s * input.group.left()), spread.top() + r(s * input.group.top()),
                 r(s * input.group.width()), r(s * input.group.height()));
}

void paint(QPainter& g, QSize canvas, const GeometryDiagramInput& input)
{
    QFont font = g.font();
    font.setPixelSize(10);
    g.setFont(font);
    const QRect spread = spreadPlace(canvas, input.albumWidth, input.albumHeight);
    if (spread.isEmpty())
        return;
    const QString widthLabel
        = labelNumber(GeometryUnits::calcForUnits(input.unit, input.dpi, truncatedInteger(input.albumWidth)));
    const QString heightLabel
        = labelNumber(GeometryUnits::calcForUnits(input.unit, input.dpi, truncatedInteger(input.albumHeight)));
    const QFontMetricsF metrics(font);
    const int t = int(0.8 * metrics.height());
    const int ox = spread.left();
    const int oy = spread.top();
    const int W = spread.width();
    const int H = spread.height();
    const QColor lines(0xD9, 0xD9, 0xD9);
    const QColor gap(0xEA, 0xEA, 0xEA);

    g.fillRect(spread, Qt::white);
    g.fillRect(groupBox(canvas, input), input.textColour);
    g.setPen(lines);
    g.drawLine(ox + W / 2, oy, ox + W / 2, oy + H);
    const int y = oy - kOffset;
    g.drawLine(ox, y, ox + W, y);

    const QString widthText = widthLabel + QLatin1Char(' ') + input.unit;
    const int sw = int(metrics.horizontalAdvance(widthText));
    const int tx = int((canvas.width() - sw) / 2.0);
    g.fillRect(QRect(tx - 10, y - t / 2, sw + 20, t), gap);
    g.setPen(input.textColour);
    g.drawText(QPointF(tx, y + t / 2), widthText);

    const int hx = ox - kOffset;
    g.setPen(lines);
    g.drawLine(hx, oy, hx, oy + H);
    const int m = H / 2 + oy;
    const int u = int(metrics.horizontalAdvance(input.unit));
    g.fillRect(QRect(hx - u / 2, m - t - 8, u, 2 * t + 15), gap);
    g.setPen(input.textColour);
    const int hw = int(metrics.horizontalAdvance(heightLabel));
    g.drawText(QPointF(hx - hw / 2, m), heightLabel);
    g.drawText(QPointF(hx - u / 2, m + 15), input.unit);
}

} // namespace GeometryDiagram
