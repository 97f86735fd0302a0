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

} // namespace SlideshowWorkers
