#include "app/WholeFile.h"

#include "app/FileErrors.h"
#include "app/FileProbes.h"
#include "app/StoreFileWrite.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {

namespace {

// The file a path names once its links are followed, as far as they lead
// (the last may name a file still to be made).
QString followedLinks(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? QFileInfo(path).absoluteFilePath() : info.absoluteFilePath();
}

} // namespace

Writer::Writer(const QString& target)
    : m_target(followedLinks(target))
{
}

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
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
}

QString Writer::open()
{
    abandon();
    const QByteArray target = QFile::encodeName(m_target);
    // A new file gets what the process's mask leaves of read and write for
    // all; a file replaced keeps its own permissions.
    unsigned mode = 0666;
    bool replacing = false;
    struct stat existing {};
    if (::stat(target.constData(), &existing) == 0) {
        // Refused before a byte is written: the rename could never take its place.
        if (S_ISDIR(existing.st_mode))
            return FileErrors::reason(EISDIR);
        if (::access(target.constData(), W_OK) != 0)
            return FileErrors::reason(errno);
        mode = existing.st_mode & 07777;
        replacing = true;
    }
#ifdef O_TMPFILE
    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
    m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode_t(mode));
#endif
    if (m_fd < 0) {
        // A file system that has no files without names.
        const StoreFileWrite::Temporary made = StoreFileWrite::createBeside(m_target, mode);
        if (made.fd < 0)
            return FileErrors::reason(made.error);
        m_fd = made.fd;
        m_temporary = made.path;
    }
    if (replacing && ::fchmod(m_fd, mode_t(mode)) != 0) {
        const int error = errno;
        abandon();
        return FileErrors::reason(error);
    }
    if (!m_file.open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        const QString reason = m_file.errorString();
        abandon();
        return reason;
    }
    return QString();
}

QString Writer::commit()
{
    if (m_fd < 0)
        return FileErrors::reason(EBADF);
    const auto failed = [this](int error, const QString& text) {
        const QString reason = FileErrors::reasonOf(error, text);
        abandon();
        return reason;
    };
    errno = 0;
    if (!m_file.flush())
        return failed(errno, m_file.errorString());
    m_file.close();
    // On the disk before the rename: a crash must not leave a cut file in
    // the old one's place. A file system that cannot sync is no failure.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        return failed(errno, QString());
    if (m_temporary.isEmpty()) {
        if (const int error = nameUnnamed(); error != 0)
            return failed(error, QString());
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return failed(errno, QString());
    if (std::rename(m_temporary.constData(), QFile::encodeName(m_target).constData()) != 0)
        return failed(errno, QString());
    m_temporary.clear();
    return QString();
}

int Writer::nameUnnamed()
{
    // A link cannot replace a file: the file gets a temporary name of its
    // own, which the rename then puts in the target's place.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = StoreFileWrite::temporaryPathBeside(m_target);
        int error = 0;
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) != 0) {
            error = errno;
            // Without /proc: through the descriptor itself, where the
            // system allows it.
            if (error == ENOENT)
                error = ::linkat(m_fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0 ? 0 : errno;
        }
        if (error == 0) {
            m_temporary = name;
            return 0;
        }
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

QString copy(const QString& source, const QString& target, const std::function<bool()>& keepGoing)
{
    QFile in;
    QString problem;
    if (!Globals::openRegularFile(in, source, &problem))
        return problem;
    Writer out(target);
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
    }
    return out.commit();
}

} // namespace WholeFile
