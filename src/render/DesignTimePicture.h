#pragma once
// The editor's picture of a spread: the spread rendered at canvas resolution
// with the editor's marks drawn over it (trim band, gutter band, centre line,
// drop-target marks, selection outlines and handles).
#include <QImage>

class Spread;

namespace SpreadRender {

// The message shown when memory runs out while the marks are drawn.
QString outOfMemoryMessage();

// Renders the spread into the width x height box (picture pixels) through
// getPicture, with file-name captions when the editor shows file names and
// text-box outlines on, refreshes Spread::bufferThumbnail (the plain
// rendering fitted into 100 x 100) and draws the marks into Spread::buffer,
// which it returns. A picture narrower than 350 pixels gets only the centre
// line. Null when the rendering gives no picture, or when memory runs out
// (then the user is told, unless a SpreadRender::FailuresThrown lives: then
// it is thrown on). GUI thread only.
QImage getDesignTimePicture(Spread& spread, double width, double height, bool refreshFrames, int refreshIndex);

} // namespace SpreadRender
