#include "editor/preview/PictureDrawing.h"

#include <QPainter>
#include <algorithm>

namespace EditorPreview {

void insideOutline(QPainter& g, int x, int y, int w, int h, int pen, const QColor& colour)
{
    if (w <= 0 || h <= 0 || pen <= 0)
        return;
    const int px = std::min(pen, w), py = std::min(pen, h);
    g.fillRect(x, y, w, py, colour);
    g.fillRect(x, y + h - py, w, py, colour);
    g.fillRect(x, y + py, px, h - 2 * py, colour);
    g.fillRect(x + w - px, y + py, px, h - 2 * py, colour);
}

void onePixelLine(QPainter& g, int x1, int y1, int x2, int y2, const QColor& colour)
{
    if (x1 == x2 || y1 == y2) {
        // Straight lines as blocks: exact end pixels, no blending twice.
        g.fillRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1, colour);
        return;
    }
    QPen pen(colour);
    pen.setWidth(1);
    pen.setCapStyle(Qt::SquareCap);
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(pen);
    g.drawLine(x1, y1, x2, y2);
    g.restore();
}

void clearRect(QPainter& g, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    g.save();
    g.setCompositionMode(QPainter::CompositionMode_Clear);
    g.fillRect(x, y, w, h, Qt::transparent);
    g.restore();
}

} // namespace EditorPreview
