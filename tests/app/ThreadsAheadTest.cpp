// A pool's threads are started from one of its own threads, not by the
// thread that makes the pool, and they are kept: work handed over later
// finds them all waiting, on threads other than the caller's.
#include "app/HandOff.h"
#include "app/ThreadsAhead.h"

#include <QMutex>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <chrono>
#include <gtest/gtest.h>
#include <latch>
#include <pthread.h>
#include <semaphore>

namespace {
// The standard library's semaphore: its hand-overs are in the race
// detector's sight, where Qt's are not.
using Semaphore = std::counting_semaphore<>;

bool acquireWithin(Semaphore& semaphore, int count, int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (int i = 0; i < count; ++i)
        if (!semaphore.try_acquire_until(deadline))
            return false;
    return true;
}
} // namespace

TEST(ThreadsAhead, ThePoolsThreadsAreStartedElsewhereAndKept)
{
    QThreadPool pool;
    pool.setMaxThreadCount(5);
    pool.setExpiryTimeout(1); // the default would let idle threads go
    Semaphore reported(0);
    Qt::HANDLE starter = nullptr;
    int started = 0;
    ThreadsAhead::startAll(pool, [&](int count) {
        starter = QThread::currentThreadId();
        started = count;
        reported.release();
    });
    ASSERT_TRUE(acquireWithin(reported, 1, 10000));
    EXPECT_NE(starter, QThread::currentThreadId());
    EXPECT_EQ(started, 5);
    EXPECT_EQ(pool.expiryTimeout(), -1);

    // Long after an idle thread would have gone, five pieces of work that
    // wait for each other still run at once, none on this thread.
    QThread::msleep(50);
    QMutex lock;
    QSet<Qt::HANDLE> ranOn;
    std::latch together(5);
    Semaphore done(0);
    for (int i = 0; i < 5; ++i)
        HandOff::start(pool, [&] {
            {
                QMutexLocker held(&lock);
                ranOn.insert(QThread::currentThreadId());
            }
            together.arrive_and_wait();
            done.release();
        });
    ASSERT_TRUE(acquireWithin(done, 5, 10000));
    EXPECT_EQ(ranOn.size(), 5);
    EXPECT_FALSE(ranOn.contains(QThread::currentThreadId()));
}

TEST(ThreadsAhead, APoolWithoutThreadsIsLeftAlone)
{
    QThreadPool pool;
    pool.setMaxThreadCount(0);
    bool called = false;
    ThreadsAhead::startAll(pool, [&](int) { called = true; });
    HandOff::waitForDone(pool, 1000);
    EXPECT_FALSE(called);
    EXPECT_EQ(pool.activeThreadCount(), 0);
}

// The program's workers run on stacks of their own size, not the system's
// (8 MB of address space each): the pools started ahead and those made
// later alike.
TEST(ThreadsAhead, APoolsThreadsRunOnAWorkersStack)
{
    size_t systemStack = 0;
    {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_getstacksize(&attributes, &systemStack);
        pthread_attr_destroy(&attributes);
    }
    for (const bool ahead : {true, false}) {
        SCOPED_TRACE(ahead ? "started ahead" : "given the stacks only");
        QThreadPool pool;
        pool.setMaxThreadCount(2);
        if (ahead)
            ThreadsAhead::startAll(pool);
        else
            ThreadsAhead::giveWorkerStacks(pool);
        Semaphore done(0);
        size_t stack = 0;
        HandOff::start(pool, [&] {
            pthread_attr_t attributes;
            if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
                pthread_attr_getstacksize(&attributes, &stack);
                pthread_attr_destroy(&attributes);
            }
            done.release();
        });
        ASSERT_TRUE(acquireWithin(done, 1, 10000));
        EXPECT_EQ(pool.stackSize(), uint(ThreadsAhead::kWorkerStackBytes));
        // The C library hands a new thread the stack of one that ended, when
        // it kept one large enough: a test run before this one in the same
        // process may have left one of the system's size behind. A stack
        // made for the thread is the size asked for.
        if (stack != systemStack)
            EXPECT_EQ(stack, size_t(ThreadsAhead::kWorkerStackBytes));
        HandOff::waitForDone(pool);
    }
}
