#include "editor/pictures/DecodingThreads.h"

#include "app/WorkerPriority.h"
#include "app/ThreadsAhead.h"

#include <QThread>
#include <algorithm>

QThreadPool& DecodingThreads::pool()
{
    static QThreadPool* threads = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 2, 4));
        ThreadsAhead::startAll(*p);
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, p, [p] {
                p->clear();
                p->waitForDone();
            });
        return p;
    }();
    return *threads;
}

void DecodingThreads::lowerThisThread()
{
    WorkerPriority::lowerThisThread(WorkerPriority::Work::OnScreen);
}
