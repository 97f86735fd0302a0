#include "app/WorkFiles.h"
#include "app/ThreadStart.h"

#include "app/ContentDigest.h"
#include "app/DebugLog.h"
#include "app/FileErrors.h"
#include "app/FileSystemOwners.h"
#include "app/ProgramFolder.h"
#include "app/TaskMemory.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <future>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace WorkFiles {

namespace {

// Plain arrays: the start's clearing may still run on its own thread while
// the program ends.
constexpr char kFirstLine[] = "folvane work record 1";
constexpr char kRecordEnding[] = ".record";
constexpr qsizetype kDigestBytes = 32;
// A record bigger than this is not one the program wrote.
constexpr qint64 kLargestRecord = 64LL * 1024 * 1024;
// An entry whose disk has not come back in this time is given up.
constexpr qint64 kKeptAtMostSeconds = 30LL * 24 * 3600;

// What a folder the process made is known by while it stands.
struct FolderId {
    qint64 device = 0;
    qint64 inode = 0;
    bool operator==(const FolderId&) const = default;
};

struct Entry {
    QByteArray path; // in the file system's encoding
    std::optional<Stamp> stamp;
    std::optional<FolderId> folder; // set for a folder made
    // For a name not unique to its process: the SHA-256 of the file made,
    // which it must still hold to go after a crash.
    QByteArray digest;
};

// The path as the record keeps it: its folder with every link resolved, so
// that the record names the very file made, and a link put into the folder
// part later leads nowhere the record knows (see openFolderOf).
QByteArray encoded(const QString& path)
{
    const QFileInfo info(QFileInfo(path).absoluteFilePath());
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QFile::encodeName(folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName()));
}

// What a record may name: an absolute path, without a NUL (which would cut
// it short in every call of the system, naming its prefix) and without a
// "." or ".." part.
bool isRecordablePath(const QByteArray& path)
{
    if (!path.startsWith('/') || path.contains('\0'))
        return false;
    for (const QByteArray& part : path.split('/'))
        if (part == "." || part == "..")
            return false;
    return !path.endsWith('/');
}

// The folder `folder` (absolute), opened with no link followed on the way.
int openFolderParts(const QByteArray& folder)
{
    int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    for (const QByteArray& part : folder.split('/')) {
        if (part.isEmpty())
            continue;
        const int next = ::openat(fd, part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(fd);
        if (next < 0) {
            errno = error;
            return -1;
        }
        fd = next;
    }
    return fd;
}

// The folder of `path`, opened without following a link on any part of the
// way, and its last part in `name`; -1 with errno set when the way is not
// there (ENOENT), or holds a link or a file where a folder should be
// (ELOOP, ENOTDIR: no longer the folder the record was made in).
int openFolderOf(const QByteArray& path, QByteArray* name)
{
    if (!isRecordablePath(path)) {
        errno = EINVAL;
        return -1;
    }
    const qsizetype slash = path.lastIndexOf('/');
    *name = path.mid(slash + 1);
    return openFolderParts(path.left(slash));
}

// lstat and unlink of a recorded path, with no link followed on the way.
struct RecordedFile {
    explicit RecordedFile(const QByteArray& path) : folder(openFolderOf(path, &name)), error(folder < 0 ? errno : 0) {}
    ~RecordedFile()
    {
        if (folder >= 0)
            ::close(folder);
    }
    RecordedFile(const RecordedFile&) = delete;
    RecordedFile& operator=(const RecordedFile&) = delete;
    // 0, or -1 with errno set.
    int stat(struct stat* info) const
    {
        if (folder < 0) {
            errno = error;
            return -1;
        }
        return ::fstatat(folder, name.constData(), info, AT_SYMLINK_NOFOLLOW);
    }
    int unlink() const
    {
        if (folder < 0) {
            errno = error;
            return -1;
        }
        return ::unlinkat(folder, name.constData(), 0);
    }
    // Removes the folder of the name only while it is empty.
    int removeEmptyFolder() const
    {
        if (folder < 0) {
            errno = error;
            return -1;
        }
        return ::unlinkat(folder, name.constData(), AT_REMOVEDIR);
    }
    QByteArray name;
    int folder = -1;
    int error = 0;
};

QByteArray line(const Entry& entry)
{
    if (entry.folder)
        return "d " + entry.path.toPercentEncoding() + ' ' + QByteArray::number(entry.folder->device) + ' '
               + QByteArray::number(entry.folder->inode) + '\n';
    QByteArray text = "+ " + entry.path.toPercentEncoding();
    if (entry.stamp) {
        text += ' ' + QByteArray::number(entry.stamp->size) + ' ' + QByteArray::number(entry.stamp->seconds) + ' '
                + QByteArray::number(entry.stamp->nanoseconds);
        if (!entry.digest.isEmpty())
            text += ' ' + entry.digest.toHex();
    }
    return text + '\n';
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray readSmallFile(const char* path)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.read(4096).trimmed() : QByteArray();
}

// The start of process `pid` in clock ticks after the boot; empty when it
// does not run.
QByteArray processStart(qint64 pid)
{
    const QByteArray stat = readSmallFile(("/proc/" + QByteArray::number(pid) + "/stat").constData());
    // The name in parentheses may hold blanks: the fields count from after it.
    const qsizetype end = stat.lastIndexOf(')');
    if (end < 0)
        return QByteArray();
    const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
    // Field 22 of the whole line is the 20th after the name.
    return fields.size() > 19 ? fields.at(19) : QByteArray();
}

QByteArray hostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof(name) - 1) != 0)
        return QByteArray();
    return QByteArray(name).toPercentEncoding();
}

