#include "editor/pictures/DecodingThreads.h"

#include "app/ThreadsAhead.h"

#include <QThread>
#include <algorithm>

QThreadPool& DecodingThreads::pool()
{
    static QThreadPool* threads = ThreadsAhead::programPool(std::clamp(QThread::idealThreadCount() / 2, 2, 4));
    return *threads;
}
