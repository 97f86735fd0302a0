#include "albums/HomeScreenThreads.h"

#include "app/HandOff.h"
#include "app/WorkerPriority.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <algorithm>

namespace {
QThreadPool* makePool(bool waitAtTheEnd)
{
    auto* p = new QThreadPool;
    p->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, p, [p, waitAtTheEnd] {
            p->clear();
            if (waitAtTheEnd)
                HandOff::waitForDone(*p);
        });
    return p;
}
} // namespace

QThreadPool& HomeScreenThreads::albumFiles()
{
    static QThreadPool* threads = makePool(false);
    return *threads;
}

QThreadPool& HomeScreenThreads::coverPhotos()
{
    static QThreadPool* threads = makePool(true);
    return *threads;
}

void HomeScreenThreads::lowerThisThread()
{
    WorkerPriority::lowerThisThread(WorkerPriority::Work::OnScreen);
}
