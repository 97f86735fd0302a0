#include "app/FileSystemOwners.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// The kinds of file system that keep no owners of their own.
bool ownerlessKind(long type)
{
    switch (static_cast<unsigned long>(type)) {
    case 0x4d44UL:     // FAT
    case 0x2011BAB0UL: // exFAT
    case 0x65735546UL: // FUSE (fusefat, exfat-fuse, ntfs-3g, ...): told by the probe where it can be made
    case 0x5346544eUL: // NTFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x786f4256UL: // VirtualBox shared folders
        return true;
    default:
        return false;
    }
}

// Whether the file open on `fd` takes the permissions given to it.
bool takesPermissions(int fd)
{
    const auto takes = [fd](mode_t mode) {
        struct stat st {};
        return ::fchmod(fd, mode) == 0 && ::fstat(fd, &st) == 0 && (st.st_mode & 07777) == mode;
    };
    return takes(0640) && takes(0600);
}

// Whether a file made in the folder takes the permissions given to it;
// none when no file could be made there. The probe has no name where the
// file system allows (nothing is left of it, whatever ends the process);
// elsewhere a hidden one, removed at once.
std::optional<bool> probe(int folder)
{
#ifdef O_TMPFILE
    if (const int unnamed = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600); unnamed >= 0) {
        const bool kept = takesPermissions(unnamed);
        ::close(unnamed);
        return kept;
    }
#endif
    QByteArray name;
    int fd = -1;
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
        name = ".folvane-owners-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return std::nullopt;
    }
    if (fd < 0)
        return std::nullopt;
    const bool kept = takesPermissions(fd);
    // Only the probe made, while its name is still that file.
    struct stat made {}, there {};
    if (::fstat(fd, &made) == 0 && ::fstatat(folder, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && made.st_dev == there.st_dev && made.st_ino == there.st_ino)
        ::unlinkat(folder, name.constData(), 0);
    ::close(fd);
    return kept;
}

} // namespace

namespace FileSystemOwners {

bool kept(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool answer = keptAt(fd);
    ::close(fd);
    return answer;
}

bool keptAt(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    // Never destroyed: a clean-up on a thread of its own (WorkFiles) may
    // still ask while the program ends.
    static std::mutex& lock = *new std::mutex;
    static QHash<quint64, bool>& known = *new QHash<quint64, bool>;
    std::lock_guard guard(lock);
    const auto found = known.constFind(quint64(st.st_dev));
    if (found != known.constEnd())
        return *found;
    std::optional<bool> answer = probe(fd);
    if (!answer) {
        struct statfs fs {};
        answer = ::fstatfs(fd, &fs) == 0 && !ownerlessKind(long(fs.f_type));
    }
    known.insert(quint64(st.st_dev), *answer);
    return *answer;
}

QString whyUntrusted(const QString& what, const QString& folder)
{
    return what + QStringLiteral(" is kept in ") + QDir::toNativeSeparators(folder)
           + QStringLiteral(", on a disk that keeps no owners of its files: anyone who can write to that disk could "
                            "have written it");
}

} // namespace FileSystemOwners
