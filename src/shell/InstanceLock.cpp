#include "shell/InstanceLock.h"

#include "app/ProgramFolder.h"
#include "shell/SingleInstance.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Who holds a lock this start could not have, as far as can be proved.
enum class HeldBy {
    None,       // the lock was had, or could not be tried
    User,       // a process of this user's
    OtherUsers, // processes of other users only (OneLock::heldBy names them)
    Unknown,    // none the system's list of locks names or lets be told
};

struct OneLock {
    InstanceLock::Outcome outcome = InstanceLock::Outcome::Unavailable;
    int fd = -1;
    QString problem;
    HeldBy holder = HeldBy::None;
    // Held by processes of other users only: who ("a process of user bob
    // (process 4242)").
    QString heldBy;
    // What is locked is this user's own.
    bool ours = false;
    // Only this user's processes can open what is locked (a lock file of
    // the user's closed to group and others, or one in a folder only the
    // user can enter; a folder of the user's closed to them), so whoever
    // holds it is this user's.
    bool onlyUsersCanHold = false;
};

std::mutex& lockListMutex()
{
    static std::mutex m;
    return m;
}

QString& lockListPath()
{
    static QString path = QStringLiteral("/proc/locks");
    return path;
}

QString lockList()
{
    std::lock_guard guard(lockListMutex());
    return lockListPath();
}

// The user whose process `pid` is (its real user), or -1 when it cannot
// be told (the process has gone, or /proc is not there).
qint64 userOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        bool ok = false;
        const qint64 uid = line.mid(4).simplified().split(' ').value(0).toLongLong(&ok);
        return ok ? uid : -1;
    }
    return -1;
}

QString userName(qint64 uid)
{
    char buffer[4096];
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid_t(uid), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

// The processes the system lists as holding a whole-file lock on the file
// or folder `info` describes (/proc/locks: "1: FLOCK ADVISORY WRITE <pid>
// <major>:<minor>:<inode> 0 EOF", the device numbers in hexadecimal).
std::vector<qint64> holdersOf(const struct stat& info)
{
    std::vector<qint64> holders;
    QFile locks(lockList());
    if (!locks.open(QIODevice::ReadOnly))
        return holders;
    const QByteArray wanted = QByteArray::number(major(info.st_dev), 16).rightJustified(2, '0') + ':'
                              + QByteArray::number(minor(info.st_dev), 16).rightJustified(2, '0') + ':'
                              + QByteArray::number(qulonglong(info.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A waiter's line has "->" after the number; it holds nothing.
        if (fields.size() < 6 || fields.at(1) == "->" || fields.at(5) != wanted)
            continue;
        bool ok = false;
        const qint64 pid = fields.at(4).toLongLong(&ok);
        if (ok && pid > 0)
            holders.push_back(pid);
    }
    return holders;
}

// Who holds the lock `fd` could not have, as the system's list of locks
// tells it: this user's process, or other users' processes only (`heldBy`
// then says whose: "a process of user bob (process 4242)"). A start in
// another process namespace, or one that cannot read the list, learns
// nothing there: the holder is then Unknown, never taken for this user's.
HeldBy holderOf(int fd, QString* heldBy)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return HeldBy::Unknown;
    QStringList holders;
    bool unknown = false;
    for (const qint64 pid : holdersOf(info)) {
        const qint64 uid = userOf(pid);
        if (uid < 0) {
            unknown = true;
            continue;
        }
        if (uid_t(uid) == ::getuid())
            return HeldBy::User;
        holders << QStringLiteral("a process of user %1 (process %2)").arg(userName(uid)).arg(pid);
    }
    if (unknown || holders.isEmpty())
        return HeldBy::Unknown;
    holders.removeDuplicates();
    *heldBy = holders.join(QStringLiteral(" and "));
    return HeldBy::OtherUsers;
}

// `fd`'s exclusive lock, taken without waiting: the lock holds `fd` when
// taken; otherwise `fd` is closed and the outcome or problem says why. Who
// holds a lock held elsewhere is told apart as far as can be proved: what
// only this user can open is held by this user's program; for the rest the
// system's list of locks speaks, and where it cannot the holder stays
// unknown (HeldByAnother then waits for the caller's judgement).
bool takeLock(OneLock& lock, int fd, const QString& path)
{
    struct stat info {};
    lock.ours = ::fstat(fd, &info) == 0 && info.st_uid == ::getuid();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            lock.holder = holderOf(fd, &lock.heldBy);
            if (lock.holder == HeldBy::Unknown && lock.onlyUsersCanHold)
                lock.holder = HeldBy::User;
        }
        ::close(fd);
        if (error == EWOULDBLOCK && lock.holder == HeldBy::OtherUsers) {
            lock.outcome = InstanceLock::Outcome::HeldByOtherUser;
            lock.problem = QStringLiteral("%1 holds a lock on %2").arg(lock.heldBy, path);
        } else if (error == EWOULDBLOCK) {
            lock.outcome = InstanceLock::Outcome::HeldByAnother;
            if (lock.holder == HeldBy::Unknown)
                lock.problem = QStringLiteral("a process this start cannot name holds a lock on %1").arg(path);
        } else {
            lock.problem = QStringLiteral("%1 cannot be locked: %2").arg(path, systemText(error));
        }
        return false;
    }
    lock.outcome = InstanceLock::Outcome::Taken;
    lock.fd = fd;
    return true;
}

