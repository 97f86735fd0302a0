// A pool's threads are started from one of its own threads, not by the
// thread that makes the pool, and they are kept: work handed over later
// finds them all waiting, on threads other than the caller's.
#include "app/ThreadsAhead.h"

#include <QMutex>
#include <QSemaphore>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

TEST(ThreadsAhead, ThePoolsThreadsAreStartedElsewhereAndKept)
{
    QThreadPool pool;
    pool.setMaxThreadCount(5);
    pool.setExpiryTimeout(1); // the default would let idle threads go
    QSemaphore reported;
    Qt::HANDLE starter = nullptr;
    int started = 0;
    ThreadsAhead::startAll(pool, [&](int count) {
        starter = QThread::currentThreadId();
        started = count;
        reported.release();
    });
    ASSERT_TRUE(reported.tryAcquire(1, 10000));
    EXPECT_NE(starter, QThread::currentThreadId());
    EXPECT_EQ(started, 5);
    EXPECT_EQ(pool.expiryTimeout(), -1);

    // Long after an idle thread would have gone, five pieces of work that
    // wait for each other still run at once, none on this thread.
    QThread::msleep(50);
    QMutex lock;
    QSet<Qt::HANDLE> ranOn;
    QSemaphore running;
    QSemaphore done;
    for (int i = 0; i < 5; ++i)
        pool.start([&] {
            {
                QMutexLocker held(&lock);
                ranOn.insert(QThread::currentThreadId());
            }
            running.release();
            running.acquire(5);
            running.release(5);
            done.release();
        });
    ASSERT_TRUE(done.tryAcquire(5, 10000));
    EXPECT_EQ(ranOn.size(), 5);
    EXPECT_FALSE(ranOn.contains(QThread::currentThreadId()));
}

TEST(ThreadsAhead, APoolWithoutThreadsIsLeftAlone)
{
    QThreadPool pool;
    pool.setMaxThreadCount(0);
    bool called = false;
    ThreadsAhead::startAll(pool, [&](int) { called = true; });
    pool.waitForDone(1000);
    EXPECT_FALSE(called);
    EXPECT_EQ(pool.activeThreadCount(), 0);
}
