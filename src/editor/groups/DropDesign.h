#pragma once
// The design a drop leaves a group with, judged by the cells its photos are
// drawn in (DrawnCells): the design the drop gave stands wherever its
// photos are seen and not much smaller than the same photos laid out
// evenly in the same box; elsewhere the group takes that even layout, in
// the box it had, or in one grown about its centre within its page where
// that box is too small for its photos to be seen at all. The commands
// that bring a group to a new count otherwise judge it so too
// (seenAtNewCount).
#include "editor/groups/DrawnCells.h"
#include "editor/groups/GroupResize.h"
#include "model/OpenAlbum.h"
#include "model/ZeelGroup.h"

#include <QRectF>
#include <QSizeF>

namespace GroupEditing {

// The group's design as it stands now beside the even layout of its photos
// in the box `before` it had: the least side of its own drawn cells as the
// album holds the group (DrawnCells::leastSideAsHeld), the even layout's
// there, and whether its own stands (DrawnCells::stands).
struct SeenInBox {
    double own = 0;
    DrawnCells::InBox even;
    double leastHeight = 0; // the least height the even layout is held to
    bool stands = false;
};
SeenInBox judgedIn(ZeelGroup& group, const DesignFrame& before, const OpenAlbum::Size& album);

// Where the judgement found the design does not stand only because the
// spread's edge hides its photos (the group grown past its page's foot, or
// standing half off the page): the group moved onto its page, where it fits
// there and its photos are then seen. True when it was; the group is left
// where it was otherwise.
bool standsMovedOntoItsPage(ZeelGroup& group, const OpenAlbum::Size& album, const SeenInBox& judged);

// Where the judgement found the design does not stand: the group moved
// onto its page where only the spread's edge hid its photos and they are
// seen there; else it takes the even layout in the box it had, or in one
// grown within its page, centred where the box was. True when it took the
// even layout (nothing laid out better than its own design leaves it as it
// is).
bool evenInstead(ZeelGroup& group, const DesignFrame& before, const OpenAlbum::Size& album,
                 const SeenInBox& judged);

// The part of the album a group in `box` stands on: its page, or the
// spread for a group wider than a page.
QRectF roomOf(const QRectF& box, const OpenAlbum::Size& album);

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
