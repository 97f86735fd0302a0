#include "slideshow/SlideshowWorkers.h"

#include "app/HandOff.h"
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

void run(std::function<void()> work)
{
    // A quit has no use for the picture and ends its decode or drawing.
    HandOff::start(pool(), [work = std::move(work), stop = WorkStop::screenWork()] {
        WorkStop::runStoppable(stop, work);
    });
}

void postToGui(std::function<void()> call)
{
    HandOff::queue(QCoreApplication::instance(), std::move(call));
}

} // namespace SlideshowWorkers
