#include "editor/strip/ExifCaptureDate.h"

#include "metadata/ImageMetaData.h"

#include <QString>

namespace {

std::optional<QDateTime> parseDate(TiffDataCoreClass* store, const QString& tag)
{
    if (!store || !store->ValueCount(tag) || store->TagType(tag) != 2)
        return std::nullopt;
    QByteArray bytes = store->Value(tag, 1).toBytes();
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    const QString text = QString::fromLatin1(bytes).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

} // namespace

std::optional<QDateTime> ExifCaptureDate::fromExifBlock(const QByteArray& exif)
{
    // The metadata reader's directory walk over the block itself.
    ImageMetaData meta;
    if (!meta.ReadExifBlock(exif) || !meta.TIFFData)
        return std::nullopt;
    if (auto original = parseDate(meta.ExifData.get(), QStringLiteral("9003")))
        return original;
    return parseDate(meta.TIFFData.get(), QStringLiteral("0132"));
}

bool ExifCaptureDate::hasTiffDirectory(const QByteArray& exif)
{
    ImageMetaData meta;
    if (!meta.ReadExifBlock(exif) || !meta.TIFFData)
        return false;
    // A first directory with entries (pointers are followed, not stored).
    return meta.TIFFData->Count() > 0 || meta.ExifData || meta.GPSData || meta.SubIFD || meta.Thumbnail;
}
