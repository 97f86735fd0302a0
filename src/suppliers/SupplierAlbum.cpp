#include "suppliers/SupplierAlbum.h"

#include <QStringList>

namespace {
const QStringList& textRequirements()
{
    static const QStringList names = {
        "centertogutter", "centertotrim", "colorprofile", "guttertrimon", "guttertrimunits", "guttertrimvalue",
        "safeguideson", "safeguidesunits", "safeguidesvalue", "startrightendleft", "zeelas", "zeelasformat"};
    return names;
}
} // namespace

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
    if (textRequirements().contains(lower))
        return m_requirements.value(lower);
    return QVariant();
}
