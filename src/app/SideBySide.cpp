#include "app/SideBySide.h"

#include "app/GuiThreadOnly.h"
#include "app/HandOff.h"
#include "app/MemoryBudget.h"
#include "app/ThreadsAhead.h"
#include "app/WorkStop.h"

#include <QMutex>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>
#include <QRunnable>
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <semaphore>
#include <utility>
#include <vector>

namespace {
std::atomic<int> setLimitValue{0};
} // namespace

int SideBySide::limit()
{
    const int limit = setLimitValue.load(std::memory_order_relaxed);
    return limit > 0 ? limit : std::max(1, QThread::idealThreadCount());
}

void SideBySide::setLimit(int limit)
{
    setLimitValue.store(std::max(0, limit), std::memory_order_relaxed);
}

namespace {
// Set on the threads of the GUI thread's own pool while they work on its
// pieces.
thread_local bool laneOfTheGuiThread = false;

// The GUI thread's pieces (a drawing's bands, its frames) run on a pool of
// their own, which nothing else fills: the window never waits behind the
// work other threads handed the shared pool (decodes' scaling, a zeel's
// bands), nor for that pool's lock while they fill it. Its threads are
// started ahead the first time it is asked for, and it is never cleared:
// every piece handed to it is taken back or waited for by its forEach.
QThreadPool& guiPool()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        ThreadsAhead::startAll(*made);
        return made;
    }();
    return *pool;
}

// The pool the calling thread's pieces go to: the GUI thread's own for it
// and for pieces of its work that share out again, the shared pool for
// every other thread.
QThreadPool& poolOfThisThread()
{
    if (laneOfTheGuiThread || GuiThreadOnly::onIt())
        return guiPool();
    return *QThreadPool::globalInstance();
}

// The priority lanes asked by this thread's work start at: background work
// (a spread being written while the next is drawn) below the work the run
// waits for. Lanes run at their caller's, and their own work asks with it.
thread_local int lanePriority = 0;
// Lanes of work not in the background queued and not yet started: a
// background lane leaves its pieces to its caller while there are any, so its
// thread goes to them as soon as its piece in hand is done.
std::atomic<int> foregroundWaiting{0};

class PriorityScope {
public:
    explicit PriorityScope(int priority) : m_previous(lanePriority) { lanePriority = priority; }
    ~PriorityScope() { lanePriority = m_previous; }
    PriorityScope(const PriorityScope&) = delete;
    PriorityScope& operator=(const PriorityScope&) = delete;

private:
    int m_previous;
};

// What a call's helping lanes share with it. The caller closes it when no
// piece is left; a lane that comes to it closed leaves at once, touching
// nothing of the caller's, so the caller waits only for the lanes that came
// before (it never takes a lane back: that took the pool's lock, and the
// starter's, which a thread handing work over holds while the C library
// keeps it waiting for memory).
struct Lanes {
    static constexpr int kClosed = 1 << 30;
    // The lanes that came to their work, with kClosed once the caller closed.
    std::atomic<int> entered{0};
    // The count of lanes entered that have ended: the standard library's,
    // whose hand-over the race detector sees.
    std::counting_semaphore<> ended{0};
};

// One helping lane, queued on the pool, which deletes it once run (or let go
// unrun). Once entered it says it has ended as the very last thing it does
// with the caller's work, after which it touches only what is its own.
class Lane : public QRunnable {
public:
    Lane(const std::function<void()>& body, std::shared_ptr<Lanes> lanes, int priority, WorkStop::Signal stop,
         bool forTheGui)
        : m_body(body), m_lanes(std::move(lanes)), m_priority(priority), m_stop(std::move(stop)),
          m_forTheGui(forTheGui)
    {
        setAutoDelete(true);
    }
    void run() override
    {
        HandOff::runnableStarted(this);
        if (m_lanes->entered.fetch_add(1) & Lanes::kClosed)
            return;
        if (counted())
            foregroundWaiting.fetch_sub(1);
        {
            const PriorityScope inherited(m_priority);
            const WorkStop::Scope stoppedWithTheCaller(m_stop);
            const bool before = std::exchange(laneOfTheGuiThread, m_forTheGui);
            m_body();
            laneOfTheGuiThread = before;
        }
        m_lanes->ended.release();
    }
    // Lanes waiting in the shared pool's queue count as foreground work
    // there (the GUI thread's pool has no background work to give way).
    bool counted() const { return m_priority >= 0 && !m_forTheGui; }

private:
    const std::function<void()>& m_body;
    const std::shared_ptr<Lanes> m_lanes;
    const int m_priority;
    const WorkStop::Signal m_stop;
    const bool m_forTheGui;
};
} // namespace

