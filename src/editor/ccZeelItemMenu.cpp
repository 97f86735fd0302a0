// The commands on one item of a group: the small toolbar drawn over a
// hovered image (delete, crop lock, crop, more) and the item entries of the
// canvas context menu, which the toolbar's more button pops up as well.
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"

#include "model/Spread.h"
#include "editor/preview/GroupHitTests.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {

const QString kRemoveFromGroup = QStringLiteral("Remove from group");
const QString kDeleteFromSpread = QStringLiteral("Delete from spread");
const QString kMirror = QStringLiteral("Mirror");

void addEntry(QMenu* menu, const QString& caption, bool enabled)
{
    QAction* action = menu->addAction(caption);
    action->setEnabled(enabled);
}

} // namespace

void ccZeel::handleLayerButtonEvents(const ZeelGroupPtr& group)
{
    if (!group || !group->baseLayer)
        return;
    // From the last item down, so that an item taken out never moves one
    // still to be visited.
    for (qint64 i = group->baseLayer->sublayers.size() - 1; i >= 0; --i) {
        if (!group->baseLayer || i > group->baseLayer->sublayers.size() - 1)
            return;
        const LayerPtr item = group->baseLayer->sublayers.at(i);
        if (!item)
            continue;
        if (item->buttonDelete) {
            item->buttonDelete = false;
            deleteLayerFromZG(group, i);
        } else if (item->buttonLockCrop) {
            if (item->lockCrop) {
                item->lockCrop = false;
            } else {
                item->lockCrop = true;
                cropLayerPicture = QImage();
            }
        } else if (item->buttonCrop) {
            item->buttonCrop = false;
            CropItLikeItsHot = true;
            ActionCropCC(item);
        } else if (item->buttonMore) {
            item->buttonMore = false;
            QMenu menu(CanvasPreview());
            doTheRightClickMenu(&menu, lastX, lastY);
            QAction* chosen = menu.isEmpty() ? nullptr : menu.exec(QCursor::pos());
            doTheRightClickMenuAction(chosen);
        }
    }
}

bool ccZeel::doTheRightClickMenu(QMenu* base, qint64 x, qint64 y)
{
    if (!base || (parentWindow && parentWindow->zeelATronEntireProcessList()) || !currentSpread)
        return false;
    currentRightClickLayer.reset();
    currentRightClickLayerIndex = -1;
    currentRightClickTextIndex = -1;
    QList<ZeelGroupPtr>& groups = currentSpread->ZeelGroups;
    bool hit = false;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const ZeelGroupPtr group = groups.at(i);
        if (!group || !EditorPreview::withinMyBoundsSimple(*group, x, y))
            continue;
        hit = true;
        if (group->selected)
            setCurrentZeelGroup(i, false, false, -1.0);
        else
            setCurrentZeelGroup(i, true, true, -1.0);
        DrawPreview(true, -1);
        const qint64 count = group->baseLayer ? group->baseLayer->sublayers.size() : 0;
        for (qint64 k = 0; k < count; ++k) {
            const LayerPtr& item = group->baseLayer->sublayers.at(k);
            if (item && item->withinMyBoundsSimple(double(qint64(x - group->runTimeLeft())),
                                                   double(qint64(y - group->runTimeTop())))) {
                currentRightClickLayer = item;
                currentRightClickLayerIndex = k;
                break;
            }
        }
    }
    if (!hit || !currentZG)
        return false;
    // The entries act on the current group, the last one under the point.
    const qint64 count = currentZG->baseLayer ? currentZG->baseLayer->sublayers.size() : 0;
    const bool colourBox = currentRightClickLayer && currentRightClickLayer->isColorLayer();
    addEntry(base, kRemoveFromGroup, count > 1 && !colourBox);
    addEntry(base, kDeleteFromSpread, true);
    addEntry(base, kMirror, count > 1);
    return false;
}

bool ccZeel::doTheRightClickMenuAction(QAction* item)
{
    if (!item)
        return false;
    const QString caption = item->text();
    if (caption == kRemoveFromGroup) {
        if (currentRightClickLayerIndex >= 0) {
            removeLayerFromZGandAddZG(currentZG, currentRightClickLayerIndex);
            DrawPreview(true, -1);
        }
        return true;
    }
    if (caption == kDeleteFromSpread) {
        if (currentRightClickLayerIndex >= 0) {
            deleteLayerFromZG(currentZG, currentRightClickLayerIndex);
            DrawPreview(true, -1);
        }
        return true;
    }
    if (caption == kMirror) {
        mirrorZG();
        return true;
    }
    return false;
}
