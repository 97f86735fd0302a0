#include "editor/groups/MixItUpRules.h"

#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "model/Layer.h"
#include "prefs/Preferences.h"

namespace MixItUp {

bool isImageCycling(const QString& mode)
{
    return mode.compare(kImageCycling, Qt::CaseInsensitive) == 0;
}

bool imageCyclingChosen()
{
    const Preferences* prefs = appContext().prefs;
    return prefs && isImageCycling(prefs->getValue(QStringLiteral("mixitup")).toString());
}

qint64 selectedCount(const QList<ZeelGroupPtr>& groups)
{
    qint64 n = 0;
    for (const ZeelGroupPtr& g : groups)
        if (g && g->selected)
            ++n;
    return n;
}

LayerList& itemsOf(ZeelGroup& group)
{
    if (!group.baseLayer)
        throw NilObjectException(QStringLiteral("a group without its base layer"));
    return group.baseLayer->sublayers;
}

QList<qsizetype> countsOf(const QList<ZeelGroupPtr>& groups)
{
    QList<qsizetype> counts;
    counts.reserve(groups.size());
    for (const ZeelGroupPtr& g : groups)
        counts << (g ? g->itemCount() : 0);
    return counts;
}

QList<ZeelGroupPtr> countChanged(const QList<ZeelGroupPtr>& groups, const QList<qsizetype>& counts)
{
    QList<ZeelGroupPtr> changed;
    for (qsizetype i = 0; i < groups.size() && i < counts.size(); ++i)
        if (groups.at(i) && groups.at(i)->itemCount() != counts.at(i))
            changed << groups.at(i);
    return changed;
}

} // namespace MixItUp
