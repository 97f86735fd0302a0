#pragma once
// Export Used Images beside the window: the copying runs on a thread of its
// own from the plan's values (paths only, never the album), tells its
// progress after each file, and stops at Cancel within a megabyte of the
// copy under way (that copy leaves nothing behind). A quit at any moment is
// answered by stop().
#include "editor/strip/UsedImagesExport.h"

#include <QObject>
#include <functional>
#include <memory>

class UsedImagesExportRun : public QObject {
    Q_OBJECT
public:
    explicit UsedImagesExportRun(UsedImagesExport::Plan plan, QObject* parent = nullptr);
    // A run still under way is cancelled; its thread ends on its own and
    // nothing more is told.
    ~UsedImagesExportRun() override;

    const UsedImagesExport::Plan& plan() const { return m_plan; }
    void start();
    bool running() const { return m_running; }
    // The run ends before its next file (or megabyte); finished follows.
    void cancel();
    // Cancels and waits for the thread to let go: nothing more is told.
    void stop();

    // Tests: called on the run's thread before each file, with the files
    // done so far and whether the run has been told to end.
    using FileHook = std::function<void(qsizetype done, const std::function<bool()>& cancelled)>;
    static void setBeforeEachFile(FileHook hook);

signals:
    void progressed(qsizetype done, qsizetype total);
    void finished(const UsedImagesExport::Outcome& outcome);

private:
    struct Shared;
    UsedImagesExport::Plan m_plan;
    std::shared_ptr<Shared> m_shared;
    bool m_running = false;
};
