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

// The artwork of one name at a scale: drawn artwork (SVG) is rendered at
// that scale, pixel artwork (PNG) is scaled smoothly. Null when missing.
QImage loadArtwork(const QString& name, int scale)
{
    const QString drawn = QStringLiteral(":/pictures/%1.svg").arg(name);
    if (QFile::exists(drawn)) {
        QSvgRenderer renderer(drawn);
        return renderer.isValid() ? render(renderer, scale) : QImage();
    }
    QImage pixels(QStringLiteral(":/pictures/%1.png").arg(name));
    if (pixels.isNull() || scale == 1)
        return pixels;
    return pixels.scaled(pixels.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage load(const QString& name)
{
    QImage own = loadArtwork(name, 1);
    if (!own.isNull() || !name.endsWith(QLatin1String("x2")))
        return own;
    return loadArtwork(name.chopped(2), 2);
}

// Every picture asked for, kept for the rest of the run; a missing one is
// kept as a null image. Widgets run on the GUI thread only: no lock.
QHash<QString, QImage>& cache()
{
    static QHash<QString, QImage> pictures;
    return pictures;
}

} // namespace

namespace PictureResources {

QImage picture(const QString& name)
{
    auto found = cache().constFind(name);
    if (found != cache().constEnd())
        return *found;
    QImage loaded = load(name);
    if (loaded.isNull())
        qWarning("No artwork for the picture \"%s\"", qPrintable(name));
    cache().insert(name, loaded);
    return loaded;
}

QStringList namesAskedFor()
{
    QStringList names = cache().keys();
    names.sort();
    return names;
}

} // namespace PictureResources
