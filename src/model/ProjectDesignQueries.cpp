// Questions asked of the album's design: does a group's layout code fit its
// items, and which spreads use an image.
#include "model/FolvaneProject.h"

#include "app/Answers.h"
#include "model/LayoutStrings.h"
#include "model/LeadingNumber.h"
#include "model/Spread.h"

#include <cmath>
#include <limits>

QString FolvaneProject::repairNotice(const QStringList& spreadNames)
{
    if (spreadNames.size() == 1)
        return QStringLiteral("We had to repair ") + spreadNames.front()
               + QStringLiteral(". Please check this spread since the layout may have changed :)");
    return QStringLiteral("We had to repair ") + spreadNames.join(QStringLiteral(", "))
           + QStringLiteral(". Please check these spreads since the layout may have changed :)");
}

std::shared_ptr<ZeelGroup> FolvaneProject::VerifyLayoutCode(const std::shared_ptr<ZeelGroup>& group,
                                                            const QString& spreadName, QStringList* repairedSpreads)
{
    if (!group || group->LayoutCode.isEmpty() || !group->baseLayer)
        return group;
    const QString& code = group->LayoutCode;
    QChar separator;
    if (code.contains(u'/'))
        separator = u'/';
    else if (code.contains(u'|'))
        separator = u'|';
    else
        return group; // a single count is not checked
    qint64 total = 0;
    for (const QString& part : code.split(separator)) {
        // Counts from a file may be absurd; the sum stays defined (and then
        // simply does not match the items).
        if (__builtin_add_overflow(total, leadingInteger(part), &total))
            total = std::numeric_limits<qint64>::max();
    }
    if (total <= 0)
        return group;
    const qint64 items = group->baseLayer->sublayers.size();
    if (total == items)
        return group;
    group->LayoutCode = ModuleImage::getDefaultLayoutString(items, 1);
    if (!repairedSpreads)
        Answers::notice(repairNotice({spreadName}));
    else if (repairedSpreads->isEmpty() || repairedSpreads->last() != spreadName)
        repairedSpreads->append(spreadName);
    return group;
}

QStringList FolvaneProject::usedImageInDesign(const QString& path) const
{
    QStringList names;
    if (path.isEmpty())
        return names;
    const std::shared_ptr<Spread> open = editorCurrentSpread ? editorCurrentSpread() : nullptr;
    for (qsizetype i = 0; i < Spreads.size(); ++i) {
        const std::shared_ptr<Spread> spread = open && open->Order == i ? open : Spreads[i];
        if (!spread)
            continue;
        const auto usesImage = [&path](const ZeelGroupPtr& group) {
            if (!group || !group->baseLayer)
                return false;
            for (const LayerPtr& item : group->baseLayer->sublayers)
                if (item && item->ImagePath == path)
                    return true;
            return false;
        };
        for (const ZeelGroupPtr& group : spread->ZeelGroups) {
            if (usesImage(group)) {
                names << spread->Name();
                break;
            }
        }
    }
    return names;
}

QSet<QString> FolvaneProject::imagesInDesign() const
{
    QSet<QString> paths;
    const std::shared_ptr<Spread> open = editorCurrentSpread ? editorCurrentSpread() : nullptr;
    for (qsizetype i = 0; i < Spreads.size(); ++i) {
        const std::shared_ptr<Spread> spread = open && open->Order == i ? open : Spreads[i];
        if (!spread)
            continue;
        for (const ZeelGroupPtr& group : spread->ZeelGroups) {
            if (!group || !group->baseLayer)
                continue;
            for (const LayerPtr& item : group->baseLayer->sublayers)
                if (item && !item->ImagePath.isEmpty())
                    paths.insert(item->ImagePath);
        }
    }
    return paths;
}
