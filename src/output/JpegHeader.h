#pragma once
// What the PDF needs from a JPEG file without decoding it: the frame size,
// the number of colour components and the embedded ICC profile, as the
// JPEG decoder reads them.
#include <QByteArray>
#include <QString>

struct JpegHeader {
    int width = 0;
    int height = 0;
    int components = 0;
    QByteArray icc; // the APP2 "ICC_PROFILE" chunks joined in sequence order
};

namespace JpegHeaders {
// Reads the header up to the frame. Throws IOException for a file that
// cannot be read and UnsupportedFormatException for one that is no JPEG.
JpegHeader read(const QString& path);
} // namespace JpegHeaders
