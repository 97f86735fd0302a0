#pragma once
// What on a spread hides part of a photo in print: two groups that cover one
// another (the one drawn later hides the other where they meet) and a group
// that crosses the spine or the spread's edge (a print of the page cuts it).
// Read-only: it looks at the groups' places and sizes alone.
#include <QList>
#include <QPair>
#include <QString>

class FolvaneProject;
class Spread;

namespace CoveredPhotos {

// A group's box on its spread, in output pixels.
struct Box {
    double left = 0, top = 0, width = 0, height = 0;
};

// What hides photos on one spread: the pairs of groups (by their index on
// the spread, the lower first) whose boxes overlap, and the groups whose box
// crosses the spine or lies partly off a spread W x H.
struct Finding {
    QList<QPair<qsizetype, qsizetype>> covering;
    QList<qsizetype> crossing;
    bool operator==(const Finding&) const = default;
};

// Boxes that meet along an edge, or a group that ends on the spine or on
// the spread's edge, hide nothing: less than this is not counted.
constexpr double kTolerance = 1;

Finding find(const QList<Box>& groups, double W, double H);

// What `after` holds that `before` did not: what a change made.
Finding madeBy(const Finding& before, const Finding& after);

// What hides photos on each spread of the album, in its order, at its
// current size.
QList<Finding> findingsOf(const FolvaneProject& album);

// The spreads of the album whose groups now cover one another or cross a
// page's edge where they did not in `before` (findingsOf the album before
// the change, spread for spread), named as the spread strip names them.
QStringList spreadsNewlyHiding(const QList<Finding>& before, const FolvaneProject& album);

// What the photographer is told once of those spreads; empty for none.
QString notice(const QStringList& spreads);

} // namespace CoveredPhotos
