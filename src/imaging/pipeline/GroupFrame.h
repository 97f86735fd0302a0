#pragma once
// The frame look of an image group from its style: the background picture
// under the group's images and the rounded-corner cut of the finished group.
#include <QColor>
#include <QImage>
#include <QString>

// The part of a group's template that the frame routines read.
struct GroupFrameStyle {
    QColor borderColor = Qt::white;  // its red, green and blue fill the margins
    bool marginTransparency = false; // true: the margins stay transparent
    QString patternPicturePath;      // an image tiled over the fill; empty for none
    double roundedCorner = 0;        // corner arc width and height in pixels; <= 0 square
};

namespace ModuleImage {
// A new alpha picture of width x height filled by the style; null for a side
// below 1, no style, or a picture that cannot be made (then "We've reached
// memory limits creating this image" or "We've reached size limits creating
// this image" is shown).
QImage generateBackgroundImage(int width, int height, const GroupFrameStyle* style);

// Cuts the picture to a rounded rectangle: a masked picture gets its mask
// replaced in place, an alpha picture is converted to a new masked picture
// first. The picture comes back untouched when the style asks for no
// rounding. Throws NilObjectException for no style, or no picture to cut.
QImage generateRoundedCorners(QImage& picture, const GroupFrameStyle* style);
} // namespace ModuleImage
