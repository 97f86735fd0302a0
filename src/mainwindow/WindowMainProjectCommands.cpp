// The main window's project commands: the save question and the one way
// into a save, opening (the Open dialog and every other way in), Save,
// Save As, Close Project and Import.
#include "albums/AlbumRelease.h"
#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/AutosaveCopy.h"
#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "app/FileTypes.h"
#include "editor/ImageBrowser.h"
#include "editor/ccZeel.h"
#include "editor/feedback/CCFeedback.h"
#include "mainwindow/BusyInput.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/ProjectOpenRead.h"
#include "mainwindow/WindowMain.h"
#include "mainwindow/WindowMainHost.h"
#include "mainwindow/windowSaving.h"
#include "model/FolvaneProject.h"
#include "model/OpenAlbum.h"
#include "model/ProjectFileIdentity.h"
#include "model/SameAlbum.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"
#include "output/WindowZeelProgress.h"
#include "output/ZeelDriver.h"
#include "prefs/Preferences.h"
#include "slideshow/Slideshow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <new>

#include <utility>

namespace {
const QString kOpenFailed = QStringLiteral(
    "There was an error opening that project. Can you please send that project to our support team?");
} // namespace

QString WindowMain::albumTitle() const
{
    const QString program = programTitle(QCoreApplication::applicationVersion());
    return currentProject ? program + QStringLiteral(" - ") + currentProject->Name : program;
}

// ------------------------------------------------------ the save question

