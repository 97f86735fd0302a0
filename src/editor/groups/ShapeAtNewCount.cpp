#include "editor/groups/ShapeAtNewCount.h"

#include "editor/groups/DesignCandidates.h"
#include "model/LayoutCandidates.h"
#include "model/LayoutStrings.h"

namespace GroupEditing {

DesignFrame frameOf(const ZeelGroup& group)
{
    return DesignFrame{group.left, group.top, group.width(), group.height(), group.oldWidth};
}

bool keepShapeAtNewCount(ZeelGroup& group, const DesignFrame& before, double albumWidth, double albumHeight)
{
    const qint64 count = group.itemCount();
    if (count < 1 || !(before.width > 0) || !(before.height > 0))
        return false;
    // A layout kept on purpose (a single row or column that stays one at
    // its new count) is the photographer's.
    if (group.LayoutCode != ModuleImage::getDefaultLayoutString(count, 1.0))
        return false;
    // The default layout stands where the group laid out by it at its width
    // keeps both sides at the least side, on the spread.
    if (DesignCandidates::standsLaidOut(group, group.LayoutCode, group.width(), albumWidth, albumHeight))
        return false;
    // The candidates the designs grid offers for the count, and the grids
    // it shows beside them for a group given one.
    QStringList layouts = ModuleImage::builtInCandidates(count) + ModuleImage::userLayoutStrings(count);
    for (const QString& grid : ModuleImage::gridLayouts(count))
        if (!layouts.contains(grid))
            layouts << grid;
    // Measured at the size the group stands at, with its own gaps.
    const qint64 best =
        DesignCandidates::nearestLaidOut(group, layouts, before.width / before.height, before.height);
    if (best < 0)
        return false;
    group.LayoutCode = layouts.at(best);
    group.left = before.left;
    group.top = before.top;
    group.setWidth(before.width);
    group.setHeight(before.height);
    group.oldWidth = before.oldWidth;
    return resizeToDesign(group, albumWidth, albumHeight);
}

} // namespace GroupEditing
