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
    QHash<QString, QSize> sizes;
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

void remember(const QString& path, const QSize& size)
{
    if (path.isEmpty() || !size.isValid() || size.isEmpty())
        return;
    const QString key = keyFor(path);
    QMutexLocker lock(&store().mutex);
    if (store().sizes.size() >= kMostFiles && !store().sizes.contains(key))
        store().sizes.clear();
    store().sizes.insert(key, size);
}

std::optional<QSize> known(const QString& path)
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
