#pragma once
// One running program per configuration folder. A start takes an exclusive
// lock on the folder itself before it reads or writes anything there, and
// holds it until its process ends: the system lets go of it however the
// process ends (a crash, kill -9), so a lock is never stale. Every start on
// that folder meets the same lock, whoever owns the folder, whether it may
// be written, and whatever runtime folder the start was given.
//
// Beside it a start takes two locks of the same kind that also hold a word
// for later starts: "folvane.lock" in the folder (where it can be made),
// and one for the same folder in the user's private runtime folder
// ("folvane-<16 hex digits of the folder's SHA-256>.lock"), so that a folder
// whose own lock cannot be had (a file system without locks on folders)
// still has one program on this machine, and an earlier version's program
// is seen. A start runs only with at least one lock taken and none held by
// another program. The lock files hold the holder's process number and,
// once it listens for later starts, where it listens or why it cannot
// (announce): what a later start reads to hand its files over, or to say
// why it cannot.
//
// Who holds a lock is decided by what can be proved, and a lock that is not
// the user's never stops the user's program. A lock on what only the user's
// processes can open (the runtime lock, a lock file of the user's closed to
// others) is the user's program's. For the rest the system's list of locks
// names the holders where it can (it names none to a start in another
// process namespace, or one that cannot read it): a lock that processes of
// other users hold on the user's own folder or lock file is passed by
// (anyone who can read a folder can lock it); held on a folder of another
// user's, it is said so, naming them, and the start does not run beside
// them. A holder nobody names is no program of the user's when this start
// holds the folder's lock file (every program of the user's holds it where
// it can be had), the user's when it answers, as the user, on the socket
// where the folder's program listens (its peer credentials), and else no
// program of the user's when this start holds the runtime lock (which every
// program of the user's on this computer holds); where none tells, the
// start does not run and says why.
#include <QString>
#include <memory>

class InstanceLock {
public:
    enum class Outcome {
        Taken,         // this start is the program of the folder
        HeldByAnother,   // a running program of this user's holds it (proved)
        // Processes of other users only hold the lock of a folder that is
        // not this user's own (problem names them): perhaps their program.
        HeldByOtherUser,
        Unavailable, // no lock can be had here (problem says why)
    };
    struct Attempt {
        Outcome outcome = Outcome::Unavailable;
        std::unique_ptr<InstanceLock> lock; // Taken: held until it goes
        QString problem; // Unavailable, HeldByOtherUser: the cause, in a person's words
        // HeldByAnother, while this start could have the runtime lock, which
        // every program of the user's on this computer holds: the holder
        // runs elsewhere (on another computer that shares the folder, or in
        // a session of the user's with another runtime folder).
        bool heldElsewhere = false;
    };

    // Makes the program folder when missing (0700; a folder that is there
    // keeps its mode) and tries the locks without waiting.
    static Attempt tryTake(const QString& programFolder);
    // Where the system's list of locks is read ("/proc/locks"): a test
    // points it at what a start in another process namespace would read.
    static void setLockList(const QString& path);

    // What the holder has left in the lock files this start may trust (its
    // own user's regular files).
    struct Holder {
        qint64 process = 0;      // 0 when none could be read
        bool readable = false;   // some lock file of the holder could be read
        QString socket;          // where it listens for later starts
        QString unreachable;     // why it listens nowhere
    };
    static Holder holder(const QString& programFolder);
    // The process number the holder wrote; 0 when none can be read.
    static qint64 holderProcess(const QString& programFolder) { return holder(programFolder).process; }
    static QString filePath(const QString& programFolder);
    // The runtime lock's file; empty when there is no private runtime folder.
    static QString machineFilePath(const QString& programFolder);

    // Tells later starts where this program listens (`socket`), or why it
    // cannot (`unreachable`).
    void announce(const QString& socket, const QString& unreachable);

    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    InstanceLock(int directoryFd, int folderFd, int machineFd)
        : m_directoryFd(directoryFd), m_folderFd(folderFd), m_machineFd(machineFd)
    {
    }
    int m_directoryFd = -1;
    int m_folderFd = -1;
    int m_machineFd = -1;
};
