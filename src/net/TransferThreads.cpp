#include "net/TransferThreads.h"

#include <QThreadPool>

QThreadPool& Net::transferThreads()
{
    // Every transfer is bounded by its time-outs, so waiting for the pool
    // when the program ends cannot hang for long.
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(16);
        return true;
    }();
    (void)configured;
    return pool;
}
