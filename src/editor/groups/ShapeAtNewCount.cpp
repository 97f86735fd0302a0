#include "editor/groups/ShapeAtNewCount.h"

#include "editor/groups/DesignCandidates.h"
#include "editor/groups/DrawnCells.h"
#include "editor/groups/DropDesign.h"
#include "model/GroupLayoutBridge.h"
#include "model/LayoutCandidates.h"
#include "model/LayoutStrings.h"

#include <algorithm>
#include <memory>

namespace GroupEditing {

namespace {

// The candidate or grid of the group's count whose shape, laid out with the
// group's own gaps at the size it stood at, comes nearest the shape of
// `before`; empty when none can be laid out.
QString nearestShape(ZeelGroup& group, const DesignFrame& before)
{
    const qint64 count = group.itemCount();
    // The candidates the designs grid offers for the count, and the grids
    // it shows beside them for a group given one.
    QStringList layouts = ModuleImage::builtInCandidates(count) + ModuleImage::userLayoutStrings(count);
    for (const QString& grid : ModuleImage::gridLayouts(count))
        if (!layouts.contains(grid))
            layouts << grid;
    const qint64 best = DesignCandidates::nearestLaidOut(group, layouts, before.width / before.height, before.height);
    return best < 0 ? QString() : layouts.at(best);
}

// The group laid out by `layout` as a design chosen in the designs grid is,
// from the frame it had before.
bool laidOutFrom(ZeelGroup& group, const QString& layout, const DesignFrame& before, double albumWidth,
                 double albumHeight)
{
    group.LayoutCode = layout;
    group.left = before.left;
    group.top = before.top;
    group.setWidth(before.width);
    group.setHeight(before.height);
    group.oldWidth = before.oldWidth;
    return resizeToDesign(group, albumWidth, albumHeight);
}

} // namespace

DesignFrame frameOf(const ZeelGroup& group)
{
    return DesignFrame{group.left, group.top, group.width(), group.height(), group.oldWidth};
}

bool seenAtNewCount(ZeelGroup& group, const DesignFrame& before, double albumWidth, double albumHeight)
{
    if (group.itemCount() < 1 || !(before.width > 0) || !(before.height > 0))
        return false;
    const GroupLayoutBridge::LoadingNone fromTheDesign;
    const OpenAlbum::Size album{albumWidth, albumHeight};
    const SeenInBox judged = judgedIn(group, before, album);
    if (judged.stands || standsMovedOntoItsPage(group, album, judged))
        return false;
    // The shape it had, tried on a copy with a style of its own (a design
    // laid out so sets its style's width), taken where its photos are seen.
    const QString nearest = nearestShape(group, before);
    if (!nearest.isEmpty() && group.t) {
        const ZeelGroupPtr trial = DesignCandidates::sharingCopy(group);
        trial->t = std::make_shared<Template>(group.t.get());
        if (laidOutFrom(*trial, nearest, before, albumWidth, albumHeight)
            && DrawnCells::stands(DrawnCells::leastSideAsHeld(*trial, QSizeF(albumWidth, albumHeight)),
                                  judged.even.leastSide))
            return laidOutFrom(group, nearest, before, albumWidth, albumHeight);
    }
    return evenInstead(group, before, album, judged);
}

bool showsItsPhotos(ZeelGroup& group, const QString& layout, double albumWidth, double albumHeight)
{
    if (group.itemCount() < 1 || !group.t || !(group.width() > 0) || !(group.height() > 0))
        return false;
    const GroupLayoutBridge::LoadingNone fromTheDesign;
    const DesignFrame frame = frameOf(group);
    const double even =
        DrawnCells::evenIn(group, QSizeF(frame.width, frame.height), std::min(DesignCandidates::kLeastSide, frame.height))
            .leastSide;
    const ZeelGroupPtr trial = DesignCandidates::sharingCopy(group);
    trial->t = std::make_shared<Template>(group.t.get());
    return laidOutFrom(*trial, layout, frame, albumWidth, albumHeight)
           && DrawnCells::stands(DrawnCells::leastSideAsHeld(*trial, QSizeF(albumWidth, albumHeight)), even);
}

} // namespace GroupEditing
