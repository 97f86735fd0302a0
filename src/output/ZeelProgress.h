#pragma once
// What the output thread tells the GUI thread about a run. The worker
// writes, the window's timer polls; every field is atomic or behind the
// mutex, and `finished` is published last (release) so that once the
// poller sees it the lists are whole.
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>

class ZeelProgress {
public:
    enum class Outcome { Running, Finished, Failed, Cancelled };

    void reset();

    void setValue(int percent) { m_value.store(percent, std::memory_order_relaxed); }
    int value() const { return m_value.load(std::memory_order_relaxed); }
    void setText(const QString& text);
    QString text() const;

    void setZeeledFolder(const QString& folder);
    QString zeeledFolder() const;

    // The run's own messages, and those of the image loading (a line the
    // run has already, such as a damaged photo used on two spreads, is kept
    // once).
    void addWarning(const QString& text);
    void addLoaderWarnings(const QStringList& texts);
    QStringList warnings() const;
    QStringList loaderWarnings() const;
    // The list the run ends with (ZeelWarningList::ending): the photos not
    // found first, then the thread's warnings, then the loader's others.
    QStringList allWarnings() const;

    void requestCancel() { m_cancel.store(true, std::memory_order_relaxed); }
    bool cancelRequested() const { return m_cancel.load(std::memory_order_relaxed); }

    void finish(Outcome outcome) { m_outcome.store(outcome, std::memory_order_release); }
    Outcome outcome() const { return m_outcome.load(std::memory_order_acquire); }
    bool done() const { return outcome() != Outcome::Running; }

private:
    mutable QMutex m_mutex;
    std::atomic<int> m_value{0};
    std::atomic<bool> m_cancel{false};
    std::atomic<Outcome> m_outcome{Outcome::Running};
    QString m_text;
    QString m_folder;
    QStringList m_warnings;
    QStringList m_loaderWarnings;
};
