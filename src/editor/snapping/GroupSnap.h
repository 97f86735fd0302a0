#pragma once
// Snapping a dragged group to another group of the spread: when one of its
// edges or centres, or its whole height or width, comes within 20 album
// pixels of the other group's, the dragged group (only it) is put on the
// other group's, and guide lines are left for the next redraw. While a group
// is moved it is shifted; while it is resized by a handle the pressed edges
// are stretched onto the other group's instead. Last, two borderless groups
// with the same inner margin are spaced by that margin (a band marks the gap).
#include "model/ZeelGroup.h"

#include <optional>
#include <vector>

namespace GroupSnap {

inline constexpr double kSnapDistance = 20; // album pixels
inline constexpr double kHoldDistance = 20; // spread pixels, the same-height hold of a resize

// One guide, album pixels: a horizontal one has y1 = y2, a vertical x1 = x2;
// a margin guide is the band between the corners (x1, y1) and (x2, y2).
struct GuideLine {
    double x1 = 0;
    double x2 = 0;
    double y1 = 0;
    double y2 = 0;
    bool margin = false;
};

// a lies within the snap distance of b, both ends included.
bool near(double a, double b);

// True when an image of the group shows its crop view; such a group is not
// snapped, to the page or to another group.
bool anyImageShowsCropView(const ZeelGroup& g);

// What one comparison needs besides the two groups.
struct SnapContext {
    bool moving = true;        // a move is in progress (else a handle resize)
    bool shift = false;        // Shift held: proportions kept, no equal spacing
    qint64 pointerX = 0;       // spread pixels during a resize, 0 during a move
    double scale = 0;          // spread pixels per album pixel
    qint64 breakoutpoint = -1; // where a same-height snap took hold (-1: none)
    bool snappedToPage = false; // the page snapping's flag of the same step
};

// One comparison of dragged with other. Vertical tests first (same height,
// tops, centres, bottoms: the first that holds), then horizontal ones (same
// width, lefts, rights, centres), then the equal spacing. Centres count only
// while moving. Nothing happens, and nothing is answered, while an image of
// dragged shows its crop view; otherwise the answer is whether a same-height
// or same-width snap applied (the release then redraws in full).
std::optional<bool> AssessForAligment(ZeelGroup& dragged, const ZeelGroup& other, SnapContext& context,
                                      std::vector<GuideLine>& guides);

// The move form alone (no pointer, no page flag).
std::optional<bool> snapMovedGroup(ZeelGroup& dragged, const ZeelGroup& other, bool moving, bool shift,
                                   std::vector<GuideLine>& guides);

// Two borderless groups with equal inner margins: an edge of dragged within
// the snap distance of the place where the gap would equal the margin is put
// there, unless it is the edge a handle drags; a band marks the gap. Nothing
// while Shift is held or for a group centred on the spread or on a page.
void AssessForAligmentBorderAsMargin(ZeelGroup& dragged, const ZeelGroup& other, bool shift, bool snappedToPage,
                                     std::vector<GuideLine>& guides);

} // namespace GroupSnap
