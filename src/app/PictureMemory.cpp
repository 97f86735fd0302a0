#include "app/PictureMemory.h"

#include <sys/mman.h>

#include <cstring>

namespace {
struct Mapping {
    void* address;
    size_t length;
};

void unmap(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->address, mapping->length);
    delete mapping;
}
} // namespace

QImage PictureMemory::newZeroedPicture(int width, int height, QImage::Format format)
{
    if (width < 1 || height < 1)
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows of whole 32-bit words, as QImage lays them out.
    const qsizetype bytesPerLine = ((qsizetype(width) * depth + 31) / 32) * 4;
    const qsizetype bytes = bytesPerLine * height;
    if (bytes < kLargeBytes || format == QImage::Format_Invalid || depth == 0) {
        QImage picture(width, height, format);
        if (!picture.isNull())
            std::memset(picture.bits(), 0, size_t(picture.sizeInBytes()));
        return picture;
    }
    void* address = mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        return {};
#ifdef MADV_HUGEPAGE
    madvise(address, size_t(bytes), MADV_HUGEPAGE);
#endif
    auto* mapping = new Mapping{address, size_t(bytes)};
    QImage picture(static_cast<uchar*>(address), width, height, bytesPerLine, format, unmap, mapping);
    if (picture.isNull()) {
        unmap(mapping);
        return {};
    }
    return picture;
}
