#pragma once
// Work handed from one thread to another through Qt: a task started on a
// thread pool, a call queued to another thread's event loop, a thread waited
// for. Qt orders what the giving thread did before the hand-off ahead of the
// work (its queues and reference counts are locked and atomic), but Qt's
// libraries are not built with the thread sanitizer, so that order is out of
// the race detector's sight and every hand-off would read as a race. These
// helpers hand the work over as Qt does and, in a sanitizer build only, tell
// the detector of the order (work queued to a thread's event loop waits under
// a lock it sees); in every other build they are the plain calls.
// Nothing here makes work safe that is not: two threads that touch the same
// thing without a hand-off or a lock between them are still reported.
#include "app/WorkerThreads.h"
#include "app/PoolStarter.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <climits>
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#define FOLVANE_HAND_OFF_SEEN 1
#endif

namespace HandOff {

// What the calling thread did so far is ordered before whatever the thread
// that later calls acquired() with the same token does after it: for a
// hand-off through Qt none of the helpers below covers (a thread's end that
// another thread waited for, say). The token is any address both know.
inline void released(const void* token)
{
#ifdef FOLVANE_HAND_OFF_SEEN
    __tsan_release(const_cast<void*>(token));
#else
    Q_UNUSED(token);
#endif
}

inline void acquired(const void* token)
{
#ifdef FOLVANE_HAND_OFF_SEEN
    __tsan_acquire(const_cast<void*>(token));
#else
    Q_UNUSED(token);
#endif
}

#ifdef FOLVANE_HAND_OFF_SEEN
// A pool's task whose own address names its hand-off: the thread that runs
// it learns of the order before it reads anything of the task, and so does
// a thread that lets it go unrun (a pool's clear() deletes the tasks still
// queued on the thread that clears it).
class Task final : public QRunnable {
public:
    Task(std::function<void()> work, QThreadPool* pool) : m_work(std::move(work)), m_pool(pool) {}
    ~Task() override { acquired(this); }
    void run() override
    {
        acquired(this);
        m_work();
        released(m_pool);
    }

private:
    std::function<void()> m_work;
    QThreadPool* const m_pool;
};
#endif

// Starts the work on the pool at the priority. What this thread did before
// happens before the work; the work's own effects happen before waitForDone()
// on the pool returns. From the GUI thread the start goes out through the
// pool starter (PoolStarter): the window never waits for the pool's threads.
template <class F>
    requires std::invocable<std::decay_t<F>&>
void start(QThreadPool& pool, F&& work, int priority = 0)
{
    auto startNow = [&pool, priority](auto&& task) {
        // A pool's thread, before its first work, leaves the arena the
        // window's own small blocks come from and runs as batch work.
        auto run = [task = std::forward<decltype(task)>(task)]() mutable {
            WorkerThreads::enter();
            task();
        };
#ifdef FOLVANE_HAND_OFF_SEEN
        auto* seen = new Task(std::move(run), &pool);
        released(seen);
        pool.start(seen, priority);
#else
        pool.start(std::move(run), priority);
#endif
    };
    if (PoolStarter::startsFromHere()) {
        PoolStarter::queue(pool, [startNow, task = std::function<void()>(std::forward<F>(work))]() mutable {
            startNow(std::move(task));
        });
        return;
    }
    startNow(std::forward<F>(work));
}

// Starts a runnable of the caller's. The runnable calls runnableStarted(this)
// first in its run().
inline void start(QThreadPool& pool, QRunnable* runnable, int priority = 0)
{
    released(runnable);
    if (PoolStarter::startsFromHere()) {
        PoolStarter::queue(pool, [&pool, runnable, priority] { pool.start(runnable, priority); }, runnable);
        return;
    }
    pool.start(runnable, priority);
}

// Whether work started on the pool runs there or is still on its way to it
// (QThreadPool::activeThreadCount() counts only the first).
inline bool working(const QThreadPool& pool)
{
    return PoolStarter::holdsStartsFor(pool) || pool.activeThreadCount() > 0;
}

// QThreadPool::clear(): the work started on the pool that no thread has
// started yet is let go unrun, on this thread.
inline void clear(QThreadPool& pool)
{
    PoolStarter::drop(pool);
    pool.clear();
}

inline void runnableStarted(const QRunnable* runnable)
{
    acquired(runnable);
    WorkerThreads::enter();
}

// QThreadPool::waitForDone(), after which the pool's finished work is seen.
inline bool waitForDone(QThreadPool& pool, int msecs = -1)
{
    PoolStarter::flush(pool);
    const bool done = pool.waitForDone(msecs);
    acquired(&pool);
    return done;
}

// Waits for the thread to end (at most msecs), as QThread::wait() does; what
// the thread did up to its threadEnding() is seen after it. A thread of the
// program's own calls threadEnding(this) as the last thing in its run().
inline bool wait(QThread& thread, unsigned long msecs = ULONG_MAX)
{
    const bool ended = thread.wait(msecs);
    if (ended)
        acquired(&thread);
    return ended;
}

inline void threadEnding(const QThread* thread)
{
    released(thread);
}

// Runs work queued for the thread it lives on, one piece for each call
// queued, in the order it was queued. Each piece goes as an event of its own,
// made whole by the thread that queues it before it is posted: the thread
// that delivers shares no lock of the program's with one that queues, and
// waits on none while a worker makes its piece (Qt's own queue is held only
// to add the event). The GUI thread has one, made as the application object
// is made; a receiver on another thread (a transfer's relay on its owner's
// thread) is one of its own, made on that thread.
class Courier : public QObject {
    Q_OBJECT
public:
    explicit Courier(QObject* parent = nullptr);
    // Queues the work, dropped unless the context still exists by then.
    void post(QObject* context, std::function<void()> work);

