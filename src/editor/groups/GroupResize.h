#pragma once
// Fitting a group to the shape of its layout: after its design changed the
// group keeps its centre and its size class (the largest of its width,
// height and earlier width), takes the aspect of its new arrangement and
// stays inside the album.
#include "model/ZeelGroup.h"

namespace GroupEditing {

// Notes a centring on its page or the spread for the next rendering, lays
// the group out by its LayoutCode within its size class and sizes it to the
// arrangement's aspect, centred where it was and kept inside an album
// albumWidth × albumHeight. False, with the group only laid out as far as it
// got, when there is nothing to lay out.
bool resizeToDesign(ZeelGroup& group, double albumWidth, double albumHeight);

} // namespace GroupEditing
