#pragma once
// The editor's decoding threads: two to four threads that decode photos for
// the window (the canvas's pictures, the crop panel's full picture, a
// background or a relinked photo), at the window's own priority: they share
// locks with the window (the C library's heap, Qt's queue of the window's
// events, the address space), and a worker below it, kept off its processor
// by other programs while it held one, held the window up to 900 ms. They
// belong to no window, so closing one never waits for them; at the program's
// end the decodes not yet started are dropped and only those running are
// waited for.
//
// run() hands one piece of work to them (ahead of the work of a lower
// `priority` still waiting) and its result back to the GUI thread, to a
// receiver that may be gone by then (a closed dialog): a result for a
// receiver that went is dropped. The work reads the settings as they
// were when it was handed over (WorkerSettings). Memory that runs out in
// the work ends it, and `ranOut` makes the failed result the receiver is
// given instead (a picture not made, with what is to be told of it).
//
// All of it is work whose result only the open album and its window take
// (a picture for the screen, Fix Orientation's copies the album would be
// pointed at): it runs under WorkStop::screenWork(), so a quit ends it where
// its decodes and loops ask (a decode between its rows, the fix between two
// photos) instead of the program's end waiting for the rest; a piece the
// quit stopped hands nothing back.
#include "app/HandOff.h"
#include "app/ScreenWorkHandBack.h"
#include "prefs/WorkerSettings.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <functional>
#include <memory>

namespace DecodingThreads {

QThreadPool& pool();

template <class Result>
void run(QObject* receiver, std::function<Result()> work, std::function<void(Result)> done,
         std::function<Result()> ranOut, int priority = 0)
{
    QPointer<QObject> guard(receiver);
    ScreenWorkHandBack::start<Result>(
        pool(), qApp,
        [work = std::move(work), settings = WorkerSettings::now()] {
            const WorkerSettings::StandIn asHandedOver(settings);
            return work();
        },
        std::move(ranOut),
        [guard, done = std::move(done)](Result result) {
            if (guard)
                done(std::move(result));
        },
        priority);
}

} // namespace DecodingThreads
