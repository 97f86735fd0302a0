#include "app/PoolStarter.h"

#include "app/ThreadStart.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <new>
#include <thread>

namespace {
struct Start {
    const QThreadPool* pool = nullptr;
    QRunnable* runnable = nullptr;
    std::function<void()> start;
};

class Starter {
public:
    Starter()
    {
        // A thread of its own, so the window never waits for the pools.
        // Without its thread (the refusal ends the program) no start would
        // ever reach its pool, and what waits for one would wait for good.
        m_runs = ThreadStart::detached([this] { run(); });
    }

    void queue(Start start)
    {
        if (!m_runs) {
            letGo(start);
            return;
        }
        {
            const std::lock_guard held(m_lock);
            m_waiting.push_back(std::move(start));
        }
        m_queued.release();
    }

    // Every start queued so far on its pool.
    void flushAll()
    {
        std::unique_lock held(m_lock);
        ++m_watchers;
        m_handed.wait(held, [&] { return m_waiting.empty() && !m_current.pool; });
        --m_watchers;
    }

    void flush(const QThreadPool* pool)
    {
        std::unique_lock held(m_lock);
        ++m_watchers;
        m_handed.wait(held, [&] { return !holds(pool); });
        --m_watchers;
    }

    bool holdsStartsFor(const QThreadPool* pool)
    {
        const std::lock_guard held(m_lock);
        return holds(pool);
    }

    void drop(const QThreadPool* pool)
    {
        std::deque<Start> gone;
        {
            std::unique_lock held(m_lock);
            for (auto it = m_waiting.begin(); it != m_waiting.end();) {
                if (it->pool == pool) {
                    gone.push_back(std::move(*it));
                    it = m_waiting.erase(it);
                } else {
                    ++it;
                }
            }
            // The one being handed over now reaches the pool, whose clear()
            // that follows lets it go.
            ++m_watchers;
            m_handed.wait(held, [&] { return m_current.pool != pool; });
            --m_watchers;
        }
        for (Start& start : gone)
            letGo(start);
    }

private:
    // A start that never reaches its pool: its work goes unrun, as a pool's
    // clear() lets it go.
    static void letGo(Start& start)
    {
        if (start.runnable && start.runnable->autoDelete())
            delete start.runnable;
    }

    // A pool that finds no memory to take the work (its queue, a thread)
    // lets the start go: the work is let go unrun, and the starter, the
    // program and every other start go on.
    static void handOver(const std::function<void()>& start) noexcept
    {
        try {
            start();
        } catch (const std::bad_alloc&) {
            std::fputs("Folvane: a worker pool found no memory to take work; it was let go unrun\n", stderr);
        }
    }

    bool holds(const QThreadPool* pool) const
    {
        if (m_current.pool == pool)
            return true;
        for (const Start& start : m_waiting)
            if (start.pool == pool)
                return true;
        return false;
    }

    void run()
    {
        for (;;) {
            m_queued.acquire();
            std::function<void()> start;
            {
                const std::lock_guard held(m_lock);
                // A dropped start leaves its release behind.
                if (m_waiting.empty())
                    continue;
                m_current = Start{m_waiting.front().pool, m_waiting.front().runnable, {}};
                start = std::move(m_waiting.front().start);
                m_waiting.pop_front();
            }
            handOver(start);
            // The work is the pool's now: what the start held of it goes here.
            start = nullptr;
            const std::lock_guard held(m_lock);
            m_current = Start{};
            if (m_watchers > 0)
                m_handed.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_handed;
    int m_watchers = 0;
    std::deque<Start> m_waiting;
    Start m_current;
    QSemaphore m_queued;
    bool m_runs = false; // set once, as the starter is made
};

// Made at the first start queued; never destroyed: its thread may still be
// waiting for work as the program's statics go.
std::atomic<Starter*> made{nullptr};

Starter& starter()
{
    static Starter* const one = [] {
        auto* starter = new Starter;
        made.store(starter, std::memory_order_release);
        // A pool the application object owns goes with it: what is queued
        // for it reaches it before then.
        qAddPostRoutine([] { made.load(std::memory_order_acquire)->flushAll(); });
        return starter;
    }();
    return *one;
}
} // namespace

bool PoolStarter::startsFromHere()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void PoolStarter::queue(const QThreadPool& pool, std::function<void()> start, QRunnable* runnable)
{
    starter().queue(Start{&pool, runnable, std::move(start)});
}

void PoolStarter::flush(const QThreadPool& pool)
{
    if (Starter* starter = made.load(std::memory_order_acquire))
        starter->flush(&pool);
}

bool PoolStarter::holdsStartsFor(const QThreadPool& pool)
{
    Starter* starter = made.load(std::memory_order_acquire);
    return starter && starter->holdsStartsFor(&pool);
}

void PoolStarter::drop(const QThreadPool& pool)
{
    if (Starter* starter = made.load(std::memory_order_acquire))
        starter->drop(&pool);
}

PoolStarter::Pool::~Pool()
{
    flush(*this);
}
