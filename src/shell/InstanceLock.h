#pragma once
// One running program per configuration folder. A start takes an exclusive
// lock on "folvane.lock" in the program folder before it reads or writes
// anything there, and holds it until its process ends: the system lets go
// of it however the process ends (a crash, kill -9), so a lock is never
// stale and the file is never removed. The file holds the holder's process
// number, for what a later start tells the photographer.
//
// Beside it, every start takes a second lock of the same kind for the same
// folder in the user's private runtime folder ("folvane-<16 hex digits of
// the folder's SHA-256>.lock"), so that a folder where no lock can be had
// (a file of another kind in the lock's place, a folder of another user, a
// file system without locks) still has one program on this machine. A
// start runs only with at least one of the two taken and neither held by
// another program.
#include <QString>
#include <memory>

class InstanceLock {
public:
    enum class Outcome {
        Taken,         // this start is the program of the folder
        HeldByAnother, // a running program holds it
        Unavailable,   // no lock can be had here (problem says why)
    };
    struct Attempt {
        Outcome outcome = Outcome::Unavailable;
        std::unique_ptr<InstanceLock> lock; // Taken: held until it goes
        QString problem;                    // Unavailable: the cause, in a person's words
    };

    // Makes the program folder when missing (0700), gives a folder of the
    // user's own that is not 0700 that mode (one the user may not write
    // would hold no lock), and tries both locks without waiting.
    static Attempt tryTake(const QString& programFolder);
    // The process number the holder wrote; 0 when none can be read.
    static qint64 holderProcess(const QString& programFolder);
    static QString filePath(const QString& programFolder);
    // The second lock's file; empty when there is no private runtime folder.
    static QString machineFilePath(const QString& programFolder);

    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    InstanceLock(int folderFd, int machineFd) : m_folderFd(folderFd), m_machineFd(machineFd) {}
    int m_folderFd = -1;
    int m_machineFd = -1;
};
