#include "output/ZeelThread.h"

#include "app/WorkerThreads.h"
#include "app/HandOff.h"
#include "app/TaskMemory.h"
#include "app/WorkStop.h"
#include "output/ZeelAlbum.h"
#include "output/ZeelRun.h"
#include "render/RenderSetup.h"

ZeelThread::ZeelThread(QObject* parent) : QThread(parent) {}

ZeelThread::~ZeelThread()
{
    progress.requestCancel();
    HandOff::wait(*this);
}

void ZeelThread::prepare(ZeelJob job, std::unique_ptr<ZeelAlbum> album)
{
    // The run before is over: what it did last is seen here.
    HandOff::acquired(this);
    m_job = std::move(job);
    m_album = std::move(album);
    m_openAlbum = OpenAlbum::current();
    m_settings = WorkerSettings::now();
    progress.reset();
}

void ZeelThread::run()
{
    WorkerThreads::enter();
    if (!m_album) {
        progress.finish(ZeelProgress::Outcome::Failed);
        return;
    }
    const bool told = TaskMemory::run(
        [this] {
            // Placed on the album as it was when the run was handed over:
            // the live album is the GUI thread's.
            const OpenAlbum::StandIn album(m_openAlbum);
            // And drawn, converted and centred with the settings as they
            // were then: the store is the GUI thread's.
            const WorkerSettings::StandIn settings(m_settings);
            // The whole run sharpens with the settings it started with.
            const GroupHooks::SharpenerScope sharpening(m_job.sharpening
                                                            ? RenderSetup::sharpenerFor(*m_job.sharpening)
                                                            : GroupHooks::currentSharpener());
            // A Cancel or a quit ends the spread in hand where it is: its
            // photos' decodes, their sharpening and its drawing (the spread
            // being written meanwhile has no stop: it is written whole).
            const WorkStop::Scope stop(progress.stopSignal());
            ZeelRun zeel(m_job, *m_album, progress);
            m_modeAfterRun
                = ZeelPagePlan::restoredMode(ZeelPagePlan::runMode(m_job.storedMode, m_job.startRightEndLeft));
            zeel.processList();
        },
        // Memory that ran out beyond the run's own handling (as it was set
        // up, or as it ended) still ends it, failed, and says why.
        [this] {
            if (progress.done())
                return;
            progress.addWarning(ZeelRun::outOfMemoryText());
            progress.finish(ZeelProgress::Outcome::Failed);
        });
    // Not even the warning found memory: the run still ends, or the window
    // would wait for it for ever, and the warning is added as it is read.
    if (!told && !progress.done())
        progress.finishUntold(ZeelProgress::Outcome::Failed, ZeelRun::outOfMemoryText());
    m_album.reset();
    HandOff::threadEnding(this);
}
