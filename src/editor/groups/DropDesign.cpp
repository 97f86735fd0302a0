#include "editor/groups/DropDesign.h"

#include "editor/groups/DesignCandidates.h"
#include "editor/groups/DrawnCells.h"
#include "model/GroupLayoutBridge.h"

#include <algorithm>

namespace GroupEditing {

QRectF roomOf(const QRectF& box, const OpenAlbum::Size& album)
{
    const double page = album.width / 2;
    if (box.width() > page + 1)
        return QRectF(0, 0, album.width, album.height);
    return QRectF(box.center().x() < page ? 0 : page, 0, page, album.height);
}

SeenInBox judgedIn(ZeelGroup& group, const DesignFrame& before, const OpenAlbum::Size& album)
{
    SeenInBox judged;
    if (group.itemCount() < 1 || !(before.width > 0) || !(before.height > 0))
        return judged;
    const GroupLayoutBridge::LoadingNone fromTheDesign;
    judged.own = DrawnCells::leastSideAsHeld(group, QSizeF(album.width, album.height));
    // Held, as every group a drop lays out, no lower than the least height.
    judged.leastHeight = std::min(DesignCandidates::kLeastSide, before.height);
    judged.even = DrawnCells::evenIn(group, QSizeF(before.width, before.height), judged.leastHeight);
    judged.stands = DrawnCells::stands(judged.own, judged.even.leastSide);
    return judged;
}

bool standsMovedOntoItsPage(ZeelGroup& group, const OpenAlbum::Size& album, const SeenInBox& judged)
{
    const QRectF frame(group.left, group.top, group.width(), group.height());
    const QRectF room = roomOf(frame, album);
    if (room.contains(frame) || frame.width() > room.width() + 0.5 || frame.height() > room.height() + 0.5)
        return false;
    const double left = group.left;
    const double top = group.top;
    group.left = std::clamp(left, room.left(), std::max(room.left(), room.right() - frame.width()));
    group.top = std::clamp(top, room.top(), std::max(room.top(), room.bottom() - frame.height()));
    if (DrawnCells::stands(DrawnCells::leastSideAsHeld(group, QSizeF(album.width, album.height)),
                           judged.even.leastSide))
        return true;
    group.left = left;
    group.top = top;
    return false;
}

bool evenInstead(ZeelGroup& group, const DesignFrame& before, const OpenAlbum::Size& album, const SeenInBox& judged)
{
    if (group.itemCount() < 1 || !(before.width > 0) || !(before.height > 0) || judged.stands)
        return false;
    const GroupLayoutBridge::LoadingNone fromTheDesign;
    if (standsMovedOntoItsPage(group, album, judged))
        return false;
    const QRectF was(before.left, before.top, before.width, before.height);
    const double least = judged.leastHeight;
    QSizeF box = was.size();
    DrawnCells::InBox even = judged.even;
    const QRectF room = roomOf(was, album);
    if (even.leastSide < DrawnCells::kLeastSeen) {
        box = DrawnCells::grownToBeSeen(group, box, room.size(), least);
        even = DrawnCells::evenIn(group, box, least);
    }
    // Nothing laid out better than the group's own design: it stays.
    if (even.layout.isEmpty() || !(even.leastSide > judged.own))
        return false;
    // Laid out as it was judged: never wider or higher than the box (a
    // layout lifted past it would reach across the spine).
    DrawnCells::layOutIn(group, even.layout, box, least);
    // About the centre of the box it had, on its page.
    const double width = group.width();
    const double height = group.height();
    group.left = std::clamp(was.center().x() - width / 2, room.left(), std::max(room.left(), room.right() - width));
    group.top = std::clamp(was.center().y() - height / 2, room.top(), std::max(room.top(), room.bottom() - height));
    group.oldWidth = std::max(group.oldWidth, width);
    return true;
}

bool evenWhereUnseen(ZeelGroup& group, const DesignFrame& before, const OpenAlbum::Size& album)
{
    return evenInstead(group, before, album, judgedIn(group, before, album));
}

bool evenInAreaWhereUnseen(ZeelGroup& group, QSizeF area, const OpenAlbum::Size& album)
{
    if (group.itemCount() < 1 || !(area.width() > 0) || !(area.height() > 0))
        return false;
    const GroupLayoutBridge::LoadingNone fromTheDesign;
    const double own = DrawnCells::laidOutIn(group, group.LayoutCode, area, DesignCandidates::kLeastSide).leastSide;
    const DrawnCells::InBox even = DrawnCells::evenIn(group, area, DesignCandidates::kLeastSide);
    if (DrawnCells::stands(own, even.leastSide) || even.layout.isEmpty() || !(even.leastSide > own))
        return false;
    group.LayoutCode = even.layout;
    group.setDrawMaxVert(false);
    group.setWidth(area.width());
    group.SetWidthAndCheckZGHeightBounds(DesignCandidates::kLeastSide, album.height);
    group.setDrawMaxVert(false);
    return true;
}

} // namespace GroupEditing
