#pragma once
// Before a zeel run decodes a spread's photos it works out how large each
// one prints, and allows each "Full" load the largest DCT reduction whose
// picture still covers its frame at print size (PrintDecodeScale). A 24-MP
// photo printed a third of a spread wide then decodes, converts and is cut
// at a quarter of the pixels, with the same print.
#include "model/Spread.h"

namespace PrintDecodePlan {

// Sets `printReduction` on every image item of the spread's groups (1 where
// the print needs the whole picture or its size is not known), and the rows
// of the photo its crop cuts (`printRowsFrom`, `printRowsTo`; equal when all
// are needed). Loads nothing; the groups' own layout is left as it was.
// `scale`: pixels of the picture drawn per output pixel (1 for the print; a
// screen frame's scale for a picture of the spread fitted to a screen).
void plan(Spread& spread, double scale = 1.0);

// The largest DCT reduction at which the spread's background photo, stretched
// over a picture of the spread `picture` pixels large, still gives at least
// its pixels on both sides (1 without a background or when its size is not
// known). The print draws it over the whole spread at 1.
int backgroundReduction(const Spread& spread, QSize picture);

// About how many bytes the spread's photos take once decoded as planned: for
// each image item its upright picture at its reduction, only the rows its
// crop cuts, four bytes a pixel, and the background photo whole (a file
// whose size is unknown counts for nothing). Plans nothing itself: call plan
// first.
qsizetype decodedBytes(Spread& spread);

} // namespace PrintDecodePlan
