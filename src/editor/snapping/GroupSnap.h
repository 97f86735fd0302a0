#pragma once
// Snapping a moved group to another group of the spread: when one of its
// edges or centres, or its whole height or width, comes within 20 album
// pixels of the other group's, the moved group (only it) is put on the other
// group's, and guide lines are left for the next redraw. The resize forms of
// these snaps, which go through the group's edge stretches, extend this later.
#include "model/ZeelGroup.h"

#include <optional>
#include <vector>

namespace GroupSnap {

inline constexpr double kSnapDistance = 20; // album pixels

// One guide, album pixels: a horizontal one has y1 = y2, a vertical x1 = x2.
struct GuideLine {
    double x1 = 0;
    double x2 = 0;
    double y1 = 0;
    double y2 = 0;
};

// a lies within the snap distance of b, both ends included.
bool near(double a, double b);

// Snaps dragged to other while dragged is being moved (moving: a move is in
// progress; shift: Shift is held, which matches the height on a same-height
// snap). Vertical tests first (same height, tops, centres, bottoms: the first
// that holds), then horizontal ones (same width, lefts, rights, centres).
// Nothing happens, and nothing is answered, while an image of dragged shows
// its crop view; otherwise the answer is whether a same-height or same-width
// snap applied (the release then redraws in full).
std::optional<bool> snapMovedGroup(ZeelGroup& dragged, const ZeelGroup& other, bool moving, bool shift,
                                   std::vector<GuideLine>& guides);

} // namespace GroupSnap
