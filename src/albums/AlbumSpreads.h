#pragma once
// New albums and albums resized to a supplier's minimum get empty spreads:
// each takes the next order (its name "Spread n" follows from it) and the
// user's default spread background colour.
#include <QtGlobal>

class FolvaneProject;

namespace AlbumSpreads {

// Appends empty spreads until the album has `count` of them (at most the
// most an album can have, FolvaneProject::kMostSpreads); an album that has
// as many or more is left alone.
void appendEmptySpreads(FolvaneProject& album, qint64 count);

} // namespace AlbumSpreads
