#pragma once
// A drop on the canvas is taken in by its drop event and handled from the
// event loop once the drag has ended (editor/drops/DropLater): a test that
// sends the drop event runs the events until every drop taken in is handled.
#include "support/Patience.h"
#include "editor/drops/DropLater.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

// True once no drop taken in waits or is being handled (at most `limitMs`).
inline bool waitForDropsHandled(int limitMs = Patience::kMs)
{
    QElapsedTimer timer;
    timer.start();
    while (DropLater::underWay() > 0 && timer.elapsed() < limitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (DropLater::underWay() > 0)
            QThread::msleep(1);
    }
    return DropLater::underWay() == 0;
}
