#pragma once
// The threads on which the slideshow and the image preview prepare their
// pictures, and the way results come back. The pool belongs to no window, so
// closing a window never waits for it; a result is handed to the GUI thread
// and dropped there when its receiver is gone.
#include "app/ScreenWorkHandBack.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <type_traits>

class QThreadPool;

namespace SlideshowWorkers {

// Two threads: the shown picture and a neighbour at once.
QThreadPool& pool();

// Runs `work` on the pool and hands its picture to `deliver` on the GUI
// thread when `receiver` still exists then. Memory that runs out in it, in
// its telling or in its call back hands `ranOut`'s picture not made instead:
// the call back is made here, so the receiver never waits for ever. A quit
// ends the work and hands nothing back.
template <class Result, class Receiver>
void runHandingBack(const QPointer<Receiver>& receiver, std::function<Result()> work,
                    std::function<Result()> ranOut,
                    std::type_identity_t<std::function<void(Receiver&, Result)>> deliver);

template <class Result, class Receiver>
void runHandingBack(const QPointer<Receiver>& receiver, std::function<Result()> work,
                    std::function<Result()> ranOut,
                    std::type_identity_t<std::function<void(Receiver&, Result)>> deliver)
{
    ScreenWorkHandBack::start<Result>(
        pool(), QCoreApplication::instance(), std::move(work), std::move(ranOut),
        [receiver, deliver = std::move(deliver)](Result result) {
            if (Receiver* r = receiver.data())
                deliver(*r, std::move(result));
        });
}

} // namespace SlideshowWorkers
