#include "net/TransferThreads.h"

#include "net/TransferRun.h"
#include "app/HandOff.h"
#include "app/ThreadStart.h"
#include "app/ThreadsAhead.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <atomic>

namespace {
std::atomic<int> stops{0};
std::atomic<int> running{0};

QThreadPool& pool()
{
    static QThreadPool threads;
    return threads;
}

// Transfers still running when the application object goes away would
// deliver their results into a program that is being torn down. They are
// waited for while the application and the objects they report to still
// exist; every transfer is bounded by its time-outs, so this cannot hang.
void waitForTransfers()
{
    HandOff::waitForDone(pool());
}
} // namespace

QThreadPool& Net::transferThreads()
{
    static const bool configured = [] {
        pool().setMaxThreadCount(16);
        ThreadsAhead::giveWorkerStacks(pool());
        qAddPostRoutine(waitForTransfers);
        return true;
    }();
    (void)configured;
    return pool();
}

void Net::stopTransfersUnderWay()
{
    ++stops;
    cutConnectionsUnderWay();
}

int Net::transferStops()
{
    return stops.load();
}

bool Net::transfersEnded()
{
    if (HandOff::waitForDone(transferThreads(), 0))
        return true;
    return ThreadStart::wasRefused() && running.load() == 0;
}

Net::TransferRunning::TransferRunning()
{
    ++running;
}

Net::TransferRunning::~TransferRunning()
{
    --running;
}
