#include "imaging/pipeline/UnsharpMask.h"

#include "imaging/pipeline/ParallelBands.h"
#include "app/PictureMemory.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <new>

#include <magick/api.h>

namespace {
std::once_flag initialised;

void prepareLibraryOnThisThread()
{
    std::call_once(initialised, [] {
        InitializeMagick(nullptr);
    });
    // The picture is cut into bands that run side by side (see apply), so
    // each call of the library works on one thread. The library's limit
    // holds only for the thread that sets it: left alone, every band's call
    // would start a team of threads as large as the machine on each
    // thread, many times more threads than cores.
    thread_local bool oneThreadHere = false;
    if (!oneThreadHere) {
        SetMagickResourceLimit(ThreadsResource, 1);
        oneThreadHere = true;
    }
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

// How many rows above and below a row the filter reads: the blur's kernel
// reaches ceil(radius) rows when a radius is given, and less than five
// sigmas when the library picks the width itself.
int rowsReached(double radius, double sigma)
{
    const double reach = std::ceil(std::max(0.0, radius)) + std::ceil(6.0 * std::max(0.0, sigma)) + 3.0;
    return reach < 4096 ? int(reach) : 4096;
}

// Sharpens rows [first, end) of the tightly packed picture into the same
// rows of `output`, reading `reach` rows beyond the band on either side, so
// each band comes out as it would from one pass over the whole picture.
void sharpenBand(const QImage& packed, QImage& output, const char* map, int first, int end, int reach, double radius,
                 double sigma, double amount, double threshold)
{
    const int width = packed.width();
    const int top = std::max(0, first - reach);
    const int bottom = std::min(packed.height(), end + reach);
    prepareLibraryOnThisThread();
    ExceptionScope exception;
    ImageHandle source(ConstituteImage(static_cast<unsigned long>(width), static_cast<unsigned long>(bottom - top), map,
                                       CharPixel, packed.constScanLine(top), &exception.info));
    if (!source)
        throw UnsharpMaskError(exception.text());
    ImageHandle sharpened(UnsharpMaskImage(source.get(), radius, sigma, amount, threshold, &exception.info));
    if (!sharpened || exception.info.severity >= ErrorException)
        throw UnsharpMaskError(exception.text());
    // The fourth byte is written as alpha either way: an image read without
    // a mask gives it opaque, the pad byte an opaque picture needs.
    if (DispatchImage(sharpened.get(), 0, first - top, static_cast<unsigned long>(width),
                      static_cast<unsigned long>(end - first), "BGRA", CharPixel, output.scanLine(first), &exception.info)
        != MagickPass)
        throw UnsharpMaskError(exception.text());
}
} // namespace

QImage UnsharpMask::apply(const QImage& picture, double radius, double sigma, double amount, double threshold)
{
    prepareLibraryOnThisThread();
    const bool withMask = picture.format() == QImage::Format_ARGB32;
    const QImage input = (withMask || picture.format() == QImage::Format_RGB32)
        ? picture
        : picture.convertToFormat(QImage::Format_RGB32);
    // Rows of QImage may be padded; pass the pixels tightly packed.
    const int width = input.width();
    const int height = input.height();
    const char* map = withMask ? "BGRA" : "BGRP";
    QImage packed = input.bytesPerLine() == width * 4 ? input : input.copy();
    // Every byte is written by a band.
    QImage output = PictureMemory::newPicture(width, height, input.format());
    if (output.isNull())
        throw std::bad_alloc();
    const int reach = rowsReached(radius, sigma);
    ParallelBands::forRows(height, std::max(256, 2 * reach), [&](int first, int end) {
        sharpenBand(packed, output, map, first, end, reach, radius, sigma, amount, threshold);
    });
    return output;
}
