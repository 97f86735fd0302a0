#pragma once
// The body of one zeel run, free of widgets: chooses the output folder,
// walks the album's spreads, renders each at full size, writes it in the
// run's mode as JPEG files or PDF pages, and finishes. It runs on the
// output thread; the GUI thread follows it through ZeelProgress only.
#include "output/PrintPdf.h"
#include "output/ZeelJob.h"
#include "output/ZeelPagePlan.h"
#include "output/ZeelProgress.h"

#include <QImage>
#include <QString>
#include <atomic>
#include <future>

class ZeelAlbum;
namespace MessageSink {
class WarningCollector;
}

class ZeelRun {
public:
    ZeelRun(ZeelJob job, ZeelAlbum& album, ZeelProgress& progress);

    // The whole run. Always ends with progress.finish(...); failures become
    // warnings (nothing is shown from here).
    // The warning of a run that ran out of memory.
    static QString outOfMemoryText();
    void processList();

    // The mode used while the run lasts and the one the editor keeps after.
    QString runMode() const { return m_mode; }
    QString modeAfterRun() const { return ZeelPagePlan::restoredMode(m_mode); }

    // The output folder: beside the project file, in the default output
    // folder, or on the Desktop when the first choice cannot be written.
    // The folders made on the way are recorded and added to `made`.
    static QString chooseFolder(const ZeelJob& job, QStringList& made);

private:
    void processSpread(int index, int count);
    void loadNextAhead(int index, int count);
    // Writes one rendered spread in the run's mode (on the writer thread);
    // `whole`: it was prepared in full with every photo's picture.
    void writeSpread(const QImage& spread, int index, int count, bool whole);
    // Tells a file that could not be written, once for each cause: a later
    // piece failing for the same reason joins the line already there. A
    // disk without room stops the run.
    void noteWriteFailure(int index, int count, const QString& reason);
    // The run stops before its next spread: Cancel, or a disk without room.
    bool stopping() const;
    // Waits for the spread being written; finishWriting rethrows what the
    // writing could not handle, waitForWriting (for a run already failing)
    // only notes it.
    void finishWriting();
    void waitForWriting() noexcept;
    void writePieces(const QImage& spread, int index, int count);
    void writeFile(const QImage& picture, const QString& name);
    // A PDF run's page: the marked JPEG written only where its name is
    // free, as the run's work; the path it was written to.
    QString writeMarkedPage(const QImage& picture, const QString& name);
    // How a warning names the piece in hand of spread `index`.
    QString pieceName(int index) const;
    bool createPrintPdf(const QImage& picture, const QString& path, const QString& name);
    // Removes the marked JPEGs this run wrote and still holds; nothing else.
    void cleanupPdfZeels();
    void finishPdf();
    bool cancelled() const;
    void finish(ZeelProgress::Outcome outcome);

    ZeelJob m_job;
    ZeelAlbum& m_album;
    ZeelProgress& m_progress;
    QString m_mode;
    QString m_folder;
    // The folders made for the run, outermost first (the job's, then the
    // run's own).
    QStringList m_madeFolders;
    QString m_currentFile;
    QString m_currentSide;
    // The name of the first file the run set out to write.
    QString m_firstPiece;
    PrintPdf m_pdf;
    bool m_pdfStarted = false;
    // The marked JPEGs this run wrote, until each is removed.
    QStringList m_marked;
    // Set by the writer thread and the run's own thread alike.
    std::atomic<bool> m_failed{false};
    // What could not be written, one line for each reason (writer thread,
    // one spread at a time).
    struct WriteFailure {
        QString reason;
        QStringList pieces;
        int line = -1;
    };
    QList<WriteFailure> m_writeFailures;
    // A write found the disk without room: no further spread is written.
    std::atomic<bool> m_noRoom{false};
    int m_spreadsDue = 0;
    std::atomic<int> m_spreadsWritten{0};
    std::atomic<int> m_spreadsWhole{0};
    bool m_pdfKept = false;
    // The writing of the spread before, while the next one loads and renders:
    // encoding (and the PDF page) on a thread of its own, one spread at a time.
    std::future<void> m_writer;
    MessageSink::WarningCollector* m_collector = nullptr;
};
