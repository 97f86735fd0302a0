#include "editor/commands/GroupClipboard.h"

#include "model/FolvaneProject.h"
#include "model/RandomString.h"
#include "model/Spread.h"

namespace GroupClipboard {

namespace {

// A full copy that carries duplicates of the source's pictures.
ZeelGroupPtr deepCopy(ZeelGroup& source)
{
    source.clonePictures = true;
    ZeelGroupPtr copy = ZeelGroup::create(&source);
    source.clonePictures = false;
    copy->clonePictures = false;
    return copy;
}

} // namespace

QList<ZeelGroupPtr> copySelected(const Spread& spread)
{
    QList<ZeelGroupPtr> copies;
    for (const ZeelGroupPtr& g : spread.ZeelGroups)
        if (g && g->selected)
            copies.append(deepCopy(*g));
    return copies;
}

QList<ZeelGroupPtr> cutSelected(Spread& spread)
{
    QList<ZeelGroupPtr> copies;
    for (qsizetype i = spread.ZeelGroups.size() - 1; i >= 0; --i) {
        const ZeelGroupPtr g = spread.ZeelGroups.at(i);
        if (!g || !g->selected)
            continue;
        copies.append(deepCopy(*g));
        spread.ZeelGroups.removeAt(i);
    }
    spread.ResetZGIndexes();
    return copies;
}

QString sourceName(const FolvaneProject& album, const QString& uniqueId)
{
    QString name;
    for (const SpreadPtr& s : album.Spreads) {
        if (!s)
            continue;
        for (const ZeelGroupPtr& g : s->ZeelGroups)
            if (g && g->UniqueId.compare(uniqueId, Qt::CaseInsensitive) == 0)
                name = s->Name();
    }
    return name;
}

void paste(Spread& spread, const QList<ZeelGroupPtr>& entries, bool offset)
{
    const qsizetype formerLast = spread.ZeelGroups.size() - 1;
    for (const ZeelGroupPtr& entry : entries) {
        if (!entry)
            continue;
        entry->UniqueId = moduleTwitPic::RandomString(50);
        if (offset) {
            entry->left += kPasteOffset;
            entry->top += kPasteOffset;
            entry->persistMaxSpread = false;
            entry->persistMaxPage = false;
            entry->shouldCenterAfterPositioning = false;
            entry->shouldCenterToSpreadAfterPositioning = false;
        }
        spread.ZeelGroups.append(entry);
        entry->spreadIndex = spread.ZeelGroups.size() - 1;
        if (entry->baseLayer)
            for (const LayerPtr& image : entry->baseLayer->sublayers)
                if (image)
                    image->hasChanged = true;
    }
    for (qsizetype i = 0; i <= formerLast; ++i)
        if (spread.ZeelGroups.at(i))
            spread.ZeelGroups.at(i)->selected = false;
}

} // namespace GroupClipboard
