// Keeping the spread's group list in order, and the drop zone of a file drag.
#include "model/Spread.h"

#include "model/GroupMaximise.h"
#include "model/OpenAlbum.h"

void Spread::handleZGPersists(bool markCentred)
{
    // The list is read anew on every step: a re-fit may not change it, but a
    // missing entry ends the pass rather than being skipped.
    for (qsizetype i = 0; i < ZeelGroups.size(); ++i) {
        const ZeelGroupPtr group = ZeelGroups.at(i);
        if (!group)
            return;
        if (group->persistMaxSpread || group->persistMaxPage) {
            // Without an open album there is nothing to fit the group to.
            const std::optional<OpenAlbum::Size> album = OpenAlbum::current();
            if (!album)
                continue;
            if (group->persistMaxSpread)
                GroupMaximise::toSpread(*group, *album);
            else
                GroupMaximise::toPage(*group, *album);
            continue;
        }
        if (!markCentred)
            continue;
        // Only marks: a group no longer centred keeps an earlier mark.
        if (group->isCentered())
            group->shouldCenterAfterPositioning = true;
        if (group->isCenteredToSpread())
            group->shouldCenterToSpreadAfterPositioning = true;
    }
}

void Spread::ResetZGIndexes()
{
    for (qsizetype i = 0; i < ZeelGroups.size(); ++i)
        if (ZeelGroups.at(i))
            ZeelGroups.at(i)->spreadIndex = i;
}

qsizetype Spread::placeOf(const ZeelGroupPtr& group) const
{
    if (!group)
        return -1;
    if (const qsizetype at = ZeelGroups.indexOf(group); at >= 0)
        return at;
    for (qsizetype i = 0; i < ZeelGroups.size(); ++i)
        if (ZeelGroups.at(i) && ZeelGroups.at(i)->UniqueId == group->UniqueId)
            return i;
    return -1;
}

void Spread::setZeelGroup(const ZeelGroupPtr& group)
{
    if (!group)
        return;
    for (qsizetype i = 0; i < ZeelGroups.size(); ++i) {
        const ZeelGroupPtr& entry = ZeelGroups.at(i);
        if (entry && entry->UniqueId.compare(group->UniqueId, Qt::CaseInsensitive) == 0)
            ZeelGroups[i] = group;
    }
}

void Spread::setDropZone(double x, double y)
{
    const double w = spreadRTWidth;
    const double h = spreadRTHeight;
    const double firstThird = w / 3;
    const double secondThird = (w * 2) / 3;
    if (x < firstThird)
        dropZone = QStringLiteral("west coast");
    else if (firstThird < x && x < secondThird)
        dropZone = y < h / 2 ? QStringLiteral("north prairies") : QStringLiteral("prairies");
    else if (x > secondThird)
        dropZone = QStringLiteral("east coast");
    else
        dropZone.clear();
}
