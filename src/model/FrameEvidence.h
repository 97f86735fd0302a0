#pragma once
// What a photo's frame and its crop of record tell of the picture the
// design was made with, without any file time: whether two frames are one
// picture at two sizes, and whether a crop is the one the program makes for
// a cell on a basis (as large as the picture allows, in its middle).
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace FrameEvidence {

// `a` and `b` are one picture's upright frame at two sizes: the larger
// scaled onto the smaller gives each side of the smaller to within the pixel
// an export rounds a side to (to the nearest pixel, down or up), the
// larger's own rounding allowed for. A frame of the same size is the same
// picture; an empty one is none.
bool samePictureAtAnotherSize(QSize a, QSize b);

// The crop (on a 1280 basis) spans `basis` on one side, edge to edge, and is
// centred on it on the other: the largest crop of its shape, in the
// middle, as a photo dropped on a cell and every refit of a layout command
// leave it. Within a hundredth of a basis pixel.
bool isLargestCentredOn(const QRectF& crop, QSizeF basis);

// The crop lies on `basis`, to half a basis pixel.
bool liesOn(const QRectF& crop, QSizeF basis);

// The shape a crop on `basis` has on an upright picture of `upright`
// pixels: the crop's fractions are of the upright picture (for a file
// storing it on its side, the basis's sides and the picture's are
// exchanged).
QSizeF shapeOn(const QRectF& crop, QSizeF basis, QSizeF upright);

} // namespace FrameEvidence
