#include "editor/groups/LayoutAfterRemoval.h"

#include "model/LayoutStrings.h"

namespace GroupEditing {

QString layoutForNewCount(const QString& oldLayout, qint64 namedCount, qint64 newCount)
{
    const QString named = QString::number(namedCount);
    if (newCount >= 2) {
        for (const QString& suffix : {QStringLiteral("|0"), QStringLiteral("/0")})
            if (oldLayout.compare(named + suffix, Qt::CaseInsensitive) == 0)
                return QString::number(newCount) + suffix;
    }
    return ModuleImage::getDefaultLayoutString(newCount, 1.0);
}

QString layoutAfterRemoval(const QString& oldLayout, qint64 remaining)
{
    return layoutForNewCount(oldLayout, remaining + 1, remaining);
}

} // namespace GroupEditing
