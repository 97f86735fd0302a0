#pragma once
// A group whose photos come to a new count takes the default layout for that
// count: a few columns of equal length. Where the group laid out by it no
// longer stands (with hundreds of photos those columns hold tens or hundreds
// each, and the group, held to its page's height, stands as a hairline on the
// page: a thousand photos joining a group gave it five columns of two
// hundred, a few pixels wide), it takes instead the design among its
// candidates and grids that comes nearest the shape it had before, laid out
// as a design chosen in the designs grid is: within its size class, about its
// centre, on the album. Wherever the default layout stands, the group keeps
// it.
#include "editor/groups/GroupResize.h"
#include "model/ZeelGroup.h"

namespace GroupEditing {

// The frame the group stands in now, to be kept once its count changed.
DesignFrame frameOf(const ZeelGroup& group);

// When the group was given the default layout of its count and, laid out
// by it at its width, it does not stand on the spread
// (DesignCandidates::standsLaidOut): its LayoutCode becomes the candidate or
// grid for its count nearest the shape of `before`, and it is laid out to it
// from `before` on an album albumWidth × albumHeight. False, the group left
// as it is, where the default layout stands, for another layout (a single
// row kept one), or when no design can be laid out.
bool keepShapeAtNewCount(ZeelGroup& group, const DesignFrame& before, double albumWidth, double albumHeight);

} // namespace GroupEditing
