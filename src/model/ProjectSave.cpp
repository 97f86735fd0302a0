// Saving the album document to its project file. The file is replaced only
// by a complete new one (written beside it, then renamed over it), so a
// failed or interrupted save leaves the previous file whole; and the album
// is renamed, unlinked from proofing and entered in the recent projects only
// once the new file is in place.
#include "model/FolvaneProject.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/ProgramFolder.h"
#include "model/ProjectProofingLink.h"
#include "prefs/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kProjectEnding = QStringLiteral(".folvane");

QString nameFromFile(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    if (name.endsWith(kProjectEnding, Qt::CaseInsensitive))
        name.chop(kProjectEnding.size());
    return name;
}

// Writes bytes to path through a temporary file renamed over it; 0 on
// success, otherwise the file layer's error number. `privateFile`: the file
// gets mode 0600 (files in the program's own folder).
int writeWhole(const QString& path, const QByteArray& bytes, bool privateFile = false)
{
    QSaveFile out(path);
    // Unbuffered, so a short write (a full disk) shows in write()'s count
    // rather than being lost in the flush at commit.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return out.error() != QFileDevice::NoError ? int(out.error()) : int(QFileDevice::OpenError);
    if (privateFile)
        out.setPermissions(ProgramFolder::kPrivateFile);
    if (out.write(bytes) != bytes.size()) {
        const int error = out.error() != QFileDevice::NoError ? int(out.error()) : int(QFileDevice::WriteError);
        out.cancelWriting();
        return error;
    }
    if (!out.commit())
        return out.error() != QFileDevice::NoError ? int(out.error()) : int(QFileDevice::RenameError);
    return 0;
}

} // namespace

bool FolvaneProject::save(bool synchGalvo, const QString& previousFile)
{
    QString target = vqp;
    if (target.isEmpty()) {
        Question q;
        q.kind = Question::Kind::SaveFile;
        q.text = QStringLiteral("Save Project");
        q.filter = QStringLiteral("FolvaneProject (*.Folvane *.folvane)");
        if (openedAsAutoSave && !previousFile.isEmpty() && QFileInfo::exists(previousFile))
            q.initialPath = QFileInfo(previousFile).absoluteDir().filePath(Name);
        else
            q.initialPath = Name;
        const Answer a = Answers::ask(q);
        if (!a.accepted || a.path.isEmpty()) {
            lastSaveResult = SaveResult::Cancelled;
            return false;
        }
        target = QFileInfo(a.path).absoluteFilePath();
    }

    // The name follows the file; a new name (other than the autosave copy's)
    // ends the link to the proofing album, and the file written says so.
    const QString oldName = Name;
    const qint64 oldAlbumId = GalvoAlbID;
    const QString newName = nameFromFile(target);
    const bool renamed = newName.compare(oldName, Qt::CaseInsensitive) != 0;
    if (renamed && newName.compare(oldName + QStringLiteral(" autosave"), Qt::CaseInsensitive) != 0)
        GalvoAlbID = -1;
    Name = newName;

    // The spread sync starts before the document is built, so what it finds
    // at once (no connection: needsGalvoSynch) is in the file written.
    const HttpCURLSMBS* socketBefore = SynchSocket.get();
    if (synchGalvo)
        SmartGalvoSynch();
    const bool syncStarted = SynchSocket.get() != socketBefore;

    const int error = writeWhole(target, MapProjectToXML());
    if (error != 0) {
        Name = oldName;
        GalvoAlbID = oldAlbumId;
        // A sync that started marked the album saved; it is not.
        if (syncStarted && appContext().clearSavedFlag)
            appContext().clearSavedFlag();
        lastSaveResult = SaveResult::Failed;
        Answers::notice(QStringLiteral("Save error: ") + QString::number(error));
        refreshProofingPanel();
        lastSaveResult = SaveResult::Failed;
        return false;
    }

    vqp = target;
    lastSaveResult = SaveResult::Saved;
    if (openedAsAutoSave && !previousFile.isEmpty()
        && QFileInfo(previousFile).absoluteFilePath() != QFileInfo(vqp).absoluteFilePath()) {
        openedAsAutoSave = false;
        autoSavedPeriodicFilePath = QFileInfo(previousFile).absoluteFilePath();
    }
    if (onSaved)
        onSaved();
    if (needsVQPuploaded && synchGalvo)
        GalvoUploadVQP();
    refreshProofingPanel();
    if (appContext().prefs)
        appContext().prefs->AddRecentProject(vqp);
    return true;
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
    const int error = writeWhole(path, MapProjectToXML(), true);
    if (error != 0) {
        Answers::notice(QStringLiteral("Spread Save error: ") + QString::number(error));
        return QString();
    }
    return path;
}
