#pragma once
// The threads on which the slideshow and the image preview prepare their
// pictures, and the way results come back. The pool belongs to no window, so
// closing a window never waits for it; a result is handed to the GUI thread
// and dropped there when its receiver is gone.
#include <QObject>
#include <QPointer>
#include <functional>

class QThreadPool;

namespace SlideshowWorkers {

// Two threads: the shown picture and a neighbour at once.
QThreadPool& pool();

// Runs `work` on the pool; memory that runs out in it ends it, and
// `ranOut` hands back the picture not made instead.
void run(std::function<void()> work, std::function<void()> ranOut);

// Runs `deliver` on the GUI thread when `receiver` still exists then.
template <class Receiver, class Deliver>
void handBack(const QPointer<Receiver>& receiver, Deliver deliver);

// Posts a call to the GUI thread's event loop.
void postToGui(std::function<void()> call);

template <class Receiver, class Deliver>
void handBack(const QPointer<Receiver>& receiver, Deliver deliver)
{
    postToGui([receiver, deliver = std::move(deliver)]() mutable {
        if (Receiver* r = receiver.data())
            deliver(*r);
    });
}

} // namespace SlideshowWorkers