// One lock file, taken without waiting.
OneLock lockFile(const QString& path, bool inPrivateFolder)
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
    // Only a file of this user's own: another user's, open to others, is a
    // lock they may hold to stop this user's start.
    if (info.st_uid != ::getuid()) {
        ::close(fd);
        lock.problem = QStringLiteral("%1 belongs to another user").arg(path);
        return lock;
    }
    lock.onlyUsersCanHold = inPrivateFolder || (info.st_mode & 066) == 0;
    if (!takeLock(lock, fd, path))
        return lock;
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
    return lock;
}

// The lock on the folder itself, taken without waiting: every start on
// that folder meets it, whoever may write there.
OneLock lockDirectory(const QString& folder)
{
    OneLock lock;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        lock.problem = QStringLiteral("%1 cannot be opened: %2").arg(folder, systemText(errno));
        return lock;
    }
    // A folder closed to group and others is opened by this user's
    // processes alone.
    struct stat info {};
    lock.onlyUsersCanHold = ::fstat(fd, &info) == 0 && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
    takeLock(lock, fd, folder);
    return lock;
}

// What one lock file tells of the program that holds it. Only a regular
// file of this user that some process holds now counts: an earlier
// program's word is stale, another user's may say anything.
struct Word {
    bool held = false;
    qint64 process = 0;
    QString socket;
    QString unreachable;
};

Word wordIn(const QString& path)
{
    Word word;
    if (path.isEmpty())
        return word;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return word;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return word;
    // Held when a shared lock cannot be had beside the holder's.
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        return word;
    }
    if (errno != EWOULDBLOCK)
        return word;
    if (info.st_uid != ::getuid())
        return word;
    word.held = true;
    char text[4096] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0)
        return word;
    const QList<QByteArray> lines = QByteArray(text, int(got)).split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    word.process = ok && pid > 0 ? pid : 0;
    const QByteArray said = lines.value(1);
    if (said.startsWith("listening "))
        word.socket = QFile::decodeName(QByteArray::fromPercentEncoding(said.mid(10)));
    else if (said.startsWith("unreachable "))
        word.unreachable = QString::fromUtf8(QByteArray::fromPercentEncoding(said.mid(12)));
    return word;
}

void writeWord(int fd, const QByteArray& word)
{
    if (fd < 0)
        return;
    const QByteArray text = QByteArray::number(qint64(::getpid())) + '\n' + word;
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, text.constData(), size_t(text.size()), 0);
}

// The folder as the second lock knows it: links resolved, so every spelling
// of one folder has one lock.
QString folderKey(const QString& programFolder)
{
    const QString canonical = QFileInfo(programFolder).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(programFolder).absoluteFilePath() : canonical;
}

// Whether the program of `programFolder` that holds its lock answers, as
// this user, where it listens: where its lock files say, or where a program
// of that folder listens by default. The socket's peer is who listens.
bool heldAsTheUser(const QString& programFolder)
{
    QStringList places{InstanceLock::holder(programFolder).socket, programFolder + QStringLiteral("/folvane.sock"),
                       SingleInstance::runtimeSocketPath(folderKey(programFolder))};
    places.removeAll(QString());
    places.removeDuplicates();
    for (const QString& place : std::as_const(places))
        if (SingleInstance::answersAsTheUser(place))
            return true;
    return false;
}
} // namespace

