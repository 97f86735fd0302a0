#include "app/WorkStop.h"

#include <mutex>

namespace {
thread_local WorkStop::Signal tSignal;

std::mutex screenLock;

// Made on first use: the program's work for the screen runs under it.
std::shared_ptr<std::atomic<bool>>& screenSignal()
{
    static std::shared_ptr<std::atomic<bool>> signal = std::make_shared<std::atomic<bool>>(false);
    return signal;
}
} // namespace

bool WorkStop::runStoppable(const Signal& signal, const std::function<void()>& work)
{
    const Scope stoppable(signal);
    try {
        work();
    } catch (const WorkStopped&) {
        return false;
    }
    return true;
}

WorkStop::Signal WorkStop::screenWork()
{
    const std::lock_guard locked(screenLock);
    return screenSignal();
}

void WorkStop::endScreenWork()
{
    const std::lock_guard locked(screenLock);
    screenSignal()->store(true);
    screenSignal() = std::make_shared<std::atomic<bool>>(false);
}

WorkStop::Signal WorkStop::current()
{
    return tSignal;
}

bool WorkStop::stopAsked()
{
    const std::atomic<bool>* signal = tSignal.get();
    return signal && signal->load(std::memory_order_relaxed);
}

void WorkStop::throwIfAsked()
{
    if (stopAsked())
        throw WorkStopped{};
}

WorkStop::Scope::Scope(Signal signal) : m_previous(std::move(tSignal))
{
    tSignal = std::move(signal);
}

WorkStop::Scope::~Scope()
{
    tSignal = std::move(m_previous);
}
