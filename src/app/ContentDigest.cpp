#include "app/ContentDigest.h"

#include "app/Sha256.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ContentDigest {

QByteArray ofDescriptor(int fd)
{
    if (fd < 0)
        return {};
    Sha256 digest;
    std::vector<char> buffer(1 << 20);
    off_t at = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {};
        if (got == 0)
            break;
        digest.add(QByteArrayView(buffer.data(), qsizetype(got)));
        at += got;
    }
    return digest.bytes();
}

QByteArray ofFileIn(int folderFd, const QByteArray& name)
{
    const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    const QByteArray digest = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? ofDescriptor(fd) : QByteArray();
    ::close(fd);
    return digest;
}

} // namespace ContentDigest
