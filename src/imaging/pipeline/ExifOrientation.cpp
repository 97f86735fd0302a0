#include "imaging/pipeline/ExifOrientation.h"

#include "metadata/ImageMetaData.h"

#include <QTransform>
#include <new>

int ExifOrientation::fromExifBlock(const QByteArray& exif)
{
    // The metadata reader's directory walk over the block itself.
    ImageMetaData meta;
    if (!meta.ReadExifBlock(exif) || !meta.TIFFData)
        return 0;
    const QString tag = QStringLiteral("0112");
    if (!meta.TIFFData->ValueCount(tag) || meta.TIFFData->TagType(tag) != 3)
        return 0;
    return meta.TIFFData->Orientation();
}

namespace {
QImage transformedPicture(int orientation, const QImage& picture)
{
    const auto turned = [&picture](int degreesClockwise) {
        return picture.transformed(QTransform().rotate(degreesClockwise));
    };
    switch (orientation) {
    case 2:
        return picture.mirrored(true, false);
    case 3:
        return picture.mirrored(true, true);
    case 4:
        return picture.mirrored(false, true);
    case 5:
        return turned(90).mirrored(true, false);
    case 6:
        return turned(90);
    case 7:
        return turned(270).mirrored(true, false);
    case 8:
        return turned(270);
    default:
        return picture;
    }
}
} // namespace

QImage ModuleImage::adjustForEXIFRotation(int orientation, const QImage& picture)
{
    if (picture.isNull())
        return picture;
    const QImage upright = transformedPicture(orientation, picture);
    if (upright.isNull())
        throw std::bad_alloc(); // QImage answers a failed allocation with a null picture
    return upright;
}

QImage ModuleImage::adjustForEXIFRotation(const QByteArray& exifBlock, const QImage& picture)
{
    return adjustForEXIFRotation(ExifOrientation::fromExifBlock(exifBlock), picture);
}
