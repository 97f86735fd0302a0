#include "shell/InstanceLock.h"

#include "app/ProgramFolder.h"
#include "shell/SingleInstance.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

struct OneLock {
    InstanceLock::Outcome outcome = InstanceLock::Outcome::Unavailable;
    int fd = -1;
    QString problem;
};

// One lock file, taken without waiting.
OneLock lockFile(const QString& path)
{
    OneLock lock;
    // Never through a link, never blocking on a pipe put in its place, and
    // never handed to the programs this one starts (an update's script would
    // hold the lock after the program has gone).
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        const int error = errno;
        lock.problem = error == ELOOP ? QStringLiteral("%1 is a link").arg(path)
            : error == EISDIR         ? QStringLiteral("%1 is a folder, not a file").arg(path)
                                      : QStringLiteral("%1 cannot be opened: %2").arg(path, systemText(error));
        return lock;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        lock.problem = QStringLiteral("%1 is not a file").arg(path);
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            lock.outcome = InstanceLock::Outcome::HeldByAnother;
            return lock;
        }
        lock.problem = QStringLiteral("%1 cannot be locked: %2").arg(path, systemText(error));
        return lock;
    }
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
    lock.outcome = InstanceLock::Outcome::Taken;
    lock.fd = fd;
    return lock;
}

qint64 processIn(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return 0;
    char text[32] = {};
    struct stat info {};
    const ssize_t got = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? ::read(fd, text, sizeof text - 1) : -1;
    ::close(fd);
    if (got <= 0)
        return 0;
    bool ok = false;
    const qint64 pid = QByteArray(text, int(got)).trimmed().toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

// The folder as the second lock knows it: links resolved, so every spelling
// of one folder has one lock.
QString folderKey(const QString& programFolder)
{
    const QString canonical = QFileInfo(programFolder).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(programFolder).absoluteFilePath() : canonical;
}
} // namespace

QString InstanceLock::filePath(const QString& programFolder)
{
    return programFolder + QStringLiteral("/folvane.lock");
}

QString InstanceLock::machineFilePath(const QString& programFolder)
{
    if (programFolder.isEmpty())
        return QString();
    const QString runtime = SingleInstance::privateRuntimeFolder();
    return runtime.isEmpty() ? QString()
                             : runtime + QStringLiteral("/folvane-") + SingleInstance::folderDigest(folderKey(programFolder))
                                   + QStringLiteral(".lock");
}

InstanceLock::Attempt InstanceLock::tryTake(const QString& programFolder)
{
    Attempt attempt;
    if (programFolder.isEmpty()) {
        attempt.problem = QStringLiteral("the system names no configuration folder");
        return attempt;
    }
    OneLock inFolder;
    if (!ProgramFolder::makeOwnFolderPrivate(programFolder))
        inFolder.problem = QStringLiteral("the folder %1 cannot be made").arg(programFolder);
    else
        inFolder = lockFile(filePath(programFolder));
    if (inFolder.outcome == Outcome::HeldByAnother) {
        attempt.outcome = Outcome::HeldByAnother;
        return attempt;
    }
    const QString machinePath = machineFilePath(programFolder);
    OneLock onMachine;
    if (machinePath.isEmpty())
        onMachine.problem = QStringLiteral("there is no private runtime folder for a second lock");
    else
        onMachine = lockFile(machinePath);
    if (onMachine.outcome == Outcome::HeldByAnother) {
        if (inFolder.fd >= 0)
            ::close(inFolder.fd);
        attempt.outcome = Outcome::HeldByAnother;
        return attempt;
    }
    if (inFolder.fd < 0 && onMachine.fd < 0) {
        attempt.problem = inFolder.problem + QStringLiteral(", and ") + onMachine.problem;
        return attempt;
    }
    attempt.outcome = Outcome::Taken;
    attempt.lock.reset(new InstanceLock(inFolder.fd, onMachine.fd));
    return attempt;
}

qint64 InstanceLock::holderProcess(const QString& programFolder)
{
    if (const qint64 pid = processIn(filePath(programFolder)); pid > 0)
        return pid;
    const QString machinePath = machineFilePath(programFolder);
    return machinePath.isEmpty() ? 0 : processIn(machinePath);
}

InstanceLock::~InstanceLock()
{
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    if (m_machineFd >= 0)
        ::close(m_machineFd);
}
