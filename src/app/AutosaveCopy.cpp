#include "app/AutosaveCopy.h"

#include "app/Answers.h"
#include "app/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <mutex>
#include <new>
#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString numberedCopyPath(const QString& albumName, int number, const QString& desktopFolder)
{
    if (number <= 1)
        return copyPath(albumName, QString(), desktopFolder);
    const QString name = (albumName.isEmpty() ? QStringLiteral("My New Album") : albumName) + QLatin1Char(' ')
                         + QString::number(number);
    return QDir(desktopFolder).absoluteFilePath(copyFileName(name));
}

namespace {

// The copies this program wrote, each as it was last written: a file at
// such a path that has changed since (another program's copy under the same
// name) is no longer this program's to write over or delete.
struct WrittenCopy {
    qint64 size = -1;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool operator==(const WrittenCopy&) const = default;
};

std::optional<WrittenCopy> asItIs(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return WrittenCopy{qint64(info.st_size), qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec)};
}

struct Written {
    std::mutex mutex;
    std::map<QString, WrittenCopy> copies;
};
Written& written()
{
    static Written w;
    return w;
}

void remember(const QString& path)
{
    const std::optional<WrittenCopy> now = asItIs(path);
    std::lock_guard lock(written().mutex);
    if (now)
        written().copies[path] = *now;
    else
        written().copies.erase(path);
}

// Whether the file at `path` may go or be written over: a copy this program
// wrote and nobody changed since, or (never written by it) one the album
// was opened from.
bool stillOurs(const QString& path)
{
    const std::optional<WrittenCopy> now = asItIs(path);
    std::lock_guard lock(written().mutex);
    const auto found = written().copies.find(path);
    if (found == written().copies.end())
        return true;
    return now && *now == found->second;
}

bool wroteItself(const QString& path)
{
    std::lock_guard lock(written().mutex);
    return written().copies.count(path) > 0;
}

// The copy of an album never saved, on the desktop: its own copy while it
// is still as this program last wrote it; else the first name no other copy
// has ("<name> autosave.Folvane", "<name> 2 autosave.Folvane", …), taken at
// once by an empty file made only where nothing stands, so that another
// album, another program, and a copy a crash left behind each keep theirs.
struct UnsavedTarget {
    QString path;
    bool claimed = false; // the empty file was made for this copy
};
UnsavedTarget unsavedTarget(AutosaveAlbum* album, const QString& desktopFolder)
{
    const QString own = album->autoSavedPeriodicFilePath();
    for (int number = 1; number <= 999; ++number) {
        const QString candidate = numberedCopyPath(album->name(), number, desktopFolder);
        if (candidate == own && wroteItself(candidate) && stillOurs(candidate))
            return {candidate, false};
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            remember(candidate);
            return {candidate, true};
        }
        if (errno != EEXIST)
            break; // the save reports what stops it
    }
    return {copyPath(album->name(), QString(), desktopFolder), false};
}

// Writes the copy; true when it was written. Input/output and similar
// failures end it silently; others pass on after the album has been put back.
bool writeCopyOf(AutosaveAlbum* album, bool keepAlbum, const QString& desktopFolder)
{
    const bool wasSaved = album->savedFlag();
    const QString name = album->name();
    const QString projectFile = album->projectFile();
    const QString proofingLink = album->proofingLink();
    if (!projectFile.isEmpty() || !desktopFolder.isEmpty())
        QDir().mkpath(QFileInfo(copyPath(name, projectFile, desktopFolder)).absolutePath());
    const UnsavedTarget unsaved =
        projectFile.isEmpty() && !desktopFolder.isEmpty() ? unsavedTarget(album, desktopFolder) : UnsavedTarget{};
    const QString target = unsaved.path.isEmpty() ? copyPath(name, projectFile, desktopFolder) : unsaved.path;
    // The empty file that held the name goes again when no copy came of it.
    struct Claim {
        const UnsavedTarget& unsaved;
        bool keep = false;
        ~Claim()
        {
            if (!unsaved.claimed || keep)
                return;
            if (stillOurs(unsaved.path))
                QFile::remove(unsaved.path);
            std::lock_guard lock(written().mutex);
            written().copies.erase(unsaved.path);
        }
    } claim{unsaved};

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
    if (written) {
        claim.keep = true;
        remember(QFileInfo(target).absoluteFilePath());
    }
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
    // Only a copy that is still this program's: another program's copy
    // that came under the same name stays.
    if (stillOurs(copyInfo.absoluteFilePath()))
        QFile::remove(copy); // a failed deletion is not reported
    std::lock_guard lock(written().mutex);
    written().copies.erase(copyInfo.absoluteFilePath());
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
