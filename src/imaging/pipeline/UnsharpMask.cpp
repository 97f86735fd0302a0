#include "imaging/pipeline/UnsharpMask.h"

#include <QThread>
#include <memory>
#include <mutex>
#include <new>

#include <magick/api.h>

namespace {
std::once_flag initialised;

void initialiseOnce()
{
    std::call_once(initialised, [] {
        InitializeMagick(nullptr);
        SetMagickResourceLimit(ThreadsResource, magick_int64_t(UnsharpMask::threadLimit()));
    });
}

struct ExceptionScope {
    ExceptionInfo info;
    ExceptionScope() { GetExceptionInfo(&info); }
    ~ExceptionScope() { DestroyExceptionInfo(&info); }
    QString text() const
    {
        return QString::fromUtf8(info.reason ? info.reason : "GraphicsMagick error")
            + (info.description ? QStringLiteral(" (%1)").arg(QString::fromUtf8(info.description)) : QString());
    }
};

struct ImageDeleter {
    void operator()(Image* image) const
    {
        if (image)
            DestroyImage(image);
    }
};
using ImageHandle = std::unique_ptr<Image, ImageDeleter>;
} // namespace

int UnsharpMask::threadLimit()
{
    return qMax(1, QThread::idealThreadCount() - 1);
}

QImage UnsharpMask::apply(const QImage& picture, double radius, double sigma, double amount, double threshold)
{
    initialiseOnce();
    const bool withMask = picture.format() == QImage::Format_ARGB32;
    const QImage input = (withMask || picture.format() == QImage::Format_RGB32)
        ? picture
        : picture.convertToFormat(QImage::Format_RGB32);
    // Rows of QImage may be padded; pass the pixels tightly packed.
    const int width = input.width();
    const int height = input.height();
    const char* map = withMask ? "BGRA" : "BGRP";
    QImage packed = input.bytesPerLine() == width * 4 ? input : input.copy();
    ExceptionScope exception;
    ImageHandle source(ConstituteImage(width, height, map, CharPixel, packed.constBits(), &exception.info));
    if (!source)
        throw UnsharpMaskError(exception.text());
    ImageHandle sharpened(UnsharpMaskImage(source.get(), radius, sigma, amount, threshold, &exception.info));
    if (!sharpened || exception.info.severity >= ErrorException)
        throw UnsharpMaskError(exception.text());
    QImage output(width, height, input.format());
    if (output.isNull())
        throw std::bad_alloc();
    if (!withMask)
        output.fill(Qt::white); // the pad byte stays opaque
    if (DispatchImage(sharpened.get(), 0, 0, static_cast<unsigned long>(width), static_cast<unsigned long>(height), map,
                      CharPixel, output.bits(), &exception.info)
        != MagickPass)
        throw UnsharpMaskError(exception.text());
    return output;
}
