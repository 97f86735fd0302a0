#include "app/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QMutex& folderMutex()
{
    static QMutex mutex;
    return mutex;
}
} // namespace

struct WorkFolder::Made {
    QTemporaryDir dir;
    dev_t device = 0;
    ino_t inode = 0;
    explicit Made(const QString& pattern) : dir(pattern) {}
    // Still the folder made: a folder of this user, not a link, of that very
    // number.
    bool standing() const
    {
        struct stat now {};
        return ::lstat(QFile::encodeName(dir.path()).constData(), &now) == 0 && S_ISDIR(now.st_mode)
               && now.st_uid == ::geteuid() && now.st_dev == device && now.st_ino == inode;
    }
};

WorkFolder::WorkFolder(QString prefix) : m_prefix(std::move(prefix)) {}

WorkFolder::~WorkFolder()
{
    // What stands at the name now is removed only when it is the folder made.
    if (m_made && !m_made->standing())
        m_made->dir.setAutoRemove(false);
}

QString WorkFolder::madeLast() const
{
    const QMutexLocker lock(&folderMutex());
    return m_made ? m_made->dir.path() : QString();
}

QString WorkFolder::path(QString* why)
{
    const QMutexLocker lock(&folderMutex());
    if (m_made && m_made->standing())
        return m_made->dir.path();
    if (m_made) {
        // Gone, or another thing at its name: left as it is.
        m_made->dir.setAutoRemove(false);
        m_made.reset();
    }
    // A temporary folder that is not there reads as no path at all, and the
    // folder would be made at the top of the disk.
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty()) {
        if (why)
            *why = QStringLiteral("the system's temporary folder %1 is not there")
                       .arg(QDir::toNativeSeparators(qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp"))));
        return QString();
    }
    auto made = std::make_unique<Made>(temporary + QLatin1Char('/') + m_prefix + QStringLiteral("XXXXXX"));
    struct stat info {};
    if (!made->dir.isValid()
        || ::lstat(QFile::encodeName(made->dir.path()).constData(), &info) != 0) {
        if (why)
            *why = made->dir.errorString();
        return QString();
    }
    made->device = info.st_dev;
    made->inode = info.st_ino;
    m_made = std::move(made);
    return m_made->dir.path();
}
