#include "shell/InstanceLock.h"

#include "app/ProgramFolder.h"

#include <QByteArray>
#include <QFile>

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
} // namespace

QString InstanceLock::filePath(const QString& programFolder)
{
    return programFolder + QStringLiteral("/folvane.lock");
}

InstanceLock::Attempt InstanceLock::tryTake(const QString& programFolder)
{
    Attempt attempt;
    if (programFolder.isEmpty()) {
        attempt.problem = QStringLiteral("the system names no configuration folder");
        return attempt;
    }
    if (!ProgramFolder::makePrivateFolder(programFolder)) {
        attempt.problem = QStringLiteral("the folder %1 cannot be made").arg(programFolder);
        return attempt;
    }
    const QString path = filePath(programFolder);
    // Never through a link, never blocking on a pipe put in its place, and
    // never handed to the programs this one starts (an update's script would
    // hold the lock after the program has gone).
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        const int error = errno;
        attempt.problem = error == ELOOP ? QStringLiteral("%1 is a link").arg(path)
            : error == EISDIR            ? QStringLiteral("%1 is a folder, not a file").arg(path)
                                         : QStringLiteral("%1 cannot be opened: %2").arg(path, systemText(error));
        return attempt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        attempt.problem = QStringLiteral("%1 is not a file").arg(path);
        return attempt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            attempt.outcome = Outcome::HeldByAnother;
            return attempt;
        }
        attempt.problem = QStringLiteral("%1 cannot be locked: %2").arg(path, systemText(error));
        return attempt;
    }
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
    attempt.outcome = Outcome::Taken;
    attempt.lock.reset(new InstanceLock(fd));
    return attempt;
}

qint64 InstanceLock::holderProcess(const QString& programFolder)
{
    const int fd = ::open(QFile::encodeName(filePath(programFolder)).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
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

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
