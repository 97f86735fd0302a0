#pragma once
// Work done for the screen alone whose result goes back to the GUI thread
// (a decode for a window, a slideshow's picture). It runs under
// WorkStop::screenWork(), so a quit ends it where it asks and it hands
// nothing back then, nor word of memory that ran out. Otherwise it is
// TaskMemory::startHandingBack's: the call back is made here, so memory that
// runs out in the work, in its telling or in its call back still reaches
// `done` with `ranOut`'s result, and the receiver never waits for ever.
#include "app/TaskMemory.h"
#include "app/WorkStop.h"

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <optional>
#include <utility>

namespace ScreenWorkHandBack {

template <class Result>
void start(QThreadPool& pool, QObject* context, std::function<Result()> work, std::function<Result()> ranOut,
           std::function<void(Result)> done, int priority = 0)
{
    const WorkStop::Signal stop = WorkStop::screenWork();
    TaskMemory::startHandingBack<Result>(
        pool, context,
        [work = std::move(work), stop]() -> std::optional<Result> {
            std::optional<Result> result;
            if (!WorkStop::runStoppable(stop, [&] { result = work(); }) || stop->load())
                return std::nullopt;
            return result;
        },
        [ranOut = std::move(ranOut), stop]() -> std::optional<Result> {
            if (stop->load())
                return std::nullopt;
            return ranOut();
        },
        std::move(done), priority);
}

} // namespace ScreenWorkHandBack
