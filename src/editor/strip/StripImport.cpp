#include "editor/strip/StripImport.h"
#include "app/HandOff.h"
#include "app/TaskMemory.h"
#include "app/ThreadsAhead.h"
#include "prefs/WorkerSettings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QThread>
#include <algorithm>
#include <new>
#include <optional>
#include <vector>

struct StripImport::Batch {
    QStringList paths;
    QStringList names;
    // The settings when the import was asked for, taken on the GUI thread:
    // every thumbnail of the batch is converted with them.
    PreferenceValues settings;
    QMutex lock;
    std::vector<std::optional<StripThumbnail>> results; // guarded by lock
    // Files whose picture found no memory and whose note of it found none
    // either: the delivery makes the note (guarded by lock; sized ahead, so
    // that marking one needs no memory).
    std::vector<char> untold;
    qsizetype next = 0; // the next result to hand over (GUI thread only)
    // The next file a decoding thread takes, and whether the batch is
    // still wanted: the threads take the files in turn from here, so the
    // pool's lock is taken once a thread, not once a file.
    std::atomic<qsizetype> taken{0};
    std::atomic<bool> dropped{false};
    // The import's last call back, made as its decoding begins and sent by
    // the thread that finishes its last file: a delivery asked for from a
    // thread that found no memory to ask it is left to the next file's, and
    // after the last file none comes, so the import would stay under way
    // (and a quit or a closing wait for it) until some later import asked.
    std::unique_ptr<HandOff::HandBack> ended;
    std::atomic<qsizetype> finished{0};
};

StripImport::StripImport(Receiver receiver, QObject* parent)
    : QObject(parent)
    , m_receiver(std::move(receiver))
{
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    ThreadsAhead::startAll(m_pool);
}

StripImport::~StripImport()
{
    m_waiting.clear();
    HandOff::clear(m_pool);
    HandOff::waitForDone(m_pool);
}

void StripImport::start(const QStringList& paths, const QStringList& names)
{
    auto batch = std::make_shared<Batch>();
    batch->paths = paths;
    batch->names = names;
    batch->settings = WorkerSettings::now();
    batch->results.resize(paths.size());
    batch->untold.resize(size_t(paths.size()), 0);
    m_waiting.push_back(std::move(batch));
    // The decodes are handed to the threads once the events waiting
    // meanwhile have run: handing a long album's photos over one by one
    // would hold up what the caller draws next (an album's first spread).
    if (!m_current)
        QMetaObject::invokeMethod(this, "beginWhenIdle", Qt::QueuedConnection);
}

void StripImport::beginWhenIdle()
{
    if (!m_current)
        beginNext();
}

QStringList StripImport::pendingPaths() const
{
    QStringList paths;
    if (m_current)
        paths += m_current->paths.mid(m_current->next);
    for (const auto& batch : m_waiting)
        paths += batch->paths;
    return paths;
}

QList<StripImport::Pending> StripImport::pending() const
{
    QList<Pending> left;
    if (m_current)
        left.append({m_current->paths.mid(m_current->next), m_current->names.mid(m_current->next)});
    for (const auto& batch : m_waiting)
        left.append({batch->paths, batch->names});
    return left;
}

void StripImport::beginNext()
{
    if (m_waiting.empty())
        return;
    m_current = m_waiting.front();
    m_waiting.pop_front();
    std::shared_ptr<Batch> batch = m_current;
    // Marked as asked first: it may come while a delivery runs the events
    // (the box that ends an import), which then asks again as it ends.
    batch->ended = std::make_unique<HandOff::HandBack>(this, [this] {
        m_deliveryAsked = true;
        deliver();
    });
    // A few decoding threads, each taking the next file of the batch until
    // none is left: the GUI thread hands the pool one task a thread, not one
    // a photo, and never waits for the pool's lock as the workers take
    // their next task under it (a long album's 600 files handed over one
    // by one held the window 40-60 ms on a busy machine).
    const qsizetype runners = std::min<qsizetype>(batch->paths.size(), std::max(1, m_pool.maxThreadCount()));
    for (qsizetype r = 0; r < runners; ++r) {
        HandOff::start(m_pool, [this, batch] {
            const WorkerSettings::StandIn asAsked(batch->settings);
            for (qsizetype i = batch->taken++; i < batch->paths.size() && !batch->dropped; i = batch->taken++) {
                // A thumbnail already stored (its delivery was what found no
                // memory) stays.
                const auto deliver = [this, &batch, i](StripThumbnail thumb) {
                    {
                        QMutexLocker lock(&batch->lock);
                        if (!batch->results[size_t(i)])
                            batch->results[size_t(i)] = std::move(thumb);
                    }
                    // The pool is drained before this object goes, so it is alive.
                    askDelivery();
                };
                // A file whose picture finds no memory is told as not added,
                // by its name, as the import ends.
                const bool told = TaskMemory::run([&] { deliver(loadStripThumbnail(batch->paths.at(i))); },
                                                  [&] { deliver(stripThumbnailWithoutMemory(batch->paths.at(i))); });
                if (!told) {
                    // Left unmarked, the import would wait for this file for
                    // ever, and so would a quit.
                    {
                        QMutexLocker lock(&batch->lock);
                        batch->untold[size_t(i)] = 1;
                    }
                    try {
                        askDelivery();
                    } catch (const std::bad_alloc&) {
                        // The next file's delivery asks, or the import's end.
                    }
                }
                if (++batch->finished == batch->paths.size())
                    batch->ended->send();
            }
        });
    }
    if (batch->paths.isEmpty())
        askDelivery();
}

