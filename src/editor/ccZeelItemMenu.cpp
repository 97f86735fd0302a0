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
    // The walk only reads and clears the buttons pressed (the lock is a
    // value); what they ask for lays the group out, records an undo state
    // or shows a menu, so it comes after, each item found where it now is.
    enum class Press { Delete, Crop, More };
    QList<std::pair<LayerPtr, Press>> pressed;
    for (qint64 i = group->baseLayer->sublayers.size() - 1; i >= 0; --i) {
        const LayerPtr item = group->baseLayer->sublayers.at(i);
        if (!item)
            continue;
        if (item->buttonDelete) {
            item->buttonDelete = false;
            pressed.append({item, Press::Delete});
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
            pressed.append({item, Press::Crop});
        } else if (item->buttonMore) {
            item->buttonMore = false;
            pressed.append({item, Press::More});
        }
    }
    for (const auto& [item, press] : std::as_const(pressed)) {
        if (!group->baseLayer)
            return;
        const qint64 at = group->baseLayer->sublayers.indexOf(item);
        if (at < 0)
            continue;
        switch (press) {
        case Press::Delete:
            deleteLayerFromZG(group, at);
            break;
        case Press::Crop:
            CropItLikeItsHot = true;
            ActionCropCC(item);
            // What the crop interface shows of the image.
            cropPicture = item->p();
            break;
        case Press::More: {
            QMenu menu(CanvasPreview());
            doTheRightClickMenu(&menu, lastX, lastY);
            QAction* chosen = menu.isEmpty() ? nullptr : menu.exec(QCursor::pos());
            doTheRightClickMenuAction(chosen);
            break;
        }
        }
    }
}
