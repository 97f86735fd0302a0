#pragma once
// A group whose photos come to a new count by a command (a photo deleted or
// broken out, a group merged into it, a colour box added, Mix it Up handing
// one on) is laid out by that command as ever: the layout string of its new
// count, at its width. That design stands wherever its photos are seen,
// judged by the cells they are drawn in beside the even layout of the same
// photos in the box the group had (GroupEditing::judgedIn, the rule a drop
// is judged by). Where it does not (hundreds of photos in a few columns:
// the gaps between them fill the group and every photo is drawn under a
// pixel), the group is first moved onto its page where only the spread's
// edge hid its photos; else it takes the design among its candidates and grids that
// comes nearest the shape it had, laid out as a design chosen in the
// designs grid is (within its size class, about its centre, on the album),
// where that one's photos are seen; elsewhere the even layout, in the box it
// had or in one grown within its page (GroupEditing::evenInstead).
#include "editor/groups/GroupResize.h"
#include "model/ZeelGroup.h"

namespace GroupEditing {

// The frame the group stands in now, to be kept once its count changed.
DesignFrame frameOf(const ZeelGroup& group);

// After a command brought the group to a new count and laid it out as it
// does: `before` is the frame the group stood in before, on an album
// albumWidth × albumHeight. False, the group left as its command laid it
// out, where that design stands or nothing else shows its photos better;
// true when it took the nearest shape or the even layout.
bool seenAtNewCount(ZeelGroup& group, const DesignFrame& before, double albumWidth, double albumHeight);

// Whether `layout`, laid out as a design chosen in the designs grid is from
// the frame the group stands in (tried on a copy), shows the group's photos
// beside the even layout of them in that frame: the rule a command's design
// is judged by. The group is not touched.
bool showsItsPhotos(ZeelGroup& group, const QString& layout, double albumWidth, double albumHeight);

} // namespace GroupEditing
