#include "app/VersionText.h"

#include "app/TextHelpers.h"
#include "app/WholeNumbers.h"

#include <QStringList>

std::optional<QString> SoftwareUpdate::versionItemValue(const QString& key, const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const QString& item : text.split(QStringLiteral("<newItem>"))) {
        if (!item.contains(key, Qt::CaseInsensitive))
            continue;
        const QStringList parts = item.split(QLatin1Char('='));
        if (parts.size() == 2)
            return parts[1];
    }
    return std::nullopt;
}

int SoftwareUpdate::getVersionOnline(const QString& key, const QString& text)
{
    const std::optional<QString> value = versionItemValue(key, text);
    if (!value)
        return 0;
    // The reply may hold any digits: beyond an int's range the number
    // is held at the nearest end rather than converted out of range.
    return truncatedInteger<int>(Globals::leadingNumber(*value));
}

QString SoftwareUpdate::getSupplierFile(const QString& key, const QString& text)
{
    return versionItemValue(key, text).value_or(QString());
}
