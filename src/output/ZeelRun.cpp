#include "output/ZeelRun.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "app/FileErrors.h"
#include "app/MemoryBudget.h"
#include "app/PictureMemory.h"
#include "app/SideBySide.h"
#include "app/FileProbes.h"
#include "app/WholeNumbers.h"
#include "app/StoreFileWrite.h"
#include "app/WorkFiles.h"
#include "app/WorkStop.h"
#include "imaging/ModuleImage.h"
#include "imaging/pipeline/PictureForms.h"
#include "output/ZeelAlbum.h"
#include "output/ZeelNaming.h"
#include "output/ZeelProgress.h"
#include "prefs/WorkerSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <new>

namespace {

const QString kOneSpreadPdf = QStringLiteral(
    "You are Zeeling a PDF with only 1 spread. You will need to Zeel the entire album to create a PDF with all spreads.");
const QString kNilObject =
    QStringLiteral("Folvane has encountered an issue. If this persists, please let us know and reference this code:  778");
const QString kOutOfMemory = QStringLiteral("Folvane ran out of memory while zeeling.  Please import fewer images");
const QString kStyleWidthAdvice = QStringLiteral(" or try a smaller Style Width");
const QString kPdfNotCreated =
    QStringLiteral("We were not able to create your pdf. Please make sure it's not already open in another program");

const QString kPagesMissing =
    QStringLiteral("not every page could be written. Please check the lines above and zeel again.");

// The line that says a run's PDF was not made, and why.
QString pdfNotMade(const QString& pdfPath, const QString& reason)
{
    return QStringLiteral("The PDF \"") + QFileInfo(pdfPath).fileName() + QStringLiteral("\" was not made: ") + reason;
}

// Why a spread of width × height pixels gave no picture: a side longer than
// a picture can be, or more memory than the computer could give.
QString notDrawnBecause(const QString& spread, int width, int height)
{
    const QString size = QStringLiteral("%1 × %2 pixels").arg(width).arg(height);
    if (width < 1 || height < 1)
        return spread + QStringLiteral(" was not zeeled: the album's size gives it a picture of ") + size
               + QStringLiteral(". Please give the album its size with Change Album Size.");
    if (width > PictureForms::kMaxSide || height > PictureForms::kMaxSide)
        return spread + QStringLiteral(" was not zeeled: at ") + size
               + QStringLiteral(" it is larger than a picture can be (at most %1 pixels a side). Please zeel it at a "
                                "lower resolution or a smaller album size.")
                     .arg(PictureForms::kMaxSide);
    const double gigabytes = double(width) * double(height) * 4.0 / (1024.0 * 1024.0 * 1024.0);
    return spread + QStringLiteral(" was not zeeled: its picture of ") + size
           + QStringLiteral(" needs %1 GB of memory, more than the computer could give. Please close other programs "
                            "or zeel it at a lower resolution.")
                 .arg(gigabytes, 0, 'f', 1);
}

int percent(double done, int count)
{
    return static_cast<int>(done / count * 100.0);
}

bool isMode(const QString& mode, const char* name)
{
    return mode.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool aboutPermissions(const QString& reason)
{
    return FileErrors::isPermissions(reason) || reason == qt_error_string(EROFS);
}

// "A", "A and B", "A, B and C", "A, B and 3 more files".
QString pieceList(const QStringList& pieces)
{
    if (pieces.size() <= 1)
        return pieces.value(0);
    if (pieces.size() <= 3)
        return QStringList(pieces.mid(0, pieces.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ")
               + pieces.last();
    return pieces.mid(0, 2).join(QStringLiteral(", ")) + QStringLiteral(" and %1 more files").arg(pieces.size() - 2);
}

// The line for the pieces that could not be written for one reason.
QString writeFailureLine(const QStringList& pieces, const QString& reason)
{
    // The permissions sentence only where the system said permissions.
    if (reason.isEmpty() || aboutPermissions(reason))
        return FileErrors::withReason(QStringLiteral("Folvane is having a problem processing ") + pieceList(pieces)
                                          + QStringLiteral(". Please check the Zeeled! folder's permissions"),
                                      reason);
    return QStringLiteral("Folvane could not write ") + pieceList(pieces) + QStringLiteral(": ") + reason
           + QLatin1Char('.');
}

// "spread 5", "spreads 4 and 5", "spreads 2 to 5": the one-based numbers
// from `first` to `last`.
QString spreadRange(int first, int last)
{
    if (first == last)
        return QStringLiteral("spread %1").arg(first);
    if (last == first + 1)
        return QStringLiteral("spreads %1 and %2").arg(first).arg(last);
    return QStringLiteral("spreads %1 to %2").arg(first).arg(last);
}

} // namespace

ZeelRun::ZeelRun(ZeelJob job, ZeelAlbum& album, ZeelProgress& progress)
    : m_job(std::move(job)), m_album(album), m_progress(progress), m_madeFolders(m_job.madeFolders)
{
}

QString ZeelRun::chooseFolder(const ZeelJob& job, QStringList& made)
{
    const QString name = ZeelNaming::folderName(job.safeName);
    QString folder;
    if (!job.projectFile.isEmpty() && job.useSameFolder)
        folder = QFileInfo(job.projectFile).absoluteDir().filePath(name);
    else if (!job.zeelFolder.isEmpty()) {
        // The default output folder is always made before it is probed.
        folder = job.zeelFolder;
        WorkFiles::makeFolders(folder, made);
    }
    if (folder.isEmpty() || !Globals::isFileWritable(folder, false))
        folder = job.desktopZeelFolder;
    return folder;
}



QString ZeelRun::outOfMemoryText()
{
    return kOutOfMemory;
}

void ZeelRun::finish(ZeelProgress::Outcome outcome)
{
    // A folder made for the run that it put nothing in goes with it, and
    // the window names no folder that is not there.
    if (WorkFiles::removeEmptyFolders(m_madeFolders).contains(m_folder))
        m_progress.setZeeledFolder(QString());
    m_madeFolders.clear();
    ZeelProgress::Counts counts;
    counts.due = m_spreadsDue;
    counts.written = m_spreadsWritten.load();
    counts.whole = m_spreadsWhole.load();
    counts.pdf = m_job.pdf;
    counts.pdfMade = m_pdfKept;
    m_progress.setCounts(counts);
    m_album.dropLoadAhead();
    if (m_collector)
        m_progress.addLoaderWarnings(m_collector->warnings());
    m_collector = nullptr;
    m_progress.finish(outcome);
}

bool ZeelRun::cancelled() const
{
    return m_progress.cancelRequested();
}

void ZeelRun::processList()
{
    // Messages the image pipeline would show in a box are collected on this
    // thread and reported with the loader's warnings.
    MessageSink::WarningCollector collector;
    m_collector = &collector;
    // Spread after spread needs pictures of the same sizes: the memory of
    // one spread's is reused for the next instead of being handed back and
    // cleared again by the system, as far as the memory budget leaves room.
    PictureMemory::KeepSpare reuse(PictureMemory::KeepSpare::Bound::InUseAndKept, MemoryBudget::kRunPictureBytes);
    try {
        m_mode = ZeelPagePlan::runMode(m_job.storedMode, m_job.startRightEndLeft);
        m_folder = chooseFolder(m_job, m_madeFolders);
        const QString folderProblem = WorkFiles::makeFolders(m_folder, m_madeFolders);
        if (!folderProblem.isEmpty()) {
            m_progress.addWarning(
                aboutPermissions(folderProblem)
                    ? FileErrors::withReason(QStringLiteral("Folvane is having a problem processing ") + m_folder
                                                 + QStringLiteral(". Please check the Zeeled! folder's permissions"),
                                             folderProblem)
                    : QStringLiteral("The Zeeled! folder ") + m_folder + QStringLiteral(" could not be made: ")
                          + folderProblem + QStringLiteral(". Nothing was zeeled."));
            finish(ZeelProgress::Outcome::Failed);
            return;
        }
        // The folder is used as it stands: what a run the program could not
        // end left in it goes at the next start, by that run's record.
        m_progress.setZeeledFolder(m_folder);
        if (!m_job.entireAlbum && m_job.pdf)
            m_progress.addWarning(kOneSpreadPdf);

        const int count = m_album.spreadCount();
        m_spreadsDue = m_job.entireAlbum ? count : (m_job.currentOrder >= 0 && m_job.currentOrder < count ? 1 : 0);
        for (int i = 0; i < count; ++i) {
            if (stopping())
                break;
            m_progress.setValue(percent(i + 0.25, count));
            m_progress.setText(QStringLiteral("Zeeling spread ") + ZeelNaming::spreadNumber(i));
            if (m_job.entireAlbum || i == m_job.currentOrder)
                processSpread(i, count);
            m_progress.setValue(percent(i + 1, count));
            QThread::yieldCurrentThread();
        }
        finishWriting();
    } catch (const WorkStopped&) {
        // Stopped in the middle of a spread: nothing of it is written (the
        // spread before, being written meanwhile, is finished whole).
        waitForWriting();
    } catch (const std::bad_alloc&) {
        waitForWriting();
        m_progress.addWarning(kOutOfMemory);
        m_failed = true;
    } catch (const std::exception& error) {
        waitForWriting();
        // A failure no write handled: the run stops here but still finishes,
        // so the window can show what happened and be closed.
        m_progress.addWarning(QStringLiteral("Zeel Error! : ") + QString::fromUtf8(error.what()));
        m_failed = true;
    }

    if (cancelled()) {
        if (m_pdf.isOpen()) {
            m_progress.addWarning(QStringLiteral("Zeeling was cancelled."));
            m_progress.addWarning(pdfNotMade(m_pdf.path(), QStringLiteral("zeeling was cancelled before its last page.")));
        } else {
            m_progress.addWarning(
                QStringLiteral("Zeeling was cancelled. The files written before stay in the Zeeled! folder."));
        }
        m_pdf.discard();
        cleanupPdfZeels();
        finish(ZeelProgress::Outcome::Cancelled);
        return;
    }
    finishPdf();
    finish(m_failed ? ZeelProgress::Outcome::Failed : ZeelProgress::Outcome::Finished);
}

void ZeelRun::processSpread(int index, int count)
{
    QStringList loaderWarnings;
    QString unprepared;
    try {
        m_album.prepareForZeel(index, loaderWarnings);
    } catch (const RuntimeException&) {
        unprepared = QStringLiteral("Zeel Error! : We could not fully process ") + m_album.spreadName(index)
                     + QStringLiteral(". Please check this spread and try zeeling just this spread again!");
    }
    m_progress.addPhotosRead(m_album.photosReadOtherwise());
    // Whole: prepared in full, and every photo gave its picture.
    const bool whole = unprepared.isEmpty() && m_album.unloadedPhotos() == 0;
    loadNextAhead(index, count);

    m_progress.setValue(percent(index + 0.5, count));
    QImage spread = m_album.renderSpread(index, m_job.width, m_job.height);
    m_progress.setValue(percent(index + 0.75, count));

    // The spread before is written while this one loads and renders; its
    // lines come first, as they would in a run one spread at a time.
    finishWriting();
    // The rendered picture holds its own pixels: the spread's pictures go.
    m_album.restoreForRuntime(index);
    if (!unprepared.isEmpty())
        m_progress.addWarning(unprepared);
    m_progress.addLoaderWarnings(loaderWarnings);
    if (stopping())
        return;
    // Written with the run's settings, as it was drawn.
    m_writer = std::async(std::launch::async, [this, spread, index, count, whole, settings = WorkerSettings::now()] {
        const WorkerSettings::StandIn asDrawn(settings);
        // The writing fills the cores the next spread's drawing leaves and
        // never holds it up: its bands get pool threads after the drawing's.
        const SideBySide::Background background;
        writeSpread(spread, index, count, whole);
    });
}

void ZeelRun::finishWriting()
{
    // Rethrows what the writing raised beyond its own handling.
    if (m_writer.valid())
        m_writer.get();
}

void ZeelRun::waitForWriting() noexcept
{
    if (!m_writer.valid())
        return;
    try {
        m_writer.get();
    } catch (...) {
        // The run has already failed for another reason and says so.
        m_failed = true;
    }
}

bool ZeelRun::stopping() const
{
    return cancelled() || m_noRoom.load();
}

void ZeelRun::noteWriteFailure(int index, int count, const QString& reason)
{
    m_failed = true;
    const QString piece = pieceName(index);
    if (FileErrors::isNoRoom(reason)) {
        // Every later file would meet the same full disk: the run stops
        // here, and says so once, with what it made.
        m_noRoom = true;
        const int last = m_job.entireAlbum ? count : index + 1;
        QString line = piece + QStringLiteral(" could not be written: ") + reason
                       + QStringLiteral(". The zeel stopped there");
        if (m_job.pdf) {
            line += QLatin1Char('.');
        } else {
            const int written = m_spreadsWritten.load();
            line += written == 0 ? QStringLiteral(": no spread was written.")
                                 : QStringLiteral(": %1 of %2 spreads were written, %3 not.")
                                       .arg(written)
                                       .arg(m_spreadsDue)
                                       .arg(spreadRange(index + 1, last));
            line += QStringLiteral(" Please make room on the disk and zeel again.");
        }
        m_progress.addWarning(line);
        return;
    }
    for (WriteFailure& failure : m_writeFailures) {
        if (failure.reason != reason)
            continue;
        failure.pieces << piece;
        m_progress.replaceWarning(failure.line, writeFailureLine(failure.pieces, reason));
        return;
    }
    WriteFailure failure;
    failure.reason = reason;
    failure.pieces << piece;
    failure.line = m_progress.addWarning(writeFailureLine(failure.pieces, reason));
    m_writeFailures << failure;
}

void ZeelRun::writeSpread(const QImage& spread, int index, int count, bool whole)
{
    m_currentSide.clear();
    m_currentFile = ZeelNaming::fileName(m_job.safeName, index, QString(), m_job.pdf);
    const bool plainSpreads = isMode(m_mode, "spreads");
    if (spread.isNull() && !ZeelPagePlan::pieces(m_mode, index, count).isEmpty()) {
        m_progress.addWarning(notDrawnBecause(m_album.spreadName(index), m_job.width, m_job.height));
        m_failed = true;
        return;
    }
    try {
        writePieces(spread, index, count);
        ++m_spreadsWritten;
        if (whole)
            ++m_spreadsWhole;
    } catch (const IOException& error) {
        noteWriteFailure(index, count, error.systemReason());
    } catch (const NilObjectException&) {
        m_progress.addWarning(kNilObject);
        m_failed = true;
    } catch (const std::bad_alloc&) {
        m_progress.addWarning(plainSpreads ? kOutOfMemory : kOutOfMemory + kStyleWidthAdvice);
        m_failed = true;
    }
}

void ZeelRun::loadNextAhead(int index, int count)
{
    // The next spread's photos decode while this one renders and is written;
    // only one spread ahead, so at most two spreads' pictures are held.
    const int next = index + 1;
    if (!m_job.entireAlbum || next >= count || stopping())
        return;
    try {
        m_album.loadAhead(next);
    } catch (const std::exception&) {
        // Nothing lost: that spread's own preparation loads what it needs.
        m_album.dropLoadAhead();
    }
}

QString ZeelRun::pieceName(int index) const
{
    // A JPEG run names the file it could not make. In a PDF run that file
    // is only the program's own stepping stone: the spread (and page) is
    // what the user knows.
    if (!m_job.pdf)
        return m_currentFile;
    const QString spread = m_album.spreadName(index);
    if (m_currentSide.isEmpty())
        return spread;
    return spread + QStringLiteral(" (") + m_currentSide.trimmed().toLower() + QStringLiteral(" page)");
}

void ZeelRun::writePieces(const QImage& spread, int index, int count)
{
    const QList<ZeelPiece> pieces = ZeelPagePlan::pieces(m_mode, index, count);
    if (spread.isNull() && !pieces.isEmpty())
        throw NilObjectException(QStringLiteral("The spread could not be rendered."));
    // A spread once rendered is written whole: Cancel stops the run before
    // the next spread, never between the pages of one, whichever thread
    // gets there first.
    for (ZeelPiece piece : pieces) {
        if (piece == ZeelPiece::WholeSpread) {
            writeFile(spread, m_currentFile);
            continue;
        }
        const QImage page = ZeelPagePlan::page(spread, piece);
        m_currentSide = ZeelPagePlan::sideWord(piece);
        m_currentFile = ZeelNaming::fileName(m_job.safeName, index, m_currentSide, m_job.pdf);
        writeFile(page, m_currentFile);
    }
}

void ZeelRun::writeFile(const QImage& picture, const QString& name)
{
    if (m_firstPiece.isEmpty())
        m_firstPiece = name;
    const QString path = QDir(m_folder).filePath(name);
    if (m_job.pdf) {
        createPrintPdf(picture, writeMarkedPage(picture, name), name);
        return;
    }
    // The encoder writes through a file of its own that replaces the print
    // only once it is whole: a failed write leaves no half-written JPEG, and
    // the print an earlier run left under this name stays as it was.
    ModuleImage::exportJpegVQ(picture, path, m_job.dpi, 99, false, m_job.colorProfile);
}

QString ZeelRun::writeMarkedPage(const QImage& picture, const QString& name)
{
    // The page is the run's own file until it is in the PDF: it never takes
    // the place of anything. Where its name is taken (a file a person kept,
    // another program's page of an album of the same name) it goes under a
    // hidden name of the program's own beside it.
    const JpegEncoder::Placing page{WholeFile::Place::New, true};
    QString path = QDir(m_folder).filePath(name);
    for (int attempt = 0;; ++attempt) {
        try {
            ModuleImage::exportJpegVQ(picture, path, m_job.dpi, 99, false, m_job.colorProfile, page);
            m_marked << path;
            return path;
        } catch (const IOException& error) {
            if (error.errorNumber() != EEXIST || attempt >= 10)
                throw;
        }
        path = QFile::decodeName(StoreFileWrite::temporaryPathBeside(QDir(m_folder).filePath(name)));
    }
}

bool ZeelRun::createPrintPdf(const QImage& picture, const QString& path, const QString& name)
{
    // The page's file goes once its page is in the PDF, or once no PDF can
    // be made, as long as it is still the one the run wrote.
    struct RemovePage {
        ZeelRun& run;
        const QString& path;
        ~RemovePage()
        {
            if (WorkFiles::remove(path))
                run.m_marked.removeAll(path);
        }
    } removePage{*this, path};
    if (!m_job.pdf || picture.isNull())
        return false;
    const int dpi = truncatedInteger<int>(m_job.dpi);
    if (!m_pdfStarted) {
        m_pdfStarted = true;
        const QString pdfName = ZeelNaming::pdfFileName(m_job.safeName, m_job.entireAlbum, name);
        if (!m_pdf.create(QDir(m_folder).filePath(pdfName))) {
            m_progress.addWarning(FileErrors::withReason(kPdfNotCreated, m_pdf.createProblem()));
            m_failed = true;
            return false;
        }
    }
    m_pdf.addJpegPage(path, picture.width(), picture.height(), dpi);
    return true;
}

void ZeelRun::finishPdf()
{
    if (!m_job.pdf)
        return;
    if (!m_pdfStarted) {
        // Pieces were due but none reached the PDF: it was never begun.
        if (m_failed && !m_firstPiece.isEmpty())
            m_progress.addWarning(pdfNotMade(
                ZeelNaming::pdfFileName(m_job.safeName, m_job.entireAlbum, m_firstPiece),
                kPagesMissing));
        return;
    }
    if (m_failed && m_pdf.isOpen()) {
        // A PDF with a missing page is not whole: it does not stay, and the
        // user is told which file is missing.
        m_progress.addWarning(pdfNotMade(
            m_pdf.path(), kPagesMissing));
        m_pdf.discard();
    } else if (m_pdf.isOpen()) {
        const QString path = m_pdf.path();
        try {
            m_pdf.close();
            m_pdfKept = true;
        } catch (const IOException& error) {
            // The system's reason when it gave one: a full disk is named as
            // such, and nothing else is told as one.
            const QString reason = error.systemReason();
            m_progress.addWarning(pdfNotMade(
                path, reason.isEmpty() ? QStringLiteral("it could not be finished. Please zeel again.")
                                       : QStringLiteral("it could not be finished (") + reason
                                             + (FileErrors::isNoRoom(reason)
                                                    ? QStringLiteral("). Please make room on the disk and zeel again.")
                                                    : QStringLiteral("). Please zeel again."))));
            m_failed = true;
        } catch (const std::bad_alloc&) {
            // Memory that runs out while the PDF is finished ends the run,
            // never the program: no PDF stays under its name half made.
            m_pdf.discard();
            m_progress.addWarning(pdfNotMade(path, QStringLiteral("there was not enough memory to finish it. Please "
                                                                  "close any running programs and zeel again.")));
            m_failed = true;
        }
    }
    cleanupPdfZeels();
}

void ZeelRun::cleanupPdfZeels()
{
    if (!m_job.pdf)
        return;
    // Only the pages this run wrote and that are still as it wrote them: a
    // file that merely carries the marker in its name is not the run's.
    for (const QString& path : std::as_const(m_marked))
        WorkFiles::remove(path);
    m_marked.clear();
}
