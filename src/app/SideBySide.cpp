#include "app/SideBySide.h"

#include "app/HandOff.h"
#include "app/MemoryBudget.h"
#include "app/ThreadsAhead.h"
#include "app/WorkStop.h"

#include <QCoreApplication>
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

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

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
    if (laneOfTheGuiThread || onGuiThread())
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

// The lanes' count of ended ones: the standard library's, whose hand-over
// the race detector sees.
using Ended = std::counting_semaphore<>;

// One helping lane, queued on the pool; the caller owns it. It says it has
// ended as the very last thing it does, after which it touches nothing of
// its own, so the caller may let it go once told.
class Lane : public QRunnable {
public:
    Lane(const std::function<void()>& body, Ended& ended, int priority, WorkStop::Signal stop, bool forTheGui)
        : m_body(body), m_ended(ended), m_priority(priority), m_stop(std::move(stop)), m_forTheGui(forTheGui)
    {
        setAutoDelete(false);
    }
    void run() override
    {
        HandOff::runnableStarted(this);
        if (counted())
            foregroundWaiting.fetch_sub(1);
        {
            const PriorityScope inherited(m_priority);
            const WorkStop::Scope stoppedWithTheCaller(m_stop);
            const bool before = std::exchange(laneOfTheGuiThread, m_forTheGui);
            m_body();
            laneOfTheGuiThread = before;
        }
        m_ended.release();
    }
    // Lanes waiting in the shared pool's queue count as foreground work
    // there (the GUI thread's pool has no background work to give way).
    bool counted() const { return m_priority >= 0 && !m_forTheGui; }

private:
    const std::function<void()>& m_body;
    Ended& m_ended;
    const int m_priority;
    const WorkStop::Signal m_stop;
    const bool m_forTheGui;
};
} // namespace

bool SideBySide::forTheGuiThread()
{
    return laneOfTheGuiThread || onGuiThread();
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
    // caller works on the pieces meanwhile and takes back the lanes no thread
    // has started when none is left, so work already running on the pool
    // never waits for itself and nested calls are safe.
    Ended ended(0);
    const int priority = lanePriority;
    std::vector<std::unique_ptr<Lane>> helpers;
    helpers.reserve(size_t(lanes - 1));
    QThreadPool* pool = &poolOfThisThread();
    const bool forTheGui = pool != QThreadPool::globalInstance();
    for (int k = 0; k < lanes - 1; ++k) {
        helpers.push_back(std::make_unique<Lane>(help, ended, priority, WorkStop::current(), forTheGui));
        if (helpers.back()->counted())
            foregroundWaiting.fetch_add(1);
        HandOff::start(*pool, helpers.back().get(), priority);
    }
    for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1))
        runPiece(i);
    int started = 0;
    for (const std::unique_ptr<Lane>& lane : helpers) {
        if (!HandOff::tryTake(*pool, lane.get()))
            ++started;
        else if (lane->counted())
            foregroundWaiting.fetch_sub(1);
    }
    for (int k = 0; k < started; ++k)
        ended.acquire();
    if (failure)
        std::rethrow_exception(failure);
}
