// Editing the items of the spread's groups: merging a dragged group into the
// group it was dropped on, mirroring a group's layout, breaking an item out
// into a group of its own and removing an item from the design.
#include "editor/ccZeel.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "editor/groups/CommandPlacement.h"
#include "editor/groups/GroupMirror.h"
#include "editor/groups/LayoutAfterRemoval.h"
#include "editor/groups/ShapeAtNewCount.h"
#include "editor/groups/UnseenPhotos.h"
#include "model/FolvaneProject.h"
#include "model/LayoutStrings.h"
#include "model/Spread.h"

#include <QTimer>

namespace {

const QString kRemovingImage = QStringLiteral("Removing Image");

qint64 indexOfGroup(const QList<ZeelGroupPtr>& groups, const QString& uniqueId)
{
    for (qsizetype i = 0; i < groups.size(); ++i)
        if (groups.at(i) && groups.at(i)->UniqueId == uniqueId)
            return i;
    return -1;
}

bool holdsItem(const ZeelGroupPtr& group, qint64 index)
{
    return group && group->baseLayer && index >= 0 && index < group->baseLayer->sublayers.size();
}

} // namespace

void ccZeel::mergeZGs()
{
    if (!currentZG || !currentSpread)
        return;
    const FolvaneProject* album = openProject();
    if (!album)
        return;
    const ZeelGroupPtr dragged = currentZG;
    QList<ZeelGroupPtr>& groups = currentSpread->ZeelGroups;
    const qsizetype draggedAt = groups.indexOf(dragged);
    ZeelGroupPtr target;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const ZeelGroupPtr& g = groups.at(i);
        if (g && g->dragHoverAddImageFromSpread && i != draggedAt) {
            target = g;
            break;
        }
    }
    if (!target || target->UniqueId == dragged->UniqueId)
        return;
    // Everything is checked before anything changes: a merge that cannot be
    // made whole is not begun.
    if (!target->baseLayer || !dragged->baseLayer || draggedAt < 0) {
        target->dragHoverAddImageFromSpread = false;
        return;
    }
    const GroupEditing::DesignFrame before = GroupEditing::frameOf(*target);
    target->baseLayer->sublayers.append(dragged->baseLayer->sublayers);
    target->LayoutCode = ModuleImage::getDefaultLayoutString(target->baseLayer->sublayers.size(), 1.0);
    if (target->isCentered())
        target->shouldCenterAfterPositioning = true;
    groups.removeAt(draggedAt);
    currentSpread->ResetZGIndexes();
    target->dragHoverAddImageFromSpread = false;
    try {
        target->SetWidthAndCheckZGHeightBounds(0, album->Height());
        GroupEditing::seenAtNewCount(*target, before, album->Width(), album->Height());
        setCurrentZeelGroup(indexOfGroup(groups, target->UniqueId), false, true, -1.0);
        DrawPreview(true, -1);
    } catch (const OutOfBoundsException&) {
        // Merged: the release records the gesture.
    }
    tellWherePhotosGoUnseen({target});
}

void ccZeel::mirrorZG()
{
    const ZeelGroupPtr group = currentZG;
    if (!group || !group->baseLayer || group->baseLayer->sublayers.size() < 2)
        return;
    LayerList& items = group->baseLayer->sublayers;
    // A layout string the group's items do not fill is left alone.
    const auto plan = GroupEditing::planMirror(group->LayoutCode, items.size());
    if (!plan)
        return;
    group->clonePictures = true;
    const ZeelGroupPtr working = ZeelGroup::create(group.get());
    group->clonePictures = false;
    if (!working->baseLayer || working->baseLayer->sublayers.size() != items.size())
        return;
    LayerList mirrored;
    for (const qint64 from : plan->order) {
        const LayerPtr item = working->baseLayer->sublayers.at(from);
        if (item)
            item->hasChanged = true;
        mirrored << item;
    }
    items = mirrored;
    group->LayoutCode = plan->layout;
    group->shouldSetDimensions = true;
    addUndoState(QStringLiteral("Mirror ZG"));
    DrawPreview(true, -1);
}

