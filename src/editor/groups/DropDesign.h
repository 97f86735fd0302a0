#pragma once
// The design a drop leaves a group with, judged by the cells its photos are
// drawn in (DrawnCells): the design the drop gave stands wherever its
// photos are seen and not much smaller than the same photos laid out
// evenly in the same box; elsewhere the group takes that even layout, in
// the box it had, or in one grown about its centre within its page where
// that box is too small for its photos to be seen at all.
#include "editor/groups/GroupResize.h"
#include "model/OpenAlbum.h"
#include "model/ZeelGroup.h"

#include <QSizeF>

namespace GroupEditing {

// After photos joined the group (or took one's place) by a drop and the
// spread's placement settled it: `before` is the frame the group stood in
// before the drop. True when the group took the even layout (laid out in
// its box, centred where the box was, on its page).
bool evenWhereUnseen(ZeelGroup& group, const DesignFrame& before, const OpenAlbum::Size& album);

// A new group kept maximised to an area (a page or the spread, `area`
// wide and high): where its design does not stand beside the even layout
// in the area, it takes that layout, fitted to the area's width as the
// maximise fits it. True when it did.
bool evenInAreaWhereUnseen(ZeelGroup& group, QSizeF area, const OpenAlbum::Size& album);

} // namespace GroupEditing
