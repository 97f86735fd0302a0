#include "app/ImageFileSizes.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace ImageFileSizes {

namespace {
// Far more files than any album holds; past it the record starts again.
constexpr qsizetype kMostFiles = 200000;

// A frame with the file's size and last change as they were when it was
// learned: a file saved over since is another photo.
struct Learned {
    ImageFrame frame;
    qint64 bytes = -1;
    qint64 changed = 0;
};

struct Store {
    QMutex mutex;
    QHash<QString, Learned> sizes;
};

// The file's size and last change now; bytes -1 when it is not there.
Learned stamped(const QString& path, const ImageFrame& frame = {})
{
    const QFileInfo info(path);
    if (!info.exists())
        return Learned{frame, -1, 0};
    return Learned{frame, info.size(), info.lastModified().toMSecsSinceEpoch()};
}

Store& store()
{
    static Store instance;
    return instance;
}

// One key for one file however its path was written (no file access).
QString keyFor(const QString& path)
{
    return QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(QDir::fromNativeSeparators(path)));
}
} // namespace

void remember(const QString& path, const ImageFrame& frame)
{
    if (path.isEmpty() || !frame.isValid())
        return;
    const QString key = keyFor(path);
    const Learned learned = stamped(key, frame);
    QMutexLocker lock(&store().mutex);
    if (store().sizes.size() >= kMostFiles && !store().sizes.contains(key))
        store().sizes.clear();
    store().sizes.insert(key, learned);
}

std::optional<ImageFrame> known(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QString key = keyFor(path);
    Learned learned;
    {
        QMutexLocker lock(&store().mutex);
        const auto found = store().sizes.constFind(key);
        if (found == store().sizes.constEnd())
            return std::nullopt;
        learned = *found;
    }
    // A photo gone since keeps the frame it had; one saved over is another
    // photo, whose frame is read anew.
    const Learned now = stamped(key);
    if (now.bytes >= 0 && learned.bytes >= 0 && (now.bytes != learned.bytes || now.changed != learned.changed))
        return std::nullopt;
    return learned.frame;
}

} // namespace ImageFileSizes
