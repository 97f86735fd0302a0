#include "metadata/ExifStores.h"

namespace {
QDateTime dateOf(const EXIFDataObject& store, const QString& tag)
{
    if (!store.ValueCount(tag))
        return {};
    return TiffDataCoreClass::stringToDate(store.Value(tag, 1).toString());
}
} // namespace

QDateTime EXIFDataObject::DateTimeOriginal() const { return dateOf(*this, QStringLiteral("9003")); }
QDateTime EXIFDataObject::DateTimeDigitized() const { return dateOf(*this, QStringLiteral("9004")); }