void InstanceLock::setLockList(const QString& path)
{
    std::lock_guard guard(lockListMutex());
    lockListPath() = path.isEmpty() ? QStringLiteral("/proc/locks") : path;
}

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
    // The files first: a start that meets the folder's own lock held finds
    // the holder's word in them already. All three are tried before any is
    // judged: one may prove who holds another.
    std::vector<OneLock> locks(3);
    if (!ProgramFolder::makePrivateFolder(programFolder))
        locks[0].problem = QStringLiteral("the folder %1 cannot be made").arg(programFolder);
    else
        locks[0] = lockFile(filePath(programFolder), false);
    if (const QString machinePath = machineFilePath(programFolder); machinePath.isEmpty())
        locks[1].problem = QStringLiteral("there is no private runtime folder for a second lock");
    else
        locks[1] = lockFile(machinePath, true);
    locks[2] = lockDirectory(programFolder);
    const auto refuse = [&](Outcome outcome, const QString& problem) {
        for (const OneLock& each : locks)
            if (each.fd >= 0)
                ::close(each.fd);
        attempt.outcome = outcome;
        attempt.problem = problem;
        return std::move(attempt);
    };
    const auto heldBy = [&](HeldBy who) {
        return std::any_of(locks.cbegin(), locks.cend(), [who](const OneLock& lock) { return lock.holder == who; });
    };

    bool usersProgram = heldBy(HeldBy::User);
    if (!usersProgram && heldBy(HeldBy::Unknown)) {
        // Every program of this user's holds the folder's lock file
        // wherever it can be had, and the runtime lock: a start that holds
        // the first meets no program of this user's, so an unnamed holder
        // of another lock is someone else. Without it, a holder that
        // answers, as this user, where this folder's program listens is
        // this user's program; failing that, a start that holds the
        // runtime lock meets no program of this user's on this computer;
        // otherwise nothing tells.
        const auto heldByOthers = [&locks] {
            for (OneLock& lock : locks)
                if (lock.holder == HeldBy::Unknown)
                    lock.outcome = Outcome::HeldByOtherUser;
        };
        if (locks[0].outcome == Outcome::Taken) {
            heldByOthers();
        } else if (heldAsTheUser(programFolder)) {
            usersProgram = true;
        } else if (locks[1].outcome == Outcome::Taken) {
            heldByOthers();
        } else {
            for (const OneLock& lock : locks)
                if (lock.holder == HeldBy::Unknown)
                    return refuse(Outcome::Unavailable,
                                  lock.problem + QStringLiteral(", and nothing shows that it is no Folvane of yours"));
        }
    }
    if (usersProgram) {
        attempt.heldElsewhere = locks[1].outcome == Outcome::Taken;
        return refuse(Outcome::HeldByAnother, QString());
    }
    // Another user's processes holding a lock on what is this user's own
    // (the folder, a lock file they can open) stop nothing: the locks only
    // this user can have decide. On what is theirs (a folder of another
    // user's that this configuration leads to) it may be their Folvane, and
    // this start does not run beside it.
    for (const OneLock& lock : locks)
        if (lock.outcome == Outcome::HeldByOtherUser && !lock.ours)
            return refuse(Outcome::HeldByOtherUser, lock.problem);
    QStringList problems;
    for (const OneLock& lock : locks)
        if (lock.outcome != Outcome::Taken)
            problems << lock.problem;
    if (problems.size() == int(locks.size()))
        return refuse(Outcome::Unavailable, problems.join(QStringLiteral(", and ")));
    attempt.outcome = Outcome::Taken;
    attempt.lock.reset(new InstanceLock(locks[2].fd, locks[0].fd, locks[1].fd));
    return attempt;
}

InstanceLock::Holder InstanceLock::holder(const QString& programFolder)
{
    Holder found;
    const Word inFolder = wordIn(filePath(programFolder));
    const Word onMachine = wordIn(machineFilePath(programFolder));
    for (const Word* word : {&inFolder, &onMachine}) {
        if (!word->held)
            continue;
        found.readable = true;
        if (found.process == 0)
            found.process = word->process;
        if (found.socket.isEmpty())
            found.socket = word->socket;
        if (found.unreachable.isEmpty())
            found.unreachable = word->unreachable;
    }
    if (!found.socket.isEmpty())
        found.unreachable.clear();
    return found;
}

void InstanceLock::announce(const QString& socket, const QString& unreachable)
{
    const QByteArray word = socket.isEmpty()
        ? "unreachable " + unreachable.toUtf8().toPercentEncoding() + '\n'
        : "listening " + QFile::encodeName(socket).toPercentEncoding() + '\n';
    writeWord(m_folderFd, word);
    writeWord(m_machineFd, word);
}

InstanceLock::~InstanceLock()
{
    for (const int fd : {m_directoryFd, m_folderFd, m_machineFd})
        if (fd >= 0)
            ::close(fd);
}
