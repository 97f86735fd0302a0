#include "imaging/pipeline/PictureForms.h"

#include "app/Exceptions.h"
#include "app/PictureMemory.h"

#include <new>

void PictureForms::checkSides(int width, int height)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw OutOfBoundsException(QStringLiteral("Width/Height needs to be in the range 1-32767"));
}

namespace {

QImage allocate(int width, int height, QImage::Format format)
{
    PictureForms::checkSides(width, height);
    QImage picture(width, height, format);
    if (picture.isNull())
        throw std::bad_alloc();
    return picture;
}
} // namespace

QImage PictureForms::newAlphaPicture(int width, int height)
{
    // All bytes 0 is transparent in the premultiplied form.
    checkSides(width, height);
    QImage picture = PictureMemory::newZeroedPicture(width, height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        throw std::bad_alloc();
    return picture;
}

QImage PictureForms::newMaskedPicture(int width, int height)
{
    QImage picture = allocate(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

bool PictureForms::isAlphaPicture(const QImage& picture)
{
    return picture.hasAlphaChannel() && picture.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
}

bool PictureForms::hasMask(const QImage& picture)
{
    return picture.hasAlphaChannel() && !isAlphaPicture(picture);
}

void PictureForms::ensureMask(QImage& picture)
{
    if (picture.format() != QImage::Format_ARGB32)
        picture.convertTo(QImage::Format_ARGB32);
}
