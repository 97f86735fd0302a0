#pragma once
// A group whose photos come to a new count takes the default layout for that
// count: a few columns of equal length. Past six columns of six those columns
// hold tens or hundreds of photos each, and the group, held to its page's
// height, stands as a hairline on the page (a thousand photos joining a group
// gave it five columns of two hundred, a few pixels wide). Such a group takes
// instead the design among its candidates that comes nearest the shape it had
// before, laid out as a design chosen in the designs grid is: within its size
// class, about its centre, on the album. Groups of fewer photos keep the
// default layout.
#include "editor/groups/GroupResize.h"
#include "model/ZeelGroup.h"

namespace GroupEditing {

// The frame the group stands in now, to be kept once its count changed.
DesignFrame frameOf(const ZeelGroup& group);

// When the group holds more photos than six columns of six and was given
// the default layout of its count: its LayoutCode becomes the candidate for
// its count nearest the shape of `before`, and it is laid out to it from
// `before` on an album albumWidth × albumHeight. False, the group left as it
// is, for fewer photos, for another layout (a single row kept one), or when
// no candidate can be laid out.
bool keepShapeAtNewCount(ZeelGroup& group, const DesignFrame& before, double albumWidth, double albumHeight);

} // namespace GroupEditing
