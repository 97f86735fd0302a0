#include "widgets/PictureResources.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QImage render(QSvgRenderer& renderer, int scale)
{
    const QSize size = renderer.defaultSize() * scale;
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

QImage load(const QString& name)
{
    const QString own = QStringLiteral(":/pictures/%1.svg").arg(name);
    if (QFile::exists(own)) {
        QSvgRenderer renderer(own);
        return renderer.isValid() ? render(renderer, 1) : QImage();
    }
    if (name.endsWith(QLatin1String("x2"))) {
        const QString base = QStringLiteral(":/pictures/%1.svg").arg(name.chopped(2));
        if (QFile::exists(base)) {
            QSvgRenderer renderer(base);
            return renderer.isValid() ? render(renderer, 2) : QImage();
        }
    }
    return {};
}

} // namespace

namespace PictureResources {

QImage picture(const QString& name)
{
    // Widgets run on the GUI thread only, so the cache needs no lock.
    static QHash<QString, QImage> cache;
    auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;
    QImage loaded = load(name);
    cache.insert(name, loaded);
    return loaded;
}

} // namespace PictureResources
