// Saving the album document to its project file. The file is replaced only
// by a complete new one (written beside it, then renamed over it), so a
// failed or interrupted save leaves the previous file whole; and the album
// is renamed, unlinked from proofing and entered in the recent projects only
// once the new file is in place.
#include "model/FolvaneProject.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/AutosaveCopy.h"
#include "app/FileErrors.h"
#include "app/FileTypes.h"
#include "app/ProgramFolder.h"
#include "app/ShownLines.h"
#include "model/ModuleUndoRedo.h"
#include "model/OpenAlbum.h"
#include "model/ProjectLimits.h"
#include "model/ProjectProofingLink.h"
#include "model/SavedFileLine.h"
#include "model/StandingFile.h"
#include "model/Spread.h"
#include "model/XmlText.h"
#include "prefs/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QUuid>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

const QString kProjectEnding = QStringLiteral(".folvane");

QString nameFromFile(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    if (name.endsWith(kProjectEnding, Qt::CaseInsensitive))
        name.chop(kProjectEnding.size());
    return name;
}

// What a failed write left: the file layer's error number (0: written),
// the system's error number saved when it failed, and the system's reason.
struct WriteFailure {
    int error = 0;
    int systemError = 0;
    QString reason;
    qint64 needed = -1; // the bytes the write was to put there
    // Why the file at `path` was not written, in words: the cause, then
    // the system's reason (a refused permission too, which nothing else in
    // the message names: a read-only album file, another user's). The file
    // layer's own number says nothing to a photographer and is left out.
    QString cause(const QString& path) const { return FileErrors::whyNotWritten(path, systemError, reason, needed); }
};

WriteFailure failureOf(const QSaveFile& out, QFileDevice::FileError fallback, int savedErrno, qint64 needed)
{
    return {out.error() != QFileDevice::NoError ? int(out.error()) : int(fallback), savedErrno,
            FileErrors::reasonOf(savedErrno, out.errorString()), needed};
}

// The file now at `path`, when it is the one that was written (`written`,
// as the system knew it before it took the name). A link at `path` is
// followed, as the write followed it to the file it leads to: the file
// judged is the one the name opens.
std::optional<ProjectFileIdentity::OnDisk> standing(const QString& path,
                                                    const std::optional<ProjectFileIdentity::OnDisk>& written)
{
    if (!written)
        return std::nullopt;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<ProjectFileIdentity::OnDisk> now = ProjectFileIdentity::onDisk(fd);
    ::close(fd);
    if (!now || now->device != written->device || now->inode != written->inode)
        return std::nullopt;
    return now;
}

// Writes bytes to path through a temporary file renamed over it.
// `privateFile`: the file gets mode 0600 (files in the program's own folder).
// `madeFile` receives the file written, as it stands under its name.
WriteFailure writeWhole(const QString& path, const QByteArray& bytes, bool privateFile = false,
                        std::optional<ProjectFileIdentity::OnDisk>* madeFile = nullptr)
{
    QSaveFile out(path);
    // Unbuffered, so a short write (a full disk) shows in write()'s count
    // rather than being lost in the flush at commit.
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failureOf(out, QFileDevice::OpenError, errno, bytes.size());
    if (privateFile)
        out.setPermissions(ProgramFolder::kPrivateFile);
    errno = 0;
    if (out.write(bytes) != bytes.size()) {
        const WriteFailure failure = failureOf(out, QFileDevice::WriteError, errno, bytes.size());
        out.cancelWriting();
        return failure;
    }
    const std::optional<ProjectFileIdentity::OnDisk> written = ProjectFileIdentity::onDisk(int(out.handle()));
    errno = 0;
    if (!out.commit())
        return failureOf(out, QFileDevice::RenameError, errno, bytes.size());
    // The file is in place: memory short for learning what stands under
    // its name only leaves it unknown.
    if (madeFile) {
        try {
            *madeFile = standing(path, written);
        } catch (const std::bad_alloc&) {
            *madeFile = std::nullopt;
        }
    }
    return {};
}

