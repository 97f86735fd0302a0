#include "imaging/pipeline/ParallelBands.h"

#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <exception>
#include <vector>

namespace {
std::atomic<int> setLimit{0};
} // namespace

int ParallelBands::bandLimit()
{
    const int limit = setLimit.load(std::memory_order_relaxed);
    return limit > 0 ? limit : std::max(1, QThread::idealThreadCount());
}

void ParallelBands::setBandLimit(int limit)
{
    setLimit.store(std::max(0, limit), std::memory_order_relaxed);
}

void ParallelBands::forRows(int rows, int minRows, const std::function<void(int, int)>& work)
{
    if (rows <= 0)
        return;
    const int bands = std::clamp(rows / std::max(1, minRows), 1, bandLimit());
    if (bands == 1) {
        work(0, rows);
        return;
    }
    std::exception_ptr failure;
    QMutex failureLock;
    auto runBand = [&](int band) {
        const int first = int(qint64(rows) * band / bands);
        const int end = int(qint64(rows) * (band + 1) / bands);
        try {
            work(first, end);
        } catch (...) {
            QMutexLocker lock(&failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    };

    QSemaphore done;
    int started = 0;
    std::vector<int> leftForCaller;
    QThreadPool* pool = QThreadPool::globalInstance();
    for (int band = 1; band < bands; ++band) {
        const bool running = pool->tryStart([&, band] {
            runBand(band);
            done.release();
        });
        if (running)
            ++started;
        else
            leftForCaller.push_back(band);
    }
    runBand(0);
    for (int band : leftForCaller)
        runBand(band);
    done.acquire(started);
    if (failure)
        std::rethrow_exception(failure);
}
