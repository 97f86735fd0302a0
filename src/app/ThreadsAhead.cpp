#include "app/ThreadsAhead.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>
#include <memory>

namespace {
// Every starter task waits until all have come, so that each finds a new
// thread rather than one that just finished; a pool busy with other work
// lets them go after a moment, with fewer threads started.
constexpr int kGatherMs = 2000;

struct Gathering {
    explicit Gathering(int expected) : expected(expected), deadline(kGatherMs) {}
    const int expected;
    // One for all: a task that comes late does not wait again.
    const QDeadlineTimer deadline;
    QMutex lock;
    QWaitCondition allCame;
    int came = 0; // guarded by lock

    void arriveAndWait()
    {
        QMutexLocker held(&lock);
        if (++came >= expected) {
            allCame.wakeAll();
            return;
        }
        while (came < expected && allCame.wait(&lock, deadline)) {
        }
    }
};
} // namespace

void ThreadsAhead::startAll(QThreadPool& pool, std::function<void(int started)> started)
{
    pool.setExpiryTimeout(-1);
    const int count = pool.maxThreadCount();
    if (count <= 0)
        return;
    auto gathering = std::make_shared<Gathering>(count);
    QThreadPool* const threads = &pool;
    pool.start([threads, gathering, started = std::move(started)] {
        for (int i = 1; i < gathering->expected; ++i)
            threads->start([gathering] { gathering->arriveAndWait(); });
        gathering->arriveAndWait();
        if (started) {
            QMutexLocker held(&gathering->lock);
            const int came = gathering->came;
            held.unlock();
            started(came);
        }
    });
}
