#pragma once
// Memory for large pictures. A print-size picture is hundreds of megabytes
// that the system would otherwise hand over (and clear) four kilobytes at a
// time on first touch; large pictures get their own mapping, marked for
// huge pages, that is released as soon as the last copy of the picture goes.
// While a KeepSpare object lives (a zeel run, which makes the same sizes of
// picture spread after spread), a released mapping is kept for the next
// picture that fits it instead, up to a bound (KeepSpare).
#include <QImage>

namespace PictureMemory {
// Pictures of at least this many bytes get their own mapping.
constexpr qsizetype kLargeBytes = qsizetype(4) << 20;
// Smaller pictures from this size on (a strip's thumbnail, a photo's cut at
// its cell, a decode at a cell's need) get a mapping of their own too, only
// given back when their last copy goes, never kept or counted as large. They
// are made on workers and let go on the GUI thread, or the other way round:
// from the C library's heaps, each such free waited for the lock of the heap
// the picture came from, which the workers sharing that heap hold while they
// allocate, and which a worker kept off its processor by a busy machine holds
// for as long as it is kept off.
// At most a quarter of the mappings the system lets a process have are
// theirs at once; pictures beyond that are ordinary ones.
// Below this size the page rounding of a mapping would cost too much.
constexpr qsizetype kMidSizedBytes = qsizetype(64) << 10;
// The most memory kept in released mappings for reuse by a KeepSpare that
// bounds it alone (a zeel run bounds it with what is in use, from its memory
// budget: MemoryBudget::kRunPictureBytes).
constexpr qsizetype kSpareBytes = qsizetype(128) << 20;

// A new picture of the size and format, its bytes all 0 (transparent for the
// alpha forms); null when memory runs out. Small pictures are ordinary
// QImages (cleared as well).
QImage newZeroedPicture(int width, int height, QImage::Format format);
// The same for a caller that writes every byte itself: the bytes are not
// cleared (a kept mapping comes as its last picture left it). `cleared`, when
// given, tells whether they are all 0 all the same (a fresh mapping, whose
// untouched pages take no memory).
QImage newPicture(int width, int height, QImage::Format format, bool* cleared = nullptr);
// A new picture with every pixel `colour` (as QImage::fill sets it). A large
// one of a 32-bit format is filled in bands of rows side by side, so its
// memory is faulted in and written on every core rather than on one. Null
// when memory runs out.
QImage newFilledPicture(int width, int height, QImage::Format format, const QColor& colour);

// Raw blocks of large memory, for a library that takes its allocations
// from us (the sharpening library's working pictures): mappings of their own
// like large pictures', kept for reuse the same way, counted in liveBytes,
// and never left behind in the C library's per-thread heaps once given back.
// takeBlock gives at least `bytes` of uninitialised memory, null when memory
// runs out; giveBlock hands a block back and says false for an address that
// is not one (it is left alone); blockBytes is a block's length, 0 for any
// other address.
void* takeBlock(size_t bytes);
bool giveBlock(void* address);
size_t blockBytes(const void* address);

// Keeps released mappings for reuse while at least one of these lives; when
// the last one goes, the kept mappings are returned to the system. The
// newest released mapping is kept first: older ones make room for it.
class KeepSpare {
public:
    // What bounds the memory kept: its own amount, or the large memory in use
    // (liveBytes) and kept together, so that what is kept fills what the
    // work leaves of a budget and never takes the process above it.
    enum class Bound { Kept, InUseAndKept };
    // Up to kSpareBytes kept.
    KeepSpare();
    KeepSpare(Bound bound, qsizetype bytes);
    ~KeepSpare();
    KeepSpare(const KeepSpare&) = delete;
    KeepSpare& operator=(const KeepSpare&) = delete;

private:
    Bound m_bound;
    qsizetype m_bytes;
};
// While one lives on the GUI thread (a drawing of the canvas), the mappings
// of the pictures let go of there, up to a few tens of megabytes, are kept
// for the next such drawing's pictures of about their size: the canvas makes
// the spread's picture and its groups' grounds anew at every drawing, and a
// fresh mapping's pages are each faulted in and cleared at their first
// touch, in the middle of a page turn. Elsewhere it does nothing.
class WindowDrawing {
public:
    WindowDrawing();
    ~WindowDrawing();
    WindowDrawing(const WindowDrawing&) = delete;
    WindowDrawing& operator=(const WindowDrawing&) = delete;
};

// The bytes kept in released mappings now (for tests and benches).
qsizetype spareBytes();
// The bytes of the large pictures alive now, and the most there were at once
// since resetPeakLiveBytes (for benches: where a run's memory goes).
qsizetype liveBytes();
qsizetype peakLiveBytes();
void resetPeakLiveBytes();
} // namespace PictureMemory
