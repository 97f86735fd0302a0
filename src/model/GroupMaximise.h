#pragma once
// The part of the maximise commands that a redraw re-applies to a group
// kept maximised: the group takes the whole spread's width (or one page's)
// and is laid out again with its height held between 100 and the album's
// page height; its kept flags are set for that target and cleared for the
// other. The interactive commands add their own steps (drop zone, redraw).
#include "model/OpenAlbum.h"

class ZeelGroup;

namespace GroupMaximise {

void toSpread(ZeelGroup& group, const OpenAlbum::Size& album);
void toPage(ZeelGroup& group, const OpenAlbum::Size& album);

} // namespace GroupMaximise
