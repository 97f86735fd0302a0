#include "suppliers/SupplierAlbum.h"

#include <QStringList>

const QStringList& SupplierAlbum::requirementNames()
{
    static const QStringList names = {
        "centerToGutter", "centerToTrim", "ColorProfile", "gutterTrimOn", "gutterTrimUnits", "gutterTrimValue",
        "safeGuidesOn", "safeGuidesUnits", "safeGuidesValue", "startrightendleft", "zeelas", "zeelasFormat"};
    return names;
}

void SupplierAlbum::setRequirement(const QString& requirementName, const QString& value)
{
    m_requirements.insert(requirementName.toLower(), value);
}

QVariant SupplierAlbum::getRequirement(const QString& requirementName) const
{
    const QString lower = requirementName.toLower();
    if (lower == QLatin1String("minspreadcount"))
        return minSpreadCount;
    if (lower == QLatin1String("maxspreadcount"))
        return maxSpreadCount;
    if (requirementNames().contains(requirementName, Qt::CaseInsensitive))
        return m_requirements.value(lower);
    return QVariant();
}
