#include "PhotoSpreads.h"

#include "imaging/JpegFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <cmath>

QImage PhotoSpreads::gradient(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A faint grid every 16 pixels: detail, but below what a
            // resampling difference could turn into a visible change.
            const int detail = (x % 16 == 0 || y % 16 == 0) ? 6 : 0;
            picture.setPixel(x, y, qRgb(40 + 180 * x / width + detail, 40 + 180 * y / height + detail,
                                        200 - 120 * (x + y) / (width + height)));
        }
    return picture;
}

QSizeF PhotoSpreads::basisOf(QSize frame)
{
    const double w = frame.width();
    const double h = frame.height();
    if (w >= h)
        return QSizeF(1280, std::round(1280 * h / w));
    return QSizeF(std::round(1280 * w / h), 1280);
}

QRectF PhotoSpreads::onStoredBasis(const QRectF& uprightCrop, QSize upright, int orientation)
{
    const QSizeF from = basisOf(upright);
    const QSizeF to = basisOf(orientation >= 5 && orientation <= 8 ? upright.transposed() : upright);
    const double sx = to.width() / from.width();
    const double sy = to.height() / from.height();
    return QRectF(uprightCrop.left() * sx, uprightCrop.top() * sy, uprightCrop.width() * sx,
                  uprightCrop.height() * sy);
}

SpreadPtr PhotoSpreads::spreadOf(FolvaneProject& project, const QString& folder, const QList<Photo>& photos,
                                 double groupWidth)
{
    SpreadPtr spread = Spread::create();
    spread->vqp = &project;
    ZeelGroupPtr group = ZeelGroup::create();
    group->t = std::make_shared<Template>();
    group->left = 50;
    group->top = 50;
    group->setWidth(groupWidth);
    group->LayoutCode = QStringLiteral("%1/0").arg(photos.size());
    group->baseLayer = Layer::create();
    for (const Photo& photo : photos) {
        const QString file = QDir(folder).filePath(photo.name);
        if (!QFileInfo::exists(file)) {
            EXPECT_TRUE(JpegFixtures::writeFile(
                file, JpegFixtures::orientedJpeg(gradient(photo.upright.width(), photo.upright.height()),
                                                 photo.orientation, photo.icc)));
        }
        LayerPtr item = Layer::create();
        item->ImagePath = file;
        const QRectF crop = onStoredBasis(photo.crop, photo.upright, photo.orientation);
        item->pictureCropLeft = crop.left();
        item->pictureCropTop = crop.top();
        item->pictureCropWidth = crop.width();
        item->pictureCropHeight = crop.height();
        group->baseLayer->sublayers << item;
    }
    spread->ZeelGroups << group;
    return spread;
}
