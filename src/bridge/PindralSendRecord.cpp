#include "bridge/PindralSendRecord.h"

#include "app/Answers.h"
#include "app/ContentDigest.h"
#include "app/FileProbes.h"
#include "app/FileSystemOwners.h"
#include "app/ProgramFolder.h"
#include "app/StoreFileRead.h"
#include "app/StoreFileWrite.h"
#include "app/WorkFiles.h"
#include "model/ProjectFileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace PindralSendRecord {

namespace {
constexpr char kFirstLine[] = "folvane pindral sends 1";
constexpr int kDigestBytes = 32;

struct WrittenFile {
    QByteArray name;
    qint64 size = -1;
    QByteArray digest;
};
struct Send {
    QByteArray folder; // its path, links resolved, in the file system's encoding
    qint64 device = 0;
    qint64 inode = 0;
    qint64 made = 0; // seconds since the epoch
    std::vector<WrittenFile> files;
};

QByteArray folderLine(const Send& send)
{
    return "d " + send.folder.toPercentEncoding() + ' ' + QByteArray::number(send.device) + ' '
           + QByteArray::number(send.inode) + ' ' + QByteArray::number(send.made) + '\n';
}

QByteArray fileLine(const QByteArray& folder, const WrittenFile& file)
{
    return "f " + (folder + '/' + file.name).toPercentEncoding() + ' ' + QByteArray::number(file.size) + ' '
           + file.digest.toHex() + '\n';
}

// What a send folder is known by: its path with every link resolved.
QByteArray canonical(const QString& path)
{
    return QFile::encodeName(ProjectFileIdentity::pathKey(path));
}

// The record as it stands, read only as the program's stores are: a regular
// file of this user that no other user can write. One that cannot be used
// so (another user's, larger than any record the program writes, or one
// that is no record of the program's) goes aside, kept, and the send
// folders it named are left where they are.
std::vector<Send> readRecord(const QString& path)
{
    std::vector<Send> sends;
    const auto setAside = [&path](const QString& problem) {
        QString why;
        const QString aside = StoreFileRead::setAside(path, &why);
        const QString file = QDir::toNativeSeparators(path);
        if (aside.isEmpty())
            StoreFileRead::tellOnce(QStringLiteral("Folvane cannot read its record of the folders it made for "
                                                   "Pindral, %1 (%2), nor move it aside (%3). The folders stay "
                                                   "where they are.")
                                        .arg(file, problem, why));
        else
            MessageSink::show(QStringLiteral("Folvane could not read its record of the folders it made for Pindral, "
                                             "%1 (%2). It was kept as %3; the folders it named stay where they are.")
                                  .arg(file, problem, QDir::toNativeSeparators(aside)));
    };
    const StoreFileRead::Contents contents = StoreFileRead::read(path);
    if (contents.unusable) {
        setAside(contents.problem);
        return sends;
    }
    if (!contents.text) {
        // Not there yet is no record; anything else in its place (a pipe, a
        // folder, a file this user cannot read) records nothing now.
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink())
            StoreFileRead::tellOnce(QStringLiteral("Folvane cannot read its record of the folders it made for "
                                                   "Pindral, %1 (%2). The folders it makes for Pindral stay where "
                                                   "they are.")
                                        .arg(QDir::toNativeSeparators(path), contents.problem));
        return sends;
    }
    const QByteArray& bytes = contents.bytes;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first() != kFirstLine) {
        // A record without its first line (zeros where a crash cut a write
        // short, or a line lost) would stay so: what is added to it later
        // would never be read, and no send folder cleared. One of another
        // version of Folvane stays as it is.
        if (!bytes.isEmpty() && !bytes.startsWith("folvane pindral sends "))
            setAside(QStringLiteral("it holds no record of Folvane's"));
        return sends;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split(' ');
        bool a = false, b = false, c = false;
        if (fields.size() == 5 && fields.at(0) == "d") {
            Send send;
            send.folder = QByteArray::fromPercentEncoding(fields.at(1));
            send.device = fields.at(2).toLongLong(&a);
            send.inode = fields.at(3).toLongLong(&b);
            send.made = fields.at(4).toLongLong(&c);
            if (a && b && c && send.folder.startsWith('/') && !send.folder.contains('\0'))
                sends.push_back(std::move(send));
        } else if (fields.size() == 4 && fields.at(0) == "f") {
            const QByteArray path = QByteArray::fromPercentEncoding(fields.at(1));
            const qsizetype slash = path.lastIndexOf('/');
            WrittenFile file{path.mid(slash + 1), fields.at(2).toLongLong(&a), QByteArray::fromHex(fields.at(3))};
            if (!a || file.digest.size() != kDigestBytes || file.name.isEmpty() || file.name == "." || file.name == "..")
                continue; // cut short by a kill: not known well enough to go
            for (Send& send : sends)
                if (send.folder == path.left(slash))
                    send.files.push_back(file);
        }
    }
    return sends;
}

