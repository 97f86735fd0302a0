#include "app/StoreFileWrite.h"

#include "app/FileErrors.h"
#include "app/StoreFileRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StoreFileWrite {
namespace {

mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    if (permissions & QFileDevice::ReadOwner)
        mode |= S_IRUSR;
    if (permissions & QFileDevice::WriteOwner)
        mode |= S_IWUSR;
    if (permissions & QFileDevice::ExeOwner)
        mode |= S_IXUSR;
    if (permissions & QFileDevice::ReadGroup)
        mode |= S_IRGRP;
    if (permissions & QFileDevice::WriteGroup)
        mode |= S_IWGRP;
    if (permissions & QFileDevice::ExeGroup)
        mode |= S_IXGRP;
    if (permissions & QFileDevice::ReadOther)
        mode |= S_IROTH;
    if (permissions & QFileDevice::WriteOther)
        mode |= S_IWOTH;
    if (permissions & QFileDevice::ExeOther)
        mode |= S_IXOTH;
    return mode;
}

const QString kTemporaryMarker = QStringLiteral(".folvane-save-");

QString randomLetters()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < kRandomLetters; ++i)
        text += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof(kLetters) - 1))]);
    return text;
}

Outcome failed(int error, bool created)
{
    Outcome outcome;
    outcome.error = error;
    outcome.notCreated = !created;
    return outcome;
}

} // namespace

QString temporaryPrefix(const QString& fileName)
{
    return QLatin1Char('.') + fileName + kTemporaryMarker;
}

bool isTemporaryName(const QString& name)
{
    static const QRegularExpression temporary(QStringLiteral("^\\..+") + QRegularExpression::escape(kTemporaryMarker)
                                              + QStringLiteral("[A-Za-z0-9]{%1}$").arg(kRandomLetters));
    return temporary.match(name).hasMatch();
}

QByteArray temporaryPathBeside(const QString& target)
{
    const QFileInfo targetInfo(target);
    return QFile::encodeName(targetInfo.absoluteDir().filePath(temporaryPrefix(targetInfo.fileName()) + randomLetters()));
}

Temporary createBeside(const QString& target, unsigned mode)
{
    Temporary made;
    for (int attempt = 0; attempt < 100; ++attempt) {
        made.path = temporaryPathBeside(target);
        made.fd = ::open(made.path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
        if (made.fd >= 0)
            return made;
        made.error = errno;
        if (made.error != EEXIST)
            break;
    }
    made.path.clear();
    return made;
}

QString Outcome::problem() const
{
    if (written)
        return QString();
    return refused.isEmpty() ? FileErrors::reason(error) : refused;
}

Outcome replaceStore(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    if (QString refusal = StoreFileRead::problemOfWritten(bytes); !refusal.isEmpty()) {
        Outcome outcome;
        outcome.notCreated = false;
        outcome.refused = std::move(refusal);
        return outcome;
    }
    return replaceWhole(path, bytes, permissions);
}

Outcome replaceWhole(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    if (path.isEmpty())
        return failed(ENOENT, false);
    // Nothing is written through a link: the link and the file it leads to
    // stay as they are. A file replaced keeps its mode, owner and group; a
    // new one gets the mode asked for.
    const QString target = QFileInfo(path).absoluteFilePath();
    mode_t mode = modeOf(permissions);
    struct stat existing {};
    const bool standing = ::lstat(QFile::encodeName(target).constData(), &existing) == 0;
    if (standing && S_ISLNK(existing.st_mode)) {
        Outcome outcome = failed(ELOOP, false);
        outcome.refused = QStringLiteral("%1 is a link, and Folvane writes no file through a link")
                              .arg(QDir::toNativeSeparators(target));
        return outcome;
    }
    const bool replacing = standing && S_ISREG(existing.st_mode);
    if (replacing)
        mode = existing.st_mode & 07777;
    const Temporary made = createBeside(target, mode);
    if (made.fd < 0)
        return failed(made.error, false);
    const int fd = made.fd;
    const QByteArray& temporary = made.path;

    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return failed(error, true);
    };
    // The mode asked for, whatever the process's mask took away (where the
    // file system keeps any).
    // A file replaced keeps its owner and group too, as far as the system
    // lets this user give them (its own, and a group it is in): the owner
    // first, as a change of owner may clear the mode's set-id bits.
    if (replacing && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())
        && ::fchown(fd, existing.st_uid, existing.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), existing.st_gid);
    if (::fchmod(fd, mode) != 0 && !FileErrors::keepsNoPermissions(errno))
        return abandon(errno);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        data += written;
        left -= written;
    }
    // On the disk before the rename: a crash must not leave a cut file in
    // the old one's place.
    if (::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failed(error, true);
    }
    // A link that came meanwhile is not replaced either.
    struct stat there {};
    if (::lstat(QFile::encodeName(target).constData(), &there) == 0 && S_ISLNK(there.st_mode)) {
        ::unlink(temporary.constData());
        Outcome outcome = failed(ELOOP, true);
        outcome.refused = QStringLiteral("%1 is a link, and Folvane writes no file through a link")
                              .arg(QDir::toNativeSeparators(target));
        return outcome;
    }
    if (std::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failed(error, true);
    }
    // The rename itself reaches the disk too: a record written before work
    // is sent must still be there after a crash. A folder that cannot be
    // synced (some file systems) leaves the file written all the same.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    Outcome outcome;
    outcome.written = true;
    outcome.notCreated = false;
    return outcome;
}

} // namespace StoreFileWrite
