#include "app/ThreadsAhead.h"

#include "app/HandOff.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>

namespace {
// Every starter task waits until all have come, so that each finds a new
// thread rather than one that just finished; a pool busy with other work
// lets them go after a moment, with fewer threads started.
constexpr int kGatherMs = 2000;

struct Gathering {
    explicit Gathering(int expected)
        : expected(expected), deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(kGatherMs))
    {
    }
    int expected; // guarded by lock
    // One for all: a task that comes late does not wait again.
    const std::chrono::steady_clock::time_point deadline;
    // The standard library's: its waits are in the race detector's sight.
    std::mutex lock;
    std::condition_variable allCame;
    int came = 0; // guarded by lock

    void arriveAndWait()
    {
        std::unique_lock held(lock);
        if (++came >= expected) {
            allCame.notify_all();
            return;
        }
        allCame.wait_until(held, deadline, [this] { return came >= expected; });
    }

    // Fewer come than were expected: those that came stop waiting for the
    // rest.
    void noMoreThan(int coming)
    {
        const std::lock_guard held(lock);
        expected = coming;
        allCame.notify_all();
    }

    int arrived()
    {
        const std::lock_guard held(lock);
        return came;
    }
};
} // namespace

void ThreadsAhead::giveWorkerStacks(QThreadPool& pool)
{
    pool.setStackSize(kWorkerStackBytes);
}

void ThreadsAhead::startAll(QThreadPool& pool, std::function<void(int started)> started)
{
    giveWorkerStacks(pool);
    pool.setExpiryTimeout(-1);
    const int count = pool.maxThreadCount();
    if (count <= 0)
        return;
    auto gathering = std::make_shared<Gathering>(count);
    QThreadPool* const threads = &pool;
    HandOff::start(pool, [threads, gathering, count, started = std::move(started)] {
        for (int i = 1; i < count; ++i) {
            try {
                HandOff::start(*threads, [gathering] { gathering->arriveAndWait(); });
            } catch (const std::bad_alloc&) {
                // No memory for the next starter: the threads started so
                // far are all, and the pool starts the rest as work comes.
                gathering->noMoreThan(i);
                break;
            }
        }
        gathering->arriveAndWait();
        if (started)
            started(gathering->arrived());
    });
}

QThreadPool* ThreadsAhead::programPool(int threads)
{
    auto* pool = new QThreadPool;
    pool->setMaxThreadCount(threads);
    startAll(*pool);
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, pool, [pool] {
            HandOff::clear(*pool);
            HandOff::waitForDone(*pool);
        });
    return pool;
}

QThreadPool& ThreadsAhead::oneThreadOfTheApplication(QPointer<QThreadPool>& kept)
{
    if (!kept) {
        kept = new PoolStarter::Pool(QCoreApplication::instance());
        kept->setMaxThreadCount(1);
        giveWorkerStacks(*kept);
    }
    return *kept;
}
