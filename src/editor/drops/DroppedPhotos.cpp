#include "editor/drops/DroppedPhotos.h"

#include "app/Answers.h"
#include "app/HandOff.h"
#include "app/PhotoFault.h"
#include "app/ShownLines.h"
#include "app/TaskMemory.h"
#include "app/ThreadsAhead.h"
#include "editor/commands/OrientationFix.h"
#include "editor/drops/CanvasDrop.h"
#include "editor/groups/DesignCandidates.h"
#include "model/GroupHooks.h"
#include "model/PictureSource.h"
#include "prefs/WorkerSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QThread>
#include <QSet>
#include <QThreadPool>
#include <algorithm>
#include <memory>
#include <new>

namespace DroppedPhotos {

namespace {

// The longer side a drop that goes on the spread whole keeps at least (a
// strip thumbnail's): its cells are large, and it shows this much at once.
constexpr int kShownSide = 320;
// The longer side a photo of a larger drop is held at until the canvas has
// decoded it for its cell: the least the canvas and the designs grid draw a
// photo from. Its decode at an eighth (750 x 500 of a 24-megapixel photo,
// 1.5 MB) tells that the file gives a picture and is let go on the worker.
constexpr int kStandInSide = int(DesignCandidates::kCopyPictureSide);
// How often the progress is shown at most while photos come in.
constexpr qint64 kProgressMs = 30;

// The drops' workers: they belong to no window, so an abandoned drop never
// waits for them; at the program's end only those running are waited for.
QThreadPool& pool()
{
    static QThreadPool* threads = ThreadsAhead::programPool(std::clamp(QThread::idealThreadCount(), 2, 8));
    return *threads;
}

// The DCT reduction of a photo stored at `stored`: the least size its JPEG
// decodes to, or for a drop that goes on the spread whole no smaller than a
// thumbnail.
int reductionOf(QSize stored, bool few)
{
    if (!few)
        return 8;
    const int longer = std::max(stored.width(), stored.height());
    for (int r : {8, 4, 2})
        if ((longer + r - 1) / r >= kShownSide)
            return r;
    return 1;
}

struct Read {
    bool loaded = false;
    Photo photo;
    QString cause;
    // The copy the orientation fix made of this photo, dropped with it.
    QString madeCopy;
};

Read readOne(const QString& path, bool few, const QSet<QString>& dropped)
{
    Read read;
    // What the loader says of a photo it gives nothing for is its cause;
    // nothing of it is shown from here.
    MessageSink::WarningCollector told(MessageSink::WarningCollector::Kind::Carried);
    try {
        read.photo.frame = PictureSource::imageFileFrame(path);
        PictureSource::PrintLoad reduced;
        reduced.reduction = reductionOf(read.photo.frame.stored, few);
        const std::optional<LoadedPicture> loaded
            = PictureSource::loadJPEG(path, QStringLiteral("Full"), false, QStringLiteral("sRGB"), reduced);
        if (!loaded) {
            read.cause = told.warnings().isEmpty() ? QStringLiteral("it could not be loaded")
                                                   : told.warnings().first();
            return read;
        }
        if (loaded->fileMissing() || loaded->picture.isNull()) {
            read.cause = PhotoFaults::cause(loaded->faultOfMissing());
            return read;
        }
        QImage picture = loaded->picture;
        // In the form a layer draws its cut in: the cut of the whole picture
        // shares it (an opaque pixel is the same in either form).
        if (picture.format() != QImage::Format_ARGB32_Premultiplied)
            picture.convertTo(QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull()) {
            read.cause = noMemoryCause();
            return read;
        }
        // A larger drop holds each photo at the least a cell is drawn from:
        // the group's cells are small, the canvas decodes each for its cell
        // once all are on the spread, and a drop of any number then holds
        // no more than the pictures it shows.
        if (!few && std::max(picture.width(), picture.height()) > kStandInSide) {
            QImage standIn = picture.scaled(kStandInSide, kStandInSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            if (standIn.isNull()) {
                read.cause = noMemoryCause();
                return read;
            }
            picture = std::move(standIn);
        }
        read.photo.picture = picture;
        read.loaded = true;
        // A folder dropped again after its photos were fixed holds both a
        // photo and the copy made of it: the copy stands for the photo.
        read.madeCopy = OrientationFix::madeCopyAmong(QFileInfo(path).absoluteFilePath(), dropped);
    } catch (const std::bad_alloc&) {
        read.cause = noMemoryCause();
    } catch (...) {
        read.cause = QStringLiteral("it could not be loaded");
    }
    return read;
}

// What the workers are given: the same for every photo of a drop.
struct Batch {
    QStringList files;
    QSet<QString> dropped; // the files' absolute paths
    bool few = false;
    PreferenceValues settings;
};

// The waiting GUI thread's side: what came and what is to be read next.
// The workers' results reach it through the application object; once the
// wait is over (a drop abandoned), `arrived` is empty and they are let go.
struct Wait {
    QList<Read> reads;
    qsizetype next = 0;
    qsizetype done = 0;
    qsizetype underway = 0;
    std::function<void(qsizetype, Read)> arrived;
};

} // namespace

QString noMemoryCause()
{
    return QStringLiteral("not enough memory for its picture");
}

Loaded load(const QStringList& files, const Progress& progress)
{
    Loaded result;
    if (files.isEmpty())
        return result;
    auto batch = std::make_shared<Batch>();
    batch->files = files;
    QHash<QString, QString> asDropped;
    for (const QString& file : files) {
        const QString absolute = QFileInfo(file).absoluteFilePath();
        batch->dropped.insert(absolute);
        asDropped.insert(absolute, file);
    }
    batch->few = files.size() <= CanvasDrop::kMostFilesOnSpread;
    // The settings as they are now: the store is the GUI thread's.
    batch->settings = WorkerSettings::now();

    const qsizetype total = files.size();
    auto wait = std::make_shared<Wait>();
    wait->reads.resize(total);
    QEventLoop waiting;
    QElapsedTimer sinceShown;
    sinceShown.start();
    // A few photos at a time: what waits to be read holds nothing.
    const qsizetype atOnce = 2 * qsizetype(pool().maxThreadCount());
    const auto feed = [&batch, atOnce, total, state = wait.get(), weak = std::weak_ptr<Wait>(wait)] {
        while (state->underway < atOnce && state->next < total) {
            const qsizetype i = state->next++;
            ++state->underway;
            TaskMemory::startHandingBack<std::shared_ptr<Read>>(
                pool(), qApp,
                [batch, i]() -> std::optional<std::shared_ptr<Read>> {
                    const WorkerSettings::StandIn asDropped(batch->settings);
                    return std::make_shared<Read>(readOne(batch->files.at(i), batch->few, batch->dropped));
                },
                // Named as not added for memory, as a read that found none is.
                []() -> std::optional<std::shared_ptr<Read>> {
                    auto read = std::make_shared<Read>();
                    read->cause = noMemoryCause();
                    return read;
                },
                [weak, i](std::shared_ptr<Read> read) {
                    if (const std::shared_ptr<Wait> state = weak.lock(); state && state->arrived)
                        state->arrived(i, std::move(*read));
                });
        }
    };
    // Memory that runs out here, in an event of the loop below, ends the
    // wait and is thrown on to the drop once the loop is over: an exception
    // never crosses the event loop.
    bool outOfMemory = false;
    wait->arrived = [&, state = wait.get()](qsizetype i, Read read) {
        state->reads[i] = std::move(read);
        --state->underway;
        ++state->done;
        try {
            if (progress && (state->done == total || sinceShown.elapsed() >= kProgressMs)) {
                progress(state->done, total);
                sinceShown.restart();
            }
            if (state->done == total)
                waiting.quit();
            else
                feed();
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
            waiting.quit();
        }
    };
    feed();
    // Paints, timers and the desktop's messages go on meanwhile; the loop
    // also ends when the application's event loops end (a quit).
    waiting.exec();
    wait->arrived = nullptr;
    if (outOfMemory)
        throw std::bad_alloc();
    const qsizetype done = wait->done;
    QList<Read>& reads = wait->reads;
    if (done < total) {
        result.abandoned = true;
        return result;
    }
    for (qsizetype i = 0; i < total; ++i) {
        Read& read = reads[i];
        if (read.loaded && !read.madeCopy.isEmpty())
            result.madeCopies.insert(files.at(i), asDropped.value(read.madeCopy));
        else if (read.loaded)
            result.photos.insert(files.at(i), std::move(read.photo));
        else
            result.refused.append(Refusal{files.at(i), read.cause});
    }
    return result;
}

QString notAddedText(const QList<Refusal>& notAdded, qsizetype asked)
{
    if (notAdded.isEmpty())
        return QString();
    const bool memory = std::any_of(notAdded.cbegin(), notAdded.cend(),
                                    [](const Refusal& refusal) { return refusal.cause == noMemoryCause(); });
    QStringList lines;
    if (notAdded.size() == 1) {
        lines << QDir::toNativeSeparators(notAdded.first().path) + QStringLiteral(" was not added: ")
                     + notAdded.first().cause;
    } else {
        lines << QStringLiteral("%1 of the %2 photos dropped were not added:").arg(notAdded.size()).arg(asked);
        QStringList named;
        for (const Refusal& refusal : notAdded)
            named << QDir::toNativeSeparators(refusal.path) + QStringLiteral(" (") + refusal.cause + QLatin1Char(')');
        lines << ShownLines::capped(named);
    }
    if (memory)
        lines << QStringLiteral("It looks like your machine has run out of memory.  Try closing any running programs");
    return lines.join(QLatin1Char('\n'));
}

QString withStripNotes(const QString& own, const QList<Refusal>& named, const QList<StripNote>& notes)
{
    QStringList others;
    for (const StripNote& note : notes) {
        const bool namedAlready = std::any_of(named.cbegin(), named.cend(), [&note](const Refusal& refusal) {
            return QFileInfo(refusal.path).absoluteFilePath() == QFileInfo(note.path).absoluteFilePath();
        });
        if (!namedAlready && !others.contains(note.text))
            others << note.text;
    }
    if (others.isEmpty())
        return own;
    const QString said = ShownLines::list(others);
    return own.isEmpty() ? said : own + QStringLiteral("\n\n") + said;
}

} // namespace DroppedPhotos
