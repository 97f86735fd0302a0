#include "app/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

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
