#include "albums/HomeScreenThreads.h"

#include "app/WorkerPriority.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <algorithm>

QThreadPool& HomeScreenThreads::pool()
{
    static QThreadPool* threads = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, p, [p] {
                p->clear();
                p->waitForDone();
            });
        return p;
    }();
    return *threads;
}

void HomeScreenThreads::lowerThisThread()
{
    WorkerPriority::lowerThisThread(WorkerPriority::Work::OnScreen);
}
