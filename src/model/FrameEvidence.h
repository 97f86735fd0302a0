#pragma once
// What a photo's frame and its crop of record tell of the picture the
// design was made with, without any file time: whether two frames are one
// picture at two sizes, and whether a crop is the one the program makes for
// a cell on a basis (as large as the picture allows, in its middle).
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <optional>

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

// The zoom read is the crop's on `basis` (the fraction of the basis its
// relatively longer side takes, in per cent), to the pixel the basis's sides
// may be rounded otherwise for the same picture at another size.
bool zoomFits(const QRectF& crop, QSizeF basis, double zoom);

// The crop and the zoom read with it prove the frame whose 1280 basis is
// `basis`: they were made on it, and on no frame of another shape. Every
// 1280 basis, lying or upright, is looked at: those the crop lies on at the
// zoom read (a zoom no basis gives, or none, tells nothing), and centred on
// along each side it is centred on along `basis`'s (the program leaves its
// own crops in the middle) — each is `basis` to a basis pixel on each side
// (the rounding of one picture's bases at two sizes). A crop that leaves a
// side free (a wide crop zoomed to its width, off the middle down) may have
// been made on a picture of another shape that it fits as well, and proves
// nothing.
bool cropProves(const QRectF& crop, std::optional<double> zoom, QSizeF basis);

// The shape a crop on `basis` has on an upright picture of `upright`
// pixels: the crop's fractions are of the upright picture (for a file
// storing it on its side, the basis's sides and the picture's are
// exchanged).
QSizeF shapeOn(const QRectF& crop, QSizeF basis, QSizeF upright);

} // namespace FrameEvidence
