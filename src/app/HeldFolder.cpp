#include "app/HeldFolder.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<HeldFolder::Node> HeldFolder::Node::of(const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return std::nullopt;
    return Node{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size)};
}

std::optional<HeldFolder::Stamp> HeldFolder::Stamp::of(const struct stat& st)
{
    const std::optional<Node> node = Node::of(st);
    if (!node)
        return std::nullopt;
    return Stamp{*node, qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec)};
}

HeldFolder::HeldFolder(const QString& path, Link link) : m_path(path)
{
    m_fd = ::open(QFile::encodeName(path).constData(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC | (link == Link::Refused ? O_NOFOLLOW : 0));
    if (m_fd < 0)
        m_openError = errno;
}

HeldFolder::~HeldFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool HeldFolder::look(const QString& name, struct stat& st) const
{
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    return ::fstatat(m_fd, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<HeldFolder::Node> HeldFolder::regularFile(const QString& name) const
{
    struct stat st {};
    if (!look(name, st))
        return std::nullopt;
    return Node::of(st);
}

int HeldFolder::openToRead(const QString& name) const
{
    if (m_fd < 0) {
        errno = EBADF;
        return -1;
    }
    return ::openat(m_fd, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

int HeldFolder::removeIfStill(const QString& name, const Node& node) const
{
    return removeIf(name, [&node](const struct stat& st) { return Node::of(st) == std::optional<Node>(node); });
}

int HeldFolder::removeIfStill(const QString& name, const Stamp& stamp) const
{
    return removeIf(name, [&stamp](const struct stat& st) { return Stamp::of(st) == std::optional<Stamp>(stamp); });
}

int HeldFolder::removeIf(const QString& name, const std::function<bool(const struct stat&)>& stillTheOne) const
{
    struct stat st {};
    if (!look(name, st))
        return errno;
    if (!stillTheOne(st))
        return ESTALE;
    return ::unlinkat(m_fd, QFile::encodeName(name).constData(), 0) == 0 ? 0 : errno;
}
