// Work handed to a pool is seen handed over by whichever thread ends it: the
// thread that runs it, or the one that lets it go unrun. In the
// thread-sanitizer build a hand-off the detector cannot see fails the test.
#include "app/HandOff.h"
#include "app/PoolStarter.h"

#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <semaphore>

namespace {
// Counts, on whichever thread, the copies of a task's work that go; the
// copies moved from count for nothing.
struct GoneCount {
    std::atomic<int>* gone;
    explicit GoneCount(std::atomic<int>* count) : gone(count) {}
    GoneCount(const GoneCount&) = default;
    GoneCount(GoneCount&& other) noexcept : gone(std::exchange(other.gone, nullptr)) {}
    ~GoneCount()
    {
        if (gone)
            gone->fetch_add(1, std::memory_order_relaxed);
    }
};
} // namespace

TEST(HandOff, ATaskQueuedOnAPoolThreadAndClearedUnrunElsewhereIsLetGoThere)
{
    QThreadPool held;
    held.setMaxThreadCount(1);
    std::binary_semaphore occupied(0);
    std::binary_semaphore goOn(0);
    HandOff::start(held, [&] {
        occupied.release();
        goOn.acquire();
    });
    ASSERT_TRUE(occupied.try_acquire_for(std::chrono::seconds(30)));

    // The task is made and queued on another pool's thread, as a pool's
    // threads started ahead queue their fellows; only Qt's own locks (that
    // pool's plain waitForDone()) order it before this thread's clear().
    std::atomic<bool> ran = false;
    std::atomic<int> gone = 0;
    QThreadPool maker;
    HandOff::start(maker, [&held, &ran, &gone] {
        HandOff::start(held, [&ran, count = GoneCount(&gone)] { ran.store(true, std::memory_order_relaxed); });
    });
    // This thread's start reaches the maker through the pool starter first.
    PoolStarter::flush(maker);
    maker.waitForDone();
    held.clear();

    EXPECT_EQ(gone.load(std::memory_order_relaxed), 1) << "the cleared task's work was not let go by clear()";
    goOn.release();
    HandOff::waitForDone(held);
    EXPECT_FALSE(ran.load(std::memory_order_relaxed));
}
