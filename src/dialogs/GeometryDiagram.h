#pragma once
// The geometry dialog's diagram: the whole spread in proportion as a white
// rectangle, the group as a filled box at its place, the line where the
// pages meet, and the spread's width and height in the chosen unit on two
// dimension lines. Drawn from what it is given; no state.
#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

struct GeometryDiagramInput {
    double albumWidth = 0;  // output pixels
    double albumHeight = 0; // output pixels
    double dpi = 300;
    QRectF group;           // output pixels
    QString unit;           // "Inches", "Pixels" or "Millimetres"
    QColor textColour = QColor(0x42, 0x42, 0x42);
};

namespace GeometryDiagram {
// A label number: whole numbers without decimals, others with at most two.
QString labelNumber(double value);
// The spread's rectangle in a canvas of `canvas` size (empty for an album
// that is not drawn).
QRect spreadPlace(QSize canvas, double albumWidth, double albumHeight);
// The group's box in canvas pixels.
QRect groupBox(QSize canvas, const GeometryDiagramInput& input);
void paint(QPainter& g, QSize canvas, const GeometryDiagramInput& input);
} // namespace GeometryDiagram
