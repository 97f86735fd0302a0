#include "app/AutosaveCopy.h"

#include "app/Answers.h"
#include "app/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <new>

namespace Autosave {

QString copyFileName(const QString& albumName)
{
    return (albumName.isEmpty() ? QStringLiteral("My New Album") : albumName) + QStringLiteral(" autosave.Folvane");
}

QString copyPath(const QString& albumName, const QString& projectFile, const QString& desktopFolder)
{
    const QString folder = projectFile.isEmpty() ? desktopFolder : QFileInfo(projectFile).absolutePath();
    return QDir(folder).absoluteFilePath(copyFileName(albumName));
}

namespace {
// Writes the copy; true when it was written. Input/output and similar
// failures end it silently; others pass on after the album has been put back.
bool writeCopyOf(AutosaveAlbum* album, bool keepAlbum, const QString& desktopFolder)
{
    const bool wasSaved = album->savedFlag();
    const QString name = album->name();
    const QString projectFile = album->projectFile();
    const QString proofingLink = album->proofingLink();
    const QString target = copyPath(name, projectFile, desktopFolder);
    if (!projectFile.isEmpty() || !desktopFolder.isEmpty())
        QDir().mkpath(QFileInfo(target).absolutePath());

    // Puts the album back however the save ends.
    struct Restore {
        AutosaveAlbum* album;
        bool active;
        QString name, projectFile, proofingLink;
        bool wasSaved;
        ~Restore()
        {
            if (!active)
                return;
            album->setName(name);
            album->setSavedFlag(wasSaved);
            album->setProjectFile(projectFile);
        }
    } restore{album, keepAlbum, name, projectFile, proofingLink, wasSaved};

    album->setProjectFile(target);
    bool written = false;
    try {
        written = album->save();
    } catch (const IOException&) {
    } catch (const NilObjectException&) {
    } catch (const OutOfBoundsException&) {
    } catch (const std::bad_alloc&) {
    } catch (...) {
        album->setProofingLink(proofingLink);
        throw;
    }
    // A copy never unlinks the album from its proofing album.
    album->setProofingLink(proofingLink);
    if (written && keepAlbum)
        album->setAutoSavedPeriodicFilePath(QFileInfo(target).absoluteFilePath());
    return written;
}
} // namespace

void writeCopy(AutosaveAlbum* album, bool keepAlbum, const QString& desktopFolder)
{
    if (!album)
        return;
    if (album->openedAsAutoSave() && keepAlbum)
        return;
    writeCopyOf(album, keepAlbum, desktopFolder);
}

bool writeCopyAfterCrash(AutosaveAlbum* album, const QString& desktopFolder)
{
    if (!album || album->savedFlag())
        return false; // nothing that the project file does not hold
    try {
        // An album opened from its copy has that copy as its file: it is
        // brought up to date.
        return writeCopyOf(album, true, desktopFolder);
    } catch (...) {
        return false; // the program is ending: nothing more to try
    }
}

void deleteCopy(AutosaveAlbum* album, bool evenWhenNeverSaved)
{
    const QString projectFile = album ? album->projectFile() : QString();
    const bool hasExistingFile = !projectFile.isEmpty() && QFileInfo::exists(projectFile);
    if (!evenWhenNeverSaved && !hasExistingFile)
        return;
    if (!album)
        return;
    const QString copy = album->autoSavedPeriodicFilePath();
    if (copy.isEmpty() || !QFileInfo::exists(copy))
        return;

    const QFileInfo copyInfo(copy);
    if (hasExistingFile && QFileInfo(projectFile).canonicalFilePath() == copyInfo.canonicalFilePath()) {
        // The album works on the copy itself: keep it, and make sure the
        // saved file it stands for exists.
        const QString path = copyInfo.absoluteFilePath();
        const int at = path.indexOf(QStringLiteral(" autosave.Folvane"));
        if (at >= 0) {
            QString saved = path;
            saved.replace(at, 17, QStringLiteral(".Folvane"));
            if (!QFileInfo::exists(saved))
                QFile::copy(path, saved);
        }
        return;
    }
    QFile::remove(copy); // a failed deletion is not reported
}

} // namespace Autosave

namespace Globals {

QString CheckForAutoSave(const QString& path, bool ask)
{
    if (!path.contains(QLatin1String(".folvane"), Qt::CaseInsensitive))
        return path;
    QString first = path;
    first.replace(QLatin1String(".folvane"), QLatin1String(" autosave.Folvane"), Qt::CaseInsensitive);
    QString second = path;
    second.replace(QLatin1String(".folvane"), QLatin1String(" autosave.folvane"), Qt::CaseInsensitive);

    QString copy;
    if (QFileInfo(first).isFile())
        copy = first;
    else if (QFileInfo(second).isFile())
        copy = second;
    else
        return path;
    if (!ask)
        return copy;

    Question q;
    q.kind = Question::Kind::YesNo;
    q.text = QStringLiteral("We found an unsaved version of this project.  Would you like to open It?\n"
                            "Clicking No will delete the unsaved version and Open the previously saved project.");
    q.alertIcon = true;
    if (Answers::ask(q).accepted)
        return copy;
    QFile::remove(copy);
    return path;
}

} // namespace Globals
