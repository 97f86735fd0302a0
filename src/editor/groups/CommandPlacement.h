#pragma once
// A command's result made whole before it ends: the placement a drawing of
// its spread would otherwise still carry out is done by the command itself,
// in album pixels and from the design alone, so a Save right after it
// writes what the screen shows, and no drawing, picture or timer that comes
// later changes a value of it.
#include "model/OpenAlbum.h"

#include <QSizeF>

class Spread;
class ZeelGroup;

namespace GroupEditing {

// The groups of the spread placed as its drawing would place them: a group
// whose side a command left to be derived from its layout (it takes the
// size of its items) gets that size from its layout along its width, or
// along its height while its height governs; then the groups kept maximised
// are fitted, every group is laid out along its width, held within the
// album and centred where it asks to be (SpreadPlacement::settle). Nothing
// is decoded; the same whatever pictures the spread holds. The items keep
// the frames the canvas last drew them in (what the pointer finds them by
// until the next drawing). True when a group's place or size changed: the
// canvas shows it otherwise until it is drawn again.
bool settlePlacement(Spread& spread, const OpenAlbum::Size& album);

// The frame item `index` of the group takes when the group is laid out at
// its own size in album pixels, from the design alone: what a command that
// keeps an item's shape reads, never the frame of the canvas's last drawing
// (whose rounding follows the window's size). The items keep the frames
// they had; an empty size when the group cannot be laid out.
QSizeF frameInAlbumPixels(ZeelGroup& group, qsizetype index, const OpenAlbum::Size& album);

} // namespace GroupEditing
