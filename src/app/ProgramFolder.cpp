#include "app/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ProgramFolder {

QString path()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/Folvane");
}

QString ensure()
{
    const QString folder = path();
    if (folder.isEmpty() || !makePrivateFolder(folder))
        return QString();
    return folder;
}

bool makePrivateFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    QDir().mkpath(QFileInfo(folder).absolutePath());
    // Made with the private mode at once: there is no moment in which it is open.
    return QDir().mkdir(folder, kPrivateFolder) || QFileInfo(folder).isDir();
}

QString whyNotPrivate(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    struct stat own {};
    if (::lstat(name.constData(), &own) != 0)
        return QStringLiteral("%1 cannot be found: %2").arg(QDir::toNativeSeparators(folder),
                                                          QString::fromLocal8Bit(std::strerror(errno)));
    const bool link = S_ISLNK(own.st_mode);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(folder));
    // A link is named with the folder it leads to: that is where the files go.
    const QString shown = link ? QStringLiteral("%1 is a link to %2, which").arg(QDir::toNativeSeparators(folder),
                                                                              QDir::toNativeSeparators(QFileInfo(folder).canonicalFilePath()))
                               : QDir::toNativeSeparators(folder);
    if (info.st_uid != ::getuid())
        return QStringLiteral("%1 belongs to another user").arg(shown);
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("%1 is open to other users").arg(shown);
    return QString();
}

} // namespace ProgramFolder
