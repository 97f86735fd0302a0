#pragma once
// One running program per configuration folder. A start takes an exclusive
// lock on "folvane.lock" in the program folder before it reads or writes
// anything there, and holds it until its process ends: the system lets go
// of it however the process ends (a crash, kill -9), so a lock is never
// stale and the file is never removed. The file holds the holder's process
// number, for what a later start tells the photographer.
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

    // Makes the program folder when missing (0700) and tries the lock
    // without waiting.
    static Attempt tryTake(const QString& programFolder);
    // The process number the holder wrote; 0 when none can be read.
    static qint64 holderProcess(const QString& programFolder);
    static QString filePath(const QString& programFolder);

    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};
