#include "gallery/GalleryUploadRun.h"

#include "app/WorkerThreads.h"
#include "app/HandOff.h"

#include "gallery/GallerySpreadExport.h"
#include "gallery/GalleryUnansweredSpreads.h"
#include "gallery/GalleryUploadReport.h"
#include "model/OpenAlbum.h"
#include "output/ZeelAlbum.h"
#include "prefs/WorkerSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <new>
#include <mutex>

struct GalleryUploadRun::State {
    Job job;
    // The open album's size and the settings when the run started.
    Taken taken;
    int spreads = 0;
    // Private (mode 0700), so no other user can put a link where a spread
    // is written; removed with the state, when the thread has ended.
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/folvane-gallery-XXXXXX")};
    std::atomic<qint64> current{0};
    std::atomic<bool> done{false};
    std::atomic<bool> stop{false};
    std::atomic<int> sentPercent{-1};
    std::atomic<bool> pausing{false}; // waiting to send a spread again
    std::atomic<bool> stopAsked{false};
    // Written by the thread until `done` is set, read by the GUI thread only
    // after it has seen `done`.
    QStringList errors;
    QList<int> uploaded;
    QList<int> mayHave;
    bool unreachable = false;
    QString refusal;
    int refusedSpread = -1;
    bool signInRefused = false;
    int tries = 0;
    int cancelledAfterSending = -1;
    // Memory ran out and stopped the run: its line is added on the GUI
    // thread, as the run's end is read, for the thread may find no memory
    // to add it.
    bool ranOutOfMemory = false;
    SpreadHook beforeEachSpread;
    // The upload hook may hold objects of the GUI thread: its last reference
    // goes there, through a call back made as the run starts (the thread
    // may find no memory to make one as it ends).
    std::shared_ptr<Uploader> hookToLetGo = std::make_shared<Uploader>();
    std::unique_ptr<HandOff::HandBack> letTheHookGo;
};

namespace {
std::mutex hookLock;
GalleryUploadRun::SpreadHook& beforeEachSpread()
{
    static GalleryUploadRun::SpreadHook hook;
    return hook;
}
} // namespace

void GalleryUploadRun::setBeforeEachSpread(SpreadHook hook)
{
    std::lock_guard lock(hookLock);
    beforeEachSpread() = std::move(hook);
}

GalleryUploadRun::Retries& GalleryUploadRun::retries()
{
    static Retries table;
    return table;
}

int GalleryUploadRun::pauseBefore(int retry, int retryAfterSeconds)
{
    const Retries& r = retries();
    if (retryAfterSeconds >= 0) {
        if (qint64(retryAfterSeconds) * 1000 > r.longestPauseMs)
            return -1;
        return retryAfterSeconds * 1000;
    }
    qint64 pause = r.firstPauseMs;
    for (int i = 0; i < retry && pause < r.longestPauseMs; ++i)
        pause *= 2;
    return int(qMin<qint64>(pause, r.longestPauseMs));
}

GalleryUploadRun::Taken GalleryUploadRun::Taken::now()
{
    return Taken{OpenAlbum::current(), WorkerSettings::now()};
}

QHash<int, QString> GalleryUploadRun::picturesNow(const Job& job, const QList<int>& spreads, const Taken& taken,
                                                  const std::function<bool()>& stopped,
                                                  const std::function<void(int spread, int of)>& making)
{
    QHash<int, QString> pictures;
    if (!job.album)
        return pictures;
    SpreadHook hook;
    {
        std::lock_guard lock(hookLock);
        hook = beforeEachSpread();
    }
    const OpenAlbum::StandIn album(taken.openAlbum);
    const WorkerSettings::StandIn settings(taken.settings);
    // Private, as the run's own folder is.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/folvane-gallery-XXXXXX"));
    int count = 0;
    for (int k : spreads) {
        if (stopped && stopped())
            break;
        if (making)
            making(++count, int(spreads.size()));
        if (hook)
            hook(k, [&stopped] { return stopped && stopped(); });
        QStringList lines; // a run tells them; a comparison needs only the picture
        const QString file = folder.isValid() ? GallerySpreadExport::exportSpread(
                                                    *job.album, k, job.size, job.fullSize, job.dpi, folder.path(),
                                                    lines, job.skipOnLoaderMessage)
                                              : QString();
        pictures.insert(k, file.isEmpty() ? QString() : GallerySpreadExport::digestOf(file));
        if (!file.isEmpty())
            QFile::remove(file);
    }
    return pictures;
}

