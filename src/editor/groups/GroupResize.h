#pragma once
// Fitting a group to the shape of its layout: after its design changed the
// group keeps its centre and its size class (the largest of its width,
// height and earlier width), takes the aspect of its new arrangement and
// stays inside the album.
#include "model/ZeelGroup.h"

namespace GroupEditing {

// A group's place and size in output pixels, with the largest width it has
// had before a design change.
struct DesignFrame {
    double left = 0, top = 0, width = 0, height = 0, oldWidth = 0;
};

// The frame refitted to an arrangement of width-to-height ratio `ratio`
// around its centre: the longer side takes the largest of height, width and
// oldWidth, capped by the album albumWidth x albumHeight, and the frame is
// then kept on the album. Its width before the change counts among the
// widths it has had, so a group cut down by the album for one design gets
// its size back with the next one that fits.
DesignFrame fitToDesign(const DesignFrame& before, double ratio, double albumWidth, double albumHeight);

// `sized` placed about the centre of `before` and kept on the album.
DesignFrame keptOnAlbum(const DesignFrame& before, const DesignFrame& sized, double albumWidth, double albumHeight);

// Notes a centring on its page or the spread (carried out by the spread's
// placement, settlePlacement, before the choice ends), lays
// the group out by its LayoutCode within its size class and sizes it to the
// arrangement's aspect (laid out at the width that aspect gives it, so it
// holds with its crops), centred where it was and kept inside an album
// albumWidth × albumHeight, from the design alone (no picture is loaded).
// False, with the group only laid out as far as it got, when there is
// nothing to lay out.
bool resizeToDesign(ZeelGroup& group, double albumWidth, double albumHeight);

} // namespace GroupEditing
