#pragma once
// The arithmetic of the crop panel, free of widgets: fitting the picture into
// the canvas, the hit test of the crop rectangle's handles, resizing and
// moving the rectangle with its clamps into the picture, the zoom, the fixed
// ratios and the conversions between canvas points and picture pixels.
//
// Two coordinate spaces meet here. The picture frame is in canvas points
// (origin: the canvas's top-left corner). The crop rectangle is in canvas
// points too, but measured from the top-left corner of the displayed
// picture, so that it stays valid wherever the picture is centred.
#include <QString>

namespace CropGeometry {

// The crop rectangle never becomes narrower or lower than this (canvas
// points; the zoom slider's minimum), unless the picture itself is smaller.
inline constexpr double kMinimumSide = 10;
// Depth of the handle zones along the rectangle's edges, and half the width
// of the bands at the middle of each edge.
inline constexpr double kHandleDepth = 6;
inline constexpr double kMiddleBand = 3;

struct Rect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool operator==(const Rect&) const = default;
};

// The displayed picture inside the canvas.
struct Frame {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Round half away from zero.
double nearest(double v);

// The picture of pixelWidth × pixelHeight fitted into a canvas, whole points
// each way, centred (left and top may end in .5).
Frame fit(double pixelWidth, double pixelHeight, double canvasWidth, double canvasHeight);

// The layer's crop (picture pixels of a pixelWidth × pixelHeight picture)
// shown on the frame, rounded to whole points. A crop of the whole picture
// starts as a centred rectangle of nine tenths of the frame, fractions kept.
Rect fromPicturePixels(const Rect& crop, double pixelWidth, double pixelHeight, const Frame& frame);
// The rectangle in picture pixels, not rounded.
Rect toPicturePixels(const Rect& crop, double pixelWidth, double pixelHeight, const Frame& frame);

// What lies under the canvas point: one of the eight handles ("LeftTop",
// "RightTop", "LeftBottom", "RightBottom", "RightCenter", "LeftCenter",
// "CenterTop", "CenterBottom", tested in this order), "Inside", or empty.
QString withinAnchor(const Rect& crop, const Frame& frame, double x, double y);

// The rectangle moved so that the grab offset follows the pointer, kept
// inside the picture at its size.
Rect moveTo(const Rect& crop, const Frame& frame, double x, double y, qint64 offsetX, qint64 offsetY);

// The rectangle resized as if `anchor` were dragged to the canvas point (x,
// y); keep holds the ratio (corner handles only), ratioDown selects the
// clamp that shrinks at the ratio. The dragged edge stops at kMinimumSide.
Rect adjust(const Rect& crop, const Frame& frame, double x, double y, const QString& anchor, bool keep,
            bool ratioDown);

// The rectangle given the zoom slider's width about its centre, at its ratio.
Rect zoom(const Rect& crop, const Frame& frame, double width, bool ratioDown);

// A rectangle of a new size placed on the previous centre (prevX, prevY) as
// far as it fits; an axis where it is as large as the picture stays centred.
Rect recentre(double width, double height, const Frame& frame, double prevX, double prevY);

// The largest rectangle of height ÷ width = r inside the frame, not placed;
// square: the smaller side both ways.
Rect ratioSize(const Frame& frame, double r, bool square);

// The sizes of the five text ratio buttons, centred in the picture:
// "1:1", "3:2", "4:3" follow the picture's orientation; albumRatio (width ÷
// height of the spread or the page) for "Spread" and "Page".
Rect textRatioSquare(const Frame& frame);
Rect textRatioOriented(const Frame& frame, double r);
Rect textRatioAlbum(const Frame& frame, double albumRatio);

} // namespace CropGeometry