bool WindowMain::PromptToSave()
{
    // The question is about the album on show now; should that album go
    // while it is asked, the question goes with it and nothing it would
    // have done (a save above all) is done to the album that came instead.
    const FolvaneProject* asked = currentProject.get();
    const SameAlbum askedAbout(asked);
    Question q;
    q.album = asked;
    q.kind = Question::Kind::Buttons;
    q.text = QStringLiteral("Would you like to save the current project : ")
        + (currentProject ? currentProject->Name : QString()) + QStringLiteral("?");
    q.explanation = QStringLiteral("If you don’t save, any unsaved changes will be lost. Not cool.");
    q.buttons = QStringList{QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")};
    const Answer a = Answers::ask(q);
    if (a.withdrawn || !askedAbout.is(currentProject.get()))
        return true;
    if (a.button == 0) {
        // A save that did not happen (no file chosen, a write error already
        // told) keeps the album, and whatever was to replace it waits.
        return SaveProjectShared() != SaveResult::Saved;
    }
    if (a.button == 1) {
        if (m_host)
            m_host->deleteAutoSave(true);
        return false;
    }
    return true;
}

SaveResult WindowMain::SaveProjectShared()
{
    // The sheet writes the album, shows "Saving..." (and "Syncing" while a
    // spread sync runs) and closes itself; its result says how it ended.
    return windowSaving::saveShared(this);
}

// ------------------------------------------------------------- opening

bool WindowMain::_Open_Action()
{
    Question q;
    q.kind = Question::Kind::OpenFile;
    q.filter = FileTypes1::FolvaneProject().filter();
    q.initialPath = FolvaneProject::saveFolder(QString());
    const Answer a = Answers::ask(q);
    if (a.accepted && !a.path.isEmpty())
        OpenRecentProject(QDir::toNativeSeparators(a.path));
    return true;
}

void WindowMain::takeAlbum(std::shared_ptr<FolvaneProject> album)
{
    // A question about the album that goes goes with it, and so do the
    // result of its last run and a slideshow of it (on another display, the
    // main window stays in reach).
    if (currentProject && currentProject != album) {
        Answers::withdrawAbout(currentProject.get());
        if (m_driver)
            m_driver->albumGoes();
        Slideshow::albumGoes(currentProject.get());
    }
    m_editor->clearForNewProject();
    ++m_albumsShown;
    // The album let go is taken apart beside the window.
    const bool another = currentProject && currentProject != album;
    AlbumRelease::inTheBackground(std::exchange(currentProject, std::move(album)));
    if (another && m_host)
        m_host->albumLetGo();
    // Workers that ask for the open album's size, or write its name in the
    // debug log, get the new one.
    OpenAlbum::publish();
    DebugLog::publishAlbumName();
}

bool WindowMain::albumInUse() const
{
    return !albumInUseUntil().isEmpty();
}

QString WindowMain::albumInUseUntil() const
{
    if (m_openingProject)
        return QStringLiteral("the album being opened is on show");
    if (m_refitting)
        return QStringLiteral("the album has its new size");
    if (m_inCloseGuard)
        return QStringLiteral("the question about the album on show is answered");
    if (m_driver && m_driver->busy())
        return QStringLiteral("the run has ended");
    if (m_editor->importingImages)
        return QStringLiteral("the import of photos has ended");
    // A drop is handled whole, its photos read and its steps taken with the
    // window answering in between.
    if (m_editor->inMouseDrop)
        return QStringLiteral("the photos dropped are placed");
    return QString();
}

bool WindowMain::albumBusy() const
{
    return m_openingProject || m_refitting || m_inCloseGuard || (m_driver && m_driver->busy());
}

void WindowMain::openHandedOver(const QString& path)
{
    m_handedOverOpening = true;
    OpenRecentProject(path);
    m_handedOverOpening = false;
}

void WindowMain::OpenRecentProject(const QString& path)
{
    const bool handedOver = std::exchange(m_handedOverOpening, false);
    // Switching albums while the album is rendered would pull it from under
    // that work; one opening at a time. An import of the strip is stopped
    // once the album read is to replace the one on show. (An album handed
    // over by another start waits for all of these instead, the import
    // too: the application opens it once none holds.)
    if (albumBusy()) {
        QApplication::beep();
        return;
    }
    m_openingProject = true;
    const auto opening = qScopeGuard([this] { m_openingProject = false; });
    try {
        // The album on show handed over itself: asked about before anything
        // is read, so that what Save writes is what opens again (and its
        // autosave copy, which Save and Don't Save settle, is not offered).
        bool asked = false;
        if (handedOver && currentProject && isTheFileOnShow(path)) {
            if (withImportStopped([this] { return PromptToSave(); }))
                return;
            asked = true;
        }
        const QString chosen = Globals::CheckForAutoSave(path, true);
        const QFileInfo info(QDir::fromNativeSeparators(chosen));
        if (!info.isFile())
            return; // moved or deleted since it was recorded: nothing said
        // Read beside the window (a long album takes seconds), before
        // anything is asked of the album on show: a file that is no album
        // leaves it as it is, and so does its reading's fresh start of what
        // has been told.
        const MessageSink::Told told = MessageSink::toldSoFar();
        bool taken = false;
        const auto keepTold = qScopeGuard([&] {
            if (!taken)
                MessageSink::keepTold(told);
        });
        ProjectOpenRead opened = readBesideTheWindow(info.absoluteFilePath());
        if (opened.abandoned)
            return; // the window closes or the program quits
        if (!opened.read) {
            // Not opened: told once, and nothing is recorded; what was read
            // of it goes beside the window.
            AlbumRelease::inTheBackground(std::move(opened.project));
            Answers::notice(opened.failure);
            return;
        }
        std::shared_ptr<FolvaneProject> project = std::move(opened.project);
        // The desktop hands on only an album with spreads (nothing to say
        // of one without: it is an album, just empty). Only then is the
        // album on show asked about: Cancel, or a save that did not happen,
        // keeps it, and the album read goes (taken apart beside the window).
        // An album handed over asks about the album on show whether or not
        // it has changed (the desktop's double-click gives no other chance
        // to keep it); the photographer's own opening only about changes.
        if ((m_host && m_host->isOpeningHandedOverProject() && project->Spreads.isEmpty())
            || (currentProject && !asked
                && withImportStopped([this, handedOver] { return handedOver ? PromptToSave() : askToSaveIfChanged(); }))) {
            AlbumRelease::inTheBackground(std::move(project));
            return;
        }
        taken = true;
        // An album that cannot be drawn is not opened: the one on show
        // stays, and only the failure is told.
        if (!showOpenedAlbum(project, info.absoluteFilePath(), opened.photosFaulty)) {
            // Not shown: what was read goes beside the window too, not
            // here as this frame ends (a group of a hundred thousand photos
            // takes a while to take apart).
            AlbumRelease::inTheBackground(std::move(project));
            return;
        }
        for (const QString& text : opened.told)
            MessageSink::show(text);
        if (appContext().prefs)
            appContext().prefs->AddRecentProject(info.absoluteFilePath());
        setupRecentMenu();
    } catch (const NilObjectException&) {
        Answers::notice(kOpenFailed);
    }
}

bool WindowMain::isTheFileOnShow(const QString& path) const
{
    return currentProject && ProjectFileIdentity::sameFile(currentProject->vqp, path);
}

ProjectOpenRead WindowMain::readBesideTheWindow(const QString& file)
{
    ProjectOpening reading;
    m_opening = &reading;
    const auto done = qScopeGuard([this] { m_opening = nullptr; });
    // The quit keys still quit meanwhile; the rest of the user's input is
    // not taken until the album is there.
    const std::unique_ptr<BusyInput> held = holdBusyInput();
    return reading.read(file);
}

// ------------------------------------------------------- save, save as

bool WindowMain::_SaveProject_Action()
{
    SaveProjectShared();
    return true;
}

bool WindowMain::_SaveAsProject_Action()
{
    if (!currentProject)
        return true;
    if (currentProject->GalvoAlbID != -1
        && !Answers::yesNo(QStringLiteral("Save as creates a new album which will no longer be linked to "
                                          "Galvorin. Do you want to continue?")))
        return false;
    return saveAlbumAs();
}

bool WindowMain::saveAlbumAs()
{
    FolvaneProject& album = *currentProject;
    if (m_editor->currentZG && m_editor->currentSpread)
        m_editor->setCurrentZeelGroup(m_editor->currentSpread->placeOf(m_editor->currentZG), true, true, -1);

    QString prior;
    if (!album.vqp.isEmpty() && QFileInfo(album.vqp).isFile())
        prior = QFileInfo(album.vqp).absoluteFilePath();
    Question q;
    q.kind = Question::Kind::SaveFile;
    q.text = QStringLiteral("Save project as...");
    q.title = QStringLiteral("Save project as...");
    q.initialPath = QDir(FolvaneProject::saveFolder(prior)).filePath(album.Name + QStringLiteral("_copy")
                                                                      + FolvaneProject::kExtension);
    q.filter = FileTypes1::FolvaneProject().filter();
    q.extensions = FileTypes1::FolvaneProject().Extensions;
    // Galvo's answer to an upload stopped before it came may link the album
    // while the dialog shows: a copy under another name is not linked to
    // it, which the question before the dialog could not say.
    const qint64 linkedBefore = album.GalvoAlbID;
    const Answer a = Answers::ask(q);
    if (a.accepted && !a.path.isEmpty() && linkedBefore <= 0 && album.GalvoAlbID > 0
        && !album.keepsItsNameAt(QFileInfo(a.path).absoluteFilePath())
        && !Answers::yesNo(QStringLiteral("Galvo made the album of the upload you stopped while the Save As dialog was "
                                          "open, and this album is linked to it now. Save as creates a new album "
                                          "which will no longer be linked to Galvorin; the album file ")
                           + album.vqp
                           + QStringLiteral(" goes on into the album Galvo made at its next Upload. Do you want to "
                                            "continue?"))) {
        setWindowTitle(albumTitle());
        return false;
    }
    // The title names the album as it is now, however the steps after the
    // write end (memory that runs out in them too).
    const auto titled = qScopeGuard([this] {
        try {
            setWindowTitle(albumTitle());
        } catch (const std::bad_alloc&) {
        }
    });
    if (a.accepted && !a.path.isEmpty()) {
        const QString identityBefore = album.identity;
        if (album.saveAsNewAlbum(QFileInfo(a.path).absoluteFilePath(), prior)) {
            // The copy is no album on the service: what the service said
            // of the original is not its own. First, as it needs no memory.
            for (const auto& spread : album.Spreads)
                if (spread)
                    spread->comments.clear();
            album.approval.reset();
            if (m_host)
                m_host->deleteAutoSave(false);
            if (m_host && album.identity != identityBefore)
                m_host->albumLetGo(); // the album saved as is another
            setupRecentMenu();
            if (CCFeedback* feedback = m_editor->CCFeedback1()) {
                feedback->albumOpened();
                feedback->resetGUI();
            }
        }
    }
    return true;
}

// --------------------------------------------------------- close project

bool WindowMain::_CloseProject_Action(int)
{
    if (!currentProject)
        return false;
    if (m_driver && m_driver->busy()) {
        QApplication::beep();
        return true;
    }
    // Asked by the same rule as the window's close and the quit, and also
    // about an album that was never written, changed or not: closing it
    // leaves no file to open it again from. (The quit asks only about
    // changes.) An import under way stops first, as at the quit.
    const bool stays = withImportStopped([this] {
        const bool neverWritten = currentProject->vqp.isEmpty() && !currentProject->changes.wasSavedNSynched;
        return (neverWritten || hasUnsavedChanges()) && PromptToSave();
    });
    if (stays)
        return true;
    if (m_host)
        m_host->deleteAutoSave(false);
    takeAlbum(nullptr);
    setWindowTitle(albumTitle());
    ccState = QStringLiteral("ZuvoDivi");
    SetCurrentContainerControl();
    return true;
}

// ---------------------------------------------------------------- import

bool WindowMain::_FileImport_Action()
{
    MenuActionImport();
    return true;
}

void WindowMain::MenuActionImport()
{
    if (!currentProject || m_editor->importingImages)
        return;
    fileimportdialogueopen = true;
    try {
        Question q;
        q.kind = Question::Kind::OpenFiles;
        q.title = QStringLiteral("Select images to import");
        q.text = QStringLiteral("Grab some files to get your Zeel on with");
        q.acceptCaption = QStringLiteral("Select");
        q.filter = FileTypes1::Jpeg().filter();
        q.initialPath = Preferences::documentsFolder();
        if (Preferences* prefs = appContext().prefs) {
            const QString last = prefs->getValue(QStringLiteral("lastImportedParentPath")).toString();
            if (!last.isEmpty() && QFileInfo(QDir::fromNativeSeparators(last)).isDir())
                q.initialPath = QDir::fromNativeSeparators(last);
        }
        const Answer a = Answers::ask(q);
        QStringList files;
        const QStringList chosen = a.accepted ? (a.paths.isEmpty() && !a.path.isEmpty() ? QStringList{a.path} : a.paths)
                                              : QStringList();
        for (const QString& path : chosen) {
            const QFileInfo info(path);
            if (info.isFile() && info.isReadable())
                files << info.absoluteFilePath();
            else
                Answers::notice(QStringLiteral("Folvane does not have read permissions for ") + info.fileName());
        }
        m_editor->noOrientation.clear();
        if (!files.isEmpty()) {
            // The next import starts in the folder of these images.
            if (Preferences* prefs = appContext().prefs) {
                const QString folder = QDir::toNativeSeparators(QFileInfo(files.last()).absolutePath());
                if (prefs->getValue(QStringLiteral("lastImportedParentPath")).toString() != folder)
                    prefs->setValue(QStringLiteral("lastImportedParentPath"), folder);
            }
            m_editor->ImageBrowser1()->AddImages(files, true);
        }
        currentProject->changes.wasSavedNSynched = false;
        // The strip ends the import (it runs in the background) with the
        // offer to fix the images whose orientation it could not read.
    } catch (const NilObjectException&) {
        Answers::notice(QStringLiteral("The import didn't work, please try again"));
    }
    fileimportdialogueopen = false;
}
