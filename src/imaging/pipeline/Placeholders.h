#pragma once
// Pictures that stand in for an image: the placeholder of a photo whose file
// is missing or gives no picture, naming the cause ("File not found", "Not a
// JPEG file", ...), and the picture of a colour box.
#include "app/PhotoFault.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace ModuleImage {
// The shared placeholder: 320 x 320 when kind equals "small" (any case),
// otherwise 1280 x 1280, with the words of the fault (PhotoFault::None and
// Missing: "File not found"). Each is drawn once, on the first request, and
// kept.
QImage generateLayerMissingPicture(const QString& kind, PhotoFault fault = PhotoFault::Missing);

// A colour box's picture: width x height (0 means 100) filled with the
// colour, whose own opacity carries over. Throws OutOfBoundsException for a
// side below 0 or above 32767.
QImage DrawColorPicture(int width, int height, const QColor& color);
} // namespace ModuleImage

namespace Placeholders {
// The file-missing icon ("filemissingx2"), drawn once and kept.
QImage fileMissingIcon();
// The text colour of the placeholder's caption.
QColor captionColor();
} // namespace Placeholders
