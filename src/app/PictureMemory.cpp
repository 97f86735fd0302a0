#include "app/PictureMemory.h"

#include <QMutex>
#include <sys/mman.h>

#include <cstring>
#include <vector>

namespace {
struct Mapping {
    void* address;
    size_t length;
};

// Released mappings kept for reuse, while a KeepSpare lives.
struct Spare {
    QMutex lock;
    int keepers = 0;
    std::vector<Mapping> kept;
    qsizetype bytes = 0;
};

Spare& spare()
{
    static Spare state;
    return state;
}

void unmap(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    {
        Spare& s = spare();
        QMutexLocker locker(&s.lock);
        if (s.keepers > 0 && s.bytes + qsizetype(mapping->length) <= PictureMemory::kSpareBytes) {
            s.kept.push_back(*mapping);
            s.bytes += qsizetype(mapping->length);
            delete mapping;
            return;
        }
    }
    munmap(mapping->address, mapping->length);
    delete mapping;
}

// A kept mapping of at least `bytes` and not much more (a larger one stays
// for a larger picture), or none.
bool takeKept(size_t bytes, Mapping& taken)
{
    Spare& s = spare();
    QMutexLocker locker(&s.lock);
    size_t best = s.kept.size();
    for (size_t i = 0; i < s.kept.size(); ++i) {
        const size_t length = s.kept[i].length;
        if (length >= bytes && length <= bytes + bytes / 4 && (best == s.kept.size() || length < s.kept[best].length))
            best = i;
    }
    if (best == s.kept.size())
        return false;
    taken = s.kept[best];
    s.kept.erase(s.kept.begin() + std::ptrdiff_t(best));
    s.bytes -= qsizetype(taken.length);
    return true;
}

QImage newPictureIn(int width, int height, QImage::Format format, bool zeroed, bool* cleared)
{
    if (cleared)
        *cleared = false;
    if (width < 1 || height < 1)
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows of whole 32-bit words, as QImage lays them out.
    const qsizetype bytesPerLine = ((qsizetype(width) * depth + 31) / 32) * 4;
    const qsizetype bytes = bytesPerLine * height;
    if (bytes < PictureMemory::kLargeBytes || format == QImage::Format_Invalid || depth == 0) {
        QImage picture(width, height, format);
        if (!picture.isNull() && zeroed)
            std::memset(picture.bits(), 0, size_t(picture.sizeInBytes()));
        if (cleared)
            *cleared = zeroed && !picture.isNull();
        return picture;
    }
    Mapping mapping{};
    bool fresh = false;
    if (!takeKept(size_t(bytes), mapping)) {
        void* address = mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (address == MAP_FAILED)
            return {};
#ifdef MADV_HUGEPAGE
        madvise(address, size_t(bytes), MADV_HUGEPAGE);
#endif
        mapping = Mapping{address, size_t(bytes)};
        fresh = true;
    } else if (zeroed) {
        std::memset(mapping.address, 0, size_t(bytes));
    }
    auto* held = new Mapping(mapping);
    QImage picture(static_cast<uchar*>(held->address), width, height, bytesPerLine, format, unmap, held);
    if (picture.isNull()) {
        unmap(held);
        return {};
    }
    if (cleared)
        *cleared = fresh || zeroed;
    return picture;
}
} // namespace

QImage PictureMemory::newZeroedPicture(int width, int height, QImage::Format format)
{
    return newPictureIn(width, height, format, true, nullptr);
}

QImage PictureMemory::newPicture(int width, int height, QImage::Format format, bool* cleared)
{
    return newPictureIn(width, height, format, false, cleared);
}

PictureMemory::KeepSpare::KeepSpare()
{
    Spare& s = spare();
    QMutexLocker locker(&s.lock);
    ++s.keepers;
}

PictureMemory::KeepSpare::~KeepSpare()
{
    std::vector<Mapping> released;
    {
        Spare& s = spare();
        QMutexLocker locker(&s.lock);
        if (--s.keepers > 0)
            return;
        released.swap(s.kept);
        s.bytes = 0;
    }
    for (const Mapping& mapping : released)
        munmap(mapping.address, mapping.length);
}

qsizetype PictureMemory::spareBytes()
{
    Spare& s = spare();
    QMutexLocker locker(&s.lock);
    return s.bytes;
}
