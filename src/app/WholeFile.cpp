#include "app/WholeFile.h"

#include "app/ContentDigest.h"
#include "app/FileErrors.h"
#include "app/FileProbes.h"
#include "app/Sha256.h"
#include "app/StoreFileWrite.h"
#include "app/WorkFiles.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {

QString linkInPlaceReason()
{
    return QStringLiteral("a link stands where the file goes; the link and the file it leads to are left as they are");
}

Writer::Writer(const QString& target, Place place)
    : m_target(QFileInfo(target).absoluteFilePath()), m_at(AT_FDCWD), m_name(QFile::encodeName(m_target)),
      m_place(place)
{
}

Writer::Writer(const HeldFolder& folder, const QString& name, Place place)
    : m_target(folder.path() + QLatin1Char('/') + name), m_at(folder.fd()), m_name(QFile::encodeName(name)),
      m_place(place)
{
}

namespace {
// A name made beside the target, as named from where the writer's steps are
// taken: the whole path from the working folder, the last part in a held one.
QByteArray nameFromAt(int at, const QByteArray& path)
{
    if (at == AT_FDCWD)
        return path;
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.mid(slash + 1);
}

QString changedSinceCheckedReason()
{
    return QStringLiteral("another file stands under its name since it was checked, and was kept");
}
} // namespace

Writer::~Writer()
{
    abandon();
}

void Writer::abandon()
{
    if (m_file.isOpen())
        m_file.close();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty()) {
        ::unlinkat(m_at, m_temporaryAt.constData(), 0);
        WorkFiles::gone(QFile::decodeName(m_temporary));
    }
    m_temporary.clear();
    m_temporaryAt.clear();
    m_made.reset();
    if (m_workRecorded)
        WorkFiles::gone(m_target); // it never took the name: what is there is not this writer's
    m_workRecorded = false;
}

QString Writer::failed(int error, const QString& text)
{
    m_error = error;
    const QString reason = text.isEmpty() ? FileErrors::reason(error) : text;
    abandon();
    return reason;
}

