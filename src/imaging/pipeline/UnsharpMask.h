#pragma once
// GraphicsMagick's unsharp mask over a whole QImage. The picture is cut into
// overlapping bands of rows that are sharpened side by side; the result is
// the same as one pass over the whole picture.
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
} // namespace UnsharpMask
