#pragma once
// The outline picture of a bubble window: a rounded box with a small arrow
// on one edge, in the window's back colour; everything outside the bubble
// is in the window's key colour. Pure: built anew from its inputs each time.
#include <QColor>
#include <QImage>
#include <QString>

struct BubbleOutlineShape {
    qint64 width = 0;  // window pixels
    qint64 height = 0; // window pixels, arrow included
    qint64 arcSize = 20;
    qint64 arrowSize = 6;
    QColor keyColour = QColor(234, 234, 234);
    QColor backColour = QColor(217, 217, 217);
    double scale = 1.0; // picture pixels per window pixel
};

// The sizes in picture pixels: arrow A (rounded), width W and body height Hb
// (cut), corner size R (real) and K (cut).
struct BubbleOutlineSizes {
    qint64 A = 0;
    qint64 W = 0;
    qint64 Hb = 0;
    double R = 0;
    qint64 K = 0;
};
BubbleOutlineSizes bubbleOutlineSizes(const BubbleOutlineShape& shape);

// The outline for an arrow code ("NM", "NW", "NE", "EN", "ES", "SE", "SW",
// "WS", "WN", any case): the first letter names the edge that carries the
// arrow, the second its place on that edge. Any other code gives a null
// picture (no outline), as does a size the picture cannot have.
QImage makeVQshape(const BubbleOutlineShape& shape, const QString& arrowCode);
