#pragma once
// What both album form previews are drawn with: their colours, the start of
// a drawing (the form's ground and the labels' font) and the strokes, each
// handed to the surface in whole coordinates.
#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

class QPainter;

namespace PreviewDrawing {

inline const QColor kBand(0xD9, 0xD9, 0xD9);     // trim band, fold, dimension lines
inline const QColor kPage(0xFF, 0xFF, 0xFF);     // the pages inside the trim
inline const QColor kLabelBox(0xF2, 0xF2, 0xF2); // behind a label, over its line

// Fills the whole surface with the form's ground and sets the labels' font:
// 10 pixels, one point a pixel, as the rest of the program's drawn text.
// Answers that font.
QFont begin(QPainter& g, QSize surface, const QColor& ground);

// A coordinate as the surface takes it: cut toward zero, held to a billion
// either way; 0 for one that is no number.
int cut(double v);

void fill(QPainter& g, const QColor& c, double x, double y, double w, double h);
void line(QPainter& g, const QColor& c, double x1, double y1, double x2, double y2);
void text(QPainter& g, const QColor& c, const QString& s, double x, double baseline);

} // namespace PreviewDrawing
