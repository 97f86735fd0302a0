#pragma once
// GraphicsMagick's unsharp mask over a whole QImage. The picture is cut into
// overlapping bands of rows that are sharpened side by side; the result is
// the same as one pass over the whole picture. Each band reads the rows it
// reaches beyond its own as they were before any band wrote, so a picture
// nothing else holds is sharpened where its pixels are, without a second
// picture of its size.
#include "app/Exceptions.h"

#include <QImage>

// A failure reported by GraphicsMagick.
class UnsharpMaskError : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
};

namespace UnsharpMask {
// The sharpened copy of a Format_RGB32 or Format_ARGB32 picture (other
// formats are converted to Format_RGB32 first); every channel, the mask
// included, goes through the filter together. Throws UnsharpMaskError.
QImage apply(const QImage& picture, double radius, double sigma, double amount, double threshold);
// The same on the picture itself: sharpened in its own pixels when it is
// Format_RGB32 or Format_ARGB32, tightly packed and held nowhere else;
// otherwise it becomes a sharpened copy of its own first. A failure throws
// UnsharpMaskError, the bands done by then sharpened.
void applyInPlace(QImage& picture, double radius, double sigma, double amount, double threshold);
} // namespace UnsharpMask
