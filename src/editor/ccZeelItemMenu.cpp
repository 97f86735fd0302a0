// The commands on one item of a group: the small toolbar drawn over a
// hovered image (delete, crop lock, crop, more). The more button pops up
// the canvas context menu (ccZeelContextMenu.cpp) at the press point.
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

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
                cropPicture = QImage();
            }
        } else if (item->buttonCrop) {
            item->buttonCrop = false;
            CropItLikeItsHot = true;
            ActionCropCC(item);
            // What the crop interface shows of the image.
            cropPicture = item->p();
        } else if (item->buttonMore) {
            item->buttonMore = false;
            QMenu menu(CanvasPreview());
            doTheRightClickMenu(&menu, lastX, lastY);
            QAction* chosen = menu.isEmpty() ? nullptr : menu.exec(QCursor::pos());
            doTheRightClickMenuAction(chosen);
        }
    }
}
