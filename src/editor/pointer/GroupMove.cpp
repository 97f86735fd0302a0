#include "editor/pointer/GroupMove.h"

namespace GroupMove {

namespace {

bool sameGroup(const ZeelGroup& a, const ZeelGroup& b)
{
    return &a == &b || a.UniqueId.compare(b.UniqueId, Qt::CaseInsensitive) == 0;
}

void placeSelection(GroupList& groups, qint64 dragged, qint64 X, qint64 Y, double scale)
{
    placeByPointer(*groups[dragged], X, Y, scale);
    for (qint64 j = groups.size() - 1; j >= 0; --j) {
        if (j == dragged || !groups[j] || !groups[j]->selected)
            continue;
        placeByPointer(*groups[j], X, Y, scale);
    }
}

} // namespace

void setDragOffsets(ZeelGroup& group, qint64 X, qint64 Y)
{
    group.DragPointOffsetX = double(X) - group.runTimeLeft();
    group.DragPointOffsetY = double(Y) - group.runTimeTop();
}

void placeByPointer(ZeelGroup& group, qint64 X, qint64 Y, double scale)
{
    group.setRunTimeLeft(double(X) - group.DragPointOffsetX);
    group.setRunTimeTop(double(Y) - group.DragPointOffsetY);
    group.left = group.runTimeLeft() / scale;
    group.top = group.runTimeTop() / scale;
}

void moveWithPointer(GroupList& groups, qint64 dragged, qint64 X, qint64 Y, double scale)
{
    ZeelGroup& g = *groups[dragged];
    g.selected = true;
    g.shouldCenterAfterPositioning = false;
    g.shouldCenterToSpreadAfterPositioning = false;
    g.persistMaxSpread = false;
    g.persistMaxPage = false;
    placeSelection(groups, dragged, X, Y, scale);
}

void followWithoutSnap(GroupList& groups, qint64 dragged, qint64 X, qint64 Y, double scale)
{
    ZeelGroup& g = *groups[dragged];
    g.shouldCenterAfterPositioning = false;
    g.shouldCenterToSpreadAfterPositioning = false;
    placeSelection(groups, dragged, X, Y, scale);
}

bool markDropTarget(GroupList& groups, qint64 dragged, qint64 X, qint64 Y)
{
    bool found = false;
    for (qint64 k = 0; k < groups.size(); ++k) {
        if (k == dragged || !groups[k])
            continue;
        if (!found && withinMyBoundsSimple(*groups[k], X, Y)) {
            groups[k]->dragHoverAddImageFromSpread = true;
            found = true;
        } else {
            groups[k]->dragHoverAddImageFromSpread = false;
        }
    }
    return found;
}

void adjustSelectedZGsLeft(GroupList& groups, double delta)
{
    for (const ZeelGroupPtr& g : groups)
        if (g && g->selected)
            g->left += delta;
}

void adjustSelectedZGsTop(GroupList& groups, double delta)
{
    for (const ZeelGroupPtr& g : groups)
        if (g && g->selected)
            g->top += delta;
}

void carrySelection(GroupList& groups, const ZeelGroup& pressed, qint64 X, qint64 Y)
{
    for (const ZeelGroupPtr& g : groups)
        if (g && g->selected && !sameGroup(*g, pressed))
            setDragOffsets(*g, X, Y);
}

void pressExclusive(GroupList& groups, const ZeelGroup& pressed)
{
    for (const ZeelGroupPtr& g : groups) {
        if (!g || sameGroup(*g, pressed))
            continue;
        g->hover = false;
        g->selected = false;
    }
}

} // namespace GroupMove
