// The files of the download folder: the partial and the complete archive,
// the archive's signature, and what unpacking leaves.
#include "update/SoftwareUpdate.h"

#include "app/ProgramFolder.h"
#include "app/TextHelpers.h"
#include "update/UpdateContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace SoftwareUpdate {

QString downloadFolder()
{
    return ProgramFolder::path();
}

QString archivePath(const QString& version)
{
    return downloadFolder() + QStringLiteral("/VQV2update_") + version + QStringLiteral(".zip");
}

QString signaturePath(const QString& version)
{
    // Not "VQV2update_…": the scan must never take a signature for an archive.
    return downloadFolder() + QStringLiteral("/VQV2signature_") + version + QStringLiteral(".sig");
}

QString partialPath(const QString& version)
{
    return downloadFolder() + QStringLiteral("/dlVQV2update_") + version + QStringLiteral(".zip");
}

PartialDownloadClaim::PartialDownloadClaim(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                          0600);
    if (fd < 0) {
        m_problem = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        m_heldByAnother = error == EWOULDBLOCK;
        m_problem = QString::fromLocal8Bit(std::strerror(error));
        return;
    }
    m_fd = fd;
}

PartialDownloadClaim::~PartialDownloadClaim()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {
// A partial file some download still writes (it holds the file's lock).
bool stillWritten(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}
} // namespace

void getInstallerSize()
{
    const QString server = serverAddress();
    QString reply;
    if (!server.isEmpty() && updateContext().fetch) {
        const HttpReply answer
            = updateContext().fetch(server + QStringLiteral("/downloadfiles/folvane/installerFileSize.php?name=Folvane.zip"), 4);
        // An error page is no size, whatever number it holds.
        if (answer.ok())
            reply = QString::fromUtf8(answer.body);
    }
    const double number = std::trunc(Globals::leadingNumber(reply));
    // A reply that is no size (or an absurd one) counts as no size.
    state().installerFileSize = std::isfinite(number) && number > 0 && number < 9.0e18 ? qint64(number) : 0;
}

qint64 getInstallerDownloadProgress()
{
    if (downloadFolder().isEmpty())
        return 0;
    const QFileInfo partial(partialPath(state().currentOnlineVersion.get()));
    return partial.isFile() ? partial.size() : 0;
}

bool InstallerDownloaded()
{
    const QString folder = downloadFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    ModuleState& s = state();
    s.installerVersion.set(QString());
    const bool downloading = s.downloadStatus.get() == QLatin1String("started");

    // Name order, case ignored, whatever order the file system lists in.
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                     QDir::Name | QDir::IgnoreCase);
    QString candidate;
    for (const QString& name : names) {
        if (name.startsWith(QLatin1String("dlVQV2update_"), Qt::CaseInsensitive)) {
            if (downloading)
                continue;
            const QString partial = folder + QLatin1Char('/') + name;
            // Another program's download under way: nothing of it is taken
            // or removed, and no installer is taken meanwhile.
            if (stillWritten(partial))
                return false;
            // Left by a download that never finished (a quit, a crash).
            QFile::remove(partial);
            return false;
        }
        if (name.startsWith(QLatin1String("VQV2update_"), Qt::CaseInsensitive)) {
            candidate = name;
            break;
        }
    }
    if (candidate.isEmpty() || downloading)
        return false;
    const QFileInfo item(folder + QLatin1Char('/') + candidate);
    if (!item.isWritable())
        return false; // locked
    s.installerVersion.set(candidate.section(QLatin1Char('_'), 1, 1).section(QLatin1Char('.'), 0, 0));
    return true;
}

void DeleteInstaller()
{
    const QString folder = downloadFolder();
    if (!folder.isEmpty()) {
        const QString version = state().installerVersion.get();
        QFile::remove(archivePath(version));
        QFile::remove(signaturePath(version));
        const QFileInfo macos(folder + QStringLiteral("/__MACOSX"));
        if (macos.isDir() && !macos.isSymLink())
            QDir(macos.filePath()).removeRecursively();
    }
    state().downloadStatus.set(QString());
}

} // namespace SoftwareUpdate
