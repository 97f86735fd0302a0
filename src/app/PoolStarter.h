#pragma once
// Starts the GUI thread's work on worker pools from a thread of its own, so
// that the window never waits for the pools' threads. Starting work on a
// QThreadPool takes the pool's lock, which its threads take as they finish
// and take work, and wakes one of them through a condition whose signal, in
// the C library, waits until the threads it woke before have run: on a
// busy machine a start from the GUI thread waited hundreds of milliseconds
// for a worker the system had not yet given the processor. Here the GUI
// thread only queues the start (a lock that no worker takes, and a semaphore
// whose release never waits); the starter hands each one to its pool in the
// order queued.
//
// What was queued is still the pool's as far as its owner can tell: flush()
// waits until every start queued for a pool has reached it (before its
// waitForDone or its end), drop() lets go the starts not yet handed over
// (with the pool's clear). HandOff calls these; nothing else needs to.
#include <QRunnable>
#include <QThreadPool>

#include <functional>

namespace PoolStarter {
// Whether the calling thread's starts go through the starter: the GUI
// thread's (the application object's thread), once there is one.
bool startsFromHere();
// Queues `start`, which starts work on the pool; `runnable` names the
// caller's runnable it starts, if it is one (for drop).
void queue(const QThreadPool& pool, std::function<void()> start, QRunnable* runnable = nullptr);
// Returns once every start queued for the pool before the call is on it.
void flush(const QThreadPool& pool);
// Whether starts queued for the pool have not all reached it yet.
bool holdsStartsFor(const QThreadPool& pool);
// Lets go the starts queued for the pool that have not reached it: their
// work is let go on this thread unrun (a runnable that deletes itself is
// deleted), as the pool's clear() does with its own queue.
void drop(const QThreadPool& pool);

// A pool whose end first lets every start queued for it reach it, so that
// Qt's own end of the pool, which waits for the pool's work, waits for that
// work too, and no start reaches a pool that is gone. For a pool whose owner
// does not wait for it through HandOff as it goes: one owned by the
// application object goes with it, however its last starts stand.
class Pool final : public QThreadPool {
public:
    using QThreadPool::QThreadPool;
    ~Pool() override;
};
} // namespace PoolStarter
