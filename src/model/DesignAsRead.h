#pragma once
// What a project file leaves to be worked out about its design, worked out
// once, when an album is read to be opened, on the album's own size and from
// the file's values and its photos' headers: a text box's height from its
// text (whether or not the box is auto-sized), a group kept maximised fitted
// to its page or spread from its crops' shapes (no photo is decoded), a
// group too large for the album held within it, and a group that asks to be
// centred and does not stand centred moved to where its request puts it
// (SpreadPlacement); each spread numbered by its place in the album, as the
// editor numbers them. Each group keeps the number the file gives it: only
// a command that changes their order numbers them again.
// Afterwards every drawing finds each of these done, so showing a spread,
// printing it or making its thumbnail writes nothing, on whichever path and
// at whichever time the spread is first drawn. The reader itself stores the
// file's values as they are.
#include "model/OpenAlbum.h"

class FolvaneProject;
class Spread;
class PreferenceValues;

namespace DesignAsRead {

void workOut(Spread& spread, const OpenAlbum::Size& album);

// Every spread of the album read, with the settings given (it may run beside
// the window); then what the album holds counts as what its file holds.
void workOut(FolvaneProject& album, const PreferenceValues& settings);

} // namespace DesignAsRead
