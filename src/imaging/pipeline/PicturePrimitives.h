#pragma once
// Small routines through which the program makes, copies, scales and draws
// pictures. Picture forms: see PictureForms.h. A null QImage stands for "no
// picture".
#include <QImage>

class QPainter;

namespace ModuleImage {
// Reuses `picture` (cleared to transparent) when it already has the size,
// otherwise makes a new alpha picture; null for a side below 1 or above
// 32767, or when memory runs out.
QImage SmartCreateNewPicture(QImage& picture, int width, int height);

// A new alpha picture with the source drawn in; null for null.
QImage cloneImage(const QImage& source);

// A new masked picture whose longer side is n (the other rounded); null for a
// null source or a side of 0 or above 32000; the source itself when the size
// is refused. With carryMask the source's mask, or its alpha, comes along.
QImage scaleDown(int n, const QImage& source, bool carryMask);

// The same pixels in the other transparency form; null for null.
QImage swapTransparency(const QImage& source);

// Draws the source rectangle of the picture scaled into the destination
// rectangle; sizes below 1 mean the picture's own, offsets below 1 mean 0.
void DrawPictureBetter(QPainter* g, const QImage& picture, int dx, int dy, int dw, int dh,
                       int sx, int sy, int sw, int sh, bool unused = false);

// The size of a w x h shape fitted into a boxW x boxH box: the side that
// meets the box is the box's value itself, the other is rounded.
double getAspectRatioWidth(double w, double h, double boxW, double boxH);
double getAspectRatioHeight(double w, double h, double boxW, double boxH);
} // namespace ModuleImage