QByteArray bootId()
{
    return readSmallFile("/proc/sys/kernel/random/boot_id");
}

// Who wrote a record: enough to tell, where locks are not to be had,
// whether that process still runs.
struct Writer {
    QByteArray host;
    QByteArray boot;
    qint64 pid = 0;
    QByteArray start;
    qint64 started = 0; // seconds since the epoch
};

QByteArray header(const Writer& w)
{
    return QByteArray(kFirstLine) + "\nhost " + (w.host.isEmpty() ? "-" : w.host) + "\nboot " + (w.boot.isEmpty() ? "-" : w.boot)
           + "\nprocess " + QByteArray::number(w.pid) + ' ' + (w.start.isEmpty() ? "-" : w.start) + "\nstarted "
           + QByteArray::number(w.started) + '\n';
}

Writer thisProcess()
{
    Writer w;
    w.host = hostName();
    w.boot = bootId();
    w.pid = ::getpid();
    w.start = processStart(w.pid);
    w.started = QDateTime::currentSecsSinceEpoch();
    return w;
}

struct Parsed {
    bool valid = false;
    Writer writer;
    std::vector<Entry> outstanding;
};

Parsed parse(const QByteArray& bytes)
{
    Parsed parsed;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 5 || lines.at(0) != QByteArray(kFirstLine))
        return parsed;
    const auto value = [&](int index, const char* key) -> QByteArray {
        const QByteArray& text = lines.at(index);
        const QByteArray prefix = QByteArray(key) + ' ';
        return text.startsWith(prefix) ? text.mid(prefix.size()) : QByteArray();
    };
    parsed.writer.host = value(1, "host");
    parsed.writer.boot = value(2, "boot");
    const QList<QByteArray> process = value(3, "process").split(' ');
    bool ok = false;
    parsed.writer.pid = process.value(0).toLongLong(&ok);
    if (!ok || process.size() != 2)
        return parsed;
    parsed.writer.start = process.at(1);
    parsed.writer.started = value(4, "started").toLongLong(&ok);
    if (!ok)
        return parsed;
    for (QByteArray* field : {&parsed.writer.host, &parsed.writer.boot, &parsed.writer.start})
        if (*field == "-")
            field->clear();
    for (qsizetype i = 5; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split(' ');
        if (fields.size() < 2)
            continue; // an empty line, or one a kill cut short
        const QByteArray path = QByteArray::fromPercentEncoding(fields.at(1));
        auto& list = parsed.outstanding;
        std::erase_if(list, [&](const Entry& e) { return e.path == path; });
        if (fields.at(0) == "-" || !isRecordablePath(path))
            continue; // struck off, or nothing the program records
        if (fields.at(0) == "d") {
            FolderId id;
            bool a = false, b = false;
            if (fields.size() != 4)
                continue;
            id.device = fields.at(2).toLongLong(&a);
            id.inode = fields.at(3).toLongLong(&b);
            if (a && b)
                list.push_back(Entry{path, std::nullopt, id});
            continue; // or cut short: the folder is not known well enough to go
        }
        if (fields.at(0) != "+")
            continue;
        Entry entry{path, std::nullopt, std::nullopt, {}};
        if (fields.size() == 5 || fields.size() == 6) {
            Stamp stamp;
            bool a = false, b = false, c = false;
            stamp.size = fields.at(2).toLongLong(&a);
            stamp.seconds = fields.at(3).toLongLong(&b);
            stamp.nanoseconds = fields.at(4).toLongLong(&c);
            if (!a || !b || !c)
                continue; // cut short: the file is not known well enough to go
            entry.stamp = stamp;
            if (fields.size() == 6) {
                entry.digest = QByteArray::fromHex(fields.at(5));
                if (entry.digest.size() != kDigestBytes || fields.at(5).size() != 2 * kDigestBytes)
                    continue; // cut short
            }
        } else if (fields.size() != 2) {
            continue;
        }
        list.push_back(entry);
    }
    parsed.valid = true;
    return parsed;
}

