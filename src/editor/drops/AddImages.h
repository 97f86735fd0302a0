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
    // The program began to end, a quit stopped the drop, or the spread
    // went before the drop was done. Nothing more is to be done.
    bool abandoned = false;
    // Abandoned once its photos were read: the spread may hold part of the
    // drop, which the caller puts back (while they were read nothing of the
    // spread changed).
    bool spreadTouched = false;
    // A quit answered while the photos were put on the spread stopped the
    // drop (it comes again once the drop has ended: GuiGiveWay).
    bool stopped = false;
    // The word for photos the drop left too small to be seen, whatever
    // their page's layout (UnseenPhotos::word): told with the drop's own
    // message.
    QString unseen{};
};

// ccZeel.AddImageToSpread. The photos are read first, the window answering
// meanwhile; nothing of the spread changes until they are all read. The
// steps that then change the spread run under GuiGiveWay, the window
// answering between them and inside their long loops; a quit answered there
// stops them (stopped). A missing spread, album or control ends the call
// quietly, keeping what was done before.
// A new group is placed by `zone` (the drop zone the drag left when the drop
// arrived), never by what the spread's own holds later.
Outcome addImageToSpread(DropsHost& host, const QStringList& files, const ZeelGroupPtr& group, QPoint dropPoint,
                         const QString& zone);

} // namespace AddImages
