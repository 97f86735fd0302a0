#pragma once
// Whole-pixel drawing steps shared by the overlays: an outline that lies
// inside its rectangle, a straight one-pixel line that covers both end
// points, and clearing a rectangle to full transparency.
#include <QColor>

class QPainter;

namespace EditorPreview {

void insideOutline(QPainter& g, int x, int y, int w, int h, int pen, const QColor& colour);
void onePixelLine(QPainter& g, int x1, int y1, int x2, int y2, const QColor& colour);
void clearRect(QPainter& g, int x, int y, int w, int h);

} // namespace EditorPreview
