#include "app/PictureMemory.h"

#include "app/GuiThreadOnly.h"
#include "app/SideBySide.h"
#include "app/WindowUnmaps.h"

#include <QFile>
#include <QMutex>
#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace {
struct Mapping {
    void* address;
    size_t length;
};

// Released mappings kept for reuse, while a KeepSpare lives.
struct Spare {
    QMutex lock;
    // The bound of each keeper alive: a most for the memory kept, or a most
    // for the memory in use and kept together.
    std::vector<qsizetype> keptBounds;
    std::vector<qsizetype> totalBounds;
    // Oldest first.
    std::vector<Mapping> kept;
    qsizetype bytes = 0;

    bool keeping() const { return !keptBounds.empty() || !totalBounds.empty(); }
    qsizetype totalBound() const
    {
        return totalBounds.empty() ? 0 : *std::max_element(totalBounds.begin(), totalBounds.end());
    }
    // Whether `more` bytes may be kept beside those kept now while `live`
    // bytes are in use.
    bool fits(qsizetype more, qsizetype live) const
    {
        const qsizetype keptMost = keptBounds.empty() ? 0 : *std::max_element(keptBounds.begin(), keptBounds.end());
        return bytes + more <= keptMost || live + bytes + more <= totalBound();
    }
    // Lets the oldest kept mappings go (into `gone`, to be unmapped outside
    // the lock) until `enough` says there is room.
    template <typename Enough>
    void dropOldest(std::vector<Mapping>& gone, const Enough& enough)
    {
        size_t dropped = 0;
        while (dropped < kept.size() && !enough()) {
            gone.push_back(kept[dropped]);
            bytes -= qsizetype(kept[dropped].length);
            ++dropped;
        }
        kept.erase(kept.begin(), kept.begin() + std::ptrdiff_t(dropped));
    }
};

// The bytes of the large pictures alive now, and the most since the last
// resetPeakLiveBytes.
std::atomic<qsizetype> liveNow{0};
std::atomic<qsizetype> livePeak{0};

void countTaken(qsizetype bytes)
{
    const qsizetype now = liveNow.fetch_add(bytes) + bytes;
    qsizetype peak = livePeak.load();
    while (now > peak && !livePeak.compare_exchange_weak(peak, now)) {
    }
}

Spare& spare()
{
    static Spare state;
    return state;
}

// The index of the smallest of `kept` that holds `bytes` and not much more
// (a larger one stays for a larger picture) among those `usable` allows, or
// kept.size() when none does.
template <typename Kept, typename Length, typename Usable>
size_t bestFit(const std::vector<Kept>& kept, size_t bytes, const Length& lengthOf, const Usable& usable)
{
    size_t best = kept.size();
    for (size_t i = 0; i < kept.size(); ++i) {
        const size_t length = lengthOf(kept[i]);
        if (usable(kept[i]) && length >= bytes && length <= bytes + bytes / 4
            && (best == kept.size() || length < lengthOf(kept[best])))
            best = i;
    }
    return best;
}

void unmapAll(const std::vector<Mapping>& mappings)
{
    for (const Mapping& mapping : mappings)
        WindowUnmaps::unmap(mapping.address, mapping.length);
}

// The mid-sized pictures' mappings alive or kept now (see midSizedPicture).
std::atomic<qsizetype> midSizedNow{0};

// The mappings the GUI thread let go of last in its drawings of the canvas
// (PictureMemory::WindowDrawing), large and mid-sized, for the next
// drawing's pictures of about their sizes: the canvas makes the spread's
// picture and its groups' grounds anew at every drawing, and each page of a
// fresh mapping is faulted in and cleared by the system at its first touch,
// in the middle of a page turn or an opening. Taken and given by the GUI
// thread; a thread that finds no memory takes them all to give back.
// Neither side waits for the other: each only tries the lock.
struct WindowKept {
    Mapping mapping;
    bool midSized;
};
struct WindowSpare {
    QMutex lock;
    // Oldest first.
    std::vector<WindowKept> kept;
    size_t bytes = 0;
};
constexpr size_t kWindowSpareBytes = size_t(32) << 20;
// A drawing's few pictures, not a strip's worth of thumbnails.
constexpr size_t kWindowSpareMappings = 8;

thread_local int windowDrawings = 0;

bool inWindowDrawing()
{
    return windowDrawings > 0 && GuiThreadOnly::onIt();
}

// Gives a mapping back; a mid-sized one stays counted until it is gone.
void giveBack(const WindowKept& gone)
{
    WindowUnmaps::unmap(gone.mapping.address, gone.mapping.length, gone.midSized ? &midSizedNow : nullptr);
}

WindowSpare& windowSpare()
{
    static WindowSpare state;
    return state;
}