bool append(const QByteArray& text)
{
    const QString path = recordFile();
    if (path.isEmpty() || ProgramFolder::ensure().isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    // Never waiting on a pipe in its place (for a reader that may never
    // come); such a thing is no record, and nothing is written into it.
    const int fd =
        ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid();
    const QByteArray bytes = ok && info.st_size == 0 ? QByteArray(kFirstLine) + '\n' + text : text;
    // Never past what its next read takes: a folder not recorded stays
    // where it is, where one recorded in a record too large to read would
    // stop every clean-up.
    ok = ok && qint64(info.st_size) + bytes.size() <= StoreFileRead::kLargestStore;
    ok = ok && ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    ::close(fd);
    return ok;
}

// Removes what one send left, while each file still holds the bytes
// written and the folder is still the one made, and then the folder while
// it is empty; the count of what went is added to `removed`.
void clearSend(const Send& send, int& removed)
{
    const qsizetype slash = send.folder.lastIndexOf('/');
    const QByteArray name = send.folder.mid(slash + 1);
    const int parent = WorkFiles::openFolderWithoutLinks(slash == 0 ? QByteArray("/") : send.folder.left(slash));
    if (parent < 0)
        return;
    struct stat info {};
    const bool same = ::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)
                      && info.st_uid == ::getuid() && qint64(info.st_dev) == send.device
                      && qint64(info.st_ino) == send.inode;
    const int folder = same ? ::openat(parent, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
    if (folder >= 0) {
        for (const WrittenFile& file : send.files) {
            struct stat there {};
            if (::fstatat(folder, file.name.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(there.st_mode)
                || there.st_uid != ::getuid() || qint64(there.st_size) != file.size
                || ContentDigest::ofFileIn(folder, file.name) != file.digest)
                continue; // not the file written: it stays
            if (::unlinkat(folder, file.name.constData(), 0) == 0)
                ++removed;
        }
        ::close(folder);
        // Only while empty: what was put in it keeps it.
        if (::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0)
            ++removed;
    }
    ::close(parent);
}
} // namespace

QString recordFile()
{
    const QString folder = ProgramFolder::path();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/pindral-sends.txt");
}

bool madeFolder(const QString& folder)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    Send send;
    send.folder = canonical(folder);
    send.device = qint64(info.st_dev);
    send.inode = qint64(info.st_ino);
    send.made = QDateTime::currentSecsSinceEpoch();
    return append(folderLine(send));
}

void wroteFile(const QString& file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    WrittenFile written;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        written.size = qint64(info.st_size);
        written.digest = ContentDigest::ofDescriptor(fd);
    }
    ::close(fd);
    if (written.digest.isEmpty())
        return; // not known by its bytes: it is never removed
    const QByteArray path = canonical(file);
    const qsizetype slash = path.lastIndexOf('/');
    written.name = path.mid(slash + 1);
    append(fileLine(path.left(slash), written));
}

int clearBefore(const QDateTime& staleBefore)
{
    const QString path = recordFile();
    if (path.isEmpty())
        return 0;
    // A rewrite below killed before its rename left its temporary file.
    Globals::removeStaleSaveFiles(path);
    const std::vector<Send> sends = readRecord(path);
    if (sends.empty())
        return 0;
    // Where the disk keeps no owners, the record may be anyone's: what it
    // names is left as it is.
    if (!FileSystemOwners::kept(QFileInfo(path).absolutePath()))
        return 0;
    int removed = 0;
    QByteArray kept = QByteArray(kFirstLine) + '\n';
    bool changed = false;
    for (const Send& send : sends) {
        if (send.made >= staleBefore.toSecsSinceEpoch()) {
            kept += folderLine(send);
            for (const WrittenFile& file : send.files)
                kept += fileLine(send.folder, file);
            continue;
        }
        clearSend(send, removed);
        changed = true;
    }
    if (changed)
        StoreFileWrite::replaceWhole(path, kept, ProgramFolder::kPrivateFile);
    return removed;
}

} // namespace PindralSendRecord
