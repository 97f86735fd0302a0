#include "editor/drops/PickUp.h"

#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "editor/drops/DropsHost.h"
#include "editor/drops/GroupHits.h"
#include "model/OpenAlbum.h"
#include "model/Spread.h"

namespace PickUp {

namespace {

bool pickItem(DropsHost& host, Spread& spread, QPoint point)
{
    // The walk only finds the item under the pointer; the pick-up and its
    // drawing come once it has ended.
    ZeelGroupPtr source;
    qsizetype index = -1;
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group || !GroupHits::insideBox(*group, point))
            continue;
        if (!group->baseLayer)
            throw NilObjectException(QStringLiteral("a group without items under the double-click"));
        const LayerList& items = group->baseLayer->sublayers;
        for (qsizetype i = 0; i < items.size() && index < 0; ++i)
            if (items[i] && GroupHits::onItem(*group, *items[i], point))
                index = i;
        if (index >= 0) {
            source = group;
            break;
        }
    }
    if (!source)
        return false;
    DebugLog::ZSDebugLog(QStringLiteral("double clicked"));
    host.clearDragLayerPicture();
    auto pick = std::make_shared<DragLayer>();
    pick->sourceZG = source;
    pick->sourceLayerIndex = index;
    pick->mode = QStringLiteral("Switch");
    host.setCurrentDragLayer(pick);
    host.DrawPreviewDragLayer();
    return true;
}

qint64 lastIndex(const ZeelGroup& group)
{
    return group.baseLayer->sublayers.size() - 1;
}

// How a drop on a picked-up item ends.
enum class Swap { Refused, Done };

// Puts each of the two items into the other's place and lays the groups out
// again. Refused (nothing traded) for a drop on no item, on a text item, or
// on a slot that no longer exists. Throws NilObjectException for a missing
// item or album.
Swap swap(DragLayer& pick)
{
    if (!pick.sourceZG || !pick.destZG)
        return Swap::Refused;
    ZeelGroup& source = *pick.sourceZG;
    ZeelGroup& dest = *pick.destZG;
    // A refused drop leaves both groups as they stand: no size is left for
    // the next drawing to derive from the canvas.
    if (pick.sourceLayerIndex == -1 || pick.destLayerIndex == -1 || !source.baseLayer || !dest.baseLayer)
        return Swap::Refused;
    if (pick.sourceLayerIndex < 0 || pick.destLayerIndex < 0 || pick.sourceLayerIndex > lastIndex(source)
        || pick.destLayerIndex > lastIndex(dest))
        return Swap::Refused;
    const LayerPtr moving = source.baseLayer->sublayers.at(pick.sourceLayerIndex);
    const LayerPtr other = dest.baseLayer->sublayers.at(pick.destLayerIndex);
    if (!moving || !other)
        throw NilObjectException(QStringLiteral("a slot without an item"));
    if (other->ImagePath.contains(QLatin1String("THISISATEXTLAYER=")) && other->txtpic)
        return Swap::Refused;
    const auto album = OpenAlbum::current();
    if (!album)
        throw NilObjectException(QStringLiteral("a swap without an open album"));

    // Both groups take the size of their items.
    source.shouldSetDimensions = true;
    dest.shouldSetDimensions = true;
    // Copies carry the pictures already loaded, so the swap reads no file.
    moving->clonePictures = true;
    other->clonePictures = true;
    const LayerPtr movingCopy = Layer::create(moving.get());
    const LayerPtr otherCopy = Layer::create(other.get());
    moving->clonePictures = false;
    other->clonePictures = false;
    dest.baseLayer->sublayers[pick.destLayerIndex] = movingCopy;
    source.baseLayer->sublayers[pick.sourceLayerIndex] = otherCopy;
    source.baseLayer->sublayers.at(pick.sourceLayerIndex)->hasChanged = true;
    dest.baseLayer->sublayers.at(pick.destLayerIndex)->hasChanged = true;

    source.SetWidthAndCheckZGHeightBounds(0, album->height);
    if (dest.UniqueId != source.UniqueId)
        dest.SetWidthAndCheckZGHeightBounds(0, album->height);
    return Swap::Done;
}

} // namespace

void doubleClick(DropsHost& host, QPoint point)
{
    const std::shared_ptr<Spread> spread = host.currentSpread();
    if (!spread)
        return;
    try {
        const double scale = spread->spreadRTScale;
        for (qsizetype i = spread->txt.size() - 1; i >= 0; --i) {
            const TextPicturePtr& text = spread->txt.at(i);
            if (text && text->withinMyBounds(point.x(), point.y(), scale)) {
                host.ActionTextProperties(i);
                return;
            }
        }
        pickItem(host, *spread, point);
    } catch (const NilObjectException&) {
    }
}

void processCurrentDragLayer(DropsHost& host)
{
    DragLayer* pick = host.currentDragLayer();
    if (!pick)
        return;
    try {
        if (pick->mode == QLatin1String("Switch") && swap(*pick) == Swap::Done)
            host.addUndoState(kSwapUndoLabel);
    } catch (const NilObjectException&) {
        // A part of the gesture went missing: it stays picked up, as it was.
        return;
    }
    host.setCurrentDragLayer(nullptr);
    host.clearDragLayerPicture();
    host.DrawPreview();
}

} // namespace PickUp
