#include "editor/drops/DragFeedback.h"

#include "editor/drops/DropsHost.h"
#include "editor/drops/GroupHits.h"
#include "model/Spread.h"

namespace DragFeedback {

namespace {

Answer switchTarget(DropsHost& host, Spread& spread, DragLayer& pick, QPoint point)
{
    // The walk only finds the item under the pointer; the drawing that marks
    // it comes once it has ended.
    const QString sourceId = pick.sourceZG ? pick.sourceZG->UniqueId : QString();
    pick.destZG.reset();
    pick.destLayerIndex = -1;
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group || !GroupHits::insideBox(*group, point) || !group->baseLayer)
            continue;
        const LayerList& items = group->baseLayer->sublayers;
        for (qsizetype i = 0; i < items.size() && !pick.destZG; ++i) {
            if (group->UniqueId == sourceId && i == pick.sourceLayerIndex)
                continue;
            if (GroupHits::onItem(*group, *items[i], point)) {
                pick.destZG = group;
                pick.destLayerIndex = i;
            }
        }
        if (pick.destZG)
            break;
    }
    host.DrawPreviewDragLayer();
    if (pick.destZG)
        return {};
    return {true, false};
}

Answer fileFeedback(DropsHost& host, Spread& spread, QPoint point)
{
    const QString oldZone = spread.dropZone;
    bool overGroup = false;
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group)
            continue;
        const bool inside = GroupHits::insideBox(*group, point);
        group->dragHoverAddImage = inside;
        if (inside) {
            overGroup = true;
            spread.dropZone.clear();
        }
    }
    if (overGroup) {
        host.DrawPreview();
        return {false, true};
    }
    spread.setDropZone(point.x(), point.y());
    if (spread.dropZone != oldZone)
        host.DrawPreview();
    return {};
}

} // namespace

bool refusesEveryDrop(DropsHost& host)
{
    // While a drop is handled (its question asked, its photos read) the drag
    // that brought it marks nothing: the drop's end takes the marks away.
    // While the album is zeeled, or its designs worked out, a drop would be
    // ignored: the drag is refused, so that its source keeps what it dragged
    // and is told the drop was not made, never that a drop nothing came of
    // was taken. (Another drag while a drop is under way, from any source,
    // is refused before it reaches the canvas: DropGate.)
    return !host.currentSpread() || host.inMouseDrop() || host.outputRunning() || host.gettingLayouts();
}

Answer dragOver(DropsHost& host, const DragPayload& drag, QPoint point)
{
    const std::shared_ptr<Spread> spread = host.currentSpread();
    if (!drag.present || !spread)
        return {};
    if (refusesEveryDrop(host))
        return {true, false};
    DragLayer* pick = host.currentDragLayer();
    if (pick && DragMarks::isPickUpText(drag.text))
        return switchTarget(host, *spread, *pick, point);
    return fileFeedback(host, *spread, point);
}

void dragExit(DropsHost& host)
{
    const std::shared_ptr<Spread> spread = host.currentSpread();
    if (!spread || spread->dropZone.isEmpty())
        return;
    spread->dropZone.clear();
    host.DrawPreview();
}

} // namespace DragFeedback
