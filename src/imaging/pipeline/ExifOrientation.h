#pragma once
// The orientation tag (TIFF tag 0x0112 of the EXIF block's first image
// directory) and the turn that sets a decoded picture upright by it.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace ExifOrientation {
// The tag's value from an APP1 EXIF block ("Exif\0\0" and a TIFF structure):
// that of the first entry of the tag that is a SHORT holding 1 to 8; 0 when
// there is no block, no such entry, or the block is malformed.
int fromExifBlock(const QByteArray& exif);
// The file has an EXIF block, but how the photo stands cannot be read from
// it: the block is malformed (no first image directory can be read), or its
// orientation entry holds no defined value. A file without a block, or
// whose block has no orientation entry, stands as stored: that is readable.
bool unreadable(const QByteArray& exif);
// Why, in words, when it cannot: "its EXIF block is damaged (the first
// image directory claims 32767 entries where there is room for 3)", or
// "its orientation entry holds no defined value". Empty when it can.
QString whyUnreadable(const QByteArray& exif);
// The tags 5 to 8 exchange the picture's sides.
inline bool turnsSideways(int orientation) { return orientation >= 5 && orientation <= 8; }
} // namespace ExifOrientation

namespace ModuleImage {
// A new, transformed picture for the values 2 to 8; the given picture itself
// for any other value (0 for no tag, 1, or out of range). Throws
// std::bad_alloc when the turned picture cannot be made.
QImage adjustForEXIFRotation(int orientation, const QImage& picture);
QImage adjustForEXIFRotation(const QByteArray& exifBlock, const QImage& picture);
} // namespace ModuleImage
