#pragma once
// The moment a photograph was taken, as its EXIF block records it: the
// original date and time (tag 0x9003 of the EXIF directory), else the
// image's date and time (tag 0x0132 of the first image directory).
#include <QByteArray>
#include <QDateTime>
#include <optional>

namespace ExifCaptureDate {
// From an APP1 block ("Exif\0\0" then a TIFF structure). Nothing when there
// is no block, no date tag, or the block is malformed.
std::optional<QDateTime> fromExifBlock(const QByteArray& exif);
// True when the block holds a readable TIFF structure with a first image
// directory (what the metadata reader needs to find the orientation).
bool hasTiffDirectory(const QByteArray& exif);
} // namespace ExifCaptureDate
