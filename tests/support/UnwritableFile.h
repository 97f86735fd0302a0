#pragma once
// A file the program may not write, as a test needs one: read-only for a
// user; for root, whom permissions do not stop, immutable (where the file
// system keeps that flag).
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace UnwritableFile {

inline bool asRoot() { return ::geteuid() == 0; }

// Makes the file at `path` unwritable (`on`) or writable again; false where
// that cannot be done (root on a file system without the immutable flag).
inline bool set(const QString& path, bool on)
{
    if (!asRoot())
        return QFile(path).setPermissions(on ? QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther
                                             : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                   | QFileDevice::ReadOther);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    const bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
                      && (flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL,
                          ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0)
        ::close(fd);
    return done;
}

// The system's reason a write to such a file is refused with.
inline int refusal() { return asRoot() ? EPERM : EACCES; }

} // namespace UnwritableFile
