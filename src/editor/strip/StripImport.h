#pragma once
// Imports of image files into the strip: thumbnails are decoded on worker
// threads, and each is handed over on the GUI thread in the order of the
// files, so cells appear in order while the window stays responsive. Imports
// asked for while one runs wait their turn.
//
// The thumbnails decoded meanwhile are handed over together, in passes of
// at most a few milliseconds with the window's events between them, and the
// progress is told once a pass and at most every tenth of a second: a long
// album's import no longer runs the window's events, lays out and paints
// its progress once for every photo.
#include "editor/strip/StripThumbnail.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>

class StripImport : public QObject {
    Q_OBJECT
public:
    struct Receiver {
        // One decoded file: its 1-based number n of m, the caller's name
        // for it (empty when none was given).
        std::function<void(const StripThumbnail& thumb, const QString& name, qint64 n, qint64 m)> thumbnail;
        // n of the m files handed over so far: after the pass that handed
        // over the first, then at most every kProgressEveryMs, and after the
        // pass that handed over the last.
        std::function<void(qint64 n, qint64 m)> progress;
        // The import ended (also one of no files).
        std::function<void()> finished;
    };

    // The longest a pass of handing over runs before the window's events
    // have their turn, and how often the progress is told.
    static constexpr int kPassMs = 8;
    static constexpr int kProgressEveryMs = 100;

    explicit StripImport(Receiver receiver, QObject* parent = nullptr);
    // Waits for the decodes under way; nothing more is handed over.
    ~StripImport() override;

    // Queues an import of `paths` (names parallel to them, or empty); the
    // decoding starts from the event loop.
    void start(const QStringList& paths, const QStringList& names);
    // True from start() until the last queued import has finished.
    bool busy() const { return m_current != nullptr || !m_waiting.empty(); }
    // Paths queued or being imported, not yet handed over.
    QStringList pendingPaths() const;
    // The same import by import (the one under way first, then those
    // queued), each with the names given for its paths.
    struct Pending {
        QStringList paths;
        QStringList names;
    };
    QList<Pending> pending() const;
    // Drops the queued imports and hands nothing more of the current one,
    // which still ends (finished) once.
    void cancel();
    // Runs the event loop until every queued import has finished; from
    // inside a delivery (an event it let run) it returns at once.
    void waitForDone();
    // Worker threads used for decoding.
    int threadCount() const { return m_pool.maxThreadCount(); }

private:
    struct Batch;
    Q_INVOKABLE void deliver();
    Q_INVOKABLE void beginWhenIdle();
    void beginNext();
    // Any thread: one delivery is asked for, however many thumbnails came.
    void askDelivery();
    void tellProgress(qint64 n, qint64 m, bool now);

    Receiver m_receiver;
    QThreadPool m_pool;
    std::shared_ptr<Batch> m_current;
    std::deque<std::shared_ptr<Batch>> m_waiting;
    bool m_delivering = false;
    std::atomic<bool> m_deliveryAsked{false};
    QElapsedTimer m_sinceProgress; // invalid until the batch's first is told
};
