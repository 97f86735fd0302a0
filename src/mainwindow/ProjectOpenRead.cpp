#include "mainwindow/ProjectOpenRead.h"

#include "app/Answers.h"
#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "app/WorkerThreads.h"
#include "model/DesignAsRead.h"
#include "model/FolvaneProject.h"
#include "model/GroupFramePainting.h"
#include "model/Layer.h"
#include "model/Spread.h"
#include "model/SpreadPhotos.h"
#include "prefs/PreferenceValues.h"
#include "prefs/WorkerSettings.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <exception>
#include <new>

namespace {

const QString kOpenFailed = QStringLiteral(
    "There was an error opening that project. Can you please send that project to our support team?");

std::atomic<int> underway{0};

QMutex readerLock;
ProjectOpening::Reader& installedReader()
{
    static ProjectOpening::Reader reader;
    return reader;
}

ProjectOpening::Reader currentReader()
{
    QMutexLocker lock(&readerLock);
    return installedReader();
}

// Everything the thread touches: values only, shared with the waiting
// frame for as long as either needs them.
struct Reading {
    std::shared_ptr<FolvaneProject> project = std::make_shared<FolvaneProject>();
    bool read = false;
    QStringList told;
    QList<PhotosGone::FaultyPhoto> photosFaulty;
    std::exception_ptr thrown;
    std::atomic<bool> done{false};
};

QString quotedName(const QString& path)
{
    return QStringLiteral("\u201C") + QFileInfo(path).fileName() + QStringLiteral("\u201D");
}

// The one message for a read that threw, by what it threw.
QString thrownText(const std::exception_ptr& thrown, const QString& path)
{
    try {
        std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
        return quotedName(path)
               + QStringLiteral(" was not opened: the computer ran out of memory while reading it.");
    } catch (const NilObjectException&) {
        return kOpenFailed;
    } catch (const FolvaneException& e) {
        return quotedName(path) + QStringLiteral(" was not opened: ") + e.message();
    } catch (const std::exception& e) {
        return quotedName(path) + QStringLiteral(" was not opened: ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return kOpenFailed;
}

// The one message for a file the reader refused.
QString refusalText(const FolvaneProject& album, const QString& path)
{
    if (album.lastReadFoundNoAlbum)
        return quotedName(path) + QStringLiteral(" could not be read as a Folvane album, so it was not opened.");
    return album.lastReadError.isEmpty() ? kOpenFailed : album.lastReadError;
}

} // namespace

int ProjectOpening::readsUnderway()
{
    return underway.load();
}

void ProjectOpening::installReader(Reader reader)
{
    QMutexLocker lock(&readerLock);
    installedReader() = std::move(reader);
}

void ProjectOpening::abandon()
{
    m_abandoned = true;
    if (m_waiting)
        m_waiting->quit();
}

namespace {
// The spreads whose photos' frames the opening asks for at once: the first,
// drawn, and the next, whose pictures the editor plans as soon as the first
// is painted.
constexpr qsizetype kSpreadsAskedAtOnce = 2;

// Reads the frames of those spreads' photos whose files are there; true
// when one of them gives none (its file tells no picture).
bool readFramesOfFirstSpreads(const FolvaneProject& album, const QList<PhotosGone::FaultyPhoto>& faulty)
{
    bool noFrame = false;
    QSet<QString> notThere;
    for (const PhotosGone::FaultyPhoto& photo : faulty)
        notThere.insert(photo.path);
    for (qsizetype i = 0; i < std::min(kSpreadsAskedAtOnce, album.Spreads.size()); ++i) {
        if (!album.Spreads.at(i))
            continue;
        SpreadPhotos::forEach(*album.Spreads.at(i), [&notThere, &noFrame](Layer& item) {
            if (!notThere.contains(item.ImagePath) && item.uprightFileSize().isEmpty())
                noFrame = true;
        });
    }
    return noFrame;
}

// What the window's first drawing of placeholders needs, made here for an
// album whose photos give no picture.
void preparePlaceholders(const QList<PhotosGone::FaultyPhoto>& faulty, bool noFrame)
{
    if (faulty.isEmpty() && !noFrame)
        return;
    QList<PhotoFault> causes;
    for (const PhotosGone::FaultyPhoto& photo : faulty)
        if (!causes.contains(photo.fault))
            causes << photo.fault;
    GroupFramePainting::prepareForTheWindow(causes);
}
} // namespace

ProjectOpenRead ProjectOpening::read(const QString& path)
{
    m_abandoned = false;
    auto reading = std::make_shared<Reading>();
    const Reader reader = currentReader();
    // The settings the reading needs, taken here: the thread, which may
    // outlive the application's store, never reaches it.
    const PreferenceValues settings = FolvaneProject::settingsNow();
    ++underway;
    // The thread holds the reading (not this frame), and ends on its own
    // when the wait is abandoned: the album it read then goes with it,
    // taken apart on that thread.
    QThread* thread = QThread::create([reading, path, reader, settings] {
        WorkerThreads::enter();
        MessageSink::WarningCollector collected;
        // Whatever the reading asks of the settings (a test's reader too)
        // is what was handed here.
        const WorkerSettings::StandIn asRead(settings);
        try {
            reading->read = reader ? reader(*reading->project, path) : reading->project->LoadProjectFromFile(path, false, settings);
            // The album is read to be opened: what its file leaves to be
            // worked out is worked out now, once, not by its first drawing.
            if (reading->read)
                DesignAsRead::workOut(*reading->project, settings);
            // The album is this thread's own until it is handed over: its
            // photos' paths are taken here and their files looked at.
            if (reading->read)
                reading->photosFaulty = PhotosGone::faultsOf(PhotosGone::photosOf(*reading->project));
            // The spread shown first shapes each photo's cell from its
            // file's frame at its first drawing, and the plan of the next
            // one's pictures asks for them too: read here, beside the
            // window, for the photos found there.
            if (reading->read)
                preparePlaceholders(reading->photosFaulty,
                                    readFramesOfFirstSpreads(*reading->project, reading->photosFaulty));
        } catch (...) {
            reading->thrown = std::current_exception();
        }
        reading->told = collected.warnings();
        // What it read is whole before it says it is done (the atomic flag
        // orders it for every build).
        reading->done = true;
        --underway;
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);

    QEventLoop waiting;
    QObject::connect(thread, &QThread::finished, &waiting, &QEventLoop::quit, Qt::QueuedConnection);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    thread->start();
    m_waiting = &waiting;
    // Paints, timers and the desktop's messages go on meanwhile. The loop
    // ends when the thread is done, when the read is abandoned, or when the
    // application quits (which ends every loop).
    if (!reading->done)
        waiting.exec();
    m_waiting = nullptr;
    QApplication::restoreOverrideCursor();

    ProjectOpenRead result;
    if (m_abandoned || !reading->done) {
        result.abandoned = true;
        return result;
    }
    // The thread's last step was to say it is done: what it read is whole.
    // (It deletes itself once it has ended.)
    result.project = reading->project;
    result.read = reading->read && !reading->thrown;
    if (reading->thrown) {
        result.failure = thrownText(reading->thrown, path);
    } else if (!reading->read) {
        result.failure = refusalText(*reading->project, path);
    } else {
        result.told = reading->told;
        result.photosFaulty = reading->photosFaulty;
    }
    if (!result.failure.isEmpty())
        DebugLog::ZSSaveDebugLog(QStringLiteral("Opening ") + path + QStringLiteral(" failed: ")
                                 + (reading->project->lastReadError.isEmpty() ? result.failure
                                                                              : reading->project->lastReadError));
    return result;
}

ProjectOpenRead readProjectForOpening(const QString& path)
{
    return ProjectOpening().read(path);
}