// True unless the record's process is known to have ended; asked only where
// the record could not be locked at all.
bool mayStillRun(const Writer& w)
{
    const Writer self = thisProcess();
    if (w.host.isEmpty() || w.host != self.host)
        return true; // another machine's: not to be known from here
    if (!w.boot.isEmpty() && !self.boot.isEmpty() && w.boot != self.boot)
        return false; // the machine started again since
    const QByteArray start = processStart(w.pid);
    return !start.isEmpty() && (w.start.isEmpty() || start == w.start);
}

Stamp stampFrom(const struct stat& info)
{
    return Stamp{qint64(info.st_size), qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec)};
}

FolderId folderIdFrom(const struct stat& info)
{
    return FolderId{qint64(info.st_dev), qint64(info.st_ino)};
}

// Whether the file of an entry is still the one recorded: a regular file of
// this user, and for a name not unique to its process, the same size and
// last write; for a folder made, the same folder of this user.
bool stillAsMade(const struct stat& info, const Entry& entry)
{
    if (info.st_uid != ::getuid())
        return false;
    if (entry.folder)
        return S_ISDIR(info.st_mode) && *entry.folder == folderIdFrom(info);
    if (!S_ISREG(info.st_mode))
        return false;
    return !entry.stamp || *entry.stamp == stampFrom(info);
}

// Removes what an entry names, as it is still the one made: a file, or a
// folder only while it is empty. 0, or -1 with errno set (ENOTEMPTY or
// EEXIST for a folder that holds something).
int removeMade(const RecordedFile& file, const Entry& entry)
{
    return entry.folder ? file.removeEmptyFolder() : file.unlink();
}

bool holdsSomething(int error)
{
    return error == ENOTEMPTY || error == EEXIST;
}

enum class Settled { Removed, Dropped, Kept };

// After a crash, a file under a name another may use too goes only while
// it holds the bytes made: a file of that size and time that someone else
// changed stays, and so does one recorded without its digest (by an earlier
// version).
bool holdsWhatWasMade(const RecordedFile& file, const Entry& entry)
{
    if (entry.folder || !entry.stamp)
        return true; // a folder made, or a name unique to its process
    return !entry.digest.isEmpty() && ContentDigest::ofFileIn(file.folder, file.name) == entry.digest;
}

