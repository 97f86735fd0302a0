#pragma once
// Snapping dragged text boxes to the page: the selection's outer edges onto
// the spread's edges, its middle onto the horizontal centre line, the gutter
// and the two page centres. Every snap shifts all selected boxes by one
// amount and leaves a guide line. Album pixels.
#include "editor/snapping/GroupSnap.h"
#include "editor/snapping/PageSnap.h"
#include "model/TextPicture.h"

#include <QList>

namespace TextSnap {

// textIndex: the dragged box (the highest-index selected one); safe the
// safe-guide inset. Nothing for an index outside the list.
void AssessForAligmentToPageText(QList<TextPicturePtr>& txt, qint64 textIndex, const PageSnap::Album& album,
                                 double safe, std::vector<GroupSnap::GuideLine>& guides);

} // namespace TextSnap
