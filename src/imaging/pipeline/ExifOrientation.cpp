#include "imaging/pipeline/ExifOrientation.h"

#include "metadata/ImageMetaData.h"

#include <QHash>
#include <QTransform>
#include <new>

namespace {
// What the block says of the orientation: its value (0 when none is
// given), and whether the block could be read for it.
struct ReadOrientation {
    int value = 0;
    bool readable = true;
    // Why it could not be read.
    QString why;
};

ReadOrientation readOrientation(const QByteArray& exif)
{
    if (exif.isEmpty())
        return {};
    // The metadata reader's directory walk over the block itself. The tag
    // store merges repeated entries of a tag, so each entry is looked at as
    // it is read: the first orientation entry of the first image directory
    // that is a SHORT holding a defined value (1 to 8) wins, its type and
    // value taken together. The directory's store is known by its address:
    // EXIF data nested in Photoshop resources is read into stores of its own
    // while the directory is read, and its entries play no part.
    ImageMetaData meta;
    QHash<const TiffDataCoreClass*, int> firstValid;
    bool entrySeen = false;
    meta.onDirectoryEntry = [&meta, &firstValid, &entrySeen](const TiffDataCoreClass& store, const QString& key,
                                                             int type, const MetaValueList& values) {
        if (&store != meta.TIFFData.get() || firstValid.contains(&store)
            || key.compare(QLatin1String("0112"), Qt::CaseInsensitive) != 0)
            return;
        entrySeen = true;
        if (type != 3 || values.isEmpty())
            return;
        const qint64 value = values.first().toInteger();
        if (value >= 1 && value <= 8)
            firstValid.insert(&store, int(value));
    };
    if (!meta.ReadExifBlock(exif) || !meta.TIFFData) {
        const QString stop = meta.directoryStop();
        return {0, false,
                QStringLiteral("its EXIF block is damaged")
                    + (stop.isEmpty() ? QString() : QStringLiteral(" (") + stop + QLatin1Char(')'))};
    }
    const int value = firstValid.value(meta.TIFFData.get(), 0);
    // An orientation entry none of whose values means a turn says nothing
    // of how the photo stands.
    if (value == 0 && entrySeen)
        return {0, false, QStringLiteral("its orientation entry holds no defined value")};
    return {value, true, QString()};
}
} // namespace

int ExifOrientation::fromExifBlock(const QByteArray& exif)
{
    return readOrientation(exif).value;
}

bool ExifOrientation::unreadable(const QByteArray& exif)
{
    return !readOrientation(exif).readable;
}

QString ExifOrientation::whyUnreadable(const QByteArray& exif)
{
    return readOrientation(exif).why;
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
