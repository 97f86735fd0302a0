#pragma once
// The gallery upload panel's run: every spread of the album exported at the
// chosen size and uploaded to the chosen place, one after the other, on a
// thread of its own, while a timer on the GUI thread reports the progress.
//
// The run works on what it is given at the start: a copy of the album's
// spreads and an upload hook bound to a copy of the account, so the album
// may be edited and the panel closed meanwhile. The thread and the timer
// share the spread index and the done flag (atomics; the flag is set with
// release order after the thread's last error line and read with acquire
// order before the lines are read). Cancel, or deleting the run, stops the
// thread before the next spread and ends the transfer under way; what the
// thread uses lives until it ends.
#include "gallery/GalleryTransferWatch.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QThread;
class ZeelAlbum;

class GalleryUploadRun : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        bool ok = false;
        QString message; // why not, for the report
    };
    // Uploads one exported file; called on the upload thread.
    using Uploader = std::function<Outcome(const QString& file, const GalleryTransferWatch& watch)>;

    struct Job {
        QString service;
        std::shared_ptr<ZeelAlbum> album; // the copy the thread renders
        QString size;                     // the size menu's text
        QSize fullSize;                   // the album's output size in pixels
        double dpi = 300;
        Uploader upload; // none: the service has no upload here
        // A spread with a photo that could not be loaded is skipped, not drawn.
        bool skipOnLoaderMessage = false;
    };

    explicit GalleryUploadRun(QObject* parent = nullptr);
    ~GalleryUploadRun() override;

    // Makes the run's private folder, starts the thread and the timer.
    // False, with nothing started, when a run is on, the job has no album or
    // the folder cannot be made.
    bool start(Job job);
    // Stops the thread before its next spread and ends the transfer under
    // way; no report follows.
    void cancel();
    bool running() const;
    int spreadCount() const;
    // Tests run the timer faster than the panel's 700 ms.
    void setTickInterval(int milliseconds);
    // The thread while it exists (it deletes itself once it has ended).
    QPointer<QThread> thread() const { return m_thread; }

    static constexpr int kTickMilliseconds = 700;

signals:
    // The spread in work counted from 1, the album's spread count, and the
    // status suffix (the share of the current file sent).
    void progress(qint64 current, qint64 total, const QString& suffix);
    // Once per run, on the first tick after the thread ended (not after
    // Cancel): the failures, one line each.
    void finished(const QStringList& errors);

private:
    struct State;
    static void work(const std::shared_ptr<State>& state);
    void tick();

    std::shared_ptr<State> m_state;
    QTimer m_timer;
    QPointer<QThread> m_thread;
};
