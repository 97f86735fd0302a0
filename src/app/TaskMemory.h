#pragma once
// Work run on another thread (a pool's task, a thread of the program's own)
// that runs out of memory ends there and tells its waiter that it failed,
// through the waiter's own path for a failure: a decode's failed result, a
// thumbnail not made, a transfer's or an export's error. A std::bad_alloc
// that left a pool's task or a thread's function would end the program
// (the pool rethrows it, the thread calls std::terminate) and the waiter
// would never hear.
//
// The failure is told once the work's own memory has gone back: by the time
// `ranOut` runs, everything the work held on its stack has been let go, so
// the little the telling needs is there again. A telling that still finds
// none is written to standard error (without allocating) rather than
// ending the program.
#include "app/HandOff.h"

#include <QThreadPool>

#include <concepts>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace TaskMemory {

namespace detail {
// True while a test holds a ShortForTests: the task finds no memory as its
// work begins.
bool shortForTests();
// True while a test's ShortForTests holds the telling short as well.
bool tellingShortForTests();
void untold() noexcept;
} // namespace detail

// Runs the work; memory that runs out in it ends it there, and ranOut is
// called on this thread to tell the waiter. Whatever else the work throws
// is its own to handle. False when the telling found no memory either: a
// caller whose waiter counts on hearing of every piece of work marks that
// one in what it holds already, to be told where there is memory again.
template <class Work, class RanOut>
    requires std::invocable<Work&> && std::invocable<RanOut&>
bool run(Work&& work, RanOut&& ranOut)
{
    try {
        if (detail::shortForTests())
            throw std::bad_alloc();
        work();
        return true;
    } catch (const std::bad_alloc&) {
    }
    try {
        if (detail::tellingShortForTests())
            throw std::bad_alloc();
        ranOut();
        return true;
    } catch (const std::bad_alloc&) {
        detail::untold();
    }
    return false;
}

// HandOff::start for work whose memory may run out: the work runs on the
// pool under run(), and ranOut tells its waiter when it does.
template <class Work, class RanOut>
    requires std::invocable<std::decay_t<Work>&> && std::invocable<std::decay_t<RanOut>&>
void start(QThreadPool& pool, Work&& work, RanOut&& ranOut, int priority = 0)
{
    HandOff::start(
        pool,
        [work = std::forward<Work>(work), ranOut = std::forward<RanOut>(ranOut)]() mutable { run(work, ranOut); },
        priority);
}

// A pool's task whose result goes back to a waiter on the GUI thread, which
// hears of it even when memory runs out in the work, in its telling or in
// the call back: the call back is made here, as the work starts (a
// HandOff::HandBack), and the work leaves its result in it, or ranOut its
// failure. A failure whose telling found no memory is ranOut's, made on the
// GUI thread as the call is delivered. Work or a ranOut that gives no result
// (std::nullopt: stopped, superseded) tells nothing. `done` runs on the GUI
// thread while `context` (an object of the GUI thread) still exists.
// The work and its call back, made here, are let go here too, with the call
// back, told or not: freed on a worker, the C library takes their arena's
// lock, the one this thread's own blocks take, and a worker kept off its
// processor by other programs holds it there while the window waits.
template <class Result>
void startHandingBack(QThreadPool& pool, QObject* context, std::function<std::optional<Result>()> work,
                      std::function<std::optional<Result>()> ranOut, std::function<void(Result)> done,
                      int priority = 0)
{
    struct Task {
        std::function<std::optional<Result>()> work;
        std::function<std::optional<Result>()> ranOut;
        std::optional<Result> result;
        bool tell = true;
    };
    const auto task = std::make_shared<Task>(Task{std::move(work), std::move(ranOut), std::nullopt, true});
    const auto back = std::make_shared<HandOff::HandBack>(context, [task, done = std::move(done)] {
        if (!task->tell)
            return;
        std::optional<Result> result = task->result ? std::move(task->result) : task->ranOut();
        task->result.reset();
        if (result)
            done(std::move(*result));
    });
    HandOff::start(
        pool,
        [task = task, back]() mutable {
            run(
                [&] {
                    task->result = task->work();
                    task->tell = task->result.has_value();
                },
                [&] {
                    task->result = task->ranOut();
                    task->tell = task->result.has_value();
                });
            // The call back holds the task from here on.
            task.reset();
            back->send();
        },
        priority);
}

// For tests: while one lives, every task run through this header finds no
// memory as its work begins (the work does nothing, its waiter is told);
// with Telling::ShortToo the telling finds none either.
class ShortForTests {
public:
    enum class Telling { HasMemory, ShortToo };
    explicit ShortForTests(Telling telling = Telling::HasMemory);
    ~ShortForTests();
    ShortForTests(const ShortForTests&) = delete;
    ShortForTests& operator=(const ShortForTests&) = delete;

private:
    const bool m_tellingShort;
};

} // namespace TaskMemory
