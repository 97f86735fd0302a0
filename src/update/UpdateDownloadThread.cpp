#include "update/UpdateDownloadThread.h"
#include "app/ThreadStart.h"

#include "update/SoftwareUpdate.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct UpdateDownloadThread::Job {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable ended;
    bool running = true;
};

UpdateDownloadThread::UpdateDownloadThread(Body body)
    : m_body(body ? std::move(body) : Body(SoftwareUpdate::downloadInstaller))
{
}

UpdateDownloadThread::~UpdateDownloadThread()
{
    cancel();
}

void UpdateDownloadThread::run()
{
    if (isRunning())
        return;
    auto job = std::make_shared<Job>();
    m_job = job;
    const bool started = ThreadStart::detached([job, body = m_body] {
        // A worker catches at its top: nothing escapes into the runtime.
        try {
            body(job->cancelled);
        } catch (...) {
        }
        std::lock_guard lock(job->mutex);
        job->running = false;
        job->ended.notify_all();
    });
    if (!started) {
        std::lock_guard lock(job->mutex);
        job->running = false;
    }
}

bool UpdateDownloadThread::isRunning() const
{
    if (!m_job)
        return false;
    std::lock_guard lock(m_job->mutex);
    return m_job->running;
}

void UpdateDownloadThread::cancel()
{
    if (m_job)
        m_job->cancelled = true;
}

bool UpdateDownloadThread::waitUntilDone(int milliseconds) const
{
    if (!m_job)
        return true;
    std::unique_lock lock(m_job->mutex);
    return m_job->ended.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return !m_job->running; });
}
