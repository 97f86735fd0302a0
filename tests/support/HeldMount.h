#pragma once
// A disk that does not answer, for a test: a FAT image (FatCard's) mounted
// through FUSE by a fusefat kept in the foreground, so its daemon is known,
// and with no names or attributes kept by the kernel, so every look at a
// file on it goes to the daemon. hold() stops the daemon (SIGSTOP), as a
// network share whose server went to sleep or an sshfs whose link dropped
// are: every look at the mount then waits in the kernel until release()
// (SIGCONT). No root rights are needed.
//
// A hold never outlasts the object, nor half a minute (so that a test
// whose look is never ended fails rather than hang), nor a wait of the GUI
// thread at the mount: that wait is recorded (windowWaited()) and the hold
// ends at once, so a test of code that looks at the disk on the window's
// thread fails at once instead of hanging there.
#include <QString>

#include <memory>

class HeldMount {
public:
    // Why this machine cannot make one (no FUSE, a tool missing); empty when
    // it can.
    static QString whyNot();

    // Makes the image in `folder` and mounts it at path().
    explicit HeldMount(const QString& folder);
    // Releases the hold, unmounts lazily (fusermount -uz) and ends the
    // daemon, whatever the test did.
    ~HeldMount();
    HeldMount(const HeldMount&) = delete;
    HeldMount& operator=(const HeldMount&) = delete;

    bool mounted() const;
    // Where its files are.
    QString path() const;

    // Stops the daemon, and returns once it is seen stopped: every look at
    // the mount waits.
    void hold();
    // Lets the daemon go on: every look waiting is answered.
    void release();
    // The daemon is stopped now.
    bool held() const;

    // How many threads of this process, the GUI thread left out, wait at a
    // FUSE mount now.
    int looksWaiting() const;
    // Runs the events until a look waits at the mount (true), or the hold
    // ended (false; 20 s at most).
    bool waitForALook() const;
    // The GUI thread waited at the mount while it was held.
    bool windowWaited() const;

private:
    struct State;
    std::unique_ptr<State> m;
};
