#include "app/PaintInBands.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

void PaintInBands::paint(QPainter& g, const QRect& area, const std::function<void()>& paint, int rowsPerBand)
{
    if (area.isEmpty())
        return;
    // Qt counts the rows of the device: a painter scaled up paints more of
    // them for each row of `area`.
    const QTransform toDevice = g.deviceTransform();
    const double rowScale = toDevice.type() <= QTransform::TxScale ? std::abs(toDevice.m22()) : 1.0;
    rowsPerBand = std::max(1, rowsPerBand);
    const int rows = rowScale > 1.0 ? std::max(1, int(rowsPerBand / rowScale)) : rowsPerBand;
    for (int y = area.top(); y <= area.bottom(); y += rows) {
        g.save();
        g.setClipRect(QRect(area.left(), y, area.width(), std::min(rows, area.bottom() + 1 - y)), Qt::IntersectClip);
        paint();
        g.restore();
    }
}
