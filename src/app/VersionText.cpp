#include "app/VersionText.h"

#include "app/TextHelpers.h"

#include <QStringList>
#include <cmath>

int SoftwareUpdate::getVersionOnline(const QString& key, const QString& text)
{
    if (text.isEmpty())
        return 0;
    for (const QString& item : text.split(QStringLiteral("<newItem>"))) {
        if (!item.contains(key, Qt::CaseInsensitive))
            continue;
        const QStringList parts = item.split(QLatin1Char('='));
        if (parts.size() != 2)
            continue;
        return static_cast<int>(std::trunc(Globals::leadingNumber(parts[1])));
    }
    return 0;
}
