#include "editor/preview/PictureDrawing.h"

#include <QImage>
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

namespace {
// x / 255 for x in 0 … 255 x 255, rounded as the paint engine rounds.
inline uint div255(uint x) { return (x + (x >> 8) + 0x80) >> 8; }
} // namespace

bool blendStraightLine(QImage& picture, int x1, int y1, int x2, int y2, const QColor& colour)
{
    if ((x1 != x2 && y1 != y2) || picture.format() != QImage::Format_ARGB32_Premultiplied || !picture.isDetached())
        return false;
    const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), picture.width() - 1);
    const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), picture.height() - 1);
    const QRgb source = qPremultiply(colour.rgba());
    const uint inverse = 255 - qAlpha(source);
    for (int y = top; y <= bottom; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = left; x <= right; ++x) {
            const QRgb d = row[x];
            row[x] = qRgba(qRed(source) + div255(qRed(d) * inverse), qGreen(source) + div255(qGreen(d) * inverse),
                           qBlue(source) + div255(qBlue(d) * inverse), qAlpha(source) + div255(qAlpha(d) * inverse));
        }
    }
    return true;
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
