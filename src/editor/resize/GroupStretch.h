#pragma once
// Resizing an image group: by its edges and corners while a handle is
// dragged, by the images beside an inner gap, onto exact values for the
// snapping, to a whole box for the fill and paste commands, and after the
// album itself changed size. Every step is measured against the press
// snapshot (mousedownZG), never against the previous step, and re-frames
// the images by the one rule of ImageRefit, so that no picture is stretched.
//
// Group geometry is in album pixels; pointer positions, fixed sides and the
// image frames of a group drawn on the canvas are in spread pixels (album
// pixels × scale). The pointer stretches need the fixed side of their axis
// (hasResizeAnchorX / hasResizeAnchorY, set at the press) and refuse a step
// that would make the group narrower or lower than 250 album pixels; a
// refused step writes nothing, so the group keeps the last accepted step.
// No stretch writes a frame extent of 0 or less or a value that is not
// finite: such a step is refused whole.
#include "model/ZeelGroup.h"

#include <QList>

namespace GroupStretch {

inline constexpr double kMinimumSize = 250; // album pixels

// The press snapshot of a group (pictures carried over, laid out at full
// size) whose runtimeRight and runtimeBottom are the group's canvas edges.
void setMouseDown(ZeelGroup& group);

// --- Edges and corners following the pointer (x, y spread pixels)
void stretchRight(ZeelGroup& group, qint64 x, double scale);
// width 0: the width follows from the pointer; another value must pass the
// minimum as well (the pointer's width always must).
void stretchLeft(ZeelGroup& group, qint64 x, double scale, double width);
// corner: the vertical half of a corner drag; the crops start from the
// width refit of the group's present width (what the horizontal half of the
// same step writes).
void stretchBottom(ZeelGroup& group, qint64 y, double scale, bool corner);
// fixedHeight 0: the height runs from the new top to the snapshot's bottom;
// another value is the height, the top still following the pointer.
void stretchTop(ZeelGroup& group, qint64 y, double scale, bool corner, double fixedHeight);

// Corners: the horizontal side first, then the vertical one, each with its
// own minimum; nothing unless the press fixed both axes.
void stretchLeftTop(ZeelGroup& group, qint64 x, qint64 y, double scale);
void stretchRightTop(ZeelGroup& group, qint64 x, qint64 y, double scale);
void stretchLeftBottom(ZeelGroup& group, qint64 x, qint64 y, double scale);
void stretchRightBottom(ZeelGroup& group, qint64 x, qint64 y, double scale);

// The bottom-right corner as one call: the width from x when the press
// fixed the left side, then the height from y when it fixed the top; each
// axis refuses under 250 on its own. Fails (OutOfBoundsException) when the
// group lost images since the press, after the images before them.
void stretchBottom2(ZeelGroup& group, qint64 x, qint64 y, double scale);

// --- One edge on an exact value (album pixels), for the snapping
// live: the other axis, as an earlier step of the same pointer event left
// it, stays in effect.
void stretchLeftReal(ZeelGroup& group, double newLeft, double scale, bool live);  // the snapshot's right edge stays
void stretchRightreal(ZeelGroup& group, double newWidth, double scale, bool live); // the left edge stays
void stretchBottomreal(ZeelGroup& group, double newHeight, double scale, bool live); // the top stays
void stretchTopReal(ZeelGroup& group, double newTop, double scale, bool live);    // the snapshot's bottom stays

// --- The images beside an inner gap
// The listed images grow or shrink on one axis by the whole change d: the
// pointer's travel from the press in album pixels, or position itself when
// exact. The right and bottom sides grow with the travel, the left and top
// sides shrink. Indexes naming no image are ignored.
enum class Side { Left, Right, Top, Bottom };
double sideChange(Side side, double position, qint64 downPos, double scale, bool exact);
// Whether a side step would give every listed image a positive extent.
bool sideFits(const ZeelGroup& group, Side side, double position, qint64 downPos, double scale,
              const QList<qint64>& indexes, bool exact);
void stretchRightSideLayer(ZeelGroup& group, double position, qint64 downPos, double scale,
                           const QList<qint64>& indexes, bool exact);
void stretchLeftSideLayer(ZeelGroup& group, double position, qint64 downPos, double scale,
                          const QList<qint64>& indexes, bool exact);
void stretchBottomSideLayer(ZeelGroup& group, double position, qint64 downPos, double scale,
                            const QList<qint64>& indexes, bool exact);
void stretchTopSideLayer(ZeelGroup& group, double position, qint64 downPos, double scale,
                         const QList<qint64>& indexes, bool exact);
// As the bottom and top sides, the new frame heights kept in album pixels.
void stretchBottomSideLayerReal(ZeelGroup& group, double position, qint64 downPos, double scale,
                                const QList<qint64>& indexes, bool exact);
void stretchTopSideLayerReal(ZeelGroup& group, double position, qint64 downPos, double scale,
                             const QList<qint64>& indexes, bool exact);

// --- A whole box at once (album pixels), right after setMouseDown
// Any box: the change is measured from the group's size at the call. Ends
// the group's standing as maximised to its page or to the spread.
void stretchGeneric(ZeelGroup& group, double scale, double left, double top, double width, double height);
// A page or the spread: top 0, the change measured from the snapshot's size;
// the maximise flags stay.
void stretchPageSpread(ZeelGroup& group, double scale, double left, double width, double height);

// After the album changed size (spread width and height in album pixels; k
// the shown spread's scale, 0 when none is shown): a group bleeding over the
// spread or a page is fitted again to it; any other group keeps its layout,
// narrowed to the spread (half of it when maximised to its page) and kept on
// it, its height within 100 … spreadHeight.
void RepairAfterResize(ZeelGroup& group, double spreadWidth, double spreadHeight, double k);

} // namespace GroupStretch
