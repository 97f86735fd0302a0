#pragma once
// Every thread of Qt's shared pool held, for tests of work that must not
// wait for that pool (the GUI thread's painting, scaling, conversions).
#include "app/HandOff.h"
#include "support/Patience.h"

#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Every thread of Qt's shared pool busy until released: work that queues
// there waits for the release (or, failing the test, for the limit).
class SharedPoolHeld {
public:
    SharedPoolHeld()
    {
        QThreadPool& pool = *QThreadPool::globalInstance();
        const int threads = pool.maxThreadCount();
        for (int i = 0; i < threads; ++i)
            HandOff::start(pool, [this] {
                std::unique_lock<std::mutex> lock(m_lock);
                ++m_running;
                m_changed.notify_all();
                m_changed.wait_for(lock, std::chrono::milliseconds(Patience::kMs), [this] { return m_released; });
            });
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait_for(lock, std::chrono::milliseconds(Patience::kMs), [&] { return m_running == threads; });
    }
    ~SharedPoolHeld()
    {
        release();
        HandOff::waitForDone(*QThreadPool::globalInstance());
    }
    void release()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_released = true;
        m_changed.notify_all();
    }
    bool released()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_released;
    }
    // Runs work that must not need the pool: should it wait for the pool
    // after all, the pool is let go once the work has plainly stalled, and
    // the answer says so (false).
    bool ranWithoutThePool(const std::function<void()>& work)
    {
        std::mutex doneLock;
        std::condition_variable doneChanged;
        bool done = false;
        bool letGo = false;
        std::thread watch([&] {
            std::unique_lock<std::mutex> lock(doneLock);
            if (!doneChanged.wait_for(lock, std::chrono::milliseconds(Patience::kMs), [&] { return done; })) {
                letGo = true;
                release();
            }
        });
        work();
        {
            const std::lock_guard<std::mutex> lock(doneLock);
            done = true;
            doneChanged.notify_all();
        }
        watch.join();
        return !letGo;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_running = 0;
    bool m_released = false;
};
