#include "editor/strip/UsedImagesExportRun.h"

#include "app/HandOff.h"
#include "app/TaskMemory.h"
#include "app/ThreadsAhead.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// The export's own thread, parented to the application: quitting never pulls
// the program from under a copy.
QThreadPool& exportThread()
{
    static QPointer<QThreadPool> pool;
    return ThreadsAhead::oneThreadOfTheApplication(pool);
}

std::mutex hookLock;
UsedImagesExportRun::FileHook& beforeEachFile()
{
    static UsedImagesExportRun::FileHook hook;
    return hook;
}

UsedImagesExportRun::FileHook currentHook()
{
    std::lock_guard lock(hookLock);
    return beforeEachFile();
}

} // namespace

struct UsedImagesExportRun::Shared {
    std::atomic<bool> cancelled{false};
    // The run to tell, cleared when it goes; what is queued to it while it
    // lives is dropped if it goes before delivery.
    QMutex lock;
    UsedImagesExportRun* receiver = nullptr;
    void tell(std::function<void(UsedImagesExportRun&)> what)
    {
        QMutexLocker locked(&lock);
        if (!receiver)
            return;
        UsedImagesExportRun* run = receiver;
        HandOff::queue(run, [run, what] { what(*run); });
    }
};

UsedImagesExportRun::UsedImagesExportRun(UsedImagesExport::Plan plan, QObject* parent)
    : QObject(parent), m_plan(std::move(plan)), m_shared(std::make_shared<Shared>())
{
    m_shared->receiver = this;
}

UsedImagesExportRun::~UsedImagesExportRun()
{
    m_shared->cancelled = true;
    QMutexLocker locked(&m_shared->lock);
    m_shared->receiver = nullptr;
}

void UsedImagesExportRun::setBeforeEachFile(FileHook hook)
{
    std::lock_guard lock(hookLock);
    beforeEachFile() = std::move(hook);
}

void UsedImagesExportRun::start()
{
    if (m_running)
        return;
    m_running = true;
    const std::shared_ptr<Shared> shared = m_shared;
    const UsedImagesExport::Plan plan = m_plan;
    const FileHook hook = currentHook();
    HandOff::start(exportThread(), [shared, plan, hook] {
        qsizetype told = -1;
        qsizetype outOf = plan.distinctCount();
        const auto tellFinished = [&shared](const UsedImagesExport::Outcome& outcome) {
            shared->tell([outcome](UsedImagesExportRun& run) {
                if (!run.m_running)
                    return;
                run.m_running = false;
                emit run.finished(outcome);
            });
        };
        TaskMemory::run(
            [&] {
                qsizetype hooked = -1;
                tellFinished(UsedImagesExport::copyInto(plan, [&](qsizetype done, qsizetype total) {
                    if (shared->cancelled)
                        return false;
                    // Once for each file: the window's bar moves by files.
                    if (done != told) {
                        told = done;
                        outOf = total;
                        shared->tell([done, total](UsedImagesExportRun& run) {
                            if (run.m_running)
                                emit run.progressed(done, total);
                        });
                    }
                    if (hook && done != hooked) {
                        hooked = done;
                        hook(done, [shared] { return shared->cancelled.load(); });
                    }
                    if (shared->cancelled)
                        return false;
                    return true;
                }));
            },
            // The run ends where it was: the files the folder held for the
            // design by then are told, and why it stopped.
            [&] { tellFinished(UsedImagesExport::stoppedWithoutMemory(std::max<qsizetype>(told, 0), outOf)); });
    });
}

void UsedImagesExportRun::cancel()
{
    m_shared->cancelled = true;
}

void UsedImagesExportRun::stop()
{
    m_shared->cancelled = true;
    if (!m_running)
        return;
    m_running = false;
    HandOff::waitForDone(exportThread());
}
