#include "imaging/pipeline/UnsharpMask.h"

#include "imaging/pipeline/ParallelBands.h"
#include "app/PictureMemory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <new>

#include <magick/api.h>

namespace {
std::once_flag initialised;

// The library's working pictures (three of every band's size: its copy of
// the band, the blur and the result) come from mappings of their own
// (app/PictureMemory), not from the C library's heaps: those keep what each
// thread freed for that thread and would hold the working memory of every
// thread that ever sharpened, more with every core; a block given back goes
// to the system, or is kept for the next band while a run lasts.
constexpr size_t kOwnBlockBytes = size_t(1) << 20;

void* libraryMalloc(size_t bytes)
{
    if (bytes >= kOwnBlockBytes)
        if (void* block = PictureMemory::takeBlock(bytes))
            return block;
    return std::malloc(bytes);
}

void libraryFree(void* memory)
{
    if (memory && !PictureMemory::giveBlock(memory))
        std::free(memory);
}

void* libraryRealloc(void* memory, size_t bytes)
{
    if (!memory)
        return libraryMalloc(bytes);
    const size_t held = PictureMemory::blockBytes(memory);
    if (held == 0 && bytes < kOwnBlockBytes)
        return std::realloc(memory, bytes);
    if (held >= bytes)
        return memory;
    const size_t kept = held > 0 ? held : malloc_usable_size(memory);
    void* grown = libraryMalloc(bytes);
    if (!grown)
        return nullptr;
    std::memcpy(grown, memory, std::min(kept, bytes));
    libraryFree(memory);
    return grown;
}

void prepareLibraryOnThisThread()
{
    std::call_once(initialised, [] {
        MagickAllocFunctions(libraryFree, libraryMalloc, libraryRealloc);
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

// How many rows above and below a row the filter reads: the blur's kernel is
// 2 ceil(radius) + 1 wide when a radius is given, and less than five sigmas
// each way when the library picks the width itself. Every row read beyond a
// band is work done twice, so the reach is not rounded up further.
int rowsReached(double radius, double sigma)
{
    const double reach = radius > 0 ? std::ceil(radius) : std::ceil(6.0 * std::max(0.0, sigma)) + 3.0;
    return reach < 4096 ? int(reach) : 4096;
}

// The library's working memory for each pixel of a band: its copy of the
// band, the blur and the result, each a pixel packet and an index packet.
constexpr qsizetype kLibraryBytesPerPixel = 3 * qsizetype(sizeof(PixelPacket) + sizeof(IndexPacket));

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
    ParallelBands::forRows(
        height, std::max(128, 2 * reach),
        [&](int first, int end) { sharpenBand(packed, output, map, first, end, reach, radius, sigma, amount, threshold); },
        qsizetype(width) * kLibraryBytesPerPixel, 2 * reach);
    return output;
}
