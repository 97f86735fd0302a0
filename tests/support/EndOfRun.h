#pragma once
// The end of a test run as the program's own end: the event loop runs once
// more and quits, so what waits for the application's aboutToQuit (the
// decoding threads are drained there) has run before main returns and the
// statics go. Without it a decode still running met a half-destroyed
// program.
#include <QCoreApplication>
#include <QTimer>

inline int endOfRun(int result)
{
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    return result;
}
