// The program's workers run as batch work, whatever started them; the
// window's thread stays as it was.
#include "app/HandOff.h"
#include "app/ThreadStart.h"
#include "app/WorkerThreads.h"

#include <QSemaphore>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>

TEST(WorkerThreads, EveryWorkerRunsAsBatchWorkAndTheWindowAsItWas)
{
    QThreadPool pool;
    QSemaphore done;
    std::atomic<int> pooled{-1};
    std::atomic<int> detached{-1};
    HandOff::start(pool, [&] {
        pooled = sched_getscheduler(0);
        done.release();
    });
    ASSERT_TRUE(ThreadStart::detached([&] {
        detached = sched_getscheduler(0);
        done.release();
    }));
    ASSERT_TRUE(done.tryAcquire(2, 30000));
    EXPECT_EQ(pooled.load(), SCHED_BATCH);
    EXPECT_EQ(detached.load(), SCHED_BATCH);

    WorkerThreads::enter();
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
    HandOff::waitForDone(pool);
}
