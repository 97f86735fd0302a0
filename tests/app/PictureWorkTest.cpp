// Work side by side (every piece once, failures passed back, nested calls)
// and the large-picture memory kept for reuse during a run.
#include "app/FreedMemory.h"
#include "app/MemoryBudget.h"
#include "app/HandOff.h"
#include "app/PictureMemory.h"
#include "app/WindowUnmaps.h"
#include "app/SideBySide.h"
#include "app/WorkStop.h"
#include "support/ResidentMemory.h"

#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <stdexcept>
#include <thread>
#include <vector>

TEST(SideBySide, EveryPieceOnceOnAnyNumberOfCores)
{
    for (int cores : {1, 3, 8}) {
        SCOPED_TRACE(cores);
        SideBySide::setLimit(cores);
        std::vector<std::atomic<int>> calls(37);
        // Nested as a group's frames run their own bands: no call waits for
        // itself, and the inner pieces run once each too.
        std::atomic<int> inner{0};
        SideBySide::forEach(int(calls.size()), [&](int i) {
            calls[size_t(i)]++;
            SideBySide::forEach(4, [&](int) { inner++; });
        });
        for (const auto& count : calls)
            EXPECT_EQ(count.load(), 1);
        EXPECT_EQ(inner.load(), 37 * 4);

        // Pieces that hold much memory run only as many at a time as the
        // budget's share for work side by side holds, the caller's counted.
        std::atomic<int> running{0};
        std::atomic<int> most{0};
        std::atomic<int> done{0};
        SideBySide::forEach(
            12,
            [&](int) {
                const int now = ++running;
                for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                QThread::msleep(3);
                --running;
                ++done;
            },
            MemoryBudget::kLaneBytes / 3);
        EXPECT_EQ(done.load(), 12);
        EXPECT_LE(most.load(), std::min(3, cores));
        EXPECT_EQ(MemoryBudget::laneBytesTaken(), 0) << "every lane gave its memory back";
    }
    SideBySide::setLimit(0);
}

