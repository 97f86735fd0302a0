#include "metadata/ThumbnailHolder.h"

#include "metadata/TIFFDataObject.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

ThumbnailHolder::ThumbnailHolder() = default;
ThumbnailHolder::~ThumbnailHolder() = default;

QByteArray ThumbnailHolder::readLocated() const
{
    if (!TIFFData)
        return {};
    const qint64 offset = cutToInteger(TIFFData->JPEGInterchangeFormat());
    const qint64 length = cutToInteger(TIFFData->JPEGInterchangeFormatLength());
    if (offset <= 0 || length <= 0)
        return {};
    // Offsets come from the file: worked out in 64 bits, and a start before
    // or past the image gives nothing.
    qint64 start = 0;
    if (__builtin_add_overflow(offset, TIFFHeaderOffSet, &start) || start < 0)
        return {};
    if (!myBuffer.isEmpty()) {
        if (start >= myBuffer.size())
            return {};
        return myBuffer.mid(start, std::min(length, myBuffer.size() - start));
    }
    QFile file(myFile);
    if (myFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    if (start >= size || !file.seek(start))
        return {};
    // Never more than the file holds is allocated.
    return file.read(std::min(length, size - start));
}

QByteArray ThumbnailHolder::PictureData()
{
    if (RawPictureData.isEmpty())
        RawPictureData = readLocated();
    return RawPictureData;
}

void ThumbnailHolder::setPictureData(const QByteArray& bytes)
{
    RawPictureData = bytes;
    CachedPicture = QImage();
}

QImage ThumbnailHolder::PIcture()
{
    if (!CachedPicture.isNull())
        return CachedPicture;
    if (!RawPictureData.isEmpty()) {
        CachedPicture = QImage::fromData(RawPictureData);
        if (!CachedPicture.isNull() && PhotoShop4Thumbnail)
            CachedPicture = FixPhotoShop4Preview(CachedPicture);
        return CachedPicture;
    }
    // A located thumbnail is decoded from the image without keeping its
    // bytes; the Photoshop exchange never applies to it.
    const QByteArray located = readLocated();
    if (!located.isEmpty())
        CachedPicture = QImage::fromData(located);
    return CachedPicture;
}

void ThumbnailHolder::setPIcture(const QImage& picture)
{
    RawPictureData.clear();
    TIFFData.reset();
    CachedPicture = QImage();
    PhotoShop4Thumbnail = false;
    if (picture.isNull())
        return;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    if (writer.write(picture.convertToFormat(QImage::Format_RGB888)))
        RawPictureData = buffer.data();
}

QImage ThumbnailHolder::FixPhotoShop4Preview(const QImage& picture)
{
    QImage fixed = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < fixed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(fixed.scanLine(y));
        for (int x = 0; x < fixed.width(); ++x)
            line[x] = qRgb(qBlue(line[x]), qGreen(line[x]), qRed(line[x]));
    }
    return fixed;
}
