#include "albums/PreviewDrawing.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace PreviewDrawing {

QFont begin(QPainter& g, QSize surface, const QColor& ground)
{
    g.fillRect(QRect(QPoint(0, 0), surface), ground);
    QFont font = g.font();
    font.setPixelSize(10);
    g.setFont(font);
    return font;
}

int cut(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -1e9, 1e9)));
}

void fill(QPainter& g, const QColor& c, double x, double y, double w, double h)
{
    g.fillRect(cut(x), cut(y), cut(w), cut(h), c);
}

void line(QPainter& g, const QColor& c, double x1, double y1, double x2, double y2)
{
    g.setPen(QPen(c, 1));
    g.drawLine(cut(x1), cut(y1), cut(x2), cut(y2));
}

void text(QPainter& g, const QColor& c, const QString& s, double x, double baseline)
{
    g.setPen(c);
    g.drawText(QPoint(cut(x), cut(baseline)), s);
}

} // namespace PreviewDrawing
