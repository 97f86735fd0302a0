#pragma once
// Files the running test may not read, as a photo without read permission
// is to its photographer: mode 000 for the helper's lifetime. Root reads any
// file whatever its mode, and the tests run as root: then, for the helper's
// lifetime, the whole process (every thread) works as the unprivileged user
// "nobody", with everything under `openTree` opened to that user so the
// program goes on reading and writing its own files (preferences, albums,
// prints). The destructor gives every permission back and the process its
// own identity again.
#include <QHash>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class ReadDenied {
public:
    ReadDenied(const QStringList& files, const QString& openTree);
    ~ReadDenied();
    ReadDenied(const ReadDenied&) = delete;
    ReadDenied& operator=(const ReadDenied&) = delete;

    // The files are unreadable to the process now (false: the test cannot
    // make them so here, and should skip).
    bool ok() const { return m_ok; }

private:
    QStringList m_files;
    QHash<QString, unsigned> m_modes; // the mode of each path it changed
    bool m_switched = false;
    bool m_ok = false;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};