// What the album proves of the photos it held no frame record of is
// written as their records, so that read again the album is judged as one
// this version saved (ZeelGroup::recordJudgedFrames): never a guess, so a
// photo put back after another picture stood under its name is the photo.
// The designs the spread's Undo and Redo give back record it too, for the same photo (its
// file in the same group, measured on the frame recorded, holding no record
// yet): no step taken back or done again after the save drops what the file
// holds, or makes the album differ from it. A group not judged since its
// photos were read records nothing, in the spread or in its designs, though
// the same file was judged in another group. Each layer that may record now
// is added to `recorded`, for a failed save to forget.
void recordJudgedFrames(const QList<SpreadPtr>& spreads, LayerList& recorded)
{
    // A file shown as another picture in one group is no proof of itself in
    // another, where its crop may merely fit it.
    QSet<QString> otherPictures;
    for (const SpreadPtr& spread : spreads)
        if (spread)
            for (const ZeelGroupPtr& group : spread->ZeelGroups)
                if (group && group->baseLayer)
                    for (const LayerPtr& item : group->baseLayer->sublayers)
                        if (item && item->shownInStoredCell())
                            otherPictures.insert(item->ImagePath);
    for (const SpreadPtr& spread : spreads) {
        if (!spread)
            continue;
        // The frames recorded, by the group and the file they are of.
        QHash<std::pair<QString, QString>, QList<ImageFrame>> judged;
        for (const ZeelGroupPtr& group : spread->ZeelGroups) {
            if (!group)
                continue;
            const qsizetype fromHere = recorded.size();
            group->recordJudgedFrames(recorded, otherPictures);
            for (qsizetype i = fromHere; i < recorded.size(); ++i)
                if (const std::optional<ImageFrame> frame = recorded[i]->recordedFrame()) {
                    QList<ImageFrame>& frames = judged[{group->UniqueId, recorded[i]->ImagePath}];
                    if (!frames.contains(*frame))
                        frames << *frame;
                }
        }
        if (judged.isEmpty())
            continue;
        for (const SpreadPtr& design : ModuleUndoRedo::recordedDesigns({spread}))
            for (const ZeelGroupPtr& group : design->ZeelGroups) {
                if (!group || !group->baseLayer)
                    continue;
                for (const LayerPtr& item : group->baseLayer->sublayers) {
                    if (!item || item->recordedFrame())
                        continue;
                    const auto frames = judged.constFind({group->UniqueId, item->ImagePath});
                    const std::optional<ImageFrame> measured = item->measuredFrame();
                    if (frames == judged.constEnd() || !measured || !frames->contains(*measured))
                        continue;
                    recorded.append(item);
                    item->recordMeasuredFrame();
                }
            }
    }
}

} // namespace

QString FolvaneProject::saveFolder(const QString& previousFile)
{
    if (!previousFile.isEmpty() && QFileInfo::exists(previousFile))
        return QFileInfo(previousFile).absolutePath();
    // Never the program's working folder, which is no place a photographer
    // chose.
    if (Preferences* prefs = appContext().prefs)
        return prefs->albumFolder();
    return Preferences::documentsFolder();
}

