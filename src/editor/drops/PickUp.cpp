#include "editor/drops/PickUp.h"

#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "editor/drops/DropsHost.h"
#include "editor/drops/GroupHits.h"
#include "model/OpenAlbum.h"
#include "model/Spread.h"

namespace PickUp {

namespace {

constexpr double kLeastHeight = 100;

bool pickItem(DropsHost& host, Spread& spread, QPoint point)
{
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group || !GroupHits::insideBox(*group, point))
            continue;
        if (!group->baseLayer)
            throw NilObjectException(QStringLiteral("a group without items under the double-click"));
        const LayerList& items = group->baseLayer->sublayers;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (!items[i] || !GroupHits::onItem(*group, *items[i], point))
                continue;
            DebugLog::ZSDebugLog(QStringLiteral("double clicked"));
            host.clearDragLayerPicture();
            auto pick = std::make_shared<DragLayer>();
            pick->sourceZG = group;
            pick->sourceLayerIndex = i;
            pick->mode = QStringLiteral("Switch");
            host.setCurrentDragLayer(pick);
            host.DrawPreviewDragLayer();
            return true;
        }
    }
    return false;
}

bool validIndex(const ZeelGroupPtr& group, qint64 index)
{
    return group && group->baseLayer && index >= 0 && index < group->baseLayer->sublayers.size();
}

void layOutAgain(ZeelGroup& group)
{
    if (const auto album = OpenAlbum::current())
        group.SetWidthAndCheckZGHeightBounds(kLeastHeight, album->height);
    else
        group.getOutputSizes(false);
}

// True when the two items traded places.
bool trade(DragLayer& pick)
{
    if (pick.mode.compare(QLatin1String("Switch"), Qt::CaseInsensitive) != 0)
        return false;
    if (!validIndex(pick.sourceZG, pick.sourceLayerIndex) || !validIndex(pick.destZG, pick.destLayerIndex))
        return false;
    LayerList& from = pick.sourceZG->baseLayer->sublayers;
    LayerList& to = pick.destZG->baseLayer->sublayers;
    const LayerPtr moving = from.at(pick.sourceLayerIndex);
    const LayerPtr other = to.at(pick.destLayerIndex);
    if (!moving || !other || moving == other)
        return false;
    if (moving->ImagePath.contains(QLatin1String("THISISATEXTLAYER=")) && other->txtpic)
        return false;
    std::swap(moving->left, other->left);
    std::swap(moving->top, other->top);
    std::swap(moving->Width, other->Width);
    std::swap(moving->Height, other->Height);
    from[pick.sourceLayerIndex] = other;
    to[pick.destLayerIndex] = moving;
    layOutAgain(*pick.sourceZG);
    if (pick.destZG != pick.sourceZG)
        layOutAgain(*pick.destZG);
    return true;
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
    if (DragLayer* pick = host.currentDragLayer(); pick && trade(*pick))
        host.addUndoState(kSwapUndoLabel);
    host.setCurrentDragLayer(nullptr);
    host.clearDragLayerPicture();
    host.DrawPreview();
}

} // namespace PickUp
