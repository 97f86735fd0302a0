#pragma once
// Puts dropped image files on the current spread: into the group under the
// drop point, or into a new group (two in one case) placed by the drop
// zone. Then the group becomes current, is filled out to the bleed when it
// nearly covers a page or the spread, and one undo state records the whole
// drop. The drop point is the spread point where the drop arrived.
#include "model/ZeelGroup.h"

#include <QPoint>
#include <QStringList>

class DropsHost;

namespace AddImages {

inline const QString kUndoLabel = QStringLiteral("Add item to spread");

// ccZeel.AddImageToSpread. A missing spread, album or control ends the call
// quietly, keeping what was done before.
void addImageToSpread(DropsHost& host, const QStringList& files, const ZeelGroupPtr& group, QPoint dropPoint);

} // namespace AddImages
