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

// One band's rows as they were before any band wrote: `first` to `end` of
// the picture's own (only this band writes them), the rows it reads beyond
// them from the halos kept before the bands started.
struct BandInput {
    const uchar* above = nullptr; // rows [top, first), tightly packed
    const uchar* below = nullptr; // rows [end, bottom)
};

// Sharpens rows [first, end) of the tightly packed picture where they are,
// reading `reach` rows beyond the band on either side, so each band comes out
// as it would from one pass over the whole picture.
void sharpenBand(uchar* bits, int width, int height, const BandInput& halos, const char* map, int first, int end,
                 int reach, double radius, double sigma, double amount, double threshold)
{
    const qsizetype rowBytes = qsizetype(width) * 4;
    const int top = std::max(0, first - reach);
    const int bottom = std::min(height, end + reach);
    // The library reads the band from one block: assembled when it reaches
    // beyond the band, the picture's own rows otherwise (a single band).
    const uchar* rows = bits + top * rowBytes;
    std::unique_ptr<void, void (*)(void*)> assembled(nullptr, [](void* block) {
        if (!PictureMemory::giveBlock(block))
            std::free(block);
    });
    if (halos.above || halos.below) {
        const size_t bytes = size_t(bottom - top) * size_t(rowBytes);
        void* block = PictureMemory::takeBlock(bytes);
        if (!block)
            block = std::malloc(bytes);
        if (!block)
            throw std::bad_alloc();
        assembled.reset(block);
        auto* at = static_cast<uchar*>(block);
        const qsizetype aboveBytes = (first - top) * rowBytes;
        const qsizetype ownBytes = (end - first) * rowBytes;
        if (aboveBytes > 0)
            std::memcpy(at, halos.above, size_t(aboveBytes));
        std::memcpy(at + aboveBytes, bits + first * rowBytes, size_t(ownBytes));
        if (bottom > end)
            std::memcpy(at + aboveBytes + ownBytes, halos.below, size_t((bottom - end) * rowBytes));
        rows = at;
    }
    prepareLibraryOnThisThread();
    ExceptionScope exception;
    ImageHandle source(ConstituteImage(static_cast<unsigned long>(width), static_cast<unsigned long>(bottom - top), map,
                                       CharPixel, rows, &exception.info));
    if (!source)
        throw UnsharpMaskError(exception.text());
    ImageHandle sharpened(UnsharpMaskImage(source.get(), radius, sigma, amount, threshold, &exception.info));
    if (!sharpened || exception.info.severity >= ErrorException)
        throw UnsharpMaskError(exception.text());
    // The fourth byte is written as alpha either way: an image read without
    // a mask gives it opaque, the pad byte an opaque picture needs.
    if (DispatchImage(sharpened.get(), 0, first - top, static_cast<unsigned long>(width),
                      static_cast<unsigned long>(end - first), "BGRA", CharPixel, bits + first * rowBytes,
                      &exception.info)
        != MagickPass)
        throw UnsharpMaskError(exception.text());
}

// The picture as the filter takes it: four bytes a pixel, tightly packed,
// held nowhere else (sharpened where it is, nothing else sees it change).
void makeOwnPackedPicture(QImage& picture)
{
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    if (picture.bytesPerLine() == picture.width() * 4 && picture.isDetached())
        return;
    QImage own = PictureMemory::newPicture(picture.width(), picture.height(), picture.format());
    if (own.isNull())
        throw std::bad_alloc();
    uchar* bits = own.bits();
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(bits + qsizetype(y) * own.bytesPerLine(), picture.constScanLine(y), size_t(picture.width()) * 4);
    picture = std::move(own);
}
} // namespace

void UnsharpMask::applyInPlace(QImage& picture, double radius, double sigma, double amount, double threshold)
{
    if (picture.isNull())
        return;
    prepareLibraryOnThisThread();
    makeOwnPackedPicture(picture);
    const int width = picture.width();
    const int height = picture.height();
    const char* map = picture.format() == QImage::Format_ARGB32 ? "BGRA" : "BGRP";
    const int reach = rowsReached(radius, sigma);
    const qsizetype bytesPerRow = qsizetype(width) * kLibraryBytesPerPixel;
    const int bands = ParallelBands::bandCount(height, std::max(128, 2 * reach), bytesPerRow, 2 * reach);
    // The rows are reached from here: no band calls into the picture, which
    // would copy pixels another band shares.
    uchar* const bits = picture.bits();
    if (!bits)
        throw std::bad_alloc();
    const qsizetype rowBytes = qsizetype(width) * 4;
    // Before any band writes: the rows each band reads beyond its own, which
    // its neighbours write.
    std::vector<QByteArray> above(static_cast<size_t>(bands));
    std::vector<QByteArray> below(static_cast<size_t>(bands));
    // Band k starts at height * k / bands (ParallelBands::forBands); there
    // are never more bands than rows, so each starts at a row of its own.
    std::vector<int> starts(size_t(bands) + 1);
    for (int band = 0; band <= bands; ++band)
        starts[size_t(band)] = int(qint64(height) * band / bands);
    if (bands > 1) {
        for (int band = 0; band < bands; ++band) {
            const int first = starts[size_t(band)];
            const int end = starts[size_t(band) + 1];
            const int top = std::max(0, first - reach);
            const int bottom = std::min(height, end + reach);
            above[size_t(band)] = QByteArray(reinterpret_cast<const char*>(bits + top * rowBytes), (first - top) * rowBytes);
            below[size_t(band)] = QByteArray(reinterpret_cast<const char*>(bits + end * rowBytes), (bottom - end) * rowBytes);
        }
    }
    const qsizetype bandRows = (height + bands - 1) / bands + 2 * reach;
    ParallelBands::forBands(
        height, bands,
        [&](int first, int end) {
            const int band = int(std::lower_bound(starts.begin(), starts.end(), first) - starts.begin());
            BandInput halos;
            if (bands > 1) {
                halos.above = reinterpret_cast<const uchar*>(above[size_t(band)].constData());
                halos.below = reinterpret_cast<const uchar*>(below[size_t(band)].constData());
            }
            sharpenBand(bits, width, height, halos, map, first, end, reach, radius, sigma, amount, threshold);
        },
        bytesPerRow * bandRows + rowBytes * bandRows);
}

QImage UnsharpMask::apply(const QImage& picture, double radius, double sigma, double amount, double threshold)
{
    QImage sharpened = picture;
    applyInPlace(sharpened, radius, sigma, amount, threshold);
    return sharpened;
}
