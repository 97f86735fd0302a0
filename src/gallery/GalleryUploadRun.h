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
// order before the lines are read). stop() ends the transfer under way and
// lets the run finish with what went up; cancel(), or deleting the run,
// does the same without a report; what the thread uses lives until it
// ends. The first upload that finds the service out of reach ends the run
// as well, and so does the first refusal that every spread after it would
// meet (a sign-in refused, a 4xx, the service's own error, an answer that
// cannot be read): the spreads after it would only fail the same way. A
// busy service (429), which did nothing with the spread, gets it again
// after a short pause, a few times, before it ends the run the same way; a
// spread the service may have taken is never sent again.
#include "gallery/GalleryTransferWatch.h"
#include "gallery/GalleryUnansweredSpreads.h"
#include "model/OpenAlbum.h"
#include "prefs/PreferenceValues.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QThread;
class ZeelAlbum;

class GalleryUploadRun : public QObject {
    Q_OBJECT
public:
    using Outcome = GalleryUploadOutcome;
    // How the last run ended, for its report: read it in a slot of
    // `finished`.
    struct Ending {
        qint64 spreads = 0;
        // The spreads (from 0) the run was to send, in album order; empty:
        // every spread.
        QList<int> only;
        QList<int> uploaded; // indexes of the spreads the service took
        // Indexes of the spreads sent whole that no answer told of (lost,
        // cut, the service's error or a page, a Cancel while the answer was
        // awaited): the service may have taken them.
        QList<int> mayHave;
        bool stopped = false;     // stop() ended it
        bool unreachable = false; // the service could not be reached
        // Why the service's answer ended the run (its refusal of every
        // spread, or its being busy still after the tries), told once;
        // empty when none did.
        QString refusal;
        int refusedSpread = -1; // the index of the spread it answered so
        bool signInRefused = false; // that answer refused the account's sign-in
        int tries = 0;          // how often that spread was sent
        // The spread whose whole file had gone out when Cancel came; -1
        // when none had.
        int cancelledAfterSending = -1;
    };
    // How often, and after what pause, a spread a busy service did not take
    // is sent again. One table, which tests shorten.
    struct Retries {
        int again = 3;              // sent again at most this often
        int firstPauseMs = 2000;    // doubled before each further try
        int longestPauseMs = 30000; // no pause is longer, the service's own included
    };
    static Retries& retries();
    // The pause before sending again for the retry-th time (from 0), in ms;
    // a "Retry-After" the service gave (seconds, negative when none) comes
    // first. Negative: not again (it asks for longer than the longest pause).
    static int pauseBefore(int retry, int retryAfterSeconds);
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
        // The album's identity, its project file (empty: never saved) and
        // the place uploaded to, under which each spread is recorded before
        // it is sent and settled by its answer (GalleryUnansweredSpreads);
        // no identity: nothing is recorded.
        QString recordAlbum;
        QString recordFile;
        QString recordPlace;
        // Set while no album file holds the album (never saved, say): the
        // records say so, to be told once it has gone.
        std::optional<GalleryUnansweredSpreads::HeldByNoFile> recordHeldByNoFile;
        // The spreads (from 0) to send, in album order; empty: every spread.
        QList<int> only;
    };

    // What a run's pictures are made with besides its job: the open
    // album's size (the spreads' groups are placed on it) and the settings
    // (every spread is drawn, converted and sharpened with them), taken on
    // the GUI thread.
    struct Taken {
        std::optional<OpenAlbum::Size> openAlbum;
        PreferenceValues settings;
        static Taken now();
    };
    // The digests (GallerySpreadExport::digestOf) of the pictures a run of
    // `job` would send now for `spreads` (from 0), each made as the run
    // makes it with `taken`, on the calling thread (never the GUI thread: it
    // renders). A spread it could not make, or one not in the album, has an
    // empty digest. `stopped`, asked before each spread, ends it early: the
    // spreads not made then have no entry. `making(spread, of)` comes before
    // each: its place among them, from 1, and their count. The test hook
    // of setBeforeEachSpread is called before each too, on this thread.
    static QHash<int, QString> picturesNow(const Job& job, const QList<int>& spreads, const Taken& taken,
                                           const std::function<bool()>& stopped,
                                           const std::function<void(int spread, int of)>& making = {});

    explicit GalleryUploadRun(QObject* parent = nullptr);
    ~GalleryUploadRun() override;

    // Makes the run's private folder, starts the thread and the timer (GUI
    // thread: the spreads are placed on the album open now). False, with
    // nothing started, when a run is on, the job has no album or the folder
    // cannot be made.
    bool start(Job job);
    // Ends the transfer under way and sends nothing more; `finished`
    // follows once the thread has ended, with an ending that says so. No
    // `progress` follows: the run is stopping, not uploading.
    void stop();
    // As stop(), but nothing follows: the run is dropped at once.
    void cancel();
    const Ending& lastEnding() const { return m_lastEnding; }
    bool running() const;
    int spreadCount() const;
    // Tests run the timer faster than the panel's 700 ms.
    void setTickInterval(int milliseconds);
    // Tests: called on the run's thread before each spread is exported,
    // with its index and whether the run has been asked to stop (a test
    // holds the run there while its window is worked on). Taken by each
    // run when it starts, and by picturesNow.
    using SpreadHook = std::function<void(int spread, const std::function<bool()>& stopped)>;
    static void setBeforeEachSpread(SpreadHook hook);
    // The thread while it exists (it deletes itself once it has ended).
    QPointer<QThread> thread() const { return m_thread; }

    static constexpr int kTickMilliseconds = 700;

signals:
    // The spread in work counted from 1, the album's spread count, and the
    // status suffix (the share of the current file sent).
    void progress(qint64 current, qint64 total, const QString& suffix);
    // Once per run, on the first tick after the thread ended (not after
    // cancel()): the failures, one line each; lastEnding() tells the rest.
    void finished(const QStringList& errors);

private:
    struct State;
    static void work(const std::shared_ptr<State>& state);
    void tick();

    std::shared_ptr<State> m_state;
    QTimer m_timer;
    QPointer<QThread> m_thread;
    Ending m_lastEnding;
};
