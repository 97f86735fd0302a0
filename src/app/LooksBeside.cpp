#include "app/LooksBeside.h"

#include "app/HandOff.h"
#include "app/ThreadsAhead.h"

#include <QElapsedTimer>
#include <QThreadPool>

#include <atomic>
#include <mutex>

namespace {

// Never deleted: a thread that waits in the kernel at the end is never
// joined, and nothing waits for these pools as the process ends.
QThreadPool* makePool(int threads)
{
    auto* pool = new QThreadPool;
    pool->setMaxThreadCount(threads);
    ThreadsAhead::giveWorkerStacks(*pool);
    return pool;
}

QThreadPool& threadsApart()
{
    // Each dead disk holds one thread per file looked at there; the looks
    // of other files go on beside them.
    static QThreadPool* pool = makePool(32);
    return *pool;
}

std::atomic<int> inTurnLeft{0};
thread_local bool onTheRecordsLine = false;

struct Now {
    std::mutex lock;
    QString file; // under lock
    QElapsedTimer since; // under lock
};

Now& inTurnNow()
{
    static Now now;
    return now;
}

void setInTurnFile(const QString& file)
{
    Now& now = inTurnNow();
    const std::lock_guard held(now.lock);
    now.file = file;
    now.since.start();
}

} // namespace

namespace LooksBeside {

namespace detail {

QThreadPool& inTurnPool()
{
    static QThreadPool* pool = makePool(1);
    return *pool;
}

void handedIn() { ++inTurnLeft; }

Turn::Turn() { onTheRecordsLine = true; }

Turn::~Turn()
{
    setInTurnFile(QString());
    --inTurnLeft;
}

} // namespace detail

QThreadPool& apart() { return threadsApart(); }

void inTurn(std::function<void()> work)
{
    detail::handedIn();
    HandOff::start(detail::inTurnPool(), [work = std::move(work)] {
        const detail::Turn turn;
        work();
    });
}

bool inTurnEnded() { return inTurnLeft.load() == 0; }

Looking::Looking(const QString& file)
{
    if (!onTheRecordsLine)
        return;
    {
        Now& now = inTurnNow();
        const std::lock_guard held(now.lock);
        m_before = now.file;
    }
    setInTurnFile(file);
}

Looking::~Looking()
{
    if (onTheRecordsLine)
        setInTurnFile(m_before);
}

QString inTurnWaitsFor(int ms)
{
    Now& now = inTurnNow();
    const std::lock_guard held(now.lock);
    return !now.file.isEmpty() && now.since.isValid() && now.since.elapsed() >= ms ? now.file : QString();
}

void waitForDone()
{
    HandOff::waitForDone(detail::inTurnPool());
    HandOff::waitForDone(threadsApart());
}

} // namespace LooksBeside
