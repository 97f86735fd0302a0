#include "app/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>

QString FileErrors::reason(int errorNumber)
{
    return errorNumber == 0 ? QString() : qt_error_string(errorNumber);
}

QString FileErrors::reasonOf(int savedErrno, const QString& fileLayerText)
{
    return savedErrno != 0 ? reason(savedErrno) : fileLayerText;
}

bool FileErrors::isPermissions(const QString& reason)
{
    return reason == qt_error_string(EACCES) || reason == qt_error_string(EPERM);
}

QString FileErrors::withReason(const QString& text, const QString& reason)
{
    if (reason.isEmpty() || isPermissions(reason))
        return text;
    return text + QStringLiteral(" (") + reason + QLatin1Char(')');
}

namespace {

// Room left on the disk that holds `folder` for this user; -1 when the
// system does not say.
qint64 roomLeft(const QString& folder)
{
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return -1;
    return qint64(disk.f_bavail) * qint64(disk.f_frsize);
}

} // namespace

QString FileErrors::whyNotWritten(const QString& path, int errorNumber, const QString& reason, qint64 needed)
{
    const QFileInfo file(path);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    const QFileInfo folderInfo(file.absolutePath());
    QString cause;
    // The numbers the cause says in words: the system's reason for any of
    // them would say it a second time.
    QList<int> said;
    switch (errorNumber) {
    case EROFS:
        cause = QStringLiteral("the disk that holds it is read-only");
        break;
    case ENOSPC:
        cause = QStringLiteral("the disk that holds it is full");
        break;
    case EDQUOT:
        cause = QStringLiteral("your share of the disk that holds it is used up");
        break;
    case EFBIG:
        cause = QStringLiteral("it would be larger than a file on that disk may be");
        break;
    default:
        break;
    }
    if (!cause.isEmpty())
        said << errorNumber;
    // A refusal, a folder gone, a full disk whose file system gave another
    // number (a FUSE card answers a full disk with "Operation not
    // permitted"), and a file layer that gave no number: what stands there
    // says which.
    if (cause.isEmpty()) {
        const qint64 room = folderInfo.isDir() ? roomLeft(file.absolutePath()) : -1;
        if (!folderInfo.exists()) {
            cause = QStringLiteral("its folder ") + folder + QStringLiteral(" is not there");
            said << ENOENT;
        } else if (!folderInfo.isDir()) {
            cause = folder + QStringLiteral(" is a file, not a folder");
            said << ENOTDIR;
        } else if (errorNumber != EACCES && needed >= 0 && room >= 0 && room < needed) {
            cause = QStringLiteral("the disk that holds it is full");
            said << ENOSPC << EPERM << EIO;
        } else if (!folderInfo.isWritable()) {
            cause = QStringLiteral("Folvane may not write in its folder ") + folder;
            said << EACCES << EPERM;
        } else if (file.exists() && (!file.isWritable() || errorNumber == EPERM || errorNumber == EACCES)) {
            cause = QStringLiteral("the file may not be changed (it is read-only, or the system keeps it from "
                                   "changes)");
            said << EACCES << EPERM;
        } else {
            cause = QStringLiteral("it could not be written");
        }
    }
    if (reason.isEmpty() || (errorNumber != 0 && said.contains(errorNumber)))
        return cause;
    return cause + QStringLiteral(" (") + reason + QLatin1Char(')');
}

bool FileErrors::isNoRoom(const QString& reason)
{
    return !reason.isEmpty()
           && (reason == qt_error_string(ENOSPC) || reason == qt_error_string(EDQUOT) || reason == qt_error_string(EFBIG));
}

bool FileErrors::keepsNoPermissions(int errorNumber)
{
    // ENOTSUP is EOPNOTSUPP here.
    return errorNumber == ENOSYS || errorNumber == EOPNOTSUPP || errorNumber == EPERM;
}

QString FileErrors::makePath(const QString& path, QStringList* made)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(clean).isDir())
        return QString();
    // Down from the deepest folder that is there, one folder at a time, so
    // the system's reason is the one of the folder that could not be made.
    QStringList missing;
    QString at = clean;
    while (!QFileInfo(at).exists()) {
        const QString parent = QFileInfo(at).path();
        missing.prepend(at);
        if (parent == at)
            break;
        at = parent;
    }
    if (QFileInfo(at).exists() && !QFileInfo(at).isDir())
        return reason(ENOTDIR);
    for (const QString& folder : std::as_const(missing)) {
        errno = 0;
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0) {
            if (made)
                *made << folder;
        } else if (errno != EEXIST) {
            return reason(errno != 0 ? errno : EIO);
        }
    }
    return QFileInfo(clean).isDir() ? QString() : reason(ENOTDIR);
}
