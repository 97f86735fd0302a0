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

using Photos = QHash<QString, DroppedPhotos::Photo>;

const DroppedPhotos::Photo* photoOf(const QString& file, const Photos& photos)
{
    const auto found = photos.constFind(file);
    return found == photos.constEnd() || found->picture.isNull() ? nullptr : &*found;
}

ZeelGroup::NewImage newImageOf(const QString& file, const DroppedPhotos::Photo& photo)
{
    return ZeelGroup::NewImage{photo.picture, QFileInfo(file).absoluteFilePath(), photo.frame};
}

bool addOne(ZeelGroup& group, const QString& file, const Photos& photos)
{
    const DroppedPhotos::Photo* photo = photoOf(file, photos);
    if (!photo)
        return false;
    group.dragHoverAddImage = false;
    group.addImages({newImageOf(file, *photo)});
    return true;
}

bool replaceOne(ZeelGroup& group, Layer& image, const QString& file, const Photos& photos, double pageHeight)
{
    const DroppedPhotos::Photo* photo = photoOf(file, photos);
    if (!photo)
        return false;
    const QImage& picture = photo->picture;
    // The new photo's crop is on its own basis: its file and frame first.
    const QSizeF formerShape = image.cropShape();
    const auto takeFile = [&] {
        image.setImageFileFrame(photo->frame.isValid() ? photo->frame : PictureSource::imageFileFrame(file));
        image.ImagePath = QFileInfo(file).absoluteFilePath();
        // The file dropped is taken as it gives its picture now.
        image.takeOrientationAsGiven();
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

bool oneFile(ZeelGroup& group, const QString& file, const Photos& photos, QPoint point, double pageHeight)
{
    if (!group.baseLayer)
        return false;
    bool onAnImage = false;
    for (qsizetype i = 0; i < group.baseLayer->sublayers.size(); ++i) {
        const LayerPtr image = group.baseLayer->sublayers.at(i);
        if (!image || !GroupHits::onItem(group, *image, point))
            continue;
        onAnImage = true;
        const bool done = GroupHits::inLowerHalf(group, *image, point) ? addOne(group, file, photos)
                                                                       : replaceOne(group, *image, file, photos, pageHeight);
        if (done)
            return true;
    }
    // On the group but on none of its images: it joins the group, as
    // several files dropped there do.
    return !onAnImage && addOne(group, file, photos);
}

QStringList severalFiles(ZeelGroup& group, const QStringList& files, const Photos& photos, QPoint point,
                         const std::function<bool()>& betweenPhotos)
{
    QList<ZeelGroup::NewImage> joining;
    QStringList added;
    for (const QString& file : files) {
        if (const DroppedPhotos::Photo* photo = photoOf(file, photos)) {
            joining << newImageOf(file, *photo);
            added << file;
        }
    }
    if (joining.isEmpty())
        return {};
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
    group.dragHoverAddImage = false;
    // Each photo joins in turn and the group is laid out after each, from
    // where the spread's placement left it after the one before: a group
    // held to its least height for one photo grows from there with the
    // next. Only arithmetic runs between them; every photo was read once,
    // before.
    for (qsizetype i = 0; i < joining.size(); ++i) {
        if (i > 0 && betweenPhotos && !betweenPhotos())
            return added.mid(0, i);
        group.addImages({joining.at(i)});
    }
    return added;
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

QStringList apply(ZeelGroup& group, const QStringList& files, const QHash<QString, DroppedPhotos::Photo>& photos,
                  QPoint dropPoint, double pageHeight, const std::function<bool()>& betweenPhotos)
{
    if (files.isEmpty())
        return {};
    if (files.size() == 1)
        return oneFile(group, files.first(), photos, dropPoint, pageHeight) ? files : QStringList();
    return severalFiles(group, files, photos, dropPoint, betweenPhotos);
}

} // namespace GroupDrop