// True when the window keeps the mapping.
bool keptForTheWindow(const Mapping& mapping, bool midSized)
{
    if (mapping.length > kWindowSpareBytes || !inWindowDrawing())
        return false;
    WindowSpare& w = windowSpare();
    std::vector<WindowKept> gone;
    {
        std::unique_lock<QMutex> locker(w.lock, std::try_to_lock);
        if (!locker.owns_lock())
            return false;
        w.kept.push_back({mapping, midSized});
        w.bytes += mapping.length;
        size_t dropped = 0;
        while (w.bytes > kWindowSpareBytes || w.kept.size() - dropped > kWindowSpareMappings) {
            gone.push_back(w.kept[dropped]);
            w.bytes -= w.kept[dropped].mapping.length;
            ++dropped;
        }
        w.kept.erase(w.kept.begin(), w.kept.begin() + std::ptrdiff_t(dropped));
    }
    for (const WindowKept& kept : gone)
        giveBack(kept);
    return true;
}

// One of the kind the window let go of, of at least `bytes` and not much
// more, for the GUI thread; false when it keeps none.
bool takeWindowsKept(size_t bytes, bool midSized, Mapping& taken)
{
    if (!inWindowDrawing())
        return false;
    WindowSpare& w = windowSpare();
    std::unique_lock<QMutex> locker(w.lock, std::try_to_lock);
    if (!locker.owns_lock())
        return false;
    const size_t best = bestFit(
        w.kept, bytes, [](const WindowKept& k) { return k.mapping.length; },
        [midSized](const WindowKept& k) { return k.midSized == midSized; });
    if (best == w.kept.size())
        return false;
    taken = w.kept[best].mapping;
    w.kept.erase(w.kept.begin() + std::ptrdiff_t(best));
    w.bytes -= taken.length;
    return true;
}

// Gives back what the window keeps (for a thread that found no memory, which
// then waits for what was handed over to be gone); false when there was none
// or the window was at it.
bool releaseWindowsKept()
{
    WindowSpare& w = windowSpare();
    std::vector<WindowKept> gone;
    {
        std::unique_lock<QMutex> locker(w.lock, std::try_to_lock);
        if (!locker.owns_lock() || w.kept.empty())
            return false;
        gone.swap(w.kept);
        w.bytes = 0;
    }
    for (const WindowKept& kept : gone)
        giveBack(kept);
    return true;
}

// A new mapping of `bytes`, or MAP_FAILED. Where none is had while mappings
// the window let go are still to be given back, they may be what it lacks:
// asked again once they are.
void* newMapping(size_t bytes)
{
    void* address = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED && (releaseWindowsKept() || WindowUnmaps::pendingBytes() > 0)) {
        WindowUnmaps::drain();
        address = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    }
    return address;
}

// Hands a mapping no longer used back: kept for reuse while a keeper lives
// (the oldest kept ones make room for it), returned to the system otherwise.
void releaseMapping(const Mapping& mapping)
{
    const qsizetype length = qsizetype(mapping.length);
    const qsizetype live = liveNow.fetch_sub(length) - length;
    std::vector<Mapping> gone;
    bool kept = false;
    {
        Spare& s = spare();
        QMutexLocker locker(&s.lock);
        if (s.keeping()) {
            s.dropOldest(gone, [&] { return s.fits(length, live); });
            if (s.fits(length, live)) {
                s.kept.push_back(mapping);
                s.bytes += length;
                kept = true;
            }
        }
    }
    unmapAll(gone);
    if (!kept && !keptForTheWindow(mapping, false))
        WindowUnmaps::unmap(mapping.address, mapping.length);
}

void unmap(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    releaseMapping(*mapping);
    delete mapping;
}

// A kept mapping of at least `bytes` and not much more (a larger one stays
// for a larger picture), or none.
bool takeKept(size_t bytes, Mapping& taken)
{
    Spare& s = spare();
    QMutexLocker locker(&s.lock);
    const size_t best = bestFit(
        s.kept, bytes, [](const Mapping& m) { return m.length; }, [](const Mapping&) { return true; });
    if (best == s.kept.size())
        return false;
    taken = s.kept[best];
    s.kept.erase(s.kept.begin() + std::ptrdiff_t(best));
    s.bytes -= qsizetype(taken.length);
    return true;
}

