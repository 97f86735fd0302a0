#include "editor/drops/GroupDrop.h"

#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "editor/drops/GroupHits.h"
#include "model/PictureSource.h"

#include <QFileInfo>
#include <cmath>

namespace GroupDrop {

namespace {

constexpr double kLeastHeight = 100;
constexpr double kCropChanged = 0.05;

QImage pictureOf(const QString& file, const QHash<QString, QImage>& pictures)
{
    const QImage found = pictures.value(file);
    return found.isNull() ? QImage() : found.copy();
}

bool addOne(ZeelGroup& group, const QString& file, const QHash<QString, QImage>& pictures)
{
    const QImage picture = pictureOf(file, pictures);
    if (picture.isNull())
        return false;
    group.dragHoverAddImage = false;
    group.addImage(picture, QFileInfo(file).absoluteFilePath(), QStringLiteral("Medium"), nullptr, nullptr);
    return true;
}

bool replaceOne(ZeelGroup& group, Layer& image, const QString& file, const QHash<QString, QImage>& pictures,
                double pageHeight)
{
    const QImage picture = pictureOf(file, pictures);
    if (picture.isNull())
        return false;
    // The new photo's crop is on its own basis: its file and frame first.
    const QSizeF formerShape = image.cropShape();
    const auto takeFile = [&] {
        image.setImageFileFrame(PictureSource::imageFileFrame(file));
        image.ImagePath = QFileInfo(file).absoluteFilePath();
    };
    if (image.photoMissing()) {
        // A photo dropped on a missing one takes its cell: the new picture is
        // cut to the shape of the crop the design holds.
        image.forgetPhotoMissing();
        takeFile();
        image.setPictureAndCropShape(picture, formerShape);
        image.hasChanged = true;
        group.SetWidthAndCheckZGHeightBounds(kLeastHeight, pageHeight);
        return true;
    }
    const double diff = cropDifference(image);
    takeFile();
    if (diff < kCropChanged) {
        image.setP(picture);
        DebugLog::ZSDebugLog(QStringLiteral("crop was NOT changed (enough) diff=") + QString::number(diff));
    } else {
        image.setPictureAndCropShape(picture, formerShape);
        DebugLog::ZSDebugLog(QStringLiteral("crop was changed diff=") + QString::number(diff));
    }
    image.hasChanged = true;
    group.SetWidthAndCheckZGHeightBounds(kLeastHeight, pageHeight);
    return true;
}

bool oneFile(ZeelGroup& group, const QString& file, const QHash<QString, QImage>& pictures, QPoint point,
             double pageHeight)
{
    if (!group.baseLayer)
        return false;
    for (qsizetype i = 0; i < group.baseLayer->sublayers.size(); ++i) {
        const LayerPtr image = group.baseLayer->sublayers.at(i);
        if (!image || !GroupHits::onItem(group, *image, point))
            continue;
        const bool done = GroupHits::inLowerHalf(group, *image, point) ? addOne(group, file, pictures)
                                                        : replaceOne(group, *image, file, pictures, pageHeight);
        if (done)
            return true;
    }
    return false;
}

bool severalFiles(ZeelGroup& group, const QStringList& files, const QHash<QString, QImage>& pictures, QPoint point)
{
    bool anyLoads = false;
    for (const QString& file : files)
        anyLoads = anyLoads || !pictures.value(file).isNull();
    if (!anyLoads)
        return false;
    if (group.baseLayer) {
        // Each index is tested once: the image that moves into a removed
        // image's place is not tested again.
        LayerList& images = group.baseLayer->sublayers;
        for (qsizetype i = 0; i < images.size(); ++i) {
            const LayerPtr image = images.at(i);
            if (image && GroupHits::onItem(group, *image, point) && !GroupHits::inLowerHalf(group, *image, point))
                images.removeAt(i);
        }
    }
    for (const QString& file : files)
        addOne(group, file, pictures);
    return true;
}

} // namespace

double cropDifference(const Layer& image)
{
    if (image.origPicture().isNull() && !image.mpRestore)
        throw NilObjectException(QStringLiteral("the image under the drop point holds no picture"));
    // The photo's shape against its crop's, on the upright photo.
    const QSizeF photo = image.cropSpace();
    const std::optional<QRectF> crop = image.cropIn(photo);
    if (!(photo.height() > 0) || !crop || !(crop->height() > 0))
        return 0.0;
    return std::abs(photo.width() / photo.height() - crop->width() / crop->height());
}

bool apply(ZeelGroup& group, const QStringList& files, const QHash<QString, QImage>& pictures, QPoint dropPoint,
           double pageHeight)
{
    if (files.isEmpty())
        return false;
    if (files.size() == 1)
        return oneFile(group, files.first(), pictures, dropPoint, pageHeight);
    return severalFiles(group, files, pictures, dropPoint);
}

} // namespace GroupDrop
