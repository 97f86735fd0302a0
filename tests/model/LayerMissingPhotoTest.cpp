// A layer whose photo is missing or gives no picture keeps its crop as read,
// whatever pictures and crop tools come its way, shows one missing-file
// picture at its crop's size, and takes its crop back onto the photo when
// the photo returns.
#include "TestPictures.h"

#include "model/Layer.h"
#include "model/PictureSource.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {
struct Crop {
    double left, top, width, height;
    bool operator==(const Crop&) const = default;
};

Crop cropOf(const Layer& layer)
{
    return {layer.pictureCropLeft, layer.pictureCropTop, layer.pictureCropWidth, layer.pictureCropHeight};
}

// As the project writer writes it: the crop of record.
Crop written(const Layer& layer)
{
    return cropOf(layer);
}

// The crop the picture held is cut at.
Crop cutOf(const Layer& layer)
{
    const QRectF c = layer.cropOnPicture();
    return {c.left(), c.top(), c.width(), c.height()};
}

void setCrop(Layer& layer, const Crop& crop)
{
    layer.pictureCropLeft = crop.left;
    layer.pictureCropTop = crop.top;
    layer.pictureCropWidth = crop.width;
    layer.pictureCropHeight = crop.height;
}

qint64 inkOf(const QImage& picture)
{
    qint64 ink = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 200)
                ++ink;
    return ink;
}

std::ostream& operator<<(std::ostream& out, const Crop& c)
{
    return out << c.left << ", " << c.top << ", " << c.width << " x " << c.height;
}
} // namespace

// Whatever comes to a missing photo's layer (the loader's placeholder at any
// size, a strip thumbnail, the crop tools), its crop, its fractions and what
// the writer and the undo copies take stay as read. A header that still
// gives the file's size changes nothing.
TEST(LayerMissingPhoto, TheCropStaysAsReadWhateverComesItsWay)
{
    const Crop read{341.2, 96.5, 341.2, 768};
    for (const bool sizeKnown : {false, true}) {
        SCOPED_TRACE(sizeKnown ? "a header gives the size" : "nothing gives the size");
        QTemporaryDir dir;
        Layer layer;
        layer.ImagePath = dir.filePath(QStringLiteral("gone.jpg"));
        if (sizeKnown) {
            layer.setImagefilewidth(4000);
            layer.setImagefileheight(6000);
        }
        setCrop(layer, read);
        layer.Width = 200;
        layer.Height = 450;
        layer.markPhotoMissing();

        const std::function<void()> offers[] = {
            [&] { layer.setPwithoutshanking(QImage(1280, 1280, QImage::Format_ARGB32_Premultiplied)); },
            [&] { layer.setPwithoutshanking(QImage(320, 320, QImage::Format_ARGB32_Premultiplied)); },
            [&] { layer.setPictureAndCropShape(TestPictures::patterned(600, 400), QSizeF(3, 2)); },
            [&] { layer.setCropToLayer(); },
            [&] { layer.setZoom(40); },
        };
        for (const auto& offer : offers) {
            offer();
            EXPECT_EQ(cropOf(layer), read);
            EXPECT_TRUE(layer.origPicture().isNull()) << "nothing stands in for the photo";
        }
        EXPECT_EQ(written(layer), read);
        // Laid out from the crop read: measured on the photo when its size
        // is known (a basis of 853 x 1280), as it is with the photo there.
        const QSizeF shape = layer.cropShape();
        const double expected = sizeKnown ? (341.2 / 853 * 4000) / (768.0 / 1280 * 6000) : 341.2 / 768;
        EXPECT_NEAR(shape.width() / shape.height(), expected, 1e-9);

        // One missing-file picture, at the crop's size, white with its sign.
        const QImage shown = layer.p();
        EXPECT_EQ(shown.size(), QSize(341, 768));
        EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(Qt::white));
        EXPECT_GT(inkOf(shown), 2000);
        EXPECT_EQ(layer.p().cacheKey(), shown.cacheKey()) << "drawn once";

        // An undo copy or a render copy is missing as well, with the crop.
        const LayerPtr copy = Layer::create(&layer);
        EXPECT_TRUE(copy->photoMissing());
        EXPECT_EQ(written(*copy), read);
    }
}

// A photo shown on the canvas and then found gone: its crop stays as read,
// and once the photo is back its picture is cut at the same place.
TEST(LayerMissingPhoto, FoundGoneWhileShownItsCropStaysAndComesBackOnThePhoto)
{
    QTemporaryDir dir;
    Layer layer;
    layer.ImagePath = dir.filePath(QStringLiteral("shot.jpg"));
    layer.setImagefilewidth(6400);
    layer.setImagefileheight(4000);
    const Crop read{320, 200, 640, 400};
    setCrop(layer, read);
    layer.setPwithoutshanking(TestPictures::patterned(1600, 1000));
    ASSERT_EQ(cutOf(layer), (Crop{400, 250, 800, 500}));
    EXPECT_EQ(cropOf(layer), read);

    layer.markPhotoMissing();
    EXPECT_TRUE(layer.photoMissing());
    EXPECT_EQ(cropOf(layer), read);
    EXPECT_EQ(written(layer), read);

    layer.forgetPhotoMissing();
    EXPECT_FALSE(layer.photoMissing());
    layer.setImagefilewidth(6400);
    layer.setImagefileheight(4000);
    layer.setPwithoutshanking(TestPictures::patterned(1600, 1000));
    EXPECT_EQ(cutOf(layer), (Crop{400, 250, 800, 500}));
    EXPECT_EQ(written(layer), read);
}

