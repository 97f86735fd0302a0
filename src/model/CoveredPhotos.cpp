#include "model/CoveredPhotos.h"

#include "model/FolvaneProject.h"
#include "model/GroupCells.h"
#include "model/Spread.h"
#include "model/SpreadItems.h"
#include "model/TextPicture.h"
#include "model/ZeelGroup.h"

#include <algorithm>

namespace CoveredPhotos {

namespace {

bool overlap(const Box& a, const Box& b)
{
    const double across = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const double down = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    return across > kTolerance && down > kTolerance;
}

bool crosses(const Box& box, double W, double H)
{
    const double spine = W / 2;
    const bool overTheSpine = box.left < spine - kTolerance && box.left + box.width > spine + kTolerance;
    const bool offTheSpread = box.left < -kTolerance || box.top < -kTolerance
                              || box.left + box.width > W + kTolerance || box.top + box.height > H + kTolerance;
    return overTheSpine || offTheSpread;
}

quintptr idOf(const void* thing)
{
    return reinterpret_cast<quintptr>(thing);
}

// A group's margin is drawn in its colour, or in its pattern, unless it is
// clear.
bool marginDrawn(const ZeelGroup& group)
{
    return !group.transparentMargin || (group.t && !group.t->patternPicturePath.isEmpty());
}

} // namespace

Finding find(const QList<Item>& drawn, double W, double H)
{
    Finding finding;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const Item& item = drawn.at(i);
        if (!item.shows)
            continue;
        if (crosses(item.box, W, H))
            finding.crossing << item.id;
        for (qsizetype j = i + 1; j < drawn.size(); ++j)
            if (drawn.at(j).hides && overlap(item.box, drawn.at(j).box))
                finding.covering << qMakePair(item.id, drawn.at(j).id);
    }
    return finding;
}

Finding madeBy(const Finding& before, const Finding& after)
{
    Finding made;
    for (const auto& pair : after.covering)
        if (!before.covering.contains(pair))
            made.covering << pair;
    for (const quintptr item : after.crossing)
        if (!before.crossing.contains(item))
            made.crossing << item;
    return made;
}

QList<Item> drawnOn(const Spread& spread)
{
    QList<Item> drawn;
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group || !group->baseLayer)
            continue;
        if (marginDrawn(*group))
            drawn << Item{idOf(group.get()), Box{group->left, group->top, group->width(), group->height()}, false,
                          true};
        const QHash<const Layer*, QRectF> cells = GroupCells::drawnCells(*group);
        for (const LayerPtr& layer : group->baseLayer->sublayers) {
            const auto cell = layer ? cells.constFind(layer.get()) : cells.constEnd();
            if (cell == cells.constEnd())
                continue;
            drawn << Item{idOf(layer.get()),
                          Box{group->left + cell->left(), group->top + cell->top(), cell->width(), cell->height()},
                          !SpreadItems::isColourItem(*layer), true};
        }
    }
    for (const TextPicturePtr& text : spread.txt)
        if (text)
            drawn << Item{idOf(text.get()),
                          Box{double(text->left), double(text->top), double(text->width), double(text->height)}, true,
                          true};
    return drawn;
}

QList<Finding> findingsOf(const FolvaneProject& album)
{
    const double W = album.Width();
    const double H = album.Height();
    QList<Finding> findings;
    findings.reserve(album.Spreads.size());
    for (const auto& spread : album.Spreads)
        findings << (spread ? find(drawnOn(*spread), W, H) : Finding{});
    return findings;
}

QStringList spreadsNewlyHiding(const QList<Finding>& before, const FolvaneProject& album)
{
    const QList<Finding> now = findingsOf(album);
    QStringList named;
    for (qsizetype i = 0; i < now.size(); ++i) {
        const Finding made = madeBy(before.value(i), now.at(i));
        if ((!made.covering.isEmpty() || !made.crossing.isEmpty()) && album.Spreads.at(i))
            named << album.Spreads.at(i)->Name();
    }
    return named;
}

QString notice(const QStringList& spreads)
{
    if (spreads.isEmpty())
        return {};
    QString list = spreads.first();
    for (qsizetype i = 1; i < spreads.size(); ++i)
        list += (i == spreads.size() - 1 ? QStringLiteral(" and ") : QStringLiteral(", ")) + spreads.at(i);
    return QStringLiteral("At the album's new size, photos or text boxes on %1 lie under another item or cross the "
                          "edge of a page, so a print hides part of them. A change of size does not scale groups or "
                          "text boxes: move or resize them there before you zeel.")
        .arg(list);
}

} // namespace CoveredPhotos
