#pragma once
// Files that fail to read for a reason that passes, made on purpose, also
// when the tests run as root (as they do on CI):
// - NoAccessOverride takes from the calling thread, for the object's life,
//   the power to read and write files whatever their permissions (root's
//   CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH), so a file made unreadable
//   with chmod answers "Permission denied" to the code under test. Other
//   threads keep their powers; without them (not root) nothing changes.
// - failingReadTarget() is a file whose open succeeds and whose every read
//   fails with an input/output error, as a failing disk's would; a link to
//   it stands in for a store's file.
#include <QString>

#include <linux/capability.h>

class NoAccessOverride {
public:
    NoAccessOverride();
    ~NoAccessOverride();
    NoAccessOverride(const NoAccessOverride&) = delete;
    NoAccessOverride& operator=(const NoAccessOverride&) = delete;

    // Whether the thread holds the powers now (false while the object lives,
    // unless they could not be taken).
    static bool overridesPermissions();

private:
    __user_cap_data_struct m_saved[2]{};
    bool m_changed = false;
};

// A regular file (as stat tells it) whose reads fail with EIO: this
// process's own memory, read from its first address.
QString failingReadTarget();