bool SideBySide::forTheGuiThread()
{
    return laneOfTheGuiThread || GuiThreadOnly::onIt();
}

void SideBySide::startThePoolOfTheGuiThread()
{
    guiPool();
}

SideBySide::Background::Background() : m_previous(lanePriority)
{
    lanePriority = m_previous - 1;
}

SideBySide::Background::~Background()
{
    lanePriority = m_previous;
}

void SideBySide::forEach(int count, const std::function<void(int)>& work, qsizetype bytesPerPiece)
{
    if (count <= 0)
        return;
    const bool background = lanePriority < 0;
    // Work in the background leaves half the cores to the work waited for,
    // which then finds threads idle when it starts. One piece is one lane
    // without asking the system for its cores (the thousands of small
    // frames of a drawing each come here with one band).
    const int lanes = count == 1 ? 1 : std::min(count, background ? std::max(1, limit() / 2) : limit());
    // The caller's own lane is counted against the budget but never waits.
    const qsizetype laneBytes = std::max<qsizetype>(0, bytesPerPiece);
    MemoryBudget::takeLane(laneBytes);
    const auto giveBack = qScopeGuard([&] { MemoryBudget::giveLane(laneBytes); });
    // A job that is to stop starts no further piece (the pieces under way
    // see it too, where they ask).
    if (lanes == 1) {
        for (int i = 0; i < count; ++i) {
            WorkStop::throwIfAsked();
            work(i);
        }
        return;
    }
    std::exception_ptr failure;
    QMutex failureLock;
    // Each lane takes the next piece not yet taken until none is left, so a
    // lane that finishes early helps with the rest.
    std::atomic<int> next{0};
    auto runPiece = [&](int i) {
        try {
            WorkStop::throwIfAsked();
            work(i);
        } catch (...) {
            QMutexLocker lock(&failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    };
    // A helping lane holds its piece's memory while it works; when the
    // budget's share is spent as it starts, it leaves the pieces to the
    // lanes already working.
    const std::function<void()> help = [&] {
        if (next.load() >= count || !MemoryBudget::tryTakeLane(laneBytes))
            return;
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            runPiece(i);
            if (background && foregroundWaiting.load() > 0)
                break;
        }
        MemoryBudget::giveLane(laneBytes);
    };

    // The helping lanes wait in the pool's queue for a thread (before queued
    // work of a lower priority) rather than only taking threads idle now: a
    // thread that comes free while the pieces run joins in at once. The
    // caller works on the pieces meanwhile and, when none is left, closes the
    // lanes: it waits for those already at work, and a lane no thread has
    // come to yet leaves as it starts, so work already running on the pool
    // never waits for itself and nested calls are safe.
    const auto lanesShared = std::make_shared<Lanes>();
    const int priority = lanePriority;
    QThreadPool* pool = &poolOfThisThread();
    const bool forTheGui = pool != QThreadPool::globalInstance();
    {
        int queued = 0;
        bool countedLanes = false;
        // Also when a lane finds no memory to be queued: those queued
        // reach into this frame.
        const auto closeAndWait = qScopeGuard([&] {
            const int started = lanesShared->entered.fetch_or(Lanes::kClosed);
            // A lane that never came to the work no longer waits as
            // foreground work.
            if (countedLanes)
                foregroundWaiting.fetch_sub(queued - started);
            for (int k = 0; k < started; ++k)
                lanesShared->ended.acquire();
        });
        for (int k = 0; k < lanes - 1; ++k) {
            auto lane = std::make_unique<Lane>(help, lanesShared, priority, WorkStop::current(), forTheGui);
            countedLanes = lane->counted();
            if (countedLanes)
                foregroundWaiting.fetch_add(1);
            ++queued;
            HandOff::start(*pool, lane.release(), priority);
        }
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1))
            runPiece(i);
    }
    if (failure)
        std::rethrow_exception(failure);
}
