#pragma once
// Where a drawing of a spread places its groups, worked out in album pixels
// from the design alone (each photo at its crop's shape, its size from its
// header, no picture decoded): the groups kept maximised fitted to their page
// or the spread, every group laid out along its width (no longer governed by
// its height), a group too large for the album held within it, and every
// centring request carried out. The read of an album and every command that
// changes spreads it does not draw (a new album size) settle their spreads
// so before they end: a Save right afterwards writes what the screen shows,
// and the drawings, which run the same placement, find nothing left to do.
#include "model/OpenAlbum.h"

class Spread;

namespace SpreadPlacement {

void settle(Spread& spread, const OpenAlbum::Size& album);

// Only the groups kept maximised, fitted to their page or the spread of the
// album open (OpenAlbum::current) from the design alone: what a render copy,
// which holds no pictures, runs before it is drawn, and what the canvas runs
// before each drawing of the spread it shows (whatever pictures it holds, so
// the fit is the one the read and the commands gave). With `markCentred`
// the groups standing centred are marked to stay so; a drawing marks none.
void fitKeptGroups(Spread& spread, bool markCentred = true);

} // namespace SpreadPlacement
