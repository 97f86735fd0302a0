#pragma once
// The pictures a slideshow frame is drawn from. A frame holds a screen's
// worth of pixels, so each photo of the spread's groups is decoded at the
// largest DCT reduction whose crop still covers its cell in the frame (the
// print's decode plan laid out at the frame's scale), left in its embedded
// profile for its cell-sized frame to be converted, and cut without a copy;
// nothing is sharpened. A photo that gives no picture that way (missing,
// damaged, CMYK) and the background image are loaded as the editor loads
// them, at "Medium": a missing photo then shows the placeholder and the
// loader's messages are the ones it always gave.
#include <QSizeF>

class Spread;

namespace FramePictures {

// Pixels of a frame fitted into `box` per output pixel of the spread's
// album, as the renderer fits it; 0 when the spread has no album or the fit
// is empty.
double frameScale(const Spread& spread, QSizeF box);

// Gives each image item the reduction its decode for a frame fitted into
// `box` may use (Layer::printReduction, with the rows its crop cuts).
// Loads nothing.
void plan(Spread& spread, QSizeF box);

// Loads the spread's pictures for a frame fitted into `box` (quietly: off
// the GUI thread nobody is asked anything).
// Items that show one file at one reduction (and rows) share one picture of
// it while any holds it, decoded once.
void load(Spread& spread, QSizeF box);
// The reduced decodes begun so far, one for all the items that share it
// (for tests and benches).
qint64 decodesBegun();

} // namespace FramePictures
