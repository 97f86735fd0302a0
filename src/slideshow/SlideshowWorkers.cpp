#include "slideshow/SlideshowWorkers.h"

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
        // The program waits for a render under way only when it quits.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, p, [p] {
                p->clear();
                p->waitForDone();
            });
        return p;
    }();
    return *workers;
}

void run(std::function<void()> work)
{
    pool().start(QRunnable::create(std::move(work)));
}

void postToGui(std::function<void()> call)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

} // namespace SlideshowWorkers
