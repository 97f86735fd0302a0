#pragma once
// The end of a test run as the program's own end: the event loop runs once
// more and quits, so what waits for the application's aboutToQuit (the
// decoding threads are drained there) has run before main returns and the
// statics go. Without it a decode still running met a half-destroyed
// program. The shared pool's work (an album let go on a worker) is waited
// for in the race detector's sight too, as the application object's end
// waits for it out of that sight.
#include "app/HandOff.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

inline int endOfRun(int result)
{
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    HandOff::waitForDone(*QThreadPool::globalInstance());
    return result;
}
