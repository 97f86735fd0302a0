#pragma once
// What on a spread hides part of a photo or a text in print, judged on what
// is drawn: each photo's cell after its group's border and margins, each
// text box, and what is drawn over them. A photo or a text is hidden in part
// where an item drawn after it lies over it (a photo of a later group, a
// colour box, a group's margin that is not clear, a text box), and where it
// crosses the spine or the spread's edge (a print of the page cuts it). A
// group's clear margin hides nothing and is cut by nothing.
// Read-only: it lays the groups out from their crops, as a print does,
// and moves nothing.
#include <QList>
#include <QPair>
#include <QString>

class FolvaneProject;
class Spread;

namespace CoveredPhotos {

// A box on a spread, in output pixels.
struct Box {
    double left = 0, top = 0, width = 0, height = 0;
};

// One thing drawn on a spread. `id` names the same thing before and after
// a change.
struct Item {
    quintptr id = 0;
    Box box;
    // A photo or a text: a part of it hidden is lost to the print.
    bool shows = true;
    // It covers whatever was drawn before it where it lies.
    bool hides = true;
};

// What hides photos or texts on one spread: the pairs of items (the hidden
// one first, then the one over it) and the items that cross the spine or
// lie partly off a spread W x H.
struct Finding {
    QList<QPair<quintptr, quintptr>> covering;
    QList<quintptr> crossing;
    bool operator==(const Finding&) const = default;
};

// Items that meet along an edge, or one that ends on the spine or on the
// spread's edge, hide nothing: less than this is not counted.
constexpr double kTolerance = 1;

// `drawn` in the order the spread draws it.
Finding find(const QList<Item>& drawn, double W, double H);

// What `after` holds that `before` did not: what a change made.
Finding madeBy(const Finding& before, const Finding& after);

// What the spread draws, in its order: for each group its margin where it
// is not clear, then its items' cells as a print lays them out; then the
// text boxes.
QList<Item> drawnOn(const Spread& spread);

// What hides photos or texts on each spread of the album, in its order, at
// its current size.
QList<Finding> findingsOf(const FolvaneProject& album);

// The spreads of the album where a photo or a text box is now hidden in
// part, by another item or by a page's edge, where it was not in `before`
// (findingsOf the album before the change, spread for spread), named as
// the spread strip names them.
QStringList spreadsNewlyHiding(const QList<Finding>& before, const FolvaneProject& album);

// What the photographer is told once of those spreads; empty for none.
QString notice(const QStringList& spreads);

} // namespace CoveredPhotos
