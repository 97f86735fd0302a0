#pragma once
// A photo turned losslessly as a photographer's tools turn one: its coded
// blocks moved, every marker segment (EXIF and ICC) kept as it was, and
// then its orientation tag set so that it stands as the photographer wants.
#include <QByteArray>

namespace JpegFixtures {
// The JPEG turned clockwise by 90, 180 or 270 degrees without decoding it;
// partial blocks at an edge stay where they are, as such tools leave them.
// Empty when the transform fails.
QByteArray losslessTurn(const QByteArray& jpeg, int degrees);
// The JPEG with the value of the orientation tag its EXIF block holds set
// to `orientation`; empty when it holds no such tag.
QByteArray withOrientationTag(QByteArray jpeg, int orientation);
} // namespace JpegFixtures
