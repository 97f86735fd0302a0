#pragma once
// Imports of image files into the strip: thumbnails are decoded on worker
// threads, and each is handed over on the GUI thread in the order of the
// files, so cells appear in order while the window stays responsive. Imports
// asked for while one runs wait their turn.
#include "editor/strip/StripThumbnail.h"

#include <QObject>
#include <QStringList>
#include <QThreadPool>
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
        // The import ended (also one of no files).
        std::function<void()> finished;
    };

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

    Receiver m_receiver;
    QThreadPool m_pool;
    std::shared_ptr<Batch> m_current;
    std::deque<std::shared_ptr<Batch>> m_waiting;
    bool m_delivering = false;
};
