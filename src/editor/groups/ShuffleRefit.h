#pragma once
// Laying a group out again after Mix it Up moved its items: in place, when
// only the order of its items changed, or about its former centre and back
// inside the album, when it lost or gained an item.
#include "model/ZeelGroup.h"

namespace GroupEditing {

// The smallest height Mix it Up leaves a group.
inline constexpr double kShuffleMinimumHeight = 100.0;

// Notes a group centred on its page for the next drawing (judged on its
// frame before the new layout), then lays it out at its width with its
// height held between 100 pixels and the album's height. Its left and top
// stay where they were.
void refitInPlace(ZeelGroup& group, double albumHeight);

// refitInPlace, then the group's former centre restored at its new size and
// the group moved back inside the album where it overhangs: the left (top)
// edge to 0 when it lies before it, otherwise flush with the right (bottom)
// edge when it overhangs there. One test each way; nothing is rounded.
void refitAboutCentre(ZeelGroup& group, double albumWidth, double albumHeight);

} // namespace GroupEditing
