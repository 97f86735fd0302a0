// Sample photographs for trying the program: colourful gradients in the
// aspect ratios a shoot brings (landscape, portrait, square, panorama),
// written with the imaging library's JPEG writer.
#include "NewAlbum.h"

#include "app/Exceptions.h"
#include "imaging/ModuleImage.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <iterator>

namespace NewAlbum {

namespace {

// The aspect ratios of the samples in turn: 3:2, 2:3, square, panorama,
// 3:4 and 16:9.
const QSize kShapes[] = {{3, 2}, {2, 3}, {1, 1}, {5, 2}, {3, 4}, {16, 9}};

QImage samplePicture(int index, int longEdge)
{
    const QSize shape = kShapes[index % std::size(kShapes)];
    const QSize size = shape.scaled(longEdge, longEdge, Qt::KeepAspectRatio);
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    const int hue = (index * 47) % 360;
    QLinearGradient sweep(0, 0, size.width(), size.height());
    sweep.setColorAt(0, QColor::fromHsv(hue, 220, 250));
    sweep.setColorAt(1, QColor::fromHsv((hue + 120) % 360, 200, 120));
    painter.fillRect(picture.rect(), sweep);
    // A soft light off centre, so crops and layouts are easy to tell apart.
    const QPointF centre(size.width() * (0.3 + 0.1 * (index % 5)), size.height() * 0.4);
    QRadialGradient glow(centre, std::min(size.width(), size.height()) * 0.45);
    glow.setColorAt(0, QColor::fromHsv((hue + 200) % 360, 120, 255, 220));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(picture.rect(), glow);
    return picture;
}

} // namespace

QStringList writeSamplePhotos(const QString& folder, int count, QString& error, int longEdge)
{
    QStringList written;
    const QDir dir(folder);
    if (!QDir().mkpath(dir.absolutePath())) {
        error = QStringLiteral("cannot make the folder %1").arg(dir.absolutePath());
        return written;
    }
    for (int i = 0; i < count; ++i) {
        const QString path = dir.absoluteFilePath(QStringLiteral("Sample %1.jpg").arg(i + 1, 2, 10, QLatin1Char('0')));
        if (QFileInfo::exists(path)) {
            error = QStringLiteral("%1 exists already; it is never replaced").arg(path);
            return written;
        }
        try {
            ModuleImage::exportJpegVQ(samplePicture(i, longEdge), path, 300, 90, true, QStringLiteral("sRGB"));
        } catch (const FolvaneException&) {
            error = QStringLiteral("could not write %1").arg(path);
            return written;
        }
        written << path;
    }
    return written;
}

} // namespace NewAlbum
