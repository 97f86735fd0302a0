#include "app/StoreFileRead.h"

#include "app/Answers.h"
#include "app/FileProbes.h"
#include "app/FileSystemOwners.h"
#include "app/HeldFolder.h"
#include "app/UserGroups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio> // renameat2
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace StoreFileRead {

namespace {

const QString kNotUtf8 = QStringLiteral("it is not UTF-8 text");

std::mutex& toldLock()
{
    static std::mutex m;
    return m;
}

std::mutex& hookLock()
{
    static std::mutex m;
    return m;
}

std::function<void(const QString&)>& beforeRename()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// Who may write in a folder: nobody but the user when the user owns it,
// others may not write in it and the group may not unless it is the user's
// alone.
bool closedToOthersWriting(const struct stat& folder)
{
    return folder.st_uid == ::getuid() && (folder.st_mode & S_IWOTH) == 0
           && ((folder.st_mode & S_IWGRP) == 0 || UserGroups::holdsOnlyTheUser(folder.st_gid));
}

// A folder nobody but the user can reach into.
bool privateToUser(const struct stat& folder)
{
    return folder.st_uid == ::getuid() && (folder.st_mode & 077) == 0;
}

// A store's file opened for reading, with what fstat says of it and of the
// folder that holds it. Only descriptors are handled here, and nothing else
// is: the thread sanitizer does not follow openat(), so the descriptors it
// makes are unknown to it, and their every use reads to it as a race with
// the thread that last had that number (tests/tsan.supp names this class).
class Descriptor {
public:
    // With `usersLinksOnly`, a link anywhere on the way from the folder
    // above the store's own (the store's folder itself included) is
    // followed only when the user made it, each in the folder it stands in,
    // and the folder is the one that holds the file reached; otherwise the
    // path is opened as the system follows it, and the folder is not looked
    // at. With `aFolder`, the path is a folder's, judged as a store's folder
    // is: what is opened is that folder.
    Descriptor(const QByteArray& path, bool usersLinksOnly, bool aFolder = false);
    ~Descriptor()
    {
        for (const int fd : {m_fd, m_folderFd})
            if (fd >= 0)
                ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    const struct stat& file() const { return m_file; }
    const struct stat& folder() const { return m_folder; }
    // Whether the disk of the folder that holds the file keeps owners of
    // its files (FileSystemOwners): where it does not, every file there
    // shows the owner and mode its mount gives, whoever wrote it.
    bool folderKeepsOwners() const { return m_folderFd < 0 || FileSystemOwners::keptAt(m_folderFd); }
    // Why it did not open, and whether that was who made a link; and
    // whether that link led to the store's folder (what is in it was not
    // reached as the user's).
    QString problem;
    bool untrusted = false;
    bool folderUntrusted = false;

    // Up to `limit` bytes from the start, read through in blocking mode;
    // 0, or the error number.
    int readUpTo(qint64 limit, QByteArray* bytes);

private:
    int m_fd = -1;
    int m_folderFd = -1; // the folder that holds the file, when it was judged
    struct stat m_file {};
    struct stat m_folder {};
};

Descriptor::Descriptor(const QByteArray& path, bool usersLinksOnly, bool aFolder)
{
    constexpr int kRead = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    if (!usersLinksOnly) {
        m_fd = ::open(path.constData(), kRead);
        if (m_fd < 0)
            problem = QString::fromLocal8Bit(std::strerror(errno));
        else if (::fstat(m_fd, &m_file) != 0)
            problem = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // The folder above the one the name stands in is opened first (as the
    // system finds it: the program's folder, "Folvane", stands in the
    // user's configuration folder, which other users may write in), and the
    // store's folder and name looked at within it. A link there is followed
    // only when the user made it, and what it leads to a name at a time:
    // each folder on the way opened within the one before, and a link met
    // anywhere on it followed only when the user made it, in the folder it
    // stands in. So what is judged is what was opened, and no other user's
    // link chose it. (A folder on the way may also be a link of the
    // system's own, the superuser's: /home is one on some systems.)
    const auto systemError = [this](int error) { problem = QString::fromLocal8Bit(std::strerror(error)); };
    const qsizetype lastSlash = path.lastIndexOf('/');
    const qsizetype from = aFolder || lastSlash <= 0 ? lastSlash : path.lastIndexOf('/', lastSlash - 1);
    QByteArray rest = path.mid(from + 1); // what is still to be walked, from `folder`
    const QByteArray holder = from < 0 ? QByteArray(".") : from == 0 ? QByteArray("/") : path.left(from);
    // Whether the walk has come to the store's own name, in its folder: a
    // link of another user's met before is one that led to that folder.
    bool inFolder = false;
    int folder = ::open(holder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        systemError(errno);
        return;
    }
    for (int links = 0;;) {
        while (rest.startsWith('/'))
            rest.remove(0, 1);
        const qsizetype slash = rest.indexOf('/');
        QByteArray name = slash < 0 ? rest : rest.left(slash);
        QByteArray after = slash < 0 ? QByteArray() : rest.mid(slash + 1);
        while (after.startsWith('/'))
            after.remove(0, 1);
        const bool last = after.isEmpty();
        if (name.isEmpty())
            name = ".";
        if (name == "." && !last) {
            rest = after;
            continue;
        }
        const bool opensFile = last && !aFolder;
        inFolder = inFolder || opensFile;
        const int opened = opensFile ? ::openat(folder, name.constData(), kRead | O_NOFOLLOW)
                                     : ::openat(folder, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        if (opened >= 0 && last) {
            m_fd = opened;
            m_folderFd = std::exchange(folder, -1);
            if (::fstat(m_fd, &m_file) != 0 || ::fstat(m_folderFd, &m_folder) != 0)
                systemError(errno);
            break;
        }
        if (opened >= 0) {
            ::close(folder);
            folder = opened;
            rest = after;
            continue;
        }
        struct stat link {};
        if ((error != ELOOP && error != ENOTDIR)
            || ::fstatat(folder, name.constData(), &link, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(link.st_mode)) {
            systemError(error);
            break;
        }
        if (link.st_uid != ::getuid() && (opensFile || link.st_uid != 0)) {
            untrusted = true;
            folderUntrusted = !aFolder && !inFolder;
            problem = opensFile || (aFolder && last && links == 0) ? QStringLiteral("it is a link another user made")
                      : folderUntrusted ? QStringLiteral("its folder is reached through a link another user made")
                                        : QStringLiteral("it is reached through a link another user made");
            break;
        }
        if (++links > 40) {
            systemError(ELOOP);
            break;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(folder, name.constData(), target, sizeof target);
        if (length <= 0 || length >= ssize_t(sizeof target)) {
            systemError(length <= 0 ? errno : ENAMETOOLONG);
            break;
        }
        // The link's words take its place; a relative link leads on from
        // the folder it stands in.
        rest = QByteArray(target, length) + (last ? QByteArray() : QByteArray("/") + after);
        if (rest.startsWith('/')) {
            const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (root < 0) {
                systemError(errno);
                break;
            }
            ::close(folder);
            folder = root;
        }
    }
    if (folder >= 0)
        ::close(folder);
    if (!problem.isEmpty() && m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

int Descriptor::readUpTo(qint64 limit, QByteArray* bytes)
{
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return errno;
    bytes->clear();
    constexpr qint64 kChunk = qint64(1) << 16;
    while (bytes->size() < limit) {
        const qsizetype had = bytes->size();
        const qint64 want = std::min(kChunk, limit - had);
        bytes->resize(had + qsizetype(want));
        const ssize_t got = ::read(m_fd, bytes->data() + had, size_t(want));
        if (got < 0 && errno == EINTR) {
            bytes->resize(had);
            continue;
        }
        if (got < 0) {
            const int error = errno;
            bytes->resize(had);
            return error;
        }
        bytes->resize(had + qsizetype(got));
        if (got == 0)
            break;
    }
    return 0;
}

// Renames `name` to `newName` in `folder` where the rename cannot refuse a
// taken name: `newName` is made first, empty and new (a name taken
// meanwhile refuses the making: EEXIST), and the rename goes over it only
// while it is still the file made. 0, or the error number.
int renameOverMadeName(const HeldFolder& folder, const QByteArray& name, const QString& newName)
{
    const QByteArray target = QFile::encodeName(newName);
    const int made = ::openat(folder.fd(), target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (made < 0)
        return errno;
    struct stat own {};
    const int seen = ::fstat(made, &own) == 0 ? 0 : errno;
    ::close(made);
    const auto stillMade = [&own](const struct stat& st) {
        return S_ISREG(st.st_mode) && st.st_dev == own.st_dev && st.st_ino == own.st_ino && st.st_size == 0;
    };
    if (seen != 0)
        return seen;
    struct stat there {};
    if (!folder.look(newName, there) || !stillMade(there))
        return EEXIST; // someone else's now: the next name is tried
    if (::renameat(folder.fd(), name.constData(), folder.fd(), target.constData()) != 0) {
        const int error = errno;
        folder.removeIf(newName, stillMade);
        return error;
    }
    return 0;
}

} // namespace

std::optional<QString> utf8Text(QByteArrayView bytes)
{
    // Stateless: an incomplete character at the very end is an error, not
    // a state kept for bytes that never come.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString whyNotTrusted(const struct stat& folder, const struct stat& file)
{
    if (file.st_uid != ::getuid())
        return QStringLiteral("it belongs to another user");
    // In a folder only the user can open, nobody else reaches the file by
    // this name, whatever its mode says; a file of more names than this one
    // (a hard link) may be reached by another, and its mode decides.
    const bool reachedHere = privateToUser(folder);
    if (reachedHere && file.st_nlink <= 1)
        return QString();
    // A group of the user's alone lets no one else write.
    const UserGroups::Members group =
        (file.st_mode & S_IWGRP) != 0 ? UserGroups::of(file.st_gid) : UserGroups::Members::OnlyTheUser;
    if ((file.st_mode & S_IWOTH) != 0 || group == UserGroups::Members::OthersToo)
        return reachedHere ? QStringLiteral("it has another name, which other users may reach, and its mode lets "
                                            "them write it")
                           : QStringLiteral("other users can write it");
    if (group == UserGroups::Members::Untold)
        return (reachedHere ? QStringLiteral("it has another name, which other users may reach, and ") : QString())
               + QStringLiteral("its group can write it, and the system cannot tell who else is in that group");
    return QString();
}

QString utf8OrLatin1(QByteArrayView bytes, QList<qsizetype>* starts)
{
    if (!starts) {
        if (std::optional<QString> text = utf8Text(bytes))
            return *std::move(text);
    } else {
        starts->clear();
        starts->reserve(bytes.size() + 1);
    }
    QString text;
    text.reserve(bytes.size());
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned lead = at[i];
        const int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                         : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool whole = length > 0 && i + length <= size;
        for (int k = 1; whole && k < length; ++k) {
            whole = (at[i + k] & 0xC0) == 0x80;
            point = (point << 6) | (at[i + k] & 0x3F);
        }
        // No overlong form, no surrogate, nothing past the last code point.
        if (whole && length == 3 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF)))
            whole = false;
        if (whole && length == 4 && (point < 0x10000 || point > 0x10FFFF))
            whole = false;
        const qsizetype before = text.size();
        if (whole) {
            text += QString::fromUcs4(&point, 1);
        } else {
            text += QChar(char16_t(lead));
        }
        if (starts)
            for (qsizetype k = before; k < text.size(); ++k)
                starts->append(i);
        i += whole ? length : 1;
    }
    if (starts)
        starts->append(size);
    return text;
}

Contents read(const QString& path, Bytes bytesRead, Writers writers)
{
    Contents contents;
    if (path.isEmpty()) {
        contents.problem = QStringLiteral("no file was named");
        return contents;
    }
    // Opened without waiting (a pipe would wait for a writer), then looked
    // at through the open descriptor, so what is read is what was checked.
    const bool userOnly = writers == Writers::UserOnly;
    Descriptor store(QFile::encodeName(path), userOnly);
    if (!store.isOpen()) {
        contents.problem = store.problem;
        contents.untrusted = store.untrusted;
        // A store in a folder another user's link chose is none of the
        // program's, nor is anything beside it: it is left as it is.
        contents.unusable = store.untrusted && !store.folderUntrusted;
        return contents;
    }
    if (!S_ISREG(store.file().st_mode)) {
        contents.problem = QStringLiteral("it is not a regular file");
        return contents;
    }
    if (userOnly)
        contents.problem = whyNotTrusted(store.folder(), store.file());
    if (!contents.problem.isEmpty()) {
        contents.untrusted = true;
        // On a disk that keeps no owners (a data disk mounted for every
        // user, a share mounted with one mode for all) the owner and mode
        // are the mount's: any file the program made there in its place
        // would show the same, so it is not set aside for one, start after
        // start; it stays as it is.
        contents.unusable = store.folderKeepsOwners();
        if (!contents.unusable)
            contents.problem += QStringLiteral(", as every file on its disk: that disk keeps no owners of its files");
        return contents;
    }
    // The size first, then no more than one byte past the limit: a file
    // that grows meanwhile is refused alike.
    contents.problem = sizeProblem(store.file().st_size);
    if (!contents.problem.isEmpty()) {
        contents.unusable = true;
        return contents;
    }
    QByteArray bytes;
    if (const int error = store.readUpTo(kLargestStore + 1, &bytes); error != 0) {
        contents.bytes = bytes;
        contents.problem = QString::fromLocal8Bit(std::strerror(error));
        return contents;
    }
    contents.bytes = bytes;
    contents.problem = sizeProblem(bytes.size());
    if (!contents.problem.isEmpty()) {
        contents.unusable = true;
        return contents;
    }
    if (bytesRead == Bytes::Utf8OrLatin1) {
        contents.text = utf8OrLatin1(bytes);
        return contents;
    }
    std::optional<QString> text = utf8Text(bytes);
    if (!text) {
        contents.problem = kNotUtf8;
        contents.unusable = true;
        return contents;
    }
    contents.text = std::move(text);
    return contents;
}

QString whyFolderNotReached(const QString& folder)
{
    const Descriptor opened(QFile::encodeName(folder), true, true);
    return opened.untrusted ? opened.problem : QString();
}

QString sizeProblem(qint64 bytes, bool wouldHave)
{
    if (bytes <= kLargestStore)
        return QString();
    const QLocale english(QLocale::English);
    return QStringLiteral("it %1 %2 MB, more than the %3 MB a settings file can have")
        .arg(wouldHave ? QStringLiteral("would have") : QStringLiteral("has"),
             english.toString(double(bytes) / (1 << 20), 'f', 1))
        .arg(kLargestStore >> 20);
}

QString problemOfWritten(QByteArrayView bytes)
{
    if (QString tooLarge = sizeProblem(bytes.size(), true); !tooLarge.isEmpty())
        return tooLarge;
    if (!utf8Text(bytes))
        return QStringLiteral("it would not be UTF-8 text");
    return QString();
}

QString setAside(const QString& path, QString* problem)
{
    const auto refuse = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return QString();
    };
    const QFileInfo info(path);
    // The folder as it is now (a link to it followed here, once); every
    // later look and rename is within it.
    const HeldFolder folder(info.absolutePath(), HeldFolder::Link::Followed);
    struct stat holder {};
    if (!folder.isOpen() || ::fstat(folder.fd(), &holder) != 0)
        return refuse(QString::fromLocal8Bit(std::strerror(folder.isOpen() ? errno : folder.openError())));
    const QByteArray name = QFile::encodeName(info.fileName());
    struct stat standing {};
    if (!folder.look(info.fileName(), standing))
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    if (standing.st_uid != ::getuid() && !closedToOthersWriting(holder))
        return refuse(holder.st_uid == ::getuid()
                          ? QStringLiteral("it belongs to another user, in a folder other users can write in")
                          : QStringLiteral("it belongs to another user, in a folder that is not yours"));
    const QString stem = info.completeBaseName() + QStringLiteral("-unreadable");
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1; n < 1000; ++n) {
        const QString newName = stem + (n == 1 ? QString() : QLatin1Char('-') + QString::number(n)) + suffix;
        const QByteArray target = QFile::encodeName(newName);
        {
            std::lock_guard guard(hookLock());
            if (beforeRename())
                beforeRename()(QDir(info.absolutePath()).filePath(newName));
        }
        // Never over a name taken meanwhile. The rename moves a pipe or a
        // folder as well as a file.
        int error = ::renameat2(folder.fd(), name.constData(), folder.fd(), target.constData(), RENAME_NOREPLACE) == 0
                        ? 0
                        : errno;
        if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
            // A file system whose rename cannot refuse a taken name: a
            // second name made (which refuses one), then the first given up.
            if (S_ISDIR(standing.st_mode))
                return refuse(QStringLiteral("its folder's file system cannot rename it without risk to another file"));
            error = ::linkat(folder.fd(), name.constData(), folder.fd(), target.constData(), 0) == 0 ? 0 : errno;
            if (error == 0) {
                struct stat linked {};
                if (folder.look(newName, linked) && linked.st_dev == standing.st_dev && linked.st_ino == standing.st_ino)
                    folder.removeIf(info.fileName(), [&](const struct stat& st) {
                        return st.st_dev == standing.st_dev && st.st_ino == standing.st_ino;
                    });
            } else if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK) {
                // Nor a second name (a memory card's FAT, say; or another
                // user's file, which this user may not link).
                error = renameOverMadeName(folder, name, newName);
            }
        }
        if (error == EEXIST)
            continue;
        if (error != 0)
            return refuse(QString::fromLocal8Bit(std::strerror(error)));
        // What was moved is what was looked at; anything that took the
        // name meanwhile goes back where it stood.
        struct stat moved {};
        if (!folder.look(newName, moved) || moved.st_dev != standing.st_dev || moved.st_ino != standing.st_ino) {
            ::renameat2(folder.fd(), target.constData(), folder.fd(), name.constData(), RENAME_NOREPLACE);
            return refuse(QStringLiteral("it changed while it was being moved"));
        }
        return QDir(info.absolutePath()).filePath(newName);
    }
    return refuse(QStringLiteral("no free name beside it"));
}

void setBeforeSetAsideRename(std::function<void(const QString& newPath)> hook)
{
    std::lock_guard guard(hookLock());
    beforeRename() = std::move(hook);
}

void tellOnce(const QString& text)
{
    {
        static QSet<QString> told;
        std::lock_guard guard(toldLock());
        if (told.contains(text))
            return;
        told.insert(text);
    }
    MessageSink::show(text);
}

} // namespace StoreFileRead
