#pragma once
// What the output thread tells the GUI thread about a run. The worker
// writes, the window's timer polls; every field is atomic or behind the
// mutex, and `finished` is published last (release) so that once the
// poller sees it the lists are whole.
#include "app/PhotoAsRead.h"
#include "app/WorkStop.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>

class ZeelProgress {
public:
    enum class Outcome { Running, Finished, Failed, Cancelled };

    // How many spreads the run set out to write, how many it wrote (every
    // file of the spread), and how many of those are whole: prepared in
    // full, every photo with its picture. Set before finish().
    struct Counts {
        int due = 0;
        int written = 0;
        int whole = 0;
        bool pdf = false;     // the run's output was one PDF
        bool pdfMade = false; // and that PDF was kept
    };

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
    // Returns the line's place, for replaceWarning.
    int addWarning(const QString& text);
    // A line told once for several pieces grows as more pieces join it.
    void replaceWarning(int index, const QString& text);
    void addLoaderWarnings(const QStringList& texts);
    QStringList warnings() const;
    QStringList loaderWarnings() const;
    // The list the run ends with (ZeelWarningList::ending): the photos not
    // found first, then the thread's warnings, then the loader's others.
    QStringList allWarnings() const;

    // The photos whose files the run found back or failing otherwise than
    // the album held them, each once (the last read of a file counts), for
    // the editor to show what printed.
    void addPhotosRead(const QList<PhotoAsRead>& photos);
    QList<PhotoAsRead> photosRead() const;

    void setCounts(const Counts& counts);
    Counts counts() const;
    // The heading of the run's end, when the counts have more to say than
    // the window's own: "Zeeling is complete: 4 of 5 spreads are whole.
    // Please see the warnings!" over a finished run with a spread that is
    // not whole, "Zeeling failed! 2 of 5 spreads were written." over a
    // failed JPEG run. Empty where the window's heading holds.
    static QString endHeading(Outcome outcome, const Counts& counts);
    // The run left no file of its own: no spread written, or a PDF run
    // whose PDF was not kept.
    static bool madeNothing(const Counts& counts);

    void requestCancel() { m_cancel->store(true, std::memory_order_relaxed); }
    bool cancelRequested() const { return m_cancel->load(std::memory_order_relaxed); }
    // Set by requestCancel: the run's thread installs it (WorkStop::Scope),
    // so that its decodes, sharpening and drawing end where they are.
    WorkStop::Signal stopSignal() const { return m_cancel; }

    void finish(Outcome outcome) { m_outcome.store(outcome, std::memory_order_release); }
    // Ends the run whose memory ran out where even its warning found none:
    // `text` (a string the program holds already, so keeping it needs no
    // memory) joins the warnings as they are read, once.
    void finishUntold(Outcome outcome, const QString& text) noexcept;
    Outcome outcome() const { return m_outcome.load(std::memory_order_acquire); }
    bool done() const { return outcome() != Outcome::Running; }

private:
    mutable QMutex m_mutex;
    std::atomic<int> m_value{0};
    const std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);
    std::atomic<Outcome> m_outcome{Outcome::Running};
    QString m_text;
    QString m_folder;
    QStringList m_warnings;
    QStringList m_loaderWarnings;
    QString m_untold;
    QList<PhotoAsRead> m_photosRead;
    Counts m_counts;
};