bool FolvaneProject::save(bool synchGalvo, const QString& previousFile)
{
    QString target = vqp;
    // The file at the album's place is another album's, given up.
    bool overAnotherFile = false;
    if (target.isEmpty()) {
        Question q;
        q.kind = Question::Kind::SaveFile;
        q.text = QStringLiteral("Save Project");
        q.filter = FileTypes1::FolvaneProject().filter();
        q.extensions = FileTypes1::FolvaneProject().Extensions;
        q.initialPath = QDir(saveFolder(openedAsAutoSave ? previousFile : QString())).filePath(Name + kExtension);
        const Answer a = Answers::ask(q);
        if (!a.accepted || a.path.isEmpty()) {
            lastSaveResult = SaveResult::Cancelled;
            return false;
        }
        target = QFileInfo(a.path).absoluteFilePath();
    } else if (!writingCopy) {
        // Another file put at the album's place since it was read or saved
        // is the photographer's to give up, never the save's.
        switch (askAboutTheFileAt(target)) {
        case AtItsPlace::Write:
            break;
        case AtItsPlace::Replace:
            overAnotherFile = true;
            break;
        case AtItsPlace::Kept:
            lastSaveResult = SaveResult::Cancelled;
            return false;
        case AtItsPlace::SaveAs:
            lastSaveResult = SaveResult::Cancelled;
            if (const std::function<void()> saveAs = saveAsOf ? saveAsOf(*this) : std::function<void()>())
                saveAs();
            return lastSaveResult == SaveResult::Saved;
        }
    }

    const QString oldName = Name;
    const qint64 oldAlbumId = GalvoAlbID;
    const QString oldIdentity = identity;
    const bool keepsName = keepsItsNameAt(target);
    // Failed until the new file is in place, however the save ends.
    lastSaveResult = SaveResult::Failed;
    const HttpCURLSMBS* socketBefore = SynchSocket.get();
    // A file the reader would refuse is not written: the album would be
    // lost at its next opening. What was saved before stays. Memory that
    // runs out anywhere before the new file is in place writes nothing: the
    // album and its file stay as they were.
    QString refusal;
    bool noMemory = false;
    WriteFailure failure;
    std::optional<ProjectFileIdentity::OnDisk> written;
    QString writtenBytes;
    QString writtenHint;
    QString replacedHint;
    // The document written, the spread on show left out, where it is what
    // the fingerprint after the write reads: the file's own album size
    // places its groups, and the file carries the album's own identity.
    QByteArray unshown;
    LayerList recordedNow;
    try {
        // The name follows the file; a new name (other than the autosave
        // copy's) ends the link to the proofing album, and the file written
        // says so. A copy, whatever name it had to take, is the album as it
        // is.
        if (!writingCopy) {
            const QString newName = nameFromFile(target);
            const bool renamed = newName.compare(oldName, Qt::CaseInsensitive) != 0;
            if (renamed && newName.compare(oldName + QStringLiteral(" autosave"), Qt::CaseInsensitive) != 0)
                GalvoAlbID = -1;
            Name = newName;
        }

        // Every save writes the album's identity, whatever this
        // configuration's records hold: work recorded elsewhere (under
        // another configuration folder) for an album whose file held none
        // knows it by the one made from that file, which this save replaces,
        // so the file written carries that one on. Under the same name
        // elsewhere it is still that album, as a copy made with the file
        // manager is. For an album read from its autosave copy, the file
        // replaced is the one that copy is of, unless another album's file
        // stood there in its place.
        if (!writingCopy && identity.isEmpty()) {
            QString fromFile;
            if (openedAsAutoSave && !autoSavedParentFilePath.isEmpty() && !overAnotherFile
                && (target == autoSavedParentFilePath || keepsName))
                fromFile = ProjectFileIdentity::of(autoSavedParentFilePath).knownBy;
            else if (!openedAsAutoSave && !m_fileBytesIdentity.isEmpty() && (target == m_fileBytesPath || keepsName))
                fromFile = m_fileBytesIdentity;
            identity = fromFile.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : fromFile;
        }

        // The spread sync starts before the document is built, so what it
        // finds at once (no connection: needsGalvoSynch) is in the file
        // written.
        if (synchGalvo)
            SmartGalvoSynch();

        if (Spreads.size() > kMostSpreads)
            refusal = QStringLiteral("it has %1 spreads, more than the %2 spreads an album can have")
                          .arg(Spreads.size())
                          .arg(kMostSpreads);
        QByteArray document;
        if (refusal.isEmpty()) {
            // A copy records nothing of its own.
            if (!writingCopy)
                recordJudgedFrames(Spreads, recordedNow);
            try {
                // As MapProjectToXML builds it, once for the file and for
                // the fingerprint of what the file holds.
                removeDuplicateStrings(Images);
                TwoDocuments built = documentWithoutShownSpread();
                document = withShownSpreadAt(built);
                if (!writingCopy && OpenAlbum::current() == OpenAlbum::Size{Width(), Height(), Trim, DPI})
                    unshown = std::move(built.unshown);
            } catch (const std::bad_alloc&) {
                noMemory = true;
                refusal = QStringLiteral("there was not enough memory to put its project file together");
            }
        }
        if (const ProjectLimits::Excess beyond = ProjectLimits::of(document); refusal.isEmpty() && beyond)
            refusal = QStringLiteral("its project file ") + ProjectLimits::beyondText(beyond, true);
        if (refusal.isEmpty()) {
            // The file the new one takes the place of: the one the album was
            // read from or last written to, when at this path, else the one
            // standing there, unless that is another album's given up (its
            // records of work stay its own).
            if (!writingCopy)
                replacedHint = m_fileHintPath == target ? m_fileHint
                               : overAnotherFile        ? QString()
                                                        : ProjectFileIdentity::hintOf(target);
            failure = writeWhole(target, document, false, &written);
            // The file standing under the name is the one written: it holds
            // these bytes. Where the disk's numbers cannot show that (a
            // memory card), the file there is read back: known to hold them,
            // it is the file the next save finds in the album's place.
            if (failure.error == 0) {
                const QString ofDocument = ProjectFileIdentity::identityOfBytes(document);
                if (written || (!writingCopy && StandingFile::bytesIdentityOf(target) == ofDocument))
                    writtenBytes = ofDocument;
                writtenHint = ProjectFileIdentity::hintOf(written);
            }
        }
    } catch (const std::bad_alloc&) {
        noMemory = true;
        refusal = QStringLiteral("there was not enough memory to save it");
        failure = {};
    }
    const bool syncStarted = SynchSocket.get() != socketBefore;
    if (!refusal.isEmpty() || failure.error != 0) {
        Name = oldName;
        GalvoAlbID = oldAlbumId;
        if (!writingCopy)
            identity = oldIdentity;
        for (const LayerPtr& photo : std::as_const(recordedNow))
            photo->forgetRecordedFrame();
        // A sync that started marked the album saved; it is not.
        if (syncStarted && appContext().clearSavedFlag)
            appContext().clearSavedFlag();
        lastSaveResult = SaveResult::Failed;
        const QString unchanged = QFileInfo::exists(target) ? QStringLiteral("The file saved before is unchanged.")
                                                             : QStringLiteral("Nothing was written.");
        if (noMemory)
            Answers::notice(QStringLiteral("This album was not saved: ") + refusal + QStringLiteral(". ") + unchanged
                            + QStringLiteral(" Try closing any running programs, then save again."));
        else if (!refusal.isEmpty())
            Answers::notice(QStringLiteral("This album was not saved: ") + refusal
                            + QStringLiteral(", and could not be opened again. ") + unchanged);
        else if (m_saveFailureTo)
            *m_saveFailureTo = failure.cause(target);
        else
            Answers::notice(QStringLiteral("Save error: the album could not be written to ")
                            + QDir::toNativeSeparators(target) + QStringLiteral(": ") + failure.cause(target)
                            + QStringLiteral(". ") + unchanged);
        refreshProofingPanel();
        return false;
    }

    // The new file is in place: what follows it records that, and memory
    // that runs out meanwhile leaves the save standing (an album it could
    // not mark saved counts as changed, so a quit still asks).
    vqp = target;
    lastSaveResult = SaveResult::Saved;
    try {
        afterTheWrite(writtenBytes, {replacedHint, writtenHint}, synchGalvo, previousFile, unshown);
    } catch (const std::bad_alloc&) {
        Answers::notice(QStringLiteral("This album was saved, but there was not enough memory to finish what "
                                       "follows a save. Try closing any running programs."));
    }
    return true;
}

