#pragma once
// Memory for large pictures. A print-size picture is hundreds of megabytes
// that the system would otherwise hand over (and clear) four kilobytes at a
// time on first touch; large pictures get their own mapping, marked for
// huge pages, that is released as soon as the last copy of the picture goes.
#include <QImage>

namespace PictureMemory {
// Pictures of at least this many bytes get their own mapping.
constexpr qsizetype kLargeBytes = qsizetype(8) << 20;

// A new picture of the size and format, its bytes all 0 (transparent for the
// alpha forms); null when memory runs out. Small pictures are ordinary
// QImages (cleared as well).
QImage newZeroedPicture(int width, int height, QImage::Format format);
} // namespace PictureMemory
