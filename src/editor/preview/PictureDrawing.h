#pragma once
// Whole-pixel drawing steps shared by the overlays: an outline that lies
// inside its rectangle, a straight one-pixel line that covers both end
// points, and clearing a rectangle to full transparency.
#include <QColor>

class QImage;
class QPainter;

namespace EditorPreview {

void insideOutline(QPainter& g, int x, int y, int w, int h, int pen, const QColor& colour);
void onePixelLine(QPainter& g, int x1, int y1, int x2, int y2, const QColor& colour);
// A horizontal or vertical one-pixel line blended straight into the
// picture's pixels (source over), clipped to the picture: the same pixels
// as onePixelLine, without a paint engine's per-fill set-up. False (nothing
// drawn) for a picture not held in premultiplied ARGB32 or shared with
// another image, or for a slanted line.
bool blendStraightLine(QImage& picture, int x1, int y1, int x2, int y2, const QColor& colour);

void clearRect(QPainter& g, int x, int y, int w, int h);

} // namespace EditorPreview
