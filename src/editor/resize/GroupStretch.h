#pragma once
// Stretching an image group by its edges while a handle or an inner gap is
// dragged. Every step is measured against the press snapshot (mousedownZG),
// never against the previous step, so a step depends only on the snapshot
// and the pointer. Group geometry is in album pixels; pointer positions and
// image frames after the editor has drawn the group are in spread pixels
// (album pixels × scale). A step that would make the group narrower or lower
// than 250 album pixels changes nothing. Every image keeps its proportions:
// its crop takes the new frame's shape around the crop's old centre, kept
// inside the picture.
#include "model/ZeelGroup.h"

#include <QList>

namespace GroupStretch {

inline constexpr double kMinimumSize = 250; // album pixels

// The press snapshot of a group (pictures carried over, laid out at full
// size) whose runtimeRight and runtimeBottom are the group's canvas edges.
void setMouseDown(ZeelGroup& group);

// Edge stretches following the pointer (x, y spread pixels).
void stretchRight(ZeelGroup& group, qint64 x, double scale);
// width 0: the width follows from the pointer; other values serve the
// minimum test only.
void stretchLeft(ZeelGroup& group, qint64 x, double scale, double width);
// corner: the vertical half of a corner drag; the crops start from the
// images as the horizontal half of the same step left them.
void stretchBottom(ZeelGroup& group, qint64 y, double scale, bool corner);
// fixedHeight 0: the height runs from the new top to the snapshot's bottom.
void stretchTop(ZeelGroup& group, qint64 y, double scale, bool corner, double fixedHeight);

// Corner stretches: the horizontal side first, then the vertical one; nothing
// unless both fixed coordinates of the press are 0 or more.
void stretchLeftTop(ZeelGroup& group, qint64 x, qint64 y, double scale);
void stretchRightTop(ZeelGroup& group, qint64 x, qint64 y, double scale);
void stretchLeftBottom(ZeelGroup& group, qint64 x, qint64 y, double scale);
void stretchRightBottom(ZeelGroup& group, qint64 x, qint64 y, double scale);

// One edge put on an exact value (album pixels), the opposite edge kept
// where the snapshot has it; used by the snapping during a resize.
void stretchBottomreal(ZeelGroup& group, double newHeight, double scale, bool corner);
void stretchTopReal(ZeelGroup& group, double newTop, double scale, bool corner);
void stretchLeftReal(ZeelGroup& group, double newLeft, double scale, bool corner);
void stretchRightreal(ZeelGroup& group, double newWidth, double scale, bool corner);

// Side-layer stretches of an inner-gap drag: the listed images grow or shrink
// on one axis by d = the pointer's travel from the press (album pixels), or
// by position itself when exact. Right and bottom grow with the travel, left
// and top shrink.
void stretchRightSideLayer(ZeelGroup& group, double position, qint64 downPos, double scale,
                           const QList<qint64>& indexes, bool exact);
void stretchLeftSideLayer(ZeelGroup& group, double position, qint64 downPos, double scale,
                          const QList<qint64>& indexes, bool exact);
void stretchBottomSideLayer(ZeelGroup& group, double position, qint64 downPos, double scale,
                            const QList<qint64>& indexes, bool exact);
void stretchTopSideLayer(ZeelGroup& group, double position, qint64 downPos, double scale,
                         const QList<qint64>& indexes, bool exact);

} // namespace GroupStretch
