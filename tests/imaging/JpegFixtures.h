#pragma once
// JPEG files made at test time: libjpeg-turbo encodes a QImage (or CMYK or
// grey samples), and the test inserts its own EXIF and ICC segments.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace JpegFixtures {
// Baseline JPEG of an RGB picture; 4:4:4 so flat colours survive exactly.
QByteArray encodeRgb(const QImage& picture, int quality = 100);
// As cameras store photos: 4:2:0, quality 92; baseline or progressive.
QByteArray encodeCamera(const QImage& picture, bool progressive);
// Four-component (Adobe) JPEG; the samples are stored inverted as Adobe
// writers do. cmyk holds width * height * 4 bytes of plain ink values.
QByteArray encodeCmyk(const QByteArray& cmyk, int width, int height);
QByteArray encodeGrey(const QImage& grey8);

// An APP1 EXIF block with IFD0 holding the orientation tag (little or big
// endian TIFF); orientation 0 writes an IFD0 without the tag.
QByteArray exifBlock(int orientation, bool bigEndian = false);
// Inserts segments right after SOI: the EXIF block as APP1 and the ICC
// profile as APP2 "ICC_PROFILE" chunks of at most chunkSize bytes.
QByteArray withMarkers(const QByteArray& jpeg, const QByteArray& exif, const QByteArray& icc, int chunkSize = 60000);

// Profiles made with Little CMS.
QByteArray srgbProfileBytes();     // the resource file's bytes
QByteArray adobeProfileBytes();    // the resource file's bytes
QByteArray greyProfileBytes();
QByteArray cmykProfileBytes();     // a simple ink model: RGB = (1 - ink) * (1 - black)

// Converts one 8-bit RGB colour between two profiles (perceptual).
QColor convert(const QColor& color, const QByteArray& fromProfile, const QByteArray& toProfile);

QImage flat(int width, int height, const QColor& color);

// The picture as a camera stores it for an orientation tag (1 to 8): turned
// or mirrored so that setting it upright by the tag gives `upright` back.
// Worked out pixel by pixel, independent of the program's own turning.
QImage storedForOrientation(const QImage& upright, int orientation);
// A JPEG file of `upright` stored for the orientation, carrying the tag
// (and no colour profile unless one is given).
QByteArray orientedJpeg(const QImage& upright, int orientation, const QByteArray& icc = QByteArray());
// A picture whose four quadrants have four different colours.
QImage quadrants(int width, int height);

bool writeFile(const QString& path, const QByteArray& bytes);

// What a written JPEG says about itself.
struct JpegFacts {
    int width = 0;
    int height = 0;
    int densityUnit = 0;
    int xDensity = 0;
    int yDensity = 0;
    QByteArray icc;
    QByteArray lumaQuantTable; // 64 values, one byte each (clipped)
};
JpegFacts readFacts(const QString& path);
// The luminance quantisation table libjpeg makes for a quality.
QByteArray lumaQuantTableFor(int quality);

// Colour distance: the largest channel difference.
int channelDistance(QRgb a, QRgb b);
} // namespace JpegFixtures
