#include "app/AutosaveCopy.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "app/FileProbes.h"
#include "app/HeldFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>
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

QString numberedCopyPath(const QString& albumName, int number, const QString& folder)
{
    if (number <= 1)
        return copyPath(albumName, QString(), folder);
    const QString name = (albumName.isEmpty() ? QStringLiteral("My New Album") : albumName) + QLatin1Char(' ')
                         + QString::number(number);
    return QDir(folder).absoluteFilePath(copyFileName(name));
}

namespace {
const QString kCopyEnding = QStringLiteral(" autosave.folvane");
const QString kProjectEnding = QStringLiteral(".folvane");

// The record sits in the album element, the second of the file: far less
// than this is read to find it.
constexpr qint64 kRecordHead = 64 * 1024;
} // namespace

std::optional<CopyRecord> recordOf(const QString& path)
{
    QFile file;
    if (!Globals::openRegularFile(file, path))
        return std::nullopt;
    QXmlStreamReader xml(file.read(kRecordHead));
    int elements = 0;
    while (!xml.atEnd() && elements < 2) {
        if (xml.readNext() != QXmlStreamReader::StartElement || ++elements < 2)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (!attributes.hasAttribute(kRecordOf))
            return std::nullopt;
        return checkedRecord(attributes.value(kRecordOf).toString(), attributes.value(kRecordName).toString());
    }
    return std::nullopt;
}

CopyRecord checkedRecord(const QString& of, const QString& name)
{
    // Only a file beside the copy: a path would send its album's save
    // anywhere.
    const bool besideTheCopy = !of.contains(QLatin1Char('/')) && !of.contains(QLatin1Char('\\'))
                               && of != QLatin1String(".") && of != QLatin1String("..");
    return CopyRecord{besideTheCopy ? of : QString(), name};
}

QString savedFileOf(const QString& copyPath, const std::optional<CopyRecord>& record)
{
    const QFileInfo copy(copyPath);
    if (record)
        return record->of.isEmpty() ? QString() : copy.absoluteDir().absoluteFilePath(record->of);
    const QString name = copy.fileName();
    if (!name.endsWith(kCopyEnding, Qt::CaseInsensitive))
        return QString();
    return copy.absoluteDir().absoluteFilePath(name.left(name.size() - kCopyEnding.size())
                                               + QStringLiteral(".Folvane"));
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

std::optional<WrittenCopy> asFound(const struct stat& info)
{
    if (!S_ISREG(info.st_mode))
        return std::nullopt;
    return WrittenCopy{qint64(info.st_size), qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec)};
}

std::optional<WrittenCopy> asItIs(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return asFound(info);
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
// wrote in this run (or one an album was read from and saved away from, see
// adoptCopy) that nobody changed since. Any other file is another album's,
// another program's or one a crash left, and stays as it is.
bool oursAsFound(const QString& path, const std::optional<WrittenCopy>& now)
{
    std::lock_guard lock(written().mutex);
    const auto found = written().copies.find(path);
    return found != written().copies.end() && now && *now == found->second;
}

bool ours(const QString& path)
{
    return oursAsFound(path, asItIs(path));
}

// Removes the copy at `path` only while it is this program's: the look and
// the removal are both made within its folder as opened once, so a folder
// swapped for a link between them leads nowhere.
void removeIfOurs(const QString& path)
{
    const QFileInfo info(path);
    const HeldFolder folder(info.absolutePath(), HeldFolder::Link::Followed);
    (void)folder.removeIf(info.fileName(),
                          [&](const struct stat& st) { return oursAsFound(info.absoluteFilePath(), asFound(st)); });
}

// The most copies of one album's name side by side in one folder; past it
// no copy is written, so copies a crash left never pile up without end and
// none of them is written over.
constexpr int kMostCopies = 999;

// Where an album's copy goes: its own copy while that is still as this
// program last wrote it; else the first name in its folder no file has
// ("<name> autosave.Folvane", "<name> 2 autosave.Folvane", …), taken at once
// by an empty file made only where nothing stands. So a copy a crash left
// behind, another album's copy of the same name and another program's each
// keep theirs, whether the album was saved or not. Nothing when every name
// is taken.
struct CopyTarget {
    QString path;
    bool claimed = false; // the empty file was made for this copy
};
std::optional<CopyTarget> copyTarget(AutosaveAlbum* album, const QString& folder)
{
    const QString own = album->autoSavedPeriodicFilePath();
    for (int number = 1; number <= kMostCopies; ++number) {
        const QString candidate = numberedCopyPath(album->name(), number, folder);
        if (candidate == own && ours(candidate))
            return CopyTarget{candidate, false};
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            remember(candidate);
            return CopyTarget{candidate, true};
        }
        if (errno != EEXIST)
            return CopyTarget{candidate, false}; // nothing stands there: the save reports what stops it
    }
    return std::nullopt;
}