    class Parcel;

protected:
    bool event(QEvent* event) override;
};

// Queues the work to the context's thread (the GUI thread for qApp), as
// QMetaObject::invokeMethod(context, work, Qt::QueuedConnection) does: it
// runs there after the calls queued before it, unless the context is gone by
// then (the work is then let go on that thread). To the GUI thread, or to a
// Courier, through a courier.
void queue(QObject* context, std::function<void()> work);
void queue(Courier* courier, std::function<void()> work);

// A call back to the waiting thread made whole where the work is started, for
// work whose waiter must hear of its end even when memory runs out in it: a
// queue() from the worker allocates (the call, its place in the queue), and a
// std::bad_alloc there would leave the waiter waiting and, out of a pool's task
// or a thread's function, end the program. The worker leaves what it has to
// tell in what the call already holds (a shared slot, an atomic) and sends it;
// sending allocates nothing of ours. The call runs on the context's thread,
// in order with the calls queued there before it, unless the context is gone
// by then; one never sent is let go unrun. The context lives on the GUI thread,
// or is a Courier of its own (a transfer's relay).
class HandBack {
public:
    HandBack(QObject* context, std::function<void()> work);
    HandBack(Courier* courier, std::function<void()> work);
    ~HandBack();
    HandBack(const HandBack&) = delete;
    HandBack& operator=(const HandBack&) = delete;
    // Once, from one thread at a time (any); later calls do nothing.
    void send() noexcept;

private:
    Courier* const m_receiver;
    Courier::Parcel* m_call;
};

// For tests: while one lives, a queue() called off the GUI thread finds no
// memory for its call (it throws std::bad_alloc as it begins), as a worker's
// hand-back does when memory has run out.
class QueueShortForTests {
public:
    QueueShortForTests();
    ~QueueShortForTests();
    QueueShortForTests(const QueueShortForTests&) = delete;
    QueueShortForTests& operator=(const QueueShortForTests&) = delete;
};

} // namespace HandOff
