#include "app/PaintInBands.h"

#include <QPainter>

#include <algorithm>

void PaintInBands::paint(QPainter& g, const QRect& area, const std::function<void()>& paint)
{
    if (area.isEmpty())
        return;
    for (int y = area.top(); y <= area.bottom(); y += kRows) {
        g.save();
        g.setClipRect(QRect(area.left(), y, area.width(), std::min(kRows, area.bottom() + 1 - y)), Qt::IntersectClip);
        paint();
        g.restore();
    }
}