// A file there but empty: the lazy load meets the loader's placeholder and
// marks the photo missing, crop as read, instead of cutting the placeholder.
TEST(LayerMissingPhoto, AFileThatGivesNoPictureIsMarkedMissingByItsFirstLoad)
{
    PictureSource::restoreDefaults();
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.jpg"));
    QFile(empty).open(QIODevice::WriteOnly);
    Layer layer;
    layer.ImagePath = empty;
    const Crop read{100, 50, 400, 300};
    setCrop(layer, read);
    const QImage shown = layer.p();
    EXPECT_TRUE(layer.photoMissing());
    EXPECT_EQ(shown.size(), QSize(400, 300));
    EXPECT_EQ(cropOf(layer), read);
}

// A crop read without height stands for the whole photo once the photo's
// size is known: laid out and cut alike with or without a picture, and
// written as read.
TEST(LayerMissingPhoto, ACropWithoutHeightIsTheWholePhotoOnEveryPath)
{
    QTemporaryDir dir;
    const auto readLayer = [&] {
        auto layer = Layer::create();
        layer->ImagePath = dir.filePath(QStringLiteral("shot.jpg"));
        layer->setImagefilewidth(600);
        layer->setImagefileheight(400);
        setCrop(*layer, {85.3, 64, 682.4, 0});
        return layer;
    };
    const LayerPtr unshown = readLayer();
    EXPECT_EQ(unshown->cropShape(), QSizeF(600, 400)) << "the whole photo, measured on it";
    EXPECT_EQ(written(*unshown), (Crop{85.3, 64, 682.4, 0}));

    const LayerPtr shown = readLayer();
    shown->setPwithoutshanking(TestPictures::patterned(600, 400));
    EXPECT_EQ(cutOf(*shown), (Crop{0, 0, 600, 400}));
    EXPECT_EQ(shown->cropShape(), QSizeF(600, 400));
    EXPECT_EQ(written(*shown), (Crop{85.3, 64, 682.4, 0}));
}

// The zoom a file gave is written back while the crop is the one read,
// whatever pictures come; a command that changes the crop writes its zoom.
TEST(LayerMissingPhoto, TheZoomReadIsWrittenBackUntilACommandChangesTheCrop)
{
    Layer layer;
    layer.setImagefilewidth(1600);
    layer.setImagefileheight(1000);
    layer.readCrop(QRectF(320, 200, 640, 400), 60.0097);
    EXPECT_EQ(layer.zoomToWrite(), 60.0097);
    layer.setPwithoutshanking(TestPictures::patterned(1600, 1000));
    layer.setPwithoutshanking(TestPictures::patterned(200, 125));
    EXPECT_EQ(layer.zoomToWrite(), 60.0097);
    layer.markPhotoMissing();
    EXPECT_EQ(layer.zoomToWrite(), 60.0097);
    layer.forgetPhotoMissing();
    layer.setImagefilewidth(1600);
    layer.setImagefileheight(1000);
    layer.setP(TestPictures::patterned(1600, 1000));
    EXPECT_EQ(layer.zoomToWrite(), 100);
}

// A missing photo whose size is known (a header that reads, or a photo read
// before it went) lays out as it does with the photo there: its crop is
// measured on the upright photo, so a photo stored on its side keeps its
// cell's shape; a crop without area takes the whole photo's.
TEST(LayerMissingPhoto, WithItsSizeKnownItsCellKeepsTheShapeItHasWithThePhoto)
{
    QTemporaryDir dir;
    Layer layer;
    layer.ImagePath = dir.filePath(QStringLiteral("turned.jpg"));
    layer.setImageFileFrame(ImageFrame{QSize(4000, 3000), true}); // upright 3000 x 4000
    setCrop(layer, {128, 96, 640, 384});                          // on the stored frame's 1280 x 960
    const QSizeF there = layer.cropShape();
    layer.markPhotoMissing();
    EXPECT_EQ(layer.cropShape(), there);
    EXPECT_EQ(there, QSizeF(1500, 1600));
    EXPECT_EQ(written(layer), (Crop{128, 96, 640, 384}));
    // Its missing-file picture has that shape too, not the basis values'.
    const QImage shown = layer.p();
    EXPECT_NEAR(double(shown.width()) / shown.height(), 1500.0 / 1600, 0.01);

    Layer noHeight;
    noHeight.ImagePath = dir.filePath(QStringLiteral("turned.jpg"));
    noHeight.setImageFileFrame(ImageFrame{QSize(4000, 3000), true});
    setCrop(noHeight, {128, 96, 640, 0});
    noHeight.markPhotoMissing();
    EXPECT_EQ(noHeight.cropShape(), QSizeF(3000, 4000));
    EXPECT_EQ(written(noHeight), (Crop{128, 96, 640, 0})) << "written back as read";
}