// A mapping of at least `bytes`, kept or new, counted as live; `fresh` says
// it is new (all 0). False when memory runs out.
bool takeMapping(size_t bytes, Mapping& mapping, bool& fresh)
{
    fresh = false;
    if (!takeKept(bytes, mapping) && !takeWindowsKept(bytes, false, mapping)) {
        // New memory under a bound for the memory in use and kept together:
        // kept mappings that do not fit this one make room for it first.
        std::vector<Mapping> gone;
        {
            Spare& s = spare();
            QMutexLocker locker(&s.lock);
            const qsizetype bound = s.totalBound();
            if (bound > 0)
                s.dropOldest(gone, [&] { return liveNow.load() + s.bytes + qsizetype(bytes) <= bound; });
        }
        unmapAll(gone);
        void* address = newMapping(bytes);
        if (address == MAP_FAILED)
            return false;
#ifdef MADV_HUGEPAGE
        madvise(address, bytes, MADV_HUGEPAGE);
#endif
        mapping = Mapping{address, bytes};
        fresh = true;
    }
    countTaken(qsizetype(mapping.length));
    return true;
}

// The raw blocks handed out by takeBlock, by address.
struct Blocks {
    QMutex lock;
    std::unordered_map<const void*, size_t> lengths;
};

Blocks& blocks()
{
    static Blocks state;
    return state;
}

// The mid-sized pictures' mappings (midSizedNow) are bounded: the system
// lets a process have so many mappings (65,530 unless set otherwise),
// threads' stacks, libraries and the C library's own among them; side by
// side, the kernel joins fresh mappings into one, and giving one back from
// the middle parts it again, which fails once the process is at the limit:
// the memory then stays taken for good. Thousands of thumbnails alive at
// once stay well inside a quarter of the limit; pictures beyond it are
// ordinary ones.

qsizetype mostMidSized()
{
    static const qsizetype most = [] {
        qsizetype limit = 65530;
        QFile file(QStringLiteral("/proc/sys/vm/max_map_count"));
        if (file.open(QIODevice::ReadOnly)) {
            bool read = false;
            const qsizetype value = file.readAll().trimmed().toLongLong(&read);
            if (read && value > 0)
                limit = value;
        }
        return limit / 4;
    }();
    return most;
}

void unmapMidSized(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    // Counted until it is gone: the system's bound is on mappings that are.
    if (!keptForTheWindow(*mapping, true))
        WindowUnmaps::unmap(mapping->address, mapping->length, &midSizedNow);
    delete mapping;
}

// A picture below kLargeBytes in a mapping of its own: freed by whichever
// thread lets its last copy go, without the lock of the C library's heap it
// would otherwise have come from (a worker's, held by that worker while it
// allocates). Not counted as large or kept by a KeepSpare: its pages go back
// once it is let go, but for the GUI thread's drawing (WindowSpare). Null
// when no mapping is had, or the most there may be are alive (the caller
// then takes an ordinary picture). `fresh` says whether its memory is new
// (all 0) or one the window let go of.
QImage midSizedPicture(int width, int height, qsizetype bytesPerLine, QImage::Format format, bool& fresh)
{
    size_t bytes = size_t(bytesPerLine) * size_t(height);
    Mapping kept{};
    fresh = !takeWindowsKept(bytes, true, kept);
    void* address = kept.address;
    if (fresh) {
        if (midSizedNow.fetch_add(1) >= mostMidSized()) {
            midSizedNow.fetch_sub(1);
            return {};
        }
        address = newMapping(bytes);
        if (address == MAP_FAILED) {
            midSizedNow.fetch_sub(1);
            return {};
        }
    } else {
        bytes = kept.length;
    }
    Mapping* held = nullptr;
    try {
        held = new Mapping{address, bytes};
    } catch (const std::bad_alloc&) {
        munmap(address, bytes);
        midSizedNow.fetch_sub(1);
        return {};
    }
    QImage picture(static_cast<uchar*>(address), width, height, bytesPerLine, format, unmapMidSized, held);
    if (picture.isNull())
        unmapMidSized(held);
    return picture;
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
    if (bytes >= PictureMemory::kMidSizedBytes && bytes < PictureMemory::kLargeBytes
        && format != QImage::Format_Invalid && depth != 0) {
        // A fresh mapping comes cleared.
        bool fresh = false;
        if (QImage picture = midSizedPicture(width, height, bytesPerLine, format, fresh); !picture.isNull()) {
            if (!fresh && zeroed)
                std::memset(picture.bits(), 0, size_t(picture.sizeInBytes()));
            if (cleared)
                *cleared = fresh || zeroed;
            return picture;
        }
    }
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
    if (!takeMapping(size_t(bytes), mapping, fresh))
        return {};
    if (!fresh && zeroed)
        std::memset(mapping.address, 0, size_t(bytes));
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

QImage PictureMemory::newFilledPicture(int width, int height, QImage::Format format, const QColor& colour)
{
    QImage picture = newPictureIn(width, height, format, false, nullptr);
    if (picture.isNull())
        return picture;
    if (picture.depth() != 32 || picture.sizeInBytes() < kLargeBytes) {
        picture.fill(colour);
        return picture;
    }
    // The pixel QImage::fill writes for the colour in this format.
    QImage one(1, 1, format);
    one.fill(colour);
    const quint32 pixel = *reinterpret_cast<const quint32*>(one.constBits());
    // Bands of a few megabytes: enough to share out, few enough to be cheap.
    const int rowsPerBand = std::max(1, int((qsizetype(4) << 20) / picture.bytesPerLine()));
    const int bands = (height + rowsPerBand - 1) / rowsPerBand;
    // The rows are reached from here: no thread calls into the picture.
    uchar* const bits = picture.bits();
    const qsizetype bytesPerLine = picture.bytesPerLine();
    SideBySide::forEach(bands, [&](int band) {
        const int end = std::min(height, (band + 1) * rowsPerBand);
        for (int y = band * rowsPerBand; y < end; ++y) {
            auto* row = reinterpret_cast<quint32*>(bits + y * bytesPerLine);
            std::fill(row, row + width, pixel);
        }
    });
    return picture;
}

namespace {
// Blocks from this size on get a mapping of their own from the C library, as
// large pictures get theirs from us; smaller ones (a band of coded JPEG, a
// file's bytes) are reused from the heaps without new memory each time.
constexpr int kOwnMappingBytes = int(PictureMemory::kLargeBytes);
} // namespace

PictureMemory::WindowDrawing::WindowDrawing()
{
    ++windowDrawings;
}

PictureMemory::WindowDrawing::~WindowDrawing()
{
    --windowDrawings;
}

PictureMemory::KeepSpare::KeepSpare() : KeepSpare(Bound::Kept, kSpareBytes) {}

PictureMemory::KeepSpare::KeepSpare(Bound bound, qsizetype bytes) : m_bound(bound), m_bytes(bytes)
{
    // Left alone, the C library raises the size from which a block gets a
    // mapping of its own to the largest one freed so far (up to 32 MB); from
    // then on such blocks come from heaps that each thread keeps for itself,
    // and the memory a run worked in stays with every thread that ever used
    // it, a little more with each spread and each core, after the run too.
    // Fixed, a large block goes back to the system when it is freed.
    static std::once_flag fixed;
    std::call_once(fixed, [] { mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes); });

    Spare& s = spare();
    QMutexLocker locker(&s.lock);
    (m_bound == Bound::Kept ? s.keptBounds : s.totalBounds).push_back(m_bytes);
}

