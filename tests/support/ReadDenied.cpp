#include "support/ReadDenied.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool unreadable(const QString& file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EACCES;
}

unsigned modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0u;
}
} // namespace

ReadDenied::ReadDenied(const QStringList& files, const QString& openTree) : m_files(files)
{
    m_uid = ::geteuid();
    m_gid = ::getegid();
    const auto setMode = [this](const QString& path, unsigned mode) {
        if (!m_modes.contains(path))
            m_modes.insert(path, modeOf(path));
        ::chmod(QFile::encodeName(path).constData(), mode);
    };
    if (m_uid == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            return;
        // Everything the program keeps under the tree is the other user's
        // to read and write meanwhile; so are the folders on the way to it.
        QDir up(openTree);
        while (up.cdUp() && !up.isRoot())
            setMode(up.absolutePath(), modeOf(up.absolutePath()) | 0111);
        setMode(openTree, 0777);
        QDirIterator it(openTree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            if (info.isSymLink())
                continue;
            setMode(path, info.isDir() ? 0777 : 0666);
        }
        for (const QString& file : files)
            setMode(file, 0);
        if (::setegid(nobody->pw_gid) != 0 || ::seteuid(nobody->pw_uid) != 0) {
            ::seteuid(m_uid);
            ::setegid(m_gid);
            return;
        }
        m_switched = true;
    } else {
        for (const QString& file : files)
            setMode(file, 0);
    }
    m_ok = std::all_of(files.cbegin(), files.cend(), unreadable);
}

ReadDenied::~ReadDenied()
{
    if (m_switched) {
        ::seteuid(m_uid);
        ::setegid(m_gid);
    }
    for (auto it = m_modes.cbegin(); it != m_modes.cend(); ++it)
        ::chmod(QFile::encodeName(it.key()).constData(), it.value());
}
