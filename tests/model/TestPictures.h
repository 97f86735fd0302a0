#pragma once
// Pictures and image files made at test time for the layer tests.
#include <QImage>
#include <QString>

namespace TestPictures {
// An opaque picture whose every pixel tells where it stands: red = x mod 256,
// green = y mod 256, blue = (x / 256) + 16 × (y / 256).
QImage patterned(int width, int height);
QRgb patternAt(int x, int y);
// Writes a PNG file of that pattern into folder and returns its path.
QString writeImageFile(const QString& folder, const QString& name, int width, int height);
} // namespace TestPictures