TEST(SideBySide, FirstFailureComesBackAfterTheRestRan)
{
    std::atomic<int> ran{0};
    EXPECT_THROW(SideBySide::forEach(16,
                                     [&](int i) {
                                         ran++;
                                         if (i == 5)
                                             throw std::runtime_error("piece 5");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 16);
    SideBySide::forEach(0, [](int) { FAIL(); });
}

// A job told to stop starts no further piece, on its own thread or on the
// pool threads that help it (each piece runs under the caller's stop), and
// forEach ends with WorkStopped; the helping threads keep no stop after it.
TEST(SideBySide, AJobToldToStopStartsNoFurtherPiece)
{
    for (int cores : {1, 4}) {
        SCOPED_TRACE(cores);
        SideBySide::setLimit(cores);
        const auto stop = std::make_shared<std::atomic<bool>>(false);
        std::atomic<int> started{0};
        std::atomic<int> withoutTheStop{0};
        {
            const WorkStop::Scope job(stop);
            EXPECT_THROW(SideBySide::forEach(200,
                                             [&](int) {
                                                 if (WorkStop::current() != stop)
                                                     ++withoutTheStop;
                                                 if (++started == 3)
                                                     stop->store(true);
                                                 QThread::usleep(200);
                                             }),
                         WorkStopped);
        }
        EXPECT_LE(started.load(), 3 + cores) << "pieces started after the stop";
        EXPECT_EQ(withoutTheStop.load(), 0) << "a piece ran without its job's stop";
        std::atomic<int> ran{0};
        std::atomic<int> stopped{0};
        SideBySide::forEach(64, [&](int) {
            ++ran;
            if (WorkStop::current())
                ++stopped;
        });
        EXPECT_EQ(ran.load(), 64);
        EXPECT_EQ(stopped.load(), 0) << "a thread kept the stop of the job it helped";
    }
    SideBySide::setLimit(0);
}

namespace {
// Holds the pool's only thread until released.
class PoolOfOneHeld {
public:
    PoolOfOneHeld()
    {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        QThreadPool::globalInstance()->start([this] { m_release.acquire(); });
    }
    ~PoolOfOneHeld()
    {
        release();
        HandOff::waitForDone(*QThreadPool::globalInstance());
        QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
    }
    void release()
    {
        if (!m_released.exchange(true))
            m_release.release();
    }

private:
    QSemaphore m_release;
    std::atomic<bool> m_released{false};
};
} // namespace

// A thread of the shared pool that comes free while the pieces of a worker
// run joins in at once, even while the caller is busy with a long piece of
// its own.
TEST(SideBySide, AThreadComingFreeJoinsInWhileTheCallerWorks)
{
    PoolOfOneHeld held;
    QSemaphore helped;
    bool joined = false;
    std::thread worker([&] {
        const Qt::HANDLE caller = QThread::currentThreadId();
        SideBySide::forEach(2, [&](int) {
            if (QThread::currentThreadId() != caller) {
                helped.release();
                return;
            }
            // The caller's piece frees the pool's thread and waits for it.
            held.release();
            joined = helped.tryAcquire(1, 10000);
        });
    });
    worker.join();
    EXPECT_TRUE(joined) << "no pool thread joined in while the caller worked";
}

// Work shared out under a Background scope gets pool threads after the work
// of other threads waiting for one.
TEST(SideBySide, BackgroundWorkGetsThreadsAfterTheWorkWaitedFor)
{
    // Four cores, whatever the machine has: on two the background work would
    // get no helping lane at all (it keeps half the cores free) and run both
    // its pieces on its own thread.
    SideBySide::setLimit(4);
    const auto unlimited = qScopeGuard([] { SideBySide::setLimit(0); });
    std::vector<std::string> order;
    QMutex orderLock;
    QSemaphore queued;
    QSemaphore finish;
    std::optional<PoolOfOneHeld> held;
    held.emplace();
    auto share = [&](const char* name) {
        const Qt::HANDLE caller = QThread::currentThreadId();
        SideBySide::forEach(2, [&, name, caller](int) {
            if (QThread::currentThreadId() == caller) {
                // Its helping lane is queued by now.
                queued.release();
                finish.acquire();
                return;
            }
            QMutexLocker lock(&orderLock);
            order.push_back(name);
        });
    };
    std::thread background([&] {
        const SideBySide::Background scope;
        share("background");
    });
    queued.acquire();
    std::thread waitedFor([&] { share("waited for"); });
    queued.acquire();
    held->release();
    // Both helping lanes run on the one thread, one after the other.
    for (int tries = 0; tries < 1000; ++tries) {
        {
            QMutexLocker lock(&orderLock);
            if (order.size() == 2)
                break;
        }
        QThread::msleep(10);
    }
    finish.release(2);
    background.join();
    waitedFor.join();
    held.reset();
    EXPECT_EQ(order, (std::vector<std::string>{"waited for", "background"}));
}

// Work in the background runs on at most half the cores: the work waited for
// finds threads idle when it starts.
TEST(SideBySide, BackgroundWorkLeavesHalfTheCores)
{
    SideBySide::setLimit(8);
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    {
        const SideBySide::Background scope;
        SideBySide::forEach(24, [&](int) {
            const int now = ++running;
            for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            QThread::msleep(3);
            --running;
        });
    }
    SideBySide::setLimit(0);
    EXPECT_LE(most.load(), 4);
}

TEST(PictureMemory, KeptMemoryIsReusedClearedOnAskAndReturnedAfterTheRun)
{
    const int side = 2048; // 16 MB at 4 bytes a pixel: a mapping of its own
    {
        // Without a keeper a released picture's memory goes back at once.
        QImage picture = PictureMemory::newZeroedPicture(side, side, QImage::Format_RGB32);
        picture = QImage();
        EXPECT_EQ(PictureMemory::spareBytes(), 0);
    }
    const uchar* first = nullptr;
    {
        PictureMemory::KeepSpare keep;
        QImage picture = PictureMemory::newPicture(side, side, QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        first = picture.constBits();
        picture.fill(0x12345678);
        picture = QImage();
        EXPECT_GE(PictureMemory::spareBytes(), qsizetype(side) * side * 4);

        // A slightly smaller picture takes the kept memory; asked cleared it
        // is all 0 although the memory held other bytes.
        QImage reused = PictureMemory::newZeroedPicture(side, side - 100, QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(reused.constBits(), first);
        EXPECT_EQ(PictureMemory::spareBytes(), 0);
        const uchar* bytes = reused.constBits();
        EXPECT_TRUE(std::all_of(bytes, bytes + reused.sizeInBytes(), [](uchar b) { return b == 0; }));

        // Not asked cleared, it says the bytes may be anything.
        reused.fill(0x12345678);
        reused = QImage();
        bool cleared = true;
        QImage again = PictureMemory::newPicture(side, side - 100, QImage::Format_RGB32, &cleared);
        EXPECT_EQ(again.constBits(), first);
        EXPECT_FALSE(cleared);
        again = QImage();

        // A picture far smaller does not take the large mapping: it gets
        // fresh memory, which is all 0.
        const QImage half = PictureMemory::newPicture(side, side / 2, QImage::Format_RGB32, &cleared);
        EXPECT_NE(half.constBits(), first);
        EXPECT_TRUE(cleared);
        EXPECT_GE(PictureMemory::spareBytes(), qsizetype(side) * side * 4);
    }
    EXPECT_EQ(PictureMemory::spareBytes(), 0);
}

// The GUI thread's pictures let go in its drawings (the canvas's spread and
// grounds, made anew at every drawing), large and mid-sized, give their
// memory to its next ones of about their size, already faulted in; no other thread takes it, a
// picture asked cleared comes cleared, and one beyond the few tens of
// megabytes kept is given back.
TEST(PictureMemory, TheWindowsPicturesLetGoInItsDrawingsServeItsNextOnesOfTheirSizeOnly)
{
    {
        // Let go of outside a drawing of the window: given back.
        (void)PictureMemory::newPicture(1200, 1000, QImage::Format_RGB32);
        bool cleared = false;
        const PictureMemory::WindowDrawing drawing;
        const QImage next = PictureMemory::newPicture(1200, 1000, QImage::Format_RGB32, &cleared);
        EXPECT_TRUE(cleared) << "kept from outside a drawing";
    }

    const PictureMemory::WindowDrawing drawing;
    const auto madeAndLetGo = [](QSize size) {
        QImage picture = PictureMemory::newPicture(size.width(), size.height(), QImage::Format_RGB32);
        picture.fill(0x12345678);
        return picture.constBits();
    };
    for (const QSize size : {QSize(1200, 1000), QSize(1000, 700)}) { // 4.8 MB: large; 2.8 MB: mid-sized
        SCOPED_TRACE(size.width());
        const qsizetype live = PictureMemory::liveBytes();
        const uchar* first = madeAndLetGo(size);
        EXPECT_EQ(PictureMemory::liveBytes(), live);

        bool cleared = false;
        const uchar* workers = nullptr;
        std::thread([&] {
            const QImage picture = PictureMemory::newPicture(size.width(), size.height(), QImage::Format_RGB32, &cleared);
            workers = picture.constBits();
        }).join();
        EXPECT_NE(workers, first);
        EXPECT_TRUE(cleared);
        {
            const QImage again = PictureMemory::newPicture(size.width(), size.height() - 10, QImage::Format_RGB32, &cleared);
            EXPECT_EQ(again.constBits(), first);
            EXPECT_FALSE(cleared) << "its bytes are what the last picture left";
        }
        {
            const QImage zeroed = PictureMemory::newZeroedPicture(size.width(), size.height(), QImage::Format_ARGB32);
            ASSERT_EQ(zeroed.constBits(), first);
            const uchar* bytes = zeroed.constBits();
            EXPECT_TRUE(std::all_of(bytes, bytes + zeroed.sizeInBytes(), [](uchar b) { return b == 0; }));
        }
        // Far smaller: fresh memory, not the kept mapping.
        EXPECT_NE(PictureMemory::newPicture(size.width(), size.height() / 2, QImage::Format_RGB32, &cleared).constBits(),
                  first);
        EXPECT_TRUE(cleared);
    }
    madeAndLetGo(QSize(4000, 3000)); // 48 MB
    bool cleared = false;
    const QImage afterHuge = PictureMemory::newPicture(4000, 3000, QImage::Format_RGB32, &cleared);
    EXPECT_TRUE(cleared) << "a picture beyond what the window keeps was kept";
}

// A filled picture has the pixels QImage::fill gives, however many cores
// fill its bands: opaque and translucent colours (premultiplied where the
// format is), small pictures and large ones, a reused mapping whose old
// pixels must not show through.
TEST(PictureMemory, FilledPicturesMatchQtsOwnFill)
{
    struct Case {
        QSize size;
        QImage::Format format;
        QColor colour;
    };
    const Case cases[] = {
        {{4000, 1000}, QImage::Format_ARGB32_Premultiplied, QColor(245, 245, 240)},
        {{4000, 1000}, QImage::Format_ARGB32_Premultiplied, QColor(200, 40, 90, 77)},
        {{2999, 1001}, QImage::Format_RGB32, QColor(10, 200, 30)},
        {{2999, 1001}, QImage::Format_ARGB32, QColor(10, 200, 30, 0)},
        {{300, 200}, QImage::Format_ARGB32_Premultiplied, QColor(1, 2, 3, 128)},
        {{2000, 1500}, QImage::Format_RGB888, QColor(90, 80, 70)},
    };
    PictureMemory::KeepSpare keep;
    for (int cores : {1, 8}) {
        SideBySide::setLimit(cores);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << cores << " cores, " << c.size.width() << "x" << c.size.height()
                                            << " format " << int(c.format) << " " << c.colour.name(QColor::HexArgb).toStdString());
            {
                // Leaves a mapping of the size, full of other pixels, for reuse.
                QImage used = PictureMemory::newPicture(c.size.width(), c.size.height(), c.format);
                ASSERT_FALSE(used.isNull());
                used.fill(QColor(255, 0, 255));
            }
            QImage expected(c.size, c.format);
            expected.fill(c.colour);
            const QImage filled = PictureMemory::newFilledPicture(c.size.width(), c.size.height(), c.format, c.colour);
            ASSERT_EQ(filled.size(), c.size);
            ASSERT_EQ(filled.format(), c.format);
            EXPECT_TRUE(filled == expected);
        }
    }
    SideBySide::setLimit(0);
    EXPECT_TRUE(PictureMemory::newFilledPicture(0, 10, QImage::Format_RGB32, Qt::red).isNull());
}

// Pictures from a strip thumbnail's size up to the large ones come from no
// heap of the C library, so the thread that lets one go takes no heap lock
// of the thread that made it; made on a worker, written and let go on
// another thread, with the program's own heap settings. Smaller ones stay
// ordinary pictures. None is counted as a large picture.
TEST(PictureMemory, MidSizedPicturesTakeNoHeapOfTheCLibraryWhateverThreadLetsThemGo)
{
    if (!ResidentMemoryWatch::kMeaningful)
        GTEST_SKIP() << "the sanitizer's allocator keeps no heap of the C library to measure";
    FreedMemory::giveLargeBlocksBackAtOnce();
    const qsizetype live = PictureMemory::liveBytes();
    struct Case {
        int width, height;
        QImage::Format format;
        bool fromTheHeap;
    };
    // 16 KB, 100 KB (below the C library's first own-mapping size), 1.5 MB,
    // just under 4 MB, a format of 8 bits.
    for (const Case& c : {Case{64, 64, QImage::Format_ARGB32_Premultiplied, true},
                          Case{160, 160, QImage::Format_RGB32, false},
                          Case{750, 500, QImage::Format_ARGB32_Premultiplied, false},
                          Case{1023, 1024, QImage::Format_RGB32, false},
                          Case{640, 400, QImage::Format_Grayscale8, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        for (const bool zeroed : {false, true}) {
            std::optional<QImage> picture;
            size_t heapGrew = 0;
            bool cleared = false;
            std::thread([&] {
                const size_t before = mallinfo2().uordblks;
                picture = zeroed ? PictureMemory::newZeroedPicture(c.width, c.height, c.format)
                                 : PictureMemory::newPicture(c.width, c.height, c.format, &cleared);
                heapGrew = mallinfo2().uordblks - before;
            }).join();
            ASSERT_FALSE(picture->isNull());
            EXPECT_EQ(picture->size(), QSize(c.width, c.height));
            EXPECT_EQ(picture->format(), c.format);
            if (c.fromTheHeap)
                EXPECT_GE(heapGrew, size_t(picture->sizeInBytes()));
            else
                EXPECT_LT(heapGrew, size_t(4096)) << "only the picture's own record is on the heap";
            if (zeroed || cleared) {
                const uchar* bits = picture->constBits();
                EXPECT_TRUE(std::all_of(bits, bits + picture->sizeInBytes(), [](uchar b) { return b == 0; }));
            }
            EXPECT_EQ(PictureMemory::liveBytes(), live);
            std::thread([&] {
                std::memset(picture->bits(), 0x5a, size_t(picture->sizeInBytes()));
                EXPECT_EQ(picture->constBits()[picture->sizeInBytes() - 1], 0x5a);
                QImage copy = *picture;
                picture.reset();
                EXPECT_EQ(copy.constBits()[0], 0x5a) << "a copy keeps the pixels alive";
            }).join();
        }
    }
    EXPECT_EQ(PictureMemory::liveBytes(), live);
}

// Raw blocks for a library's working memory: mappings of the program's own,
// counted as live, kept for the next block of their size while a run lasts;
// an address that is not a block is left to its owner.
TEST(PictureMemory, RawBlocksAreCountedKeptDuringARunAndTellForeignAddressesApart)
{
    const size_t bytes = size_t(6) << 20;
    const qsizetype before = PictureMemory::liveBytes();
    void* block = PictureMemory::takeBlock(bytes);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(PictureMemory::blockBytes(block), bytes);
    EXPECT_GE(PictureMemory::liveBytes() - before, qsizetype(bytes));
    std::memset(block, 0x5a, bytes);
    EXPECT_TRUE(PictureMemory::giveBlock(block));
    EXPECT_EQ(PictureMemory::liveBytes(), before);
    EXPECT_EQ(PictureMemory::spareBytes(), 0) << "without a run the block went back to the system";

    void* foreign = std::malloc(bytes);
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(PictureMemory::blockBytes(foreign), 0u);
    EXPECT_FALSE(PictureMemory::giveBlock(foreign));
    std::free(foreign);

    {
        PictureMemory::KeepSpare keep;
        void* first = PictureMemory::takeBlock(bytes);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(PictureMemory::giveBlock(first));
        EXPECT_GE(PictureMemory::spareBytes(), qsizetype(bytes));
        void* again = PictureMemory::takeBlock(bytes - 4096);
        EXPECT_EQ(again, first) << "the kept block serves the next one of about its size";
        EXPECT_TRUE(PictureMemory::giveBlock(again));
    }
    EXPECT_EQ(PictureMemory::spareBytes(), 0);
    EXPECT_EQ(PictureMemory::liveBytes(), before);
}

namespace {
// Where the test's blocks are written (by every thread), so the compiler
// keeps them.
std::atomic<void*> blockSink{nullptr};
} // namespace

// Large blocks freed by the threads of a run go back to the system: the C
// library must not keep them in each thread's own heap once a larger block
// freed earlier has raised its bound for blocks with a mapping of their own.
TEST(PictureMemory, LargeBlocksFreedOnManyThreadsDuringARunGoBackToTheSystem)
{
    if (!ResidentMemoryWatch::kMeaningful)
        GTEST_SKIP() << "the sanitizer's allocator keeps freed memory aside";
    PictureMemory::KeepSpare keep;
    const qint64 before = ResidentMemoryWatch::residentKb();
    constexpr int kThreads = 8;
    std::vector<std::vector<void*>> pins(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&pins, t] {
            // One large block freed, as a spread's picture is, then the
            // working blocks of bands, each with a small block kept above it.
            const size_t large = size_t(16) << 20;
            void* picture = std::malloc(large);
            std::memset(picture, 1, large);
            blockSink = picture;
            std::free(picture);
            for (int i = 0; i < 10; ++i) {
                const size_t band = (size_t(6) << 20) + size_t(i) * 4096;
                void* work = std::malloc(band);
                std::memset(work, 1, band);
                blockSink = work;
                pins[size_t(t)].push_back(std::malloc(64 << 10));
                std::free(work);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    const qint64 grownMb = (ResidentMemoryWatch::residentKb() - before) / 1024;
    for (std::vector<void*>& kept : pins)
        for (void* block : kept)
            std::free(block);
    EXPECT_LT(grownMb, 24) << "freed blocks stayed resident in the threads' heaps";
}

namespace {
int mappingsOfThisProcess()
{
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return -1;
    int lines = 0;
    for (int c = std::fgetc(maps); c != EOF; c = std::fgetc(maps))
        lines += c == '\n';
    std::fclose(maps);
    return lines;
}
} // namespace

// More mid-sized pictures alive at once than the system lets a process have
// mappings (a drop of many thousands of photos' thumbnails and decodes), let
// go out of the order they were made in: every one is made, and once all are
// gone the process holds no more mappings than before.
TEST(PictureMemory, MidSizedPicturesBeyondTheMappingLimitAreMadeAndLeaveNoMappingBehind)
{
    std::FILE* limitFile = std::fopen("/proc/sys/vm/max_map_count", "r");
    ASSERT_NE(limitFile, nullptr);
    long limit = 0;
    ASSERT_EQ(std::fscanf(limitFile, "%ld", &limit), 1);
    std::fclose(limitFile);
    if (limit > 200000)
        GTEST_SKIP() << "the system allows " << limit << " mappings";
    // The ordinary pictures beyond the bound are a hundred thousand blocks
    // of the heap, each of which the sanitizer's allocator shadows: gigabytes.
    if (!ResidentMemoryWatch::kMeaningful)
        GTEST_SKIP() << "the sanitizer's allocator shadows every ordinary picture";
    const int before = mappingsOfThisProcess();
    ASSERT_GT(before, 0);
    std::vector<QImage> pictures(size_t(2 * limit + 4096));
    for (QImage& picture : pictures) {
        // 64 KB: mid-sized.
        picture = PictureMemory::newPicture(128, 128, QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(picture.isNull());
    }
    for (size_t i = 1; i < pictures.size(); i += 2)
        pictures[i] = QImage();
    for (int i = 0; i < 64; ++i)
        EXPECT_FALSE(PictureMemory::newZeroedPicture(128, 128, QImage::Format_ARGB32_Premultiplied).isNull());
    pictures.clear();
    // Those let go on this thread, the GUI thread, are given back beside it.
    WindowUnmaps::drain();
    EXPECT_LE(mappingsOfThisProcess(), before + 64);
}