QString folderOf(AutosaveAlbum* album, const QString& desktopFolder)
{
    const QString projectFile = album->projectFile();
    return projectFile.isEmpty() ? desktopFolder : QFileInfo(projectFile).absolutePath();
}

// With every name of an album's copies taken in its folder, its work since
// the last save has no copy: the photographer is told, once a run for that
// album's name in that folder, where the names are taken.
void tellEveryNameTaken(const QString& albumName, const QString& folder)
{
    static std::mutex toldMutex;
    static QSet<QString> told;
    const QString key = QFileInfo(folder).absoluteFilePath() + QLatin1Char('\n') + albumName;
    {
        std::lock_guard lock(toldMutex);
        if (told.contains(key))
            return;
        told.insert(key);
    }
    MessageSink::show(QStringLiteral("Folvane could not write an autosave copy of \"%1\": in %2 every name it gives "
                                     "the album's copies, from \"%3\" to \"%4\", is taken by a file already. "
                                     "Remove the copies you no longer need from that folder; until then your "
                                     "changes since the last save are not copied.")
                          .arg(albumName.isEmpty() ? QStringLiteral("My New Album") : albumName,
                               QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()),
                               QFileInfo(numberedCopyPath(albumName, 1, folder)).fileName(),
                               QFileInfo(numberedCopyPath(albumName, kMostCopies, folder)).fileName()));
}

// Writes the copy; true when it was written. Input/output and similar
// failures end it silently; others pass on after the album has been put back.
// `tellWhenFull`: a copy that finds every name taken says so.
bool writeCopyOf(AutosaveAlbum* album, bool keepAlbum, const QString& desktopFolder, bool tellWhenFull)
{
    const bool wasSaved = album->savedFlag();
    const QString name = album->name();
    const QString projectFile = album->projectFile();
    const QString proofingLink = album->proofingLink();
    // What the copy stands for: the album's file (for an album read from its
    // copy, the file that copy stood for), which is beside the copy.
    const QString savedFile = album->openedAsAutoSave() ? album->autoSavedParentFilePath() : projectFile;
    const CopyRecord record{savedFile.isEmpty() ? QString() : QFileInfo(savedFile).fileName(), name};
    std::optional<CopyTarget> chosen;
    if (album->openedAsAutoSave() && !projectFile.isEmpty()) {
        // The copy the album was read from is its own: brought up to date.
        chosen = CopyTarget{QFileInfo(projectFile).absoluteFilePath(), false};
    } else {
        const QString folder = projectFile.isEmpty() ? desktopFolder : QFileInfo(projectFile).absolutePath();
        if (folder.isEmpty())
            return false; // no desktop to keep the copy of an album never saved
        QDir().mkpath(folder);
        chosen = copyTarget(album, QFileInfo(folder).absoluteFilePath());
    }
    if (!chosen) {
        if (tellWhenFull)
            tellEveryNameTaken(name, folderOf(album, desktopFolder));
        return false;
    }
    const CopyTarget& unsaved = *chosen;
    const QString target = unsaved.path;
    // The empty file that held the name goes again when no copy came of it.
    struct Claim {
        const CopyTarget& unsaved;
        bool keep = false;
        ~Claim()
        {
            if (!unsaved.claimed || keep)
                return;
            removeIfOurs(unsaved.path);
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
        written = album->saveCopy(record);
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
    writeCopyOf(album, keepAlbum, desktopFolder, true);
}

bool writeCopyAfterCrash(AutosaveAlbum* album, const QString& desktopFolder)
{
    if (!album || album->savedFlag())
        return false; // nothing that the project file does not hold
    try {
        // An album opened from its copy has that copy as its file: it is
        // brought up to date.
        // Nothing is put to the photographer now: the program is ending.
        return writeCopyOf(album, true, desktopFolder, false);
    } catch (...) {
        return false; // the program is ending: nothing more to try
    }
}

void adoptCopy(const QString& path)
{
    if (!path.isEmpty())
        remember(QFileInfo(path).absoluteFilePath());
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
        // saved file it stands for exists (a copy of an album never saved
        // stands for none).
        const QString path = copyInfo.absoluteFilePath();
        const QString saved = savedFileOf(path, recordOf(path));
        if (!saved.isEmpty() && !QFileInfo::exists(saved))
            QFile::copy(path, saved);
        return;
    }
    // Only a copy that is still this program's: a copy a crash left, another
    // album's and another program's that came under the same name stay.
    removeIfOurs(copyInfo.absoluteFilePath()); // a failed deletion is not reported
    std::lock_guard lock(written().mutex);
    written().copies.erase(copyInfo.absoluteFilePath());
}

QList<StandingCopy> copiesStandingFor(const QString& path)
{
    const QFileInfo project(QDir::fromNativeSeparators(path));
    const QString projectPath = project.absoluteFilePath();
    QList<StandingCopy> found;
    QList<QDateTime> written;
    const auto consider = [&](const QString& copy, bool plainName) {
        const QFileInfo info(copy);
        // The program writes its copies as files of their own: a link
        // standing there is none of them, whatever it leads to.
        if (info.isSymLink() || !info.isFile())
            return;
        const QString absolute = info.absoluteFilePath();
        for (const StandingCopy& known : std::as_const(found))
            if (known.path == absolute)
                return;
        const std::optional<CopyRecord> record = recordOf(absolute);
        // A copy without a record (an earlier version's) is found by name
        // alone, as it always was.
        if (record ? QFileInfo(savedFileOf(absolute, record)).absoluteFilePath() != projectPath : !plainName)
            return;
        // Newest first.
        const QDateTime modified = info.lastModified();
        qsizetype at = 0;
        while (at < found.size() && written.at(at) >= modified)
            ++at;
        struct stat st {};
        const std::optional<HeldFolder::Node> node = ::lstat(QFile::encodeName(absolute).constData(), &st) == 0
                                                         ? HeldFolder::Node::of(st)
                                                         : std::nullopt;
        if (!node)
            return;
        found.insert(at, StandingCopy{absolute, record.has_value(), *node});
        written.insert(at, modified);
    };
    // Under its album's own name: every ".folvane" of the path turned into
    // " autosave.Folvane" (or " autosave.folvane").
    QString first = path;
    first.replace(QLatin1String(".folvane"), QLatin1String(" autosave.Folvane"), Qt::CaseInsensitive);
    QString second = path;
    second.replace(QLatin1String(".folvane"), QLatin1String(" autosave.folvane"), Qt::CaseInsensitive);
    consider(QDir::fromNativeSeparators(first), true);
    consider(QDir::fromNativeSeparators(second), true);
    // Under a numbered name, taken when the album's own was another's.
    const QString fileName = project.fileName();
    if (fileName.endsWith(kProjectEnding, Qt::CaseInsensitive)) {
        const QString prefix = fileName.left(fileName.size() - kProjectEnding.size()) + QLatin1Char(' ');
        const QStringList names = project.absoluteDir().entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : names) {
            if (!name.startsWith(prefix) || !name.endsWith(kCopyEnding, Qt::CaseInsensitive))
                continue;
            bool isNumber = false;
            const int number = name.mid(prefix.size(), name.size() - prefix.size() - kCopyEnding.size()).toInt(&isNumber);
            if (isNumber && number >= 2 && number <= kMostCopies)
                consider(project.absoluteDir().absoluteFilePath(name), false);
        }
    }
    return found;
}

