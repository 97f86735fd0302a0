#include "imaging/pipeline/ColorTransform.h"

#include "imaging/pipeline/ParallelBands.h"
#include "app/PictureMemory.h"

#include <new>

namespace {
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "QImage RGB32 is read as BGRX");

// Rows per band below which splitting the work costs more than it gains.
constexpr int kMinRowsPerBand = 64;

// The profile's own 8-bit colour-space format laid out as QImage's 32-bit
// pixels: three channels in B, G, R order followed by one extra byte.
cmsUInt32Number asBgrx(cmsUInt32Number eightBitFormat)
{
    if (eightBitFormat == 0 || T_CHANNELS(eightBitFormat) != 3)
        return 0;
    return COLORSPACE_SH(T_COLORSPACE(eightBitFormat)) | EXTRA_SH(1) | CHANNELS_SH(3) | BYTES_SH(1)
        | DOSWAP_SH(1) | SWAPFIRST_SH(1);
}
} // namespace

ColorTransform ColorTransform::make(const IccProfile& source, cmsUInt32Number inFormat,
                                    const IccProfile& destination, cmsUInt32Number outFormat,
                                    cmsUInt32Number intent, cmsUInt32Number flags)
{
    ColorTransform transform;
    if (!source.isValid() || !destination.isValid() || inFormat == 0 || outFormat == 0)
        return transform;
    cmsHTRANSFORM handle = cmsCreateTransform(source.handle(), inFormat, destination.handle(), outFormat, intent, flags);
    if (handle)
        transform.m_handle = std::shared_ptr<void>(handle, Deleter{});
    return transform;
}

ColorTransform ColorTransform::forPictures(const IccProfile& source, const IccProfile& destination,
                                           cmsUInt32Number intent, cmsUInt32Number flags)
{
    // The extra byte (the picture's opaque X) is copied through unchanged.
    return make(source, asBgrx(source.eightBitFormat()), destination, asBgrx(destination.eightBitFormat()), intent,
                flags | cmsFLAGS_COPY_ALPHA);
}

ColorTransform ColorTransform::forCmykSamples(const IccProfile& source, const IccProfile& destination,
                                              cmsUInt32Number intent, cmsUInt32Number flags)
{
    const cmsUInt32Number inFormat = source.eightBitFormat();
    if (T_CHANNELS(inFormat) != 4 || T_EXTRA(inFormat) != 0)
        return {};
    return make(source, inFormat, destination, asBgrx(destination.eightBitFormat()), intent, flags);
}

QImage ColorTransform::convertPicture(const QImage& picture) const
{
    if (!isValid() || picture.isNull())
        return {};
    const QImage input = picture.format() == QImage::Format_RGB32 ? picture
                                                                   : picture.convertToFormat(QImage::Format_RGB32);
    // Every pixel is written, its fourth byte copied through.
    QImage output = PictureMemory::newPicture(input.width(), input.height(), QImage::Format_RGB32);
    if (input.isNull() || output.isNull())
        throw std::bad_alloc();
    convertRows(input.constBits(), input.bytesPerLine(), output.bits(), output.bytesPerLine(), input.width(),
                input.height());
    return output;
}

bool ColorTransform::convertPictureInPlace(QImage& picture) const
{
    if (!isValid() || picture.isNull() || picture.format() != QImage::Format_RGB32)
        return false;
    uchar* bits = picture.bits();
    if (!bits)
        throw std::bad_alloc();
    // Each pixel is read before it is written, in the same four bytes.
    convertRows(bits, picture.bytesPerLine(), bits, picture.bytesPerLine(), picture.width(), picture.height());
    return true;
}

void ColorTransform::convertRows(const uchar* in, qsizetype inStride, uchar* out, qsizetype outStride, int width,
                                 int height) const
{
    // A transform may be shared between threads: each band of rows is
    // converted on its own, with the same result as one pass.
    ParallelBands::forRows(height, kMinRowsPerBand, [&](int first, int end) {
        cmsDoTransformLineStride(m_handle.get(), in + first * inStride, out + first * outStride,
                                 cmsUInt32Number(width), cmsUInt32Number(end - first), cmsUInt32Number(inStride),
                                 cmsUInt32Number(outStride), 0, 0);
    });
}

QImage ColorTransform::convertCmykSamples(const QByteArray& samples, int width, int height) const
{
    if (!isValid() || width < 1 || height < 1 || samples.size() < qsizetype(width) * height * 4)
        return {};
    QImage output(width, height, QImage::Format_RGB32);
    if (output.isNull())
        return {};
    output.fill(Qt::white); // the X byte stays opaque: the transform writes colour only
    cmsDoTransformLineStride(m_handle.get(), samples.constData(), output.bits(), cmsUInt32Number(width),
                             cmsUInt32Number(height), cmsUInt32Number(width) * 4,
                             cmsUInt32Number(output.bytesPerLine()), 0, 0);
    return output;
}
