#pragma once
// Puts dropped image files on the current spread: into the group under the
// drop point, or into a new group (two in one case) placed by the drop
// zone. Then the group becomes current, is filled out to the bleed when it
// nearly covers a page or the spread, and one undo state records the whole
// drop. The drop point is the spread point where the drop arrived.
#include "editor/drops/DroppedPhotos.h"
#include "model/ZeelGroup.h"

#include <QPoint>
#include <QStringList>

class DropsHost;

namespace AddImages {

inline const QString kUndoLabel = QStringLiteral("Add item to spread");

// What became of the files of a call.
struct Outcome {
    // The photos that were not put on the spread, each with its cause.
    QList<DroppedPhotos::Refusal> notAdded;
    // The program began to end (or the spread went) before the drop was
    // done: while its photos were read nothing was changed; between its
    // later steps the photos are on the spread, the rest is not done.
    // Nothing is to be told.
    bool abandoned = false;
};

// ccZeel.AddImageToSpread. The photos are read first, the window answering
// meanwhile; nothing of the spread changes until they are all read. A
// missing spread, album or control ends the call quietly, keeping what was
// done before.
Outcome addImageToSpread(DropsHost& host, const QStringList& files, const ZeelGroupPtr& group, QPoint dropPoint);

} // namespace AddImages