Settled settle(const Entry& entry)
{
    const RecordedFile file(entry.path);
    struct stat info {};
    if (file.stat(&info) == 0) {
        if (!stillAsMade(info, entry) || !holdsWhatWasMade(file, entry))
            return Settled::Dropped; // no longer the file that was made: it stays
        if (removeMade(file, entry) == 0 || errno == ENOENT)
            return Settled::Removed;
        if (entry.folder && holdsSomething(errno))
            return Settled::Dropped; // what was put in the folder keeps it
        return Settled::Kept;
    }
    if (errno == ENOTDIR || errno == ELOOP || errno == EINVAL)
        return Settled::Dropped; // a link or a file where its folder was: not the file made
    if (errno == ENOENT) {
        // Gone, unless its folder is what is missing (a card or a share not
        // there now): then it is looked for again at a later start.
        return file.folder >= 0 ? Settled::Dropped : Settled::Kept;
    }
    return Settled::Kept; // a disk that does not answer now
}

struct State {
    std::mutex mutex;
    std::vector<Entry> outstanding;
    int fd = -1;
    QString file;
    qint64 headerSize = 0;

    void append(const QByteArray& text)
    {
        if (fd >= 0)
            writeAll(fd, text);
    }
    // Everything struck off: the record on disk starts again from its header.
    void compactWhenEmpty()
    {
        if (fd >= 0 && outstanding.empty())
            (void)::ftruncate(fd, headerSize);
    }
    // Ends the record on disk: `removeAlways` when what is outstanding goes
    // on in another record, else it goes only when nothing is outstanding
    // (and never as a kill ends it).
    void endOnDisk(bool asKilled, bool removeAlways = false)
    {
        if (fd < 0)
            return;
        if (!asKilled && (removeAlways || outstanding.empty()))
            ::unlink(QFile::encodeName(file).constData());
        ::close(fd);
        fd = -1;
        file.clear();
        headerSize = 0;
    }
};

State& state()
{
    static State s;
    return s;
}

QString randomLetters()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < 8; ++i)
        text += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof(kLetters) - 1))]);
    return text;
}

void record(const QString& path, const std::optional<Stamp>& stamp, const QByteArray& digest = {})
{
    State& s = state();
    const Entry entry{encoded(path), stamp, std::nullopt, digest};
    if (!isRecordablePath(entry.path))
        return; // no call of the system could name it whole
    std::lock_guard lock(s.mutex);
    std::erase_if(s.outstanding, [&](const Entry& e) { return e.path == entry.path; });
    s.outstanding.push_back(entry);
    s.append(line(entry));
}

// Strikes an entry off; false when there was none.
bool strike(State& s, const QByteArray& path)
{
    const auto before = s.outstanding.size();
    std::erase_if(s.outstanding, [&](const Entry& e) { return e.path == path; });
    if (s.outstanding.size() == before)
        return false;
    s.append("- " + path.toPercentEncoding() + '\n');
    s.compactWhenEmpty();
    return true;
}

} // namespace

std::optional<Stamp> stampOf(int fd)
{
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return stampFrom(info);
}

void made(const QString& path)
{
    record(path, std::nullopt);
}

void made(const QString& path, const Stamp& stamp, const QByteArray& digest)
{
    record(path, stamp, digest);
}

void madeFolder(const QString& path)
{
    const QByteArray name = encoded(path);
    const RecordedFile folder(name);
    struct stat info {};
    if (folder.stat(&info) != 0 || !S_ISDIR(info.st_mode))
        return;
    State& s = state();
    const Entry entry{name, std::nullopt, folderIdFrom(info), {}};
    std::lock_guard lock(s.mutex);
    std::erase_if(s.outstanding, [&](const Entry& e) { return e.path == entry.path; });
    s.outstanding.push_back(entry);
    s.append(line(entry));
}

