#pragma once
// The two forms of transparency a picture can have, mapped onto QImage:
//  - alpha picture: Format_ARGB32_Premultiplied, an opacity per pixel; a new
//    one is fully transparent.
//  - masked picture: opaque colour pixels plus an optional mask. Without a
//    mask it is Format_RGB32; with one it is Format_ARGB32 whose alpha is the
//    mask (255 opaque, 0 transparent) while the colour channels keep the
//    opaque colour that lies behind. A new one is all white.
// Both sides of a picture lie in 1..32767 pixels.
#include <QImage>

namespace PictureForms {
constexpr int kMaxSide = 32767;

// Throws OutOfBoundsException("Width/Height needs to be in the range 1-32767")
// for a side outside the range.
void checkSides(int width, int height);

// Throws OutOfBoundsException("Width/Height needs to be in the range 1-32767")
// outside the range; throws std::bad_alloc when memory runs out.
QImage newAlphaPicture(int width, int height);
QImage newMaskedPicture(int width, int height);

bool isAlphaPicture(const QImage& picture);
bool hasMask(const QImage& picture);
// The picture's mask as an alpha-bearing masked picture (an opaque mask when
// the picture has none); converts an alpha picture's opacity likewise.
void ensureMask(QImage& maskedPicture);
} // namespace PictureForms