PictureMemory::KeepSpare::~KeepSpare()
{
    std::vector<Mapping> released;
    {
        Spare& s = spare();
        QMutexLocker locker(&s.lock);
        std::vector<qsizetype>& bounds = m_bound == Bound::Kept ? s.keptBounds : s.totalBounds;
        bounds.erase(std::find(bounds.begin(), bounds.end(), m_bytes));
        if (s.keeping()) {
            // What the keepers left allow stays; the rest goes.
            const qsizetype live = liveNow.load();
            s.bytes = 0;
            std::vector<Mapping> all;
            all.swap(s.kept);
            for (auto it = all.rbegin(); it != all.rend(); ++it) {
                if (s.fits(qsizetype(it->length), live)) {
                    s.kept.insert(s.kept.begin(), *it);
                    s.bytes += qsizetype(it->length);
                } else {
                    released.push_back(*it);
                }
            }
        } else {
            released.swap(s.kept);
            s.bytes = 0;
        }
    }
    unmapAll(released);
}

void* PictureMemory::takeBlock(size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    Mapping mapping{};
    bool fresh = false;
    if (!takeMapping(bytes, mapping, fresh))
        return nullptr;
    Blocks& b = blocks();
    QMutexLocker locker(&b.lock);
    b.lengths.emplace(mapping.address, mapping.length);
    return mapping.address;
}

size_t PictureMemory::blockBytes(const void* address)
{
    Blocks& b = blocks();
    QMutexLocker locker(&b.lock);
    const auto it = b.lengths.find(address);
    return it == b.lengths.end() ? 0 : it->second;
}

bool PictureMemory::giveBlock(void* address)
{
    Mapping mapping{address, 0};
    {
        Blocks& b = blocks();
        QMutexLocker locker(&b.lock);
        const auto it = b.lengths.find(address);
        if (it == b.lengths.end())
            return false;
        mapping.length = it->second;
        b.lengths.erase(it);
    }
    releaseMapping(mapping);
    return true;
}

qsizetype PictureMemory::spareBytes()
{
    Spare& s = spare();
    QMutexLocker locker(&s.lock);
    return s.bytes;
}

qsizetype PictureMemory::liveBytes()
{
    return liveNow.load();
}

qsizetype PictureMemory::peakLiveBytes()
{
    return livePeak.load();
}

void PictureMemory::resetPeakLiveBytes()
{
    livePeak.store(liveNow.load());
}
