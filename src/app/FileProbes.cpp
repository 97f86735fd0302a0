#include "app/FileProbes.h"

#include "app/Answers.h"
#include "app/FileErrors.h"
#include "app/HeldFolder.h"
#include "app/StoreFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <ctime>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace Globals {

bool isFileReadable(const QString& path, bool showMessage)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        return true;
    if (showMessage)
        Answers::notice(QStringLiteral("Error: Cannot open file ") + QFileInfo(path).fileName());
    return false;
}

bool isFileWritable(const QString& path, bool showMessage)
{
    const QFileInfo item(path);
    if (path.isEmpty() || item.fileName().isEmpty())
        return false; // no item, or the root: no parent folder to write in

    // The probe is made and removed within the folder as opened once, and
    // only the very file made goes: a folder swapped for a link meanwhile,
    // or a file put under the probe's name, is never removed.
    const HeldFolder folder(item.absolutePath(), HeldFolder::Link::Followed);
    bool ok = false;
    // The system's number for the step that failed: the message says its
    // cause, which is not always a permission.
    int error = folder.isOpen() ? 0 : folder.openError();
    int fd = -1;
    QByteArray name;
    for (int n = 0; folder.isOpen() && fd < 0 && n < 100; ++n) {
        name = QFile::encodeName(QStringLiteral(".") + item.fileName()
                                 + (n == 0 ? QString() : QStringLiteral(".probe") + QString::number(n)));
        fd = ::openat(folder.fd(), name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            error = errno;
            break;
        }
    }
    if (fd >= 0) {
        errno = 0;
        ok = ::write(fd, "testing file...", 15) == 15;
        if (!ok)
            error = errno;
        struct stat made {};
        const bool known = ::fstat(fd, &made) == 0;
        errno = 0;
        if (::close(fd) != 0) {
            ok = false;
            error = error != 0 ? error : errno;
        }
        const std::optional<HeldFolder::Node> node = known ? HeldFolder::Node::of(made) : std::nullopt;
        ok = node && folder.removeIfStill(QFile::decodeName(name), *node) == 0 && ok;
    }
    if (!ok && showMessage) {
        // The file the probe stands for, so that the cause is told of its
        // folder: not there, a file, read-only, full, or not to be written.
        const QString probe = QDir(item.absolutePath()).filePath(QStringLiteral(".") + item.fileName());
        Answers::notice(QStringLiteral("Error: Cannot save in ") + QDir::toNativeSeparators(item.absoluteFilePath())
                        + QStringLiteral(": ")
                        + FileErrors::whyNotWritten(probe, error, error != 0 ? qt_error_string(error) : QString())
                        + QStringLiteral(". Save to a different folder."));
    }
    return ok;
}

int DeleteEntireFolder(const QString& path, bool continueOnError)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isSymLink() || !info.isDir())
        return 0;

    QStringList folders;
    int recorded = 0;
    {
        QStringList files;
        const QFileInfoList entries = QDir(path).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (entry.isDir() && !entry.isSymLink())
                folders << entry.absoluteFilePath();
            else
                files << entry.absoluteFilePath();
        }
        for (const QString& file : files) {
            if (::unlink(QFile::encodeName(file).constData()) != 0) {
                const int error = errno;
                if (!continueOnError)
                    return error;
                if (recorded == 0)
                    recorded = error;
            }
        }
    } // the file list goes before descending

    for (const QString& folder : folders) {
        const int error = DeleteEntireFolder(folder, continueOnError);
        if (error != 0) {
            if (!continueOnError)
                return error;
            if (recorded == 0)
                recorded = error;
        }
    }
    if (recorded != 0)
        return recorded;
    if (::rmdir(QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        return errno;
    return 0;
}

bool openRegularFile(QFile& file, const QString& path, QString* problem)
{
    const auto refuse = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return false;
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("no file was named"));
    // Opened without waiting (a pipe would wait for a writer), then looked
    // at through the open descriptor, so what is read is what was checked.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(QStringLiteral("it is not a regular file"));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return refuse(why);
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(file.errorString());
    }
    return true;
}

int removeStaleSaveFiles(const QString& file)
{
    const QFileInfo target(file);
    if (file.isEmpty() || target.fileName().isEmpty())
        return 0;
    // Only the names the program's own saves give their temporary files: a
    // file a person made beside the store ("preferences.txt.backup") never
    // matches.
    const QString prefix = StoreFileWrite::temporaryPrefix(target.fileName());
    const QDir folder = target.absoluteDir();
    const QStringList names =
        folder.entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::System);
    constexpr int kStaleAfterSeconds = 60;
    const time_t now = ::time(nullptr);
    int removed = 0;
    for (const QString& name : names) {
        if (name.size() != prefix.size() + StoreFileWrite::kRandomLetters || !StoreFileWrite::isTemporaryName(name))
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        struct stat info {};
        // lstat: a link of that name is not this program's and stays.
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()
            || now - info.st_mtime < kStaleAfterSeconds)
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace Globals
