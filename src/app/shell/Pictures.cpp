#include "app/shell/Pictures.h"

#include <QHash>
#include <QMutex>

QImage Pictures::named(const QString& name)
{
    static QMutex mutex;
    static QHash<QString, QImage> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, QImage(QStringLiteral(":/pictures/") + name + QStringLiteral(".png")));
    return *it;
}