QString Writer::open()
{
    abandon();
    m_error = 0;
    if (m_at < 0 && m_at != AT_FDCWD)
        return failed(EBADF);
    // A new file gets what the process's mask leaves of read and write for
    // all; a file replaced keeps its own permissions.
    unsigned mode = 0666;
    bool replacing = false;
    struct stat existing {};
    if (::fstatat(m_at, m_name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        // Refused before a byte is written: the file could never take its place.
        if (S_ISLNK(existing.st_mode))
            return failed(m_place == Place::New ? EEXIST : ELOOP, linkInPlaceReason());
        if (S_ISDIR(existing.st_mode))
            return failed(EISDIR); // nothing takes a folder's place
        if (m_place == Place::New)
            return failed(EEXIST);
        if (m_replacing && HeldFolder::Node::of(existing) != m_replacing)
            return failed(ESTALE, changedSinceCheckedReason());
        if (::faccessat(m_at, m_name.constData(), W_OK, 0) != 0)
            return failed(errno);
        mode = existing.st_mode & 07777;
        replacing = true;
    }
#ifdef O_TMPFILE
    const QByteArray folder = m_at == AT_FDCWD ? QFile::encodeName(QFileInfo(m_target).absolutePath()) : QByteArray(".");
    // A work file is read back once for its digest (see commit).
    const int access = m_work ? O_RDWR : O_WRONLY;
    m_fd = ::openat(m_at, folder.constData(), O_TMPFILE | access | O_CLOEXEC, mode_t(mode));
#endif
    if (m_fd < 0) {
        // A file system that has no files without names: the temporary name
        // is this process's work from before it exists.
        int error = EEXIST;
        for (int attempt = 0; attempt < 100 && m_fd < 0 && error == EEXIST; ++attempt) {
            const QByteArray name = StoreFileWrite::temporaryPathBeside(m_target);
            WorkFiles::made(QFile::decodeName(name));
            const QByteArray at = nameFromAt(m_at, name);
            m_fd = ::openat(m_at, at.constData(), (m_work ? O_RDWR : O_WRONLY) | O_CREAT | O_EXCL | O_CLOEXEC,
                            mode_t(mode));
            if (m_fd >= 0) {
                m_temporary = name;
                m_temporaryAt = at;
            } else {
                error = errno;
                WorkFiles::gone(QFile::decodeName(name));
            }
        }
        if (m_fd < 0)
            return failed(error);
    }
    // The owner of the file replaced, where the system lets this process
    // give it (else its group alone, else neither: no failure), then its
    // permissions, which a change of owner may have cut. A file system that
    // keeps none (FAT and exFAT cards) has nothing to keep: no failure.
    struct stat made {};
    if (replacing && ::fstat(m_fd, &made) == 0 && (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid)
        && ::fchown(m_fd, existing.st_uid, existing.st_gid) != 0)
        (void)!::fchown(m_fd, uid_t(-1), existing.st_gid);
    if (replacing && ::fchmod(m_fd, mode_t(mode)) != 0 && !FileErrors::keepsNoPermissions(errno))
        return failed(errno);
    if (!m_file.open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return failed(0, m_file.errorString());
    return QString();
}

QString Writer::commit()
{
    if (m_fd < 0)
        return failed(EBADF);
    m_error = 0;
    errno = 0;
    if (!m_file.flush()) {
        const int error = errno;
        return failed(error, FileErrors::reasonOf(error, m_file.errorString()));
    }
    m_file.close();
    // On the disk before the rename: a crash must not leave a cut file in
    // the old one's place. A file system that cannot sync is no failure.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        return failed(errno);
    if (m_work) {
        // Known by its size, last write and bytes before the name is given
        // (a name shared with whatever may stand there already). The bytes
        // were just written: they are read back from memory.
        const std::optional<WorkFiles::Stamp> stamp = WorkFiles::stampOf(m_fd);
        if (!stamp)
            return failed(EBADF);
        m_stamp = *stamp;
        m_digest = ContentDigest::ofDescriptor(m_fd);
        WorkFiles::made(m_target, *stamp, m_digest);
        m_workRecorded = true;
    }
    int error = 0;
    if (m_temporary.isEmpty()) {
        error = linkUnnamedAsTarget();
        if (error == EEXIST && m_place == Place::Replace) {
            error = nameUnnamed();
            if (error == 0)
                error = renameIntoPlace();
        }
    } else {
        error = renameIntoPlace();
    }
    if (error != 0)
        return failed(error, error == ELOOP    ? linkInPlaceReason()
                             : error == ESTALE ? changedSinceCheckedReason()
                                               : QString());
    const int fd = m_fd;
    m_fd = -1;
    m_workRecorded = false; // it has its name now: whoever removes it strikes it off
    struct stat made {};
    const bool known = ::fstat(fd, &made) == 0;
    ::close(fd); // the bytes were synced before and are in place
    if (known && m_work)
        restampWork(made);
    // As it stands under its name once closed (a card's driver may stamp
    // the close), while it is still the file written.
    struct stat now {};
    if (known && ::fstatat(m_at, m_name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == made.st_dev
        && now.st_ino == made.st_ino && now.st_size == made.st_size)
        m_made = HeldFolder::Stamp::of(now);
    return QString();
}

void Writer::restampWork(const struct stat& made)
{
    // Some file systems give the file another last write as it takes its
    // name or is closed (a card's driver stamps the rename, at its
    // two-second grain): the record then holds the file as it now stands,
    // or the file would no longer be known as the one made.
    struct stat now {};
    if (::fstatat(m_at, m_name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(now.st_mode) || now.st_dev != made.st_dev
        || now.st_ino != made.st_ino || now.st_size != made.st_size)
        return;
    const WorkFiles::Stamp stamp{qint64(now.st_size), qint64(now.st_mtim.tv_sec), qint64(now.st_mtim.tv_nsec)};
    if (stamp != m_stamp)
        WorkFiles::made(m_target, stamp, m_digest);
}

int Writer::linkUnnamedAsTarget()
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    if (::linkat(AT_FDCWD, self.constData(), m_at, m_name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    int error = errno;
    // Without /proc: through the descriptor itself, where the system allows it.
    if (error == ENOENT)
        error = ::linkat(m_fd, "", m_at, m_name.constData(), AT_EMPTY_PATH) == 0 ? 0 : errno;
    return error;
}

int Writer::renameIntoPlace()
{
    const char* target = m_name.constData();
    const char* temporary = m_temporaryAt.constData();
    if (m_place == Place::New) {
        if (::renameat2(m_at, temporary, m_at, target, RENAME_NOREPLACE) != 0) {
            const int error = errno;
            if (error != EINVAL && error != ENOSYS && error != ENOTSUP)
                return error;
            // A file system that cannot refuse a taken name in the rename
            // itself (a network share): looked at just before.
            struct stat there {};
            if (::fstatat(m_at, target, &there, AT_SYMLINK_NOFOLLOW) == 0)
                return EEXIST;
            if (::renameat(m_at, temporary, m_at, target) != 0)
                return errno;
        }
    } else {
        // What stands there now is looked at again: a link or a folder that
        // came meanwhile is not replaced, nor a file other than the one the
        // caller checked.
        struct stat there {};
        if (::fstatat(m_at, target, &there, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(there.st_mode))
                return ELOOP;
            if (S_ISDIR(there.st_mode))
                return EISDIR;
            if (m_replacing && HeldFolder::Node::of(there) != m_replacing)
                return ESTALE;
        }
        if (::renameat(m_at, temporary, m_at, target) != 0)
            return errno;
    }
    WorkFiles::gone(QFile::decodeName(m_temporary));
    m_temporary.clear();
    m_temporaryAt.clear();
    return 0;
}

int Writer::nameUnnamed()
{
    // A link cannot replace a file: the file gets a temporary name of its
    // own, which the rename then puts in the target's place. The name is
    // this process's work from before it exists.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = StoreFileWrite::temporaryPathBeside(m_target);
        const QByteArray at = nameFromAt(m_at, name);
        const QString recorded = QFile::decodeName(name);
        WorkFiles::made(recorded);
        int error = 0;
        if (::linkat(AT_FDCWD, self.constData(), m_at, at.constData(), AT_SYMLINK_FOLLOW) != 0) {
            error = errno;
            if (error == ENOENT)
                error = ::linkat(m_fd, "", m_at, at.constData(), AT_EMPTY_PATH) == 0 ? 0 : errno;
        }
        if (error == 0) {
            m_temporary = name;
            m_temporaryAt = at;
            return 0;
        }
        WorkFiles::gone(recorded);
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

namespace {
QString copyThrough(const QString& source, Writer& out, const std::function<bool()>& keepGoing, Sha256* written)
{
    QFile in;
    QString problem;
    if (!Globals::openRegularFile(in, source, &problem))
        return problem;
    if (const QString reason = out.open(); !reason.isEmpty())
        return reason;
    while (!in.atEnd()) {
        if (keepGoing && !keepGoing())
            return FileErrors::reason(ECANCELED);
        errno = 0;
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return FileErrors::reasonOf(errno, in.errorString());
        errno = 0;
        if (out.device().write(chunk) != chunk.size())
            return FileErrors::reasonOf(errno, out.device().errorString());
        if (written)
            written->add(chunk);
    }
    return out.commit();
}
} // namespace

QString copy(const QString& source, const QString& target, const std::function<bool()>& keepGoing,
             Sha256* written)
{
    Writer out(target);
    return copyThrough(source, out, keepGoing, written);
}

QString copy(const QString& source, const HeldFolder& folder, const QString& name,
             const std::optional<HeldFolder::Node>& replacing, const std::function<bool()>& keepGoing,
             Sha256* written, std::optional<HeldFolder::Stamp>* made)
{
    Writer out(folder, name, replacing ? Place::Replace : Place::New);
    if (replacing)
        out.replaceOnly(*replacing);
    const QString reason = copyThrough(source, out, keepGoing, written);
    if (made)
        *made = reason.isEmpty() ? out.made() : std::nullopt;
    return reason;
}

} // namespace WholeFile
