#pragma once
// The editor's picture of a spread: the spread rendered at canvas resolution
// with the editor's marks drawn over it (trim band, gutter band, centre line,
// drop-target marks, selection outlines and handles).
#include <QImage>
#include <QList>
#include <QRect>
#include <optional>

class Spread;
class ZeelGroup;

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

// The spread's picture fitted into `size` as Spread::bufferThumbnail keeps
// it: each pixel the picture's pixel under its centre.
QImage thumbnailOf(const QImage& plain, QSize size);
// The thumbnail's pixels that thumbnailOf takes from within `changed` of
// `plain`, taken again.
void thumbnailWithin(const QImage& plain, QImage& thumbnail, const QRect& changed);

// After nothing but the pictures some items of `group` hold changed since
// the spread's last getDesignTimePicture: that picture (Spread::buffer) and
// its thumbnail drawn again within the group's `areas` (in the pixels of its
// picture, ZeelGroup::redrawAreas), the same pixels as a whole drawing gives.
// The rectangles of Spread::buffer drawn; none, nothing drawn, when the
// areas cannot be drawn so (another group, a caption, a text box or the
// spread's background photo could reach into them, or the group's picture is
// not the one its last drawing left). The buffer must be held nowhere else.
std::optional<QList<QRect>> redrawGroupAreas(Spread& spread, ZeelGroup& group, const QList<QRect>& areas);

} // namespace SpreadRender
