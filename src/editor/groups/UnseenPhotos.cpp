#include "editor/groups/UnseenPhotos.h"

#include "editor/groups/DesignCandidates.h"
#include "editor/groups/DrawnCells.h"
#include "editor/groups/DropDesign.h"
#include "model/GroupLayoutBridge.h"

#include <QRectF>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace UnseenPhotos {

namespace {

struct Unseen {
    qint64 photos = 0;
    double drawn = 0;          // the least side of their drawn cells, album pixels
    QString where;             // the page the group stands on
    double gap = 0;            // the group's gap between its photos
    bool gapsTakeTheRoom = false;
};

// The even layout's least drawn side over the room, for the group as it is
// or with no gap between its photos.
double bestOver(ZeelGroup& group, const QRectF& room, bool withoutGaps)
{
    const double least = std::min(DesignCandidates::kLeastSide, room.height());
    if (!withoutGaps)
        return DrawnCells::evenIn(group, room.size(), least).leastSide;
    const ZeelGroupPtr gapless = DesignCandidates::sharingCopy(group);
    gapless->t = std::make_shared<Template>(group.t.get());
    gapless->t->setMarginWidth(0);
    gapless->margin = 0;
    return DrawnCells::evenIn(*gapless, room.size(), least).leastSide;
}

std::optional<Unseen> unseenIn(ZeelGroup& group, const OpenAlbum::Size& album)
{
    if (group.itemCount() < 1 || !group.t || !(group.width() > 0) || !(album.width > 0) || !(album.height > 0))
        return std::nullopt;
    const GroupLayoutBridge::LoadingNone fromTheDesign;
    const double drawn = DrawnCells::leastSideAsHeld(group, QSizeF(album.width, album.height));
    if (drawn >= DrawnCells::kLeastSeen)
        return std::nullopt;
    const QRectF room = GroupEditing::roomOf(QRectF(group.left, group.top, group.width(), group.height()), album);
    // A layout of the page shows them: not the count's doing.
    if (bestOver(group, room, false) >= DrawnCells::kLeastSeen)
        return std::nullopt;
    Unseen unseen;
    unseen.photos = group.itemCount();
    unseen.drawn = drawn;
    unseen.gap = group.t->marginWidth();
    unseen.gapsTakeTheRoom = unseen.gap > 0 && bestOver(group, room, true) >= DrawnCells::kLeastSeen;
    unseen.where = room.width() > album.width / 2 + 1 ? QStringLiteral("across the spread")
                   : room.left() < album.width / 2    ? QStringLiteral("on the left page")
                                                      : QStringLiteral("on the right page");
    return unseen;
}

QString pixels(double side)
{
    const qint64 whole = std::max<qint64>(1, std::llround(side));
    return whole == 1 ? QStringLiteral("1 pixel") : QStringLiteral("%1 pixels").arg(whole);
}

// How small its photos are drawn, in the album's pixels and in print.
QString drawnAs(const Unseen& unseen, double dpi)
{
    const auto inPrint = [dpi](double pixels) {
        const double mm = pixels * 25.4 / dpi;
        return QStringLiteral("%1 mm").arg(mm, 0, 'f', mm < 1 ? 2 : 1);
    };
    if (!(unseen.drawn >= 1)) {
        QString text = QStringLiteral("drawn under a pixel across");
        if (dpi > 0)
            text += QStringLiteral(" (under ") + inPrint(1) + QStringLiteral(" in print)");
        return unseen.drawn > 0 ? text : text + QStringLiteral(", some not at all");
    }
    QString text = QStringLiteral("drawn about ") + pixels(unseen.drawn) + QStringLiteral(" across");
    if (dpi > 0)
        text += QStringLiteral(" (") + inPrint(unseen.drawn) + QStringLiteral(" in print)");
    return text;
}

QString sentence(const Unseen& unseen, double dpi)
{
    const bool one = unseen.photos == 1;
    QString text = one ? QStringLiteral("The photo of the group %1 is ").arg(unseen.where)
                       : QStringLiteral("The %1 photos of the group %2 are ").arg(unseen.photos).arg(unseen.where);
    text += drawnAs(unseen, dpi);
    text += QStringLiteral(", too small to be seen however the group is laid out: ");
    if (unseen.gapsTakeTheRoom)
        text += QStringLiteral("the gaps of %1 between them (the group's Margin) take the page's room.")
                    .arg(pixels(unseen.gap));
    else
        text += QStringLiteral("its page holds that many photos only at under %1 each.")
                    .arg(pixels(DrawnCells::kLeastSeen));
    return text;
}

} // namespace

QString word(const QList<ZeelGroupPtr>& groups, const OpenAlbum::Size& album)
{
    QStringList lines;
    bool gaps = false;
    QSet<const ZeelGroup*> seen;
    for (const ZeelGroupPtr& group : groups) {
        if (!group || seen.contains(group.get()))
            continue;
        seen.insert(group.get());
        if (const std::optional<Unseen> unseen = unseenIn(*group, album)) {
            lines << sentence(*unseen, album.dpi);
            gaps = gaps || unseen->gapsTakeTheRoom;
        }
    }
    if (lines.isEmpty())
        return QString();
    lines << (gaps ? QStringLiteral("Narrow the Margin, spread the photos over more spreads, or Undo.")
                   : QStringLiteral("Spread the photos over more spreads, or Undo."));
    return lines.join(QLatin1Char('\n'));
}

} // namespace UnseenPhotos