void FolvaneProject::afterTheWrite(const QString& bytesIdentity, const std::pair<QString, QString>& files,
                                   bool synchGalvo, const QString& previousFile, const QByteArray& unshown)
{
    if (!writingCopy) {
        m_identityInFile = identity;
        fileKnownByBytes(bytesIdentity);
        // The file written took the place of the one before it at its path:
        // the records of work made from that one are this one's.
        SavedFileLine::saved(files.first, files.second);
        fileOnDisk(files.second);
        if (auto* link = ProjectProofing::link())
            link->linkWritten(*this);
    }
    // The file holds the album as it is now, whatever it lacked before.
    changes.wasSavedNSynched = true;
    if (unshown.isEmpty())
        settleChanges();
    else
        settleChangesAs(unshown);
    if (openedAsAutoSave && !previousFile.isEmpty()
        && QFileInfo(previousFile).absoluteFilePath() != QFileInfo(vqp).absoluteFilePath()) {
        openedAsAutoSave = false;
        autoSavedPeriodicFilePath = QFileInfo(previousFile).absoluteFilePath();
        // The copy it was read from is now this album's to remove.
        Autosave::adoptCopy(autoSavedPeriodicFilePath);
    }
    // An album file holds the identity now (not the autosave copy an album
    // read from it may write meanwhile).
    if (!writingCopy && !openedAsAutoSave && !identity.isEmpty() && identityWritten)
        identityWritten(identity, vqp);
    tellUnkeptPhotos();
    if (onSaved)
        onSaved();
    if (needsVQPuploaded && synchGalvo)
        GalvoUploadVQP();
    refreshProofingPanel();
    if (appContext().prefs)
        appContext().prefs->AddRecentProject(vqp);
}