void StripImport::askDelivery()
{
    // A delivery already asked for takes this thumbnail too: it is stored
    // before the flag is read, and the delivery clears the flag before it
    // looks at what is stored.
    if (m_deliveryAsked.exchange(true))
        return;
    try {
        HandOff::queue(this, [this] { deliver(); });
    } catch (const std::bad_alloc&) {
        // Not asked after all: the next to ask asks again, and after the
        // last file the import's end (Batch::ended).
        m_deliveryAsked = false;
        throw;
    }
}

void StripImport::tellProgress(qint64 n, qint64 m, bool now)
{
    if (n <= 0 || !m_receiver.progress)
        return;
    if (!now && m_sinceProgress.isValid() && m_sinceProgress.elapsed() < kProgressEveryMs)
        return;
    m_sinceProgress.start();
    m_receiver.progress(n, m);
}

void StripImport::deliver()
{
    // The receiver may run an event loop (the box that ends an import); a
    // delivery raised meanwhile is left to the loop below.
    if (m_delivering)
        return;
    m_delivering = true;
    m_deliveryAsked = false;
    QElapsedTimer pass;
    pass.start();
    bool yield = false;
    while (m_current && !yield) {
        std::shared_ptr<Batch> batch = m_current;
        const qsizetype count = batch->paths.size();
        const qsizetype first = batch->next;
        qsizetype handed = first;
        while (batch->next < count && !yield) {
            std::optional<StripThumbnail> thumb;
            bool untold = false;
            {
                QMutexLocker lock(&batch->lock);
                thumb.swap(batch->results[size_t(batch->next)]);
                untold = batch->untold[size_t(batch->next)] != 0;
            }
            if (!thumb && untold)
                thumb = stripThumbnailWithoutMemory(batch->paths.at(batch->next));
            if (!thumb)
                break; // not decoded yet; its own delivery comes later
            const qsizetype n = batch->next++;
            const QString name = n < batch->names.size() ? batch->names.at(n) : QString();
            if (m_receiver.thumbnail)
                m_receiver.thumbnail(*thumb, name, n + 1, count);
            handed = n + 1;
            yield = pass.elapsed() >= kPassMs;
        }
        if (handed > first)
            tellProgress(handed, count, first == 0 || handed == count);
        if (batch->next < count)
            break;
        m_current.reset();
        m_sinceProgress.invalidate();
        if (m_receiver.finished)
            m_receiver.finished();
        if (!m_current)
            beginNext();
        yield = yield || pass.elapsed() >= kPassMs;
    }
    m_delivering = false;
    // The window's events have their turn before the next pass. A delivery
    // asked for while this one ran may have found it running and returned:
    // asked again, so that what it was for is not left waiting.
    if (m_current && (yield || m_deliveryAsked.load())) {
        m_deliveryAsked = true;
        QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
    }
}

void StripImport::cancel()
{
    // The import asked for first is the one under way, also while its
    // decoding has not begun yet: it still ends, having handed over nothing.
    if (!m_current && !m_waiting.empty())
        m_current = m_waiting.front();
    m_waiting.clear();
    HandOff::clear(m_pool); // decodes not yet started
    if (m_current) {
        // The threads under way take no further file of it.
        m_current->dropped = true;
        m_current->next = m_current->paths.size();
        QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
    }
}

void StripImport::waitForDone()
{
    // Asked from an event run while a delivery yields to show its progress
    // (a quit during the import): that delivery is below on this very stack
    // and ends the import once it resumes, so waiting here for it would wait
    // for ever. What the import hands over is settled by cancel() by then.
    if (m_delivering)
        return;
    while (busy()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (busy())
            QThread::msleep(1);
    }
}
