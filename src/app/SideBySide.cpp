#include "app/SideBySide.h"

#include "app/MemoryBudget.h"

#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <exception>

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

void SideBySide::forEach(int count, const std::function<void(int)>& work, qsizetype bytesPerPiece)
{
    if (count <= 0)
        return;
    const int lanes = std::min(count, limit());
    // The caller's own lane is counted against the budget but never waits.
    const qsizetype laneBytes = std::max<qsizetype>(0, bytesPerPiece);
    MemoryBudget::takeLane(laneBytes);
    const auto giveBack = qScopeGuard([&] { MemoryBudget::giveLane(laneBytes); });
    if (lanes == 1) {
        for (int i = 0; i < count; ++i)
            work(i);
        return;
    }
    std::exception_ptr failure;
    QMutex failureLock;
    // Each lane takes the next piece not yet taken until none is left, so a
    // lane that finishes early helps with the rest.
    std::atomic<int> next{0};
    auto runPiece = [&](int i) {
        try {
            work(i);
        } catch (...) {
            QMutexLocker lock(&failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    };
    QSemaphore done;
    auto runLane = [&] {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1))
            runPiece(i);
        MemoryBudget::giveLane(laneBytes);
        done.release();
    };

    // Pool threads busy when the work starts (the other frames of a group,
    // each running its own bands) free up while it runs: before each of its
    // pieces the caller asks again for idle threads to open the lanes still
    // missing, so work that started alone does not finish alone while the
    // cores it could use sit idle.
    int started = 0;
    QThreadPool* pool = QThreadPool::globalInstance();
    auto recruit = [&] {
        while (started < lanes - 1 && next.load() < count - 1) {
            if (!MemoryBudget::tryTakeLane(laneBytes))
                return;
            if (!pool->tryStart(runLane)) {
                MemoryBudget::giveLane(laneBytes);
                return;
            }
            ++started;
        }
    };
    recruit();
    for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
        runPiece(i);
        recruit();
    }
    done.acquire(started);
    if (failure)
        std::rethrow_exception(failure);
}