bool FolvaneProject::keepsItsNameAt(const QString& target) const
{
    return nameFromFile(target).compare(Name, Qt::CaseInsensitive) == 0;
}

bool FolvaneProject::saveAsNewAlbum(const QString& target, const QString& prior)
{
    const QString previousFile = vqp;
    const qint64 previousLink = GalvoAlbID;
    const QString previousIdentity = identity;
    // A copy under another name is a new album: never linked to the
    // proofing album of the one it was made from, and never known by its
    // identity. Under the old name it is still that album, and so is the
    // first file of an album never saved, which no other file holds.
    if (!keepsItsNameAt(target)) {
        GalvoAlbID = -1;
        if (!identity.isEmpty() && !recordsFile().isEmpty())
            identity = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    vqp = target;
    // Nothing was written: the album stays the one it was, whatever ended
    // the save.
    const auto putBack = [&] {
        vqp = previousFile;
        GalvoAlbID = previousLink;
        identity = previousIdentity;
    };
    try {
        if (save(true, prior))
            return true;
    } catch (...) {
        if (lastSaveResult != SaveResult::Saved)
            putBack();
        throw;
    }
    putBack();
    return false;
}

bool FolvaneProject::saveAtChainsEnd(QString* failure)
{
    m_saveFailureTo = failure;
    m_leavesAnotherFile = Answers::quitUnderWay() || Answers::programEnding();
    const auto done = qScopeGuard([this] {
        m_saveFailureTo = nullptr;
        m_leavesAnotherFile = false;
    });
    return save(false, QString());
}

void FolvaneProject::tellUnkeptPhotos()
{
    // A file name may hold a character that no project file can (a control
    // character): the file names the photo without it, and at its next
    // opening the photo is missing.
    QStringList untold;
    const auto look = [&](const QString& path) {
        if (!XmlText::carries(path) && !m_toldUnkeptPhotos.contains(path)) {
            m_toldUnkeptPhotos.insert(path);
            untold << XmlText::marked(path);
        }
    };
    for (const QString& path : std::as_const(Images))
        look(path);
    for (const std::shared_ptr<Spread>& spread : std::as_const(Spreads)) {
        if (!spread)
            continue;
        for (const ZeelGroupPtr& group : spread->ZeelGroups)
            if (group && group->baseLayer)
                for (const LayerPtr& item : std::as_const(group->baseLayer->sublayers))
                    if (item)
                        look(item->ImagePath);
        if (spread->BGimage)
            look(spread->BGimage->ImagePath);
    }
    if (untold.isEmpty())
        return;
    const QString names = ShownLines::inSentence(untold);
    Answers::notice(
        untold.size() == 1
            ? QStringLiteral("The file name of this photo holds a character (shown as \uFFFD) that a project file "
                             "cannot keep, so the album was saved without it and the photo will be missing when the "
                             "album is opened again: %1. Rename the file and place it again with Relink Image to "
                             "keep it.")
                  .arg(names)
            : QStringLiteral("The file names of these photos hold characters (shown as \uFFFD) that a project file "
                             "cannot keep, so the album was saved without them and the photos will be missing when "
                             "the album is opened again: %1. Rename the files and place them again with Relink "
                             "Image to keep them.")
                  .arg(names));
}

void FolvaneProject::refreshProofingPanel()
{
    if (auto* link = ProjectProofing::link())
        link->refreshPanelAfterSave();
}

QString FolvaneProject::saveSpreadXML()
{
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return QString();
    const QString path = QDir(prefs->getPreferencesFolder()).filePath(QStringLiteral("LastAlbum.xml"));
    const WriteFailure failure = writeWhole(path, MapProjectToXML(), true);
    if (failure.error != 0) {
        Answers::notice(QStringLiteral("Spread Save error: the spreads could not be written to ")
                        + QDir::toNativeSeparators(path) + QStringLiteral(": ") + failure.cause(path));
        return QString();
    }
    return path;
}
