#pragma once
// What a photographer sees of a group's photos: the cell each photo is drawn
// in once the group's border and the gaps between its photos are taken off,
// as the print draws it (and the canvas, scaled down to its picture). A
// design a drop or another command that changes a group's count gives it
// is judged by its least drawn cell: the
// margins of a design of hundreds of photos in a few columns fill the
// group, and its photos are drawn under a pixel. Beside that design stands
// the even layout of the same photos in the same box (columns of equal
// counts, of as many columns as give the largest least cell), which the
// group takes where the design's cells are not seen or much smaller.
// Headless: the group itself is never touched.
#include "model/ZeelGroup.h"

#include <QSizeF>
#include <QString>

namespace DrawnCells {

// The least side, in album pixels, a photo's drawn cell is seen at: under a
// millimetre at 300 dpi, a pixel or two on the canvas. A cell under it is
// no photo in print.
constexpr double kLeastSeen = 10;
// A design's least drawn side must reach this share of the even layout's
// in the same box: a design whose photos are much smaller than the same
// photos laid out evenly gives them less than the box holds. The designs
// with one large photo beside columns of small ones ("1|3", "3|1|2",
// "5|1|5", "9|1|9") give their small photos a third to a half of what an
// even layout gives each; a quarter leaves them theirs.
constexpr double kShareOfEven = 0.25;

// The least side of the group's drawn cells, laid out at its own size from
// the photos' crops (nothing loaded): the frames the print draws its photos
// in, and the canvas at its scale. A cell the margins leave no room for
// counts at its size, 0 or below. 0 when there is nothing to lay out.
double leastSide(ZeelGroup& group);

// leastSide of the group as the album holds it, no larger than `album`
// (the spread's size): a group whose gaps alone reach past the page's
// height is cut to it, and its photos are drawn smaller still. Where it
// stands counts too: a photo the spread's edge leaves less than kLeastSeen
// of counts at what is left of it (0 for one wholly off the spread).
double leastSideAsHeld(ZeelGroup& group, QSizeF album);

// The one rule: a design whose least drawn side is `own` stands beside the
// even layout whose least drawn side in the same box is `even` when its
// cells are seen (kLeastSeen) and not much smaller (kShareOfEven).
bool stands(double own, double even);

// A layout laid out in a box, and the least side of its drawn cells there.
struct InBox {
    QString layout;
    double leastSide = 0;
    QSizeF size; // the group's size laid out so
};

// The group given `layout` and fitted into the box: at the box's width, its
// height held between `leastHeight` and the box's height (then narrower),
// never larger than the box.
void layOutIn(ZeelGroup& group, const QString& layout, QSizeF box, double leastHeight);

// `layout` laid out in a box as a drop fits a group into it (layOutIn): at the box's
// width, its height held between `leastHeight` and the box's height (then
// narrower), measured as leastSide measures. The group is not touched.
InBox laidOutIn(ZeelGroup& group, const QString& layout, QSizeF box, double leastHeight);

// The even layout of the group's photos in the box (ModuleImage::evenColumns
// of their count, of the number of columns that gives the largest least
// side, laid out as laidOutIn lays it out). An empty layout when nothing
// can be laid out.
InBox evenIn(ZeelGroup& group, QSizeF box, double leastHeight);

// The least box of the shape of `box`, grown from it, in which the even
// layout's cells are as large as the group's gap between its photos (and
// seen: kLeastSeen where there is no gap), no larger than `room` holds;
// where none is, the room itself when the even layout's cells are larger
// there than in the largest box of that shape (the most photos a page
// holds are seen only on the whole page). For a box too small for its
// photos to be seen at any layout: grown only until the photos, not the
// gaps between them, fill it.
QSizeF grownToBeSeen(ZeelGroup& group, QSizeF box, QSizeF room, double leastHeight);

} // namespace DrawnCells
