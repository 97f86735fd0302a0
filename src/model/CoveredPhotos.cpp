#include "model/CoveredPhotos.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"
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

} // namespace

Finding find(const QList<Box>& groups, double W, double H)
{
    Finding finding;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (crosses(groups.at(i), W, H))
            finding.crossing << i;
        for (qsizetype j = i + 1; j < groups.size(); ++j)
            if (overlap(groups.at(i), groups.at(j)))
                finding.covering << qMakePair(i, j);
    }
    return finding;
}

Finding madeBy(const Finding& before, const Finding& after)
{
    Finding made;
    for (const auto& pair : after.covering)
        if (!before.covering.contains(pair))
            made.covering << pair;
    for (const qsizetype group : after.crossing)
        if (!before.crossing.contains(group))
            made.crossing << group;
    return made;
}

QList<Finding> findingsOf(const FolvaneProject& album)
{
    const double W = album.Width();
    const double H = album.Height();
    QList<Finding> findings;
    for (const auto& spread : album.Spreads) {
        QList<Box> boxes;
        if (spread)
            for (const ZeelGroupPtr& group : spread->ZeelGroups)
                if (group)
                    boxes << Box{group->left, group->top, group->width(), group->height()};
        findings << find(boxes, W, H);
    }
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
    return QStringLiteral("At the album's new size, groups on %1 cover one another or cross the edge of a page, "
                          "so a print hides part of their photos. A change of size does not scale groups: move or "
                          "resize them there before you zeel.")
        .arg(list);
}

} // namespace CoveredPhotos