void gone(const QString& path)
{
    State& s = state();
    const QByteArray name = encoded(path);
    std::lock_guard lock(s.mutex);
    strike(s, name);
}

bool remove(const QString& path)
{
    State& s = state();
    const QByteArray name = encoded(path);
    std::lock_guard lock(s.mutex);
    const auto found = std::find_if(s.outstanding.begin(), s.outstanding.end(),
                                    [&](const Entry& e) { return e.path == name; });
    if (found == s.outstanding.end())
        return false; // not this process's to remove
    const RecordedFile file(name);
    struct stat info {};
    if (file.stat(&info) != 0) {
        if (errno == ENOTDIR || errno == ELOOP || errno == EINVAL) {
            strike(s, name); // a link or a file where its folder was: not the file made
            return false;
        }
        if (errno != ENOENT || file.folder < 0)
            return false; // its disk does not answer, or is not there: a later start tries again
        strike(s, name);
        return true;
    }
    if (!stillAsMade(info, *found)) {
        strike(s, name); // no longer the file made: it stays, and is never tried again
        return false;
    }
    if (removeMade(file, *found) != 0 && errno != ENOENT) {
        if (found->folder && holdsSomething(errno))
            strike(s, name); // what was put in the folder keeps it
        return false;
    }
    strike(s, name);
    return true;
}

QString makeFolders(const QString& folder, QStringList& made)
{
    QStringList madeNow;
    const QString problem = FileErrors::makePath(folder, &madeNow);
    for (const QString& each : std::as_const(madeNow))
        madeFolder(each);
    made << madeNow;
    return problem;
}

QStringList removeEmptyFolders(const QStringList& made)
{
    QStringList removed;
    for (auto folder = made.crbegin(); folder != made.crend(); ++folder)
        if (remove(*folder))
            removed << *folder;
    return removed;
}

QStringList outstanding()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    QStringList paths;
    for (const Entry& entry : s.outstanding)
        paths << QFile::decodeName(entry.path);
    return paths;
}

bool open(const QString& folder)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    // What is outstanding goes on in the new record.
    s.endOnDisk(false, true);
    if (folder.isEmpty() || !ProgramFolder::makePrivateFolder(folder))
        return false;
    const QString name =
        QStringLiteral("process-%1-%2").arg(::getpid()).arg(randomLetters()) + QLatin1String(kRecordEnding);
    const QString path = QDir(folder).filePath(name);
    // Written and locked under a hidden name first: a start that looks in
    // the folder never sees the record unlocked.
    const QByteArray hidden = QFile::encodeName(QDir(folder).filePath(QLatin1Char('.') + name));
    const int fd = ::open(hidden.constData(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    (void)::flock(fd, LOCK_EX | LOCK_NB); // where there are no locks, the header tells
    const QByteArray head = header(thisProcess());
    QByteArray text = head;
    for (const Entry& entry : s.outstanding)
        text += line(entry);
    if (!writeAll(fd, text) || ::rename(hidden.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(hidden.constData());
        ::close(fd);
        return false;
    }
    s.fd = fd;
    s.file = path;
    s.headerSize = head.size();
    return true;
}

void close()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.endOnDisk(false);
}

void abandon()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.endOnDisk(true);
    s.outstanding.clear();
}

QString recordFile()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.file;
}

int openFolderWithoutLinks(const QByteArray& folder)
{
    if (folder == "/")
        return openFolderParts(QByteArray());
    if (!isRecordablePath(folder)) {
        errno = EINVAL;
        return -1;
    }
    return openFolderParts(folder);
}

QString folderIn(const QString& programFolder)
{
    return programFolder.isEmpty() ? QString() : QDir(programFolder).filePath(QStringLiteral("work"));
}

