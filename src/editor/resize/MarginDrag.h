#pragma once
// Dragging an inner gap of a group: the images on both sides of the gap
// change size (the near side grows when the far side shrinks) and the group's
// frame stays. The gap's shape says its direction: wider than tall lies
// between rows and follows y; otherwise it lies between columns and follows
// x. The pointer is kept 15 spread pixels inside both neighbouring images.
#include "model/ZeelGroup.h"

namespace MarginDrag {

inline constexpr qint64 kInset = 15; // spread pixels

// One step: x, y the pointer and mouseDownX, mouseDownY the press, all in
// spread pixels; scale spread pixels per album pixel. Moves the gap record
// (sm.l or sm.t) with the gap. Nothing without a gap record.
void adjustZGSizeFromMargin(ZeelGroup& group, qint64 x, qint64 y, qint64 mouseDownX, qint64 mouseDownY,
                            double scale);

} // namespace MarginDrag
