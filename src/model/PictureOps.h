#pragma once
// The picture arithmetic the model needs: the aspect fit, and making, reusing,
// copying and scaling pictures. Pure QImage work, safe on any thread.
#include <QImage>
#include <QRectF>

class ColorPicture;

namespace PictureOps {

// The width and height of the largest box of aspect a : b inside c × d,
// rounded halves away from zero on the side that is computed; 0 when a or b
// is 0.
double fitWidth(double a, double b, double c, double d);
double fitHeight(double a, double b, double c, double d);

// A crop that cannot be cut from a picture of w x h: not a number, under a
// pixel or larger than the picture either way.
bool isInvalidCrop(const QRectF& crop, double w, double h);

// A new picture with the source drawn at full size; null for null.
QImage cloneImage(const QImage& source);

// The longest side a picture made here may have.
constexpr qint64 kLargestPictureSide = 32767;
// True when a w × h picture may be made: a null one made at that size means
// memory ran out.
inline bool isMakeable(qint64 w, qint64 h)
{
    return w >= 1 && h >= 1 && w <= kLargestPictureSide && h <= kLargestPictureSide;
}

// A transparent w × h picture: null when a side is not above 0 or exceeds
// 32767; old itself, cleared in place (its storage reused), when it already
// has exactly that size.
QImage smartCreateNewPicture(QImage& old, qint64 w, qint64 h);
// The same without a picture to reuse (a new one whenever the size allows).
QImage smartCreateNewPicture(const QImage& old, qint64 w, qint64 h);

// A new w × h picture for a frame: when `opaque` a Format_RGB32 picture whose
// pixels are left for the caller to cover wholly (they may hold anything),
// otherwise a transparent one; null as smartCreateNewPicture.
QImage newFramePicture(qint64 w, qint64 h, bool opaque);

// The part `area` of the picture without copying its pixels: a read-only
// picture of the same format on the same bytes, which keeps the picture's
// pixels alive while it lives (writing to it copies). Null when `area` does
// not lie wholly on the picture or is empty.
QImage regionView(const QImage& picture, const QRect& area);

// Draws the source rectangle of pic scaled into the destination rectangle of
// target. A width or height below 1 stands for the picture's own; a source x
// or y of 0 or less counts as 0. Nothing happens for a null picture.
void drawPictureBetter(QImage& target, const QImage& pic, int dx, int dy, int dw, int dh,
                       int sx, int sy, int sw, int sh);

// A colour box is a plain fill: every frame shows it drawn at the frame's own
// size, so its picture only gives the box its shape and the crop its pixels.
// The picture is the box's own width × height (a side of 0 counts as 100)
// while that holds at most kMostColourBoxPixels; a larger box is drawn at
// half, a quarter, … of its size, the first that holds no more, each side
// rounded up. Halving keeps a crop's numbers exact on the way to the box's
// own pixels and back.
inline constexpr qint64 kMostColourBoxPixels = qint64(2048) * 2048;

// Pixels of the box's picture for each pixel of the box: 1, 1/2, 1/4, …;
// 1 for a null box or a size out of range.
double colourBoxScale(const ColorPicture* box);

// The size of the colour box's picture (drawColorPicture) without drawing
// it; empty for a null box or a side out of range.
QSize colourPictureSize(const ColorPicture* box);

// The picture of a colour box: filled with its colour, transparency
// included, at the size above. Null for a null box or a side below 0 or
// above 32767.
QImage drawColorPicture(const ColorPicture* box);

// A copy whose longer side is size and whose other side is in proportion,
// rounded; null for a null picture or when a side comes out 0 or above 32000.
// keepMask keeps the picture's transparency; without it the copy is opaque.
QImage scaleDown(qint64 size, const QImage& picture, bool keepMask);

// A 1 × 1 fully transparent picture: what a picture getter gives when it has
// nothing to show.
QImage transparentPixel();

} // namespace PictureOps