GalleryUploadRun::GalleryUploadRun(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(kTickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &GalleryUploadRun::tick);
}

GalleryUploadRun::~GalleryUploadRun()
{
    cancel();
}

void GalleryUploadRun::setTickInterval(int milliseconds)
{
    m_timer.setInterval(milliseconds);
}

bool GalleryUploadRun::running() const
{
    return m_state != nullptr;
}

int GalleryUploadRun::spreadCount() const
{
    return m_state ? m_state->spreads : 0;
}

bool GalleryUploadRun::start(Job job)
{
    if (m_state || !job.album)
        return false;
    auto state = std::make_shared<State>();
    if (!state->folder.isValid())
        return false;
    state->spreads = job.album->spreadCount();
    state->job = std::move(job);
    state->taken = Taken::now();
    {
        std::lock_guard lock(hookLock);
        state->beforeEachSpread = beforeEachSpread();
    }
    state->letTheHookGo = std::make_unique<HandOff::HandBack>(QCoreApplication::instance(),
                                                              [hook = state->hookToLetGo] {});
    m_state = state;
    m_thread = QThread::create([state] {
        WorkerThreads::enter();
        work(state);
    });
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_thread->start();
    m_timer.start();
    return true;
}

void GalleryUploadRun::stop()
{
    if (!m_state)
        return;
    m_state->stopAsked.store(true, std::memory_order_relaxed);
    m_state->stop.store(true, std::memory_order_release);
}

void GalleryUploadRun::cancel()
{
    m_timer.stop();
    if (m_state)
        m_state->stop.store(true, std::memory_order_release);
    m_state.reset();
}

void GalleryUploadRun::tick()
{
    if (!m_state)
        return;
    if (m_state->done.load(std::memory_order_acquire)) {
        // Off first, so one run never finishes twice.
        m_timer.stop();
        QStringList errors = m_state->errors;
        if (m_state->ranOutOfMemory)
            errors << QStringLiteral("The upload stopped: there was not enough memory to go on. Try closing any "
                                     "running programs.");
        m_lastEnding = Ending{};
        m_lastEnding.spreads = m_state->spreads;
        m_lastEnding.only = m_state->job.only;
        m_lastEnding.uploaded = m_state->uploaded;
        m_lastEnding.mayHave = m_state->mayHave;
        m_lastEnding.stopped = m_state->stopAsked.load(std::memory_order_relaxed);
        m_lastEnding.unreachable = m_state->unreachable;
        m_lastEnding.refusal = m_state->refusal;
        m_lastEnding.refusedSpread = m_state->refusedSpread;
        m_lastEnding.signInRefused = m_state->signInRefused;
        m_lastEnding.tries = m_state->tries;
        m_lastEnding.cancelledAfterSending = m_state->cancelledAfterSending;
        m_state.reset();
        emit finished(errors);
        return;
    }
    // After Cancel the status line says the run is stopping; it never goes
    // back to a spread in work.
    if (m_state->stopAsked.load(std::memory_order_relaxed))
        return;
    const QString suffix = m_state->pausing.load(std::memory_order_relaxed)
                               ? GalleryUploadReport::pausingSuffix(m_state->job.service)
                               : GalleryUploadReport::sentSuffix(m_state->sentPercent.load(std::memory_order_relaxed));
    // A run of some spreads counts those: "Uploading 1 of 2" for spread 3.
    const int current = int(m_state->current.load(std::memory_order_relaxed));
    const QList<int>& only = m_state->job.only;
    if (only.isEmpty())
        emit progress(current + 1, m_state->spreads, suffix);
    else
        emit progress(std::max<qsizetype>(only.indexOf(current), 0) + 1, only.size(), suffix);
}

namespace {
QString spreadLine(int index, const QString& message)
{
    return QStringLiteral("Spread %1: ").arg(index + 1) + message;
}

// Waits the pause out; false when Cancel came first.
bool pauseUnlessStopped(int milliseconds, const std::atomic<bool>& stop)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!stop.load(std::memory_order_acquire)) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return true;
        QThread::msleep(quint64(qMin<qint64>(left, 20)));
    }
    return false;
}
} // namespace