QString copyStandingFor(const QString& path)
{
    const QList<StandingCopy> copies = copiesStandingFor(path);
    return copies.isEmpty() ? QString() : copies.first().path;
}

QString displayName(const QString& copyPath)
{
    const std::optional<CopyRecord> record = recordOf(copyPath);
    if (!record)
        return QString();
    return (record->name.isEmpty() ? QStringLiteral("My New Album") : record->name) + QStringLiteral(" autosave");
}

} // namespace Autosave

namespace Globals {

QString CheckForAutoSave(const QString& path, bool ask)
{
    if (!path.contains(QLatin1String(".folvane"), Qt::CaseInsensitive))
        return path;
    const QList<Autosave::StandingCopy> copies = Autosave::copiesStandingFor(path);
    if (copies.isEmpty())
        return path;
    const QString copy = copies.first().path;
    if (!ask)
        return copy;

    // One answer settles the album's copies: No removes the copy offered
    // and every other whose record names this album (one the program can
    // prove it wrote for it). An earlier version's copy, known by its name
    // alone, goes only when it is the one offered. The question counts
    // what No removes.
    QList<Autosave::StandingCopy> declined{copies.first()};
    for (qsizetype i = 1; i < copies.size(); ++i)
        if (copies.at(i).recorded)
            declined << copies.at(i);
    Question q;
    q.kind = Question::Kind::YesNo;
    q.text = declined.size() == 1
        ? QStringLiteral("We found an unsaved version of this project.  Would you like to open It?\n"
                         "Clicking No will delete the unsaved version and Open the previously saved project.")
        : QStringLiteral("We found %1 unsaved versions of this project.  Would you like to open the newest of "
                         "them?\nClicking No will delete all %1 unsaved versions and Open the previously saved "
                         "project.")
              .arg(declined.size());
    q.alertIcon = true;
    const Answer answer = Answers::ask(q);
    if (answer.accepted)
        return copy;
    // Unanswered (a quit took the box down, the program ends): nothing is
    // opened and every copy stays for the next opening to offer.
    if (answer.withdrawn)
        return QString();
    // Only the very files found and counted before the question: by name
    // within their folder as opened now, and only while each is still the
    // file found (a failed deletion is not reported; the saved file opens
    // all the same).
    for (const Autosave::StandingCopy& each : std::as_const(declined)) {
        const QFileInfo info(each.path);
        (void)HeldFolder(info.absolutePath(), HeldFolder::Link::Followed).removeIfStill(info.fileName(), each.node);
    }
    return path;
}

} // namespace Globals
