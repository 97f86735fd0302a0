#pragma once
// Group resizing by handle: which stretch a handle calls and with what
// pointer position. Every stretch receives the absolute pointer position in
// spread pixels, limited to the spread picture and cut to whole pixels, and
// measures the change against the press snapshot. The stretches themselves
// (re-laying and re-cropping the group) are GroupStretch.
#include "model/ZeelGroup.h"

#include <QString>

namespace ResizeDispatch {

inline constexpr double kMinimumSize = 250; // album pixels, width and height

enum class Stretch {
    None,
    LeftTop,
    RightTop,
    LeftBottom,
    RightBottom,
    Right,
    Bottom,
    Top,
    Left,
};

struct StretchCall {
    Stretch stretch = Stretch::None;
    qint64 x = 0;
    qint64 y = 0;
};

// adjustZGSizeFromCornerOREdge's choice: x limited to 0 … spreadWidth and y to
// 0 … spreadHeight, then the handle picks the stretch ("TopLeft" → LeftTop …
// "LeftCenter" → Left); any other anchor stretches nothing.
StretchCall cornerOrEdge(const QString& anchor, double x, double y, double spreadWidth, double spreadHeight);

// adjustZGSizeFromCorner's width (Shift held, corners only): the canvas width
// from the fixed side to the pointer, limited to the spread, then in album
// pixels at most albumWidth and at least 250. Nothing for an edge handle.
struct CornerWidth {
    bool applies = false;
    double canvasWidth = 0;
    double albumWidth = 0;
};
CornerWidth shiftCornerWidth(const QString& anchor, double x, qint64 anchorX, double runTimeLeft,
                             double spreadWidth, double scale, double albumWidth);

// One handle-resize step without Shift: the pointer limited to the spread
// picture, then the pressed handle's stretch.
void adjustZGSizeFromCornerOREdge(ZeelGroup& group, qint64 x, qint64 y, double scale, double spreadWidth,
                                  double spreadHeight);

// One handle-resize step with Shift: for a corner the width follows the
// pointer's x, the layout gives the height (at most up to the album edge on
// the moving side), and the opposite corner stays; an edge handle changes
// nothing. Ends with shouldSetDimensions false.
void adjustZGSizeFromCorner(ZeelGroup& group, qint64 x, double scale, double spreadWidth, double albumWidth,
                            double albumHeight);

} // namespace ResizeDispatch
