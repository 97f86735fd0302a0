#include "editor/groups/LayoutAfterRemoval.h"

#include "model/LayoutStrings.h"

namespace GroupEditing {

QString layoutAfterRemoval(const QString& oldLayout, qint64 remaining)
{
    const QString before = QString::number(remaining + 1);
    if (remaining >= 2) {
        for (const QString& suffix : {QStringLiteral("|0"), QStringLiteral("/0")})
            if (oldLayout == before + suffix)
                return QString::number(remaining) + suffix;
    }
    return ModuleImage::getDefaultLayoutString(remaining, 1.0);
}

} // namespace GroupEditing
