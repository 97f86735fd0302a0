#pragma once
// A disk that does not answer, for the saves of one file: every fsync of a
// temporary file a save of that file writes through (StoreFileWrite) waits
// until released or the object goes (half a minute at most, so that a test
// whose wait is never ended fails rather than hang), then succeeds. Other
// files are synced as ever. One at a time.
#include <QString>

class HeldWrites {
public:
    explicit HeldWrites(const QString& file);
    // Releases what is held and waits until each has left.
    ~HeldWrites();
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;

    // Lets every held sync, and every later one, go on.
    void release();
    // How many syncs wait now.
    int waiting() const;
    // Waits until a sync is held (20 s at most, so that a write that never
    // comes fails the test rather than hang it); true once one is.
    bool waitForOne() const;
};
