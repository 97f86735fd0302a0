// The GUI thread's starts on a pool go out through the pool starter, and the
// pool's owner sees them as its own all the same: waited for, cleared, taken
// back, run in the order started. (The test's main thread is the
// application's, so HandOff::start here queues through the starter.)
#include "support/Patience.h"
#include "app/HandOff.h"
#include "app/PoolStarter.h"

#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <new>
#include <semaphore>
#include <vector>

namespace {
constexpr auto kLong = std::chrono::milliseconds(Patience::kMs);

// A pool of one thread, held by a task until let go.
struct HeldPool {
    QThreadPool pool;
    std::binary_semaphore holding{0};
    std::binary_semaphore letGo{0};

    HeldPool()
    {
        pool.setMaxThreadCount(1);
        HandOff::start(pool, [this] {
            holding.release();
            letGo.acquire();
        });
        EXPECT_TRUE(holding.try_acquire_for(kLong));
    }
    ~HeldPool() { HandOff::waitForDone(pool); }
};
} // namespace

TEST(PoolStarter, TheGuiThreadsStartsGoThroughIt)
{
    EXPECT_TRUE(PoolStarter::startsFromHere());
    std::atomic<bool> fromHere{true};
    QThreadPool pool;
    HandOff::start(pool, [&] { fromHere = PoolStarter::startsFromHere(); });
    HandOff::waitForDone(pool);
    EXPECT_FALSE(fromHere.load());
}

TEST(PoolStarter, WaitingForThePoolWaitsForWorkJustStarted)
{
    // Each round starts and waits at once, before the starter may have
    // handed the work over: the wait covers what is still on its way.
    for (int round = 0; round < 200; ++round) {
        QThreadPool pool;
        std::atomic<int> done{0};
        for (int i = 0; i < 4; ++i)
            HandOff::start(pool, [&] { done.fetch_add(1); });
        ASSERT_TRUE(HandOff::waitForDone(pool));
        ASSERT_EQ(done.load(), 4) << "round " << round;
    }
}

TEST(PoolStarter, ClearingThePoolLetsGoWorkStillOnItsWay)
{
    for (int round = 0; round < 50; ++round) {
        HeldPool held;
        std::atomic<bool> ran{false};
        HandOff::start(held.pool, [&] { ran = true; });
        HandOff::clear(held.pool);
        held.letGo.release();
        ASSERT_TRUE(HandOff::waitForDone(held.pool));
        ASSERT_FALSE(ran.load()) << "round " << round;
    }
}

TEST(PoolStarter, WorkRunsInTheOrderStarted)
{
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    std::mutex lock;
    std::vector<int> order;
    for (int i = 0; i < 100; ++i)
        HandOff::start(pool, [&, i] {
            const std::lock_guard held(lock);
            order.push_back(i);
        });
    ASSERT_TRUE(HandOff::waitForDone(pool));
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[size_t(i)], i);
}

// A pool owned by an object that goes (the application's own pools go with
// it) lets the starts still queued for it reach it first: the work they
// carry runs and is waited for, and none reaches a pool that is gone.
TEST(PoolStarter, APoolGoneWithItsOwnerRunsTheWorkStillOnItsWay)
{
    QThreadPool beside;
    for (int round = 0; round < 50; ++round) {
        // The starter is held on a start for another pool, so that the one
        // below is still queued as its pool goes.
        std::binary_semaphore gate{0};
        PoolStarter::queue(beside, [&] { gate.acquire(); });
        auto* owner = new QObject;
        auto* pool = new PoolStarter::Pool(owner);
        std::atomic<int> ran{0};
        HandOff::start(*pool, [&] { ran.fetch_add(1); });
        gate.release();
        delete owner;
        ASSERT_EQ(ran.load(), 1) << "round " << round;
    }
    HandOff::waitForDone(beside);
}

// A pool that finds no memory to take a start costs that work only: the
// starter goes on with the next, and the program does not end.
TEST(PoolStarter, AStartThatFindsNoMemoryIsLetGoAndTheNextGoesOut)
{
    QThreadPool pool;
    std::atomic<bool> ran{false};
    PoolStarter::queue(pool, [] { throw std::bad_alloc(); });
    HandOff::start(pool, [&] { ran = true; });
    ASSERT_TRUE(HandOff::waitForDone(pool));
    EXPECT_TRUE(ran.load());
}