int clearEnded(const QString& folder)
{
    if (folder.isEmpty())
        return 0;
    const QString own = recordFile();
    int removed = 0;
    const QFileInfoList records =
        QDir(folder).entryInfoList({QLatin1Char('*') + QLatin1String(kRecordEnding)}, QDir::Files | QDir::NoDotAndDotDot,
                                   QDir::Name);
    // Where the disk keeps no owners, a record there may be anyone's: what
    // it names is left as it is.
    if (!records.isEmpty() && !FileSystemOwners::kept(folder)) {
        DebugLog::ZSSaveDebugLog(FileSystemOwners::whyUntrusted(QStringLiteral("The record of ended processes' work"),
                                                                folder)
                                 + QStringLiteral(", so nothing it names was removed"));
        return 0;
    }
    for (const QFileInfo& info : records) {
        const QString path = info.absoluteFilePath();
        if (path == own)
            continue;
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{fd};
        struct stat recordInfo {};
        if (::fstat(fd, &recordInfo) != 0 || !S_ISREG(recordInfo.st_mode) || recordInfo.st_uid != ::getuid()
            || recordInfo.st_size > kLargestRecord)
            continue;
        bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (!locked && (errno == EWOULDBLOCK || errno == EINTR))
            continue; // its process still runs
        QByteArray bytes;
        bytes.resize(qsizetype(recordInfo.st_size));
        if (::pread(fd, bytes.data(), size_t(bytes.size()), 0) != ssize_t(bytes.size()))
            continue;
        const Parsed parsed = parse(bytes);
        if (!parsed.valid)
            continue; // not a record the program can read: left alone
        if (!locked && mayStillRun(parsed.writer))
            continue;
        const bool givenUp = QDateTime::currentSecsSinceEpoch() - parsed.writer.started > kKeptAtMostSeconds;
        // Files first, then the folders made, the last made first: a folder
        // is empty once its work files have gone.
        std::vector<Entry> order;
        for (const Entry& entry : parsed.outstanding)
            if (!entry.folder)
                order.push_back(entry);
        for (auto entry = parsed.outstanding.rbegin(); entry != parsed.outstanding.rend(); ++entry)
            if (entry->folder)
                order.push_back(*entry);
        std::vector<QByteArray> keptPaths;
        for (const Entry& entry : order) {
            switch (settle(entry)) {
            case Settled::Removed:
                ++removed;
                break;
            case Settled::Dropped:
                break;
            case Settled::Kept:
                if (!givenUp)
                    keptPaths.push_back(entry.path);
                break;
            }
        }
        // What is kept stays in the order it was made.
        std::vector<Entry> kept;
        for (const Entry& entry : parsed.outstanding)
            if (std::find(keptPaths.begin(), keptPaths.end(), entry.path) != keptPaths.end())
                kept.push_back(entry);
        if (kept.empty()) {
            ::unlink(name.constData());
            continue;
        }
        if (kept.size() == parsed.outstanding.size())
            continue; // nothing changed
        QByteArray text = header(parsed.writer);
        for (const Entry& entry : kept)
            text += line(entry);
        if (::ftruncate(fd, 0) == 0)
            (void)::pwrite(fd, text.constData(), size_t(text.size()), 0);
    }
    return removed;
}

Clearing clearEndedAside(const QString& folder)
{
    auto done = std::make_shared<std::promise<void>>();
    std::shared_future<void> finished = done->get_future().share();
    const bool started = ThreadStart::detached([folder, done] {
        // Without the memory to clear them, the records stay for the next
        // start to clear; the wait ends all the same.
        TaskMemory::run([&] { clearEnded(folder); },
                        [] { DebugLog::ZSSaveDebugLog(QStringLiteral("Work files: the records of ended work were not "
                                                                      "cleared: there was not enough memory")); });
        done->set_value();
    });
    // Without a thread the records stay for the next start too.
    if (!started)
        done->set_value();
    return Clearing{[finished] { finished.wait(); }};
}

} // namespace WorkFiles
