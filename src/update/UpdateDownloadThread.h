#pragma once
// WindowMain.ThreadDownloadUpdate: runs the installer download on a thread
// of its own. Nothing waits for it: quitting (or destroying this control)
// cancels a running download, which then removes its partial file and ends
// by itself.
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class UpdateDownloadThread {
public:
    // The body to run; the default is the installer download.
    using Body = std::function<void(const std::atomic<bool>& cancelled)>;
    explicit UpdateDownloadThread(Body body = {});
    ~UpdateDownloadThread();
    UpdateDownloadThread(const UpdateDownloadThread&) = delete;
    UpdateDownloadThread& operator=(const UpdateDownloadThread&) = delete;

    // Starts the body unless it is running.
    void run();
    bool isRunning() const;
    // Asks a running body to stop; returns at once.
    void cancel();
    // Waits until the body has ended (tests); false when it has not within
    // the time.
    bool waitUntilDone(int milliseconds) const;

private:
    struct Job;
    Body m_body;
    std::shared_ptr<Job> m_job;
};
