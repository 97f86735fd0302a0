#pragma once
// Whole-pixel drawing of the editor's marks with the pen rules of the
// drawing context they were designed for: an outline lies inside its
// rectangle, pen pixels thick; a straight line covers its end points, each
// point a pen-wide by pen-high block. Nothing is smoothed.
#include <QColor>

class QPainter;
class ZeelGroup;

namespace MarkDrawing {

// The program's accent colour #0094AE.
QColor brandColour();

void outline(QPainter& g, int x, int y, int width, int height, int pen, const QColor& colour);
// A horizontal or vertical line from (x1, y1) to (x2, y2).
void straightLine(QPainter& g, int x1, int y1, int x2, int y2, int penWidth, int penHeight,
                  const QColor& colour);

// True when the group holds exactly one item and it is a text item: such a
// group gets no resize handles.
bool isSingleTextGroup(const ZeelGroup& group);

// The eight resize handles of a group at its run-time rectangle: squares of
// trunc(5 x retina) filled with `fill`, outlined in the accent colour with a
// pen of trunc(retina); corners and edge middles, reaching half a handle
// (truncated) outside the rectangle.
void resizeHandles(QPainter& g, const ZeelGroup& group, const QColor& fill, double retina);

} // namespace MarkDrawing
