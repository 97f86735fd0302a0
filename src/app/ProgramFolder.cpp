#include "app/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr QFileDevice::Permissions kOwnerBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOthersBits = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

QMutex closedMutex;
QSet<QString> closedFolders; // folders whose contents were checked this run

void closeContents(const QString& folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                            | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !(entry.permissions() & kOthersBits))
            continue;
        if (entry.isDir())
            QFile::setPermissions(entry.filePath(), ProgramFolder::kPrivateFolder);
        else if (entry.isFile())
            QFile::setPermissions(entry.filePath(), entry.permissions() & kOwnerBits);
    }
}
} // namespace

namespace ProgramFolder {

QString path()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/Folvane");
}

QString ensure()
{
    const QString folder = path();
    if (folder.isEmpty())
        return QString();
    if (!makeOwnFolderPrivate(folder))
        return QString();

    QMutexLocker lock(&closedMutex);
    if (!closedFolders.contains(folder)) {
        closedFolders.insert(folder);
        closeContents(folder);
    }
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

bool makeOwnFolderPrivate(const QString& folder)
{
    if (!makePrivateFolder(folder))
        return false;
    struct stat info {};
    const QByteArray name = QFile::encodeName(folder);
    if (::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 07777) != 0700)
        ::chmod(name.constData(), 0700);
    return true;
}

bool makePrivate(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    if (!(info.permissions() & kOthersBits))
        return true;
    return QFile::setPermissions(path, info.isDir() ? kPrivateFolder : info.permissions() & kOwnerBits);
}

} // namespace ProgramFolder
