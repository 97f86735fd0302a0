#include "slideshow/SlideshowWorkers.h"

#include "app/HandOff.h"
#include "app/TaskMemory.h"
#include "app/ThreadsAhead.h"
#include "app/WorkStop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QRunnable>
#include <QThreadPool>

namespace SlideshowWorkers {

QThreadPool& pool()
{
    static QThreadPool* workers = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(2);
        ThreadsAhead::giveWorkerStacks(*p);
        // The program waits for a render under way only when it quits.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, p, [p] {
                HandOff::clear(*p);
                HandOff::waitForDone(*p);
            });
        return p;
    }();
    return *workers;
}

void run(std::function<void()> work, std::function<void()> ranOut)
{
    // A quit has no use for the picture and ends its decode or drawing.
    const WorkStop::Signal stop = WorkStop::screenWork();
    TaskMemory::start(
        pool(), [work = std::move(work), stop] { WorkStop::runStoppable(stop, work); },
        [ranOut = std::move(ranOut), stop] {
            if (!stop->load())
                ranOut();
        });
}

void postToGui(std::function<void()> call)
{
    HandOff::queue(QCoreApplication::instance(), std::move(call));
}

} // namespace SlideshowWorkers
