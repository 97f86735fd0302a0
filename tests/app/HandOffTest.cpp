// Work handed to a pool is seen handed over by whichever thread ends it: the
// thread that runs it, or the one that lets it go unrun. In the
// thread-sanitizer build a hand-off the detector cannot see fails the test.
#include "support/Patience.h"
#include "app/HandOff.h"
#include "app/PoolStarter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>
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
    ASSERT_TRUE(occupied.try_acquire_for(std::chrono::milliseconds(Patience::kMs)));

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

// Work queued to the GUI thread from many threads at once runs there, each
// thread's in the order it queued it; work whose context went before it
// came is let go unrun.
TEST(HandOff, WorkQueuedToTheGuiThreadRunsThereInEachThreadsOrderUnlessItsContextWent)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 300;
    QObject alive;
    auto* going = new QObject;
    std::vector<std::vector<int>> ran(kThreads);
    bool offTheGuiThread = false;
    std::atomic<int> gone = 0;
    bool ranAfterItsContextWent = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                HandOff::queue(&alive, [&, t, i] {
                    offTheGuiThread = offTheGuiThread || QThread::currentThread() != qApp->thread();
                    ran[t].push_back(i);
                });
                if (i == kEach / 2)
                    HandOff::queue(going, [&ranAfterItsContextWent, count = GoneCount(&gone)] {
                        ranAfterItsContextWent = true;
                    });
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    delete going;
    const auto all = [&] {
        for (const std::vector<int>& one : ran)
            if (one.size() < std::size_t(kEach))
                return false;
        return true;
    };
    QElapsedTimer waited;
    waited.start();
    while (!all() && waited.elapsed() < Patience::kMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    for (int t = 0; t < kThreads; ++t) {
        std::vector<int> inOrder(kEach);
        for (int i = 0; i < kEach; ++i)
            inOrder[std::size_t(i)] = i;
        EXPECT_EQ(ran[std::size_t(t)], inOrder) << "thread " << t;
    }
    EXPECT_FALSE(offTheGuiThread);
    EXPECT_FALSE(ranAfterItsContextWent);
    EXPECT_EQ(gone.load(), kThreads);
}

// Work queued to the GUI thread from another thread goes as an event that
// the application's event filters read before its courier has it (the
// window's filters read every event's type): in the thread-sanitizer build
// they see it whole, or the detector fails the test.
TEST(HandOff, WorkQueuedToTheGuiThreadIsSeenWholeByTheApplicationsEventFilters)
{
    class TypesRead : public QObject {
    public:
        bool eventFilter(QObject*, QEvent* event) override
        {
            read += event->type() != QEvent::None ? 1 : 0;
            return false;
        }
        int read = 0;
    } filter;
    qApp->installEventFilter(&filter);
    QObject context;
    bool ran = false;
    std::atomic<bool> delivered = false;
    // The queuing thread is joined only after the delivery: its end would
    // order everything it did before the filter's read.
    std::thread queuing([&] {
        HandOff::queue(&context, [&ran] { ran = true; });
        while (!delivered.load())
            std::this_thread::yield();
    });
    QElapsedTimer waited;
    waited.start();
    while (!ran && waited.elapsed() < Patience::kMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    delivered = true;
    queuing.join();
    qApp->removeEventFilter(&filter);
    EXPECT_TRUE(ran);
    EXPECT_GT(filter.read, 0);
}
