#include "imaging/pipeline/ColorTransform.h"

#include <new>

namespace {
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "QImage RGB32 is read as BGRX");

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
    QImage output(input.size(), QImage::Format_RGB32);
    if (input.isNull() || output.isNull())
        throw std::bad_alloc();
    cmsDoTransformLineStride(m_handle.get(), input.constBits(), output.bits(), cmsUInt32Number(input.width()),
                             cmsUInt32Number(input.height()), cmsUInt32Number(input.bytesPerLine()),
                             cmsUInt32Number(output.bytesPerLine()), 0, 0);
    return output;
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