void ccZeel::removeLayerFromZGandAddZG(const ZeelGroupPtr& group, qint64 index)
{
    // The only item of a group stays where it is: breaking it out would
    // leave an empty group behind.
    if (!holdsItem(group, index) || group->baseLayer->sublayers.size() < 2 || !currentSpread)
        return;
    const FolvaneProject* album = openProject();
    if (!album)
        return;
    const double albumWidth = album->Width();
    const double albumHeight = album->Height();
    cropLayerPicture = QImage();
    LayerList& items = group->baseLayer->sublayers;
    const LayerPtr item = items.at(index);
    if (!item)
        return;

    const ZeelGroupPtr single = ZeelGroup::create();
    single->left = 0;
    single->top = 0;
    single->margin = WQSliderMargin()->value();
    single->border = WQSliderBorder()->value();
    single->marginColor = group->marginColor;
    single->strokeColor = group->strokeColor;
    single->strokewidth = group->strokewidth;
    single->insideStrokeWidth = group->insideStrokeWidth;
    single->roundedCorner = WQSliderRoundedCorners()->value();
    single->t = group->t;
    if (single->t)
        single->t->insideStrokeWidth = WQSliderStroke()->value();
    single->setWidth(albumWidth / 3);
    // The item's shape as its group lays it out in album pixels: the frame
    // the canvas last drew it in is rounded at the window's scale. A frame
    // without width would give no height at all: such an item starts
    // square.
    const std::optional<OpenAlbum::Size> size = OpenAlbum::current();
    QSizeF frame = size ? GroupEditing::frameInAlbumPixels(*group, index, *size) : QSizeF();
    if (frame.isEmpty())
        frame = QSizeF(item->Width, item->Height);
    single->setHeight(frame.width() > 0 ? single->width() * frame.height() / frame.width() : single->width());
    single->LayoutCode = ModuleImage::getDefaultLayoutString(1, 1.0);
    if (single->height() > albumHeight) {
        single->setHeight(albumHeight);
        single->setDrawMaxVert(true);
    } else if (single->height() < 100) {
        single->setHeight(100);
        single->setDrawMaxVert(true);
    }
    single->baseLayer = Layer::create();
    if (item->txtpic || item->colorpic) {
        single->baseLayer->sublayers << item;
    } else {
        // The copy takes the picture the item shows, so nothing is read
        // from the file to draw it.
        item->clonePictures = true;
        single->baseLayer->sublayers << Layer::create(item.get());
        item->clonePictures = false;
    }
    currentSpread->ZeelGroups << single;
    single->spreadIndex = currentSpread->ZeelGroups.size() - 1;

    const GroupEditing::DesignFrame before = GroupEditing::frameOf(*group);
    items.removeAt(index);
    group->LayoutCode = GroupEditing::layoutAfterRemoval(group->LayoutCode, items.size());
    group->SetWidthAndCheckZGHeightBounds(100, albumHeight);
    GroupEditing::seenAtNewCount(*group, before, albumWidth, albumHeight);
    if (group->isCentered())
        group->shouldCenterAfterPositioning = true;
    addUndoState(kRemovingImage);
    ImageBrowser* strip = ImageBrowser1();
    strip->drawBuffer();
    strip->update();
    getPossibleZeellayouts(false, -1, DesignsFill::MayFinishLater);
    tellWherePhotosGoUnseen({group});
}

void ccZeel::deleteLayerFromZG(const ZeelGroupPtr& group, qint64 index)
{
    if (!holdsItem(group, index) || !currentSpread)
        return;
    try {
        cropLayerPicture = QImage();
        LayerList& items = group->baseLayer->sublayers;
        if (items.size() == 1) {
            // Found by its identity: the index a group was given may be out
            // of date (a group broken out is not renumbered).
            const qint64 at = indexOfGroup(currentSpread->ZeelGroups, group->UniqueId);
            if (at < 0)
                throw OutOfBoundsException(QStringLiteral("the group is not on the spread"));
            currentSpread->ZeelGroups.removeAt(at);
            currentSpread->ResetZGIndexes();
            if (currentZG && currentZG->UniqueId == group->UniqueId)
                currentZG.reset();
            addUndoState(kRemovingImage);
            refreshStripMarks();
            return;
        }
        const FolvaneProject* album = openProject();
        if (!album)
            return;
        const GroupEditing::DesignFrame before = GroupEditing::frameOf(*group);
        items.removeAt(index);
        group->LayoutCode = GroupEditing::layoutAfterRemoval(group->LayoutCode, items.size());
        group->setDrawMaxVert(false);
        group->SetWidthAndCheckZGHeightBounds(0, album->Height());
        GroupEditing::seenAtNewCount(*group, before, album->Width(), album->Height());
        if (group->isCentered())
            group->shouldCenterAfterPositioning = true;
        addUndoState(kRemovingImage);
        refreshStripMarks();
        getPossibleZeellayouts(false, -1, DesignsFill::MayFinishLater);
        refreshSpreadSelector(currentSpread);
        tellWherePhotosGoUnseen({group});
    } catch (const OutOfBoundsException&) {
        // What was done before stays; nothing is reported.
    }
}

void ccZeel::tellWherePhotosGoUnseen(const QList<ZeelGroupPtr>& groups)
{
    // Judged and told once the command has ended and its caller is done: a
    // merge's release records its undo state (a group it then maximises is
    // judged as it stands then), a menu's command redraws.
    QTimer::singleShot(0, this, [this, groups] {
        const FolvaneProject* album = openProject();
        if (!album || !currentSpread)
            return;
        QList<ZeelGroupPtr> onTheSpread;
        for (const ZeelGroupPtr& group : groups)
            if (currentSpread->ZeelGroups.contains(group))
                onTheSpread << group;
        const QString word =
            UnseenPhotos::word(onTheSpread, OpenAlbum::Size{album->Width(), album->Height(), 0, album->DPI});
        if (!word.isEmpty())
            Answers::notice(word);
    });
}
