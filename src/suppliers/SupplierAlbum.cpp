#include "suppliers/SupplierAlbum.h"

const QStringList& SupplierAlbum::requirementNames()
{
    static const QStringList names = {
        "centerToGutter", "centerToTrim", "ColorProfile", "gutterTrimOn", "gutterTrimUnits", "gutterTrimValue",
        "safeGuidesOn", "safeGuidesUnits", "safeGuidesValue", "startrightendleft", "zeelas", "zeelasFormat"};
    return names;
}

QString* SupplierAlbum::requirementField(const QString& requirementName)
{
    QString* const fields[] = {&centerToGutter,  &centerToTrim,    &ColorProfile,    &gutterTrimOn,
                               &gutterTrimUnits, &gutterTrimValue, &safeGuidesOn,    &safeGuidesUnits,
                               &safeGuidesValue, &startrightendleft, &zeelas,        &zeelasFormat};
    const QStringList& names = requirementNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(requirementName, Qt::CaseInsensitive) == 0)
            return fields[i];
    return nullptr;
}

const QString* SupplierAlbum::requirementField(const QString& requirementName) const
{
    return const_cast<SupplierAlbum*>(this)->requirementField(requirementName);
}

QVariant SupplierAlbum::getRequirement(const QString& requirementName) const
{
    if (requirementName.compare(QLatin1String("minSpreadCount"), Qt::CaseInsensitive) == 0)
        return minSpreadCount;
    if (requirementName.compare(QLatin1String("maxSpreadCount"), Qt::CaseInsensitive) == 0)
        return maxSpreadCount;
    if (const QString* field = requirementField(requirementName))
        return *field;
    return QVariant();
}
