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
#include <optional>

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
    // The end's call back is made here: a run whose end finds no memory to
    // be told (nor to be put together) still ends its window, as stopped
    // where it was for memory.
    struct End {
        std::optional<UsedImagesExport::Outcome> outcome;
        std::atomic<qsizetype> told{-1};
        std::atomic<qsizetype> outOf{0};
    };
    const auto end = std::make_shared<End>();
    end->outOf = plan.distinctCount();
    const auto ended = std::make_shared<HandOff::HandBack>(this, [run = this, end] {
        if (!run->m_running)
            return;
        run->m_running = false;
        emit run->finished(end->outcome ? *end->outcome
                                        : UsedImagesExport::stoppedWithoutMemory(std::max<qsizetype>(end->told, 0),
                                                                                  end->outOf));
    });
    HandOff::start(exportThread(), [shared, plan, hook, end, ended] {
        TaskMemory::run(
            [&] {
                qsizetype hooked = -1;
                end->outcome = UsedImagesExport::copyInto(plan, [&](qsizetype done, qsizetype total) {
                    if (shared->cancelled)
                        return false;
                    // Once for each file: the window's bar moves by files.
                    if (done != end->told) {
                        end->told = done;
                        end->outOf = total;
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
                });
            },
            // The run ends where it was: the files the folder held for the
            // design by then are told, and why it stopped.
            [&] {
                end->outcome = UsedImagesExport::stoppedWithoutMemory(std::max<qsizetype>(end->told, 0), end->outOf);
            });
        ended->send();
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
