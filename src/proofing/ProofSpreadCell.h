#pragma once
// Where the proofing panel's spread list draws a spread's thumbnail in its
// cell: the picture, counted in points at the display scale, fitted into the
// cell less a margin of 15 points and centred, every figure cut to a whole
// number.
#include <QRect>
#include <QSize>

namespace ProofSpreadCell {
QRect thumbnailRect(const QSize& picturePixels, double retina, const QSize& cell);
}
