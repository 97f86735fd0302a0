#include "app/ImageFileSizes.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace ImageFileSizes {

namespace {
// Far more files than any album holds; past it the record starts again.
constexpr qsizetype kMostFiles = 200000;

struct Store {
    QMutex mutex;
    QHash<QString, ImageFrame> sizes;
};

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
    QMutexLocker lock(&store().mutex);
    if (store().sizes.size() >= kMostFiles && !store().sizes.contains(key))
        store().sizes.clear();
    store().sizes.insert(key, frame);
}

std::optional<ImageFrame> known(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QString key = keyFor(path);
    QMutexLocker lock(&store().mutex);
    const auto found = store().sizes.constFind(key);
    if (found == store().sizes.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace ImageFileSizes