// One spread to the service, sent again after a pause while the service is
// busy, as often as the table allows; tries counts the sendings.
static GalleryUploadRun::Outcome uploadWhileBusy(const GalleryUploadRun::Uploader& upload, const QString& file,
                                                 const GalleryTransferWatch& watch, std::atomic<bool>& pausing,
                                                 std::atomic<int>& sentPercent, int& tries)
{
    GalleryUploadRun::Outcome outcome = upload(file, watch);
    tries = 1;
    for (int retry = 0; !outcome.ok && outcome.refusal == GalleryRefusal::Busy && !watch.stopped()
                        && retry < GalleryUploadRun::retries().again;
         ++retry) {
        const int pause = GalleryUploadRun::pauseBefore(retry, outcome.retryAfterSeconds);
        if (pause < 0)
            break;
        pausing.store(true, std::memory_order_relaxed);
        const bool waited = pauseUnlessStopped(pause, *watch.stop);
        pausing.store(false, std::memory_order_relaxed);
        if (!waited)
            break;
        sentPercent.store(-1, std::memory_order_relaxed);
        outcome = upload(file, watch);
        ++tries;
    }
    return outcome;
}

void GalleryUploadRun::work(const std::shared_ptr<State>& state)
{
    Job& job = state->job;
    const OpenAlbum::StandIn album(state->taken.openAlbum);
    const WorkerSettings::StandIn settings(state->taken.settings);
    GalleryTransferWatch watch;
    watch.stop = &state->stop;
    watch.sent = [&state](qint64 sent, qint64 total) {
        state->sentPercent.store(total > 0 ? int(sent * 100 / total) : -1, std::memory_order_relaxed);
    };
    try {
        if (!job.upload) {
            state->errors << QStringLiteral("Folvane can't upload to ") + job.service + QStringLiteral(" yet.");
        } else {
            const int last = state->spreads - 1;
            int lostLine = -1; // the line of a spread whose connection broke off
            bool sentOne = false;
            for (int k = 0; k <= last; ++k) {
                if (state->stop.load(std::memory_order_acquire))
                    break;
                if (!job.only.isEmpty() && !job.only.contains(k))
                    continue;
                state->current.store(k, std::memory_order_relaxed);
                state->sentPercent.store(-1, std::memory_order_relaxed);
                if (state->beforeEachSpread)
                    state->beforeEachSpread(k, [&state] { return state->stop.load(std::memory_order_acquire); });
                QString noRoom;
                const QString file = GallerySpreadExport::exportSpread(*job.album, k, job.size, job.fullSize,
                                                                       job.dpi, state->folder.path(), state->errors,
                                                                       job.skipOnLoaderMessage, &noRoom);
                if (!noRoom.isEmpty()) {
                    // The computer's disk takes no more: every spread after
                    // it would fail the same way. Told once.
                    state->refusal = QStringLiteral("its picture could not be written on this computer (") + noRoom
                                     + QStringLiteral(")");
                    state->refusedSpread = k;
                    state->tries = 0;
                    break;
                }
                if (file.isEmpty())
                    continue; // the export has added its line
                if (!state->stop.load(std::memory_order_acquire)) {
                    // Recorded before it is sent, with the picture it sends:
                    // a kill, a log-out or a crash while its answer is
                    // awaited leaves the record.
                    const bool recorded = !job.recordAlbum.isEmpty();
                    bool recordedBefore = false;
                    QString unrecorded;
                    const QString picture = recorded ? GallerySpreadExport::digestOf(file) : QString();
                    GalleryUnansweredSpreads::Sending sent;
                    sent.spread = k;
                    sent.picture = picture;
                    sent.firstOfRun = !sentOne;
                    sent.albumSpreads = state->spreads;
                    sent.size = job.size;
                    if (recorded && !GalleryUnansweredSpreads::sending(job.recordAlbum, job.recordFile, job.recordPlace,
                                                                       sent, &recordedBefore, &unrecorded,
                                                                       job.recordHeldByNoFile)) {
                        state->refusal = QStringLiteral("Folvane could not write down that it is sending it (")
                                         + unrecorded
                                         + QStringLiteral("), and without that it could not tell, should the answer "
                                                          "be lost, whether the spread went up");
                        state->refusedSpread = k;
                        state->tries = 0;
                        QFile::remove(file);
                        break;
                    }
                    sentOne = true;
                    int tries = 0;
                    const Outcome outcome =
                        uploadWhileBusy(job.upload, file, watch, state->pausing, state->sentPercent, tries);
                    const bool stopped = state->stop.load(std::memory_order_acquire);
                    if (recorded)
                        GalleryUnansweredSpreads::answered(job.recordAlbum, job.recordFile, job.recordPlace, k,
                                                           picture,
                                                           outcome.ok                ? GalleryUnansweredSpreads::Told::Taken
                                                           : outcome.mayHaveArrived ? GalleryUnansweredSpreads::Told::Untold
                                                                                    : GalleryUnansweredSpreads::Told::NotTaken,
                                                           recordedBefore);
                    if (outcome.ok) {
                        state->uploaded << k;
                        lostLine = -1;
                    } else if (stopped && outcome.mayHaveArrived) {
                        // Cancel came once the whole spread was out: the
                        // service has it all and its answer was not awaited.
                        state->mayHave << k;
                        state->cancelledAfterSending = k;
                    } else if (!stopped && outcome.refusal != GalleryRefusal::ThisSpread
                               && outcome.link != GalleryLink::Unreachable) {
                        // Told once: every spread after it would hear the same.
                        // A whole answer that does not say what became of the
                        // spread leaves it one that may have gone up.
                        if (outcome.mayHaveArrived)
                            state->mayHave << k;
                        state->refusal = outcome.message.isEmpty() ? QStringLiteral("the upload failed.") : outcome.message;
                        state->refusedSpread = k;
                        state->signInRefused = outcome.signInRefused;
                        state->tries = tries;
                        QFile::remove(file);
                        break;
                    } else if (!stopped && outcome.link == GalleryLink::Unreachable) {
                        // The line of a connection that broke off just
                        // before belongs to the same outage: the report's
                        // one line tells both.
                        if (lostLine >= 0 && lostLine == state->errors.size() - 1)
                            state->errors.removeLast();
                        state->unreachable = true;
                        QFile::remove(file);
                        break;
                    } else if (!stopped && outcome.mayHaveArrived) {
                        // Sent whole, its answer lost: it may be there. Its
                        // line stays whatever follows.
                        state->mayHave << k;
                        lostLine = -1;
                        state->errors << spreadLine(k, outcome.message);
                    } else if (!stopped) {
                        lostLine = outcome.link == GalleryLink::Lost ? int(state->errors.size()) : -1;
                        state->errors << spreadLine(k, outcome.message.isEmpty()
                                                           ? QStringLiteral("the upload failed.")
                                                           : outcome.message);
                    }
                }
                QFile::remove(file);
            }
        }
    } catch (const std::bad_alloc&) {
        state->ranOutOfMemory = true;
    } catch (const std::exception& e) {
        try {
            state->errors << QStringLiteral("The upload stopped: ") + QString::fromUtf8(e.what());
        } catch (const std::bad_alloc&) {
            state->ranOutOfMemory = true;
        }
    } catch (...) {
        try {
            state->errors << QStringLiteral("The upload stopped on an unexpected failure.");
        } catch (const std::bad_alloc&) {
            state->ranOutOfMemory = true;
        }
    }
    // Without the memory to say the run ended, its record stays as one cut
    // short: what it took is kept, and the spreads it left untold stay so.
    try {
        if (!job.recordAlbum.isEmpty())
            GalleryUnansweredSpreads::runEnded(job.recordAlbum, job.recordFile, job.recordPlace);
    } catch (const std::bad_alloc&) {
    }
    // The album copy goes now; the upload hook may hold objects of the GUI
    // thread, so its last reference is dropped there.
    job.album.reset();
    {
        std::shared_ptr<Uploader> hook = std::move(state->hookToLetGo);
        *hook = std::move(job.upload);
    }
    state->letTheHookGo->send();
    state->done.store(true, std::memory_order_release);
}
