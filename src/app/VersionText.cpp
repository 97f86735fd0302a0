#include "app/VersionText.h"

#include "app/TextHelpers.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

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
        // The reply may hold any digits: beyond an int's range the number
        // is held at the nearest end rather than converted out of range.
        const double number = std::trunc(Globals::leadingNumber(parts[1]));
        if (std::isnan(number))
            return 0;
        return static_cast<int>(std::clamp(number, double(std::numeric_limits<int>::min()),
                                           double(std::numeric_limits<int>::max())));
    }
    return 0;
}
