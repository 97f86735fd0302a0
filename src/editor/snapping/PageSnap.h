#pragma once
// Snapping a moved selection of groups to the page: onto the spread's edges
// or the safe-guide lines inset from them, onto the spread's horizontal
// centre line, the gutter and the centres of the two pages. Every snap
// shifts all selected groups by one amount and leaves a guide line. Album
// pixels throughout.
#include "editor/snapping/GroupSnap.h"

#include <QList>
#include <QString>

namespace PageSnap {

struct Album {
    double width = 0; // the whole spread, both pages
    double height = 0;
    double dpi = 0;
    double trim = 0;
};

// The safe-guide inset: 0 unless on is "true"; value in "mm" (any other unit
// counts as inches) times the resolution.
double safeInset(const QString& on, const QString& value, const QString& units, double dpi);

// One page snap of the step: dragged is the group under the pointer, which
// the caller has placed with the rest of the selection. Answers the page
// flag that the group snapping of the same step receives. Nothing (and false)
// while the crop view shows or an image of dragged shows its crop.
bool AssessForAligmentToPage(QList<ZeelGroupPtr>& groups, ZeelGroup& dragged, const Album& album, double safe,
                             bool cropView, std::vector<GroupSnap::GuideLine>& guides);

} // namespace PageSnap
