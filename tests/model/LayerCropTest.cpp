// The crop of record: its basis, its round trip, the crop a picture is cut at
// whatever picture is held, the commands that refit it, and zoom.
#include "TestPictures.h"

#include "model/Layer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {
void setCrop(Layer& layer, double left, double top, double width, double height)
{
    layer.pictureCropLeft = left;
    layer.pictureCropTop = top;
    layer.pictureCropWidth = width;
    layer.pictureCropHeight = height;
}

struct Crop {
    double left, top, width, height;
};

// The crop of record, as the project writer writes it.
Crop recordOf(const Layer& layer)
{
    return {layer.pictureCropLeft, layer.pictureCropTop, layer.pictureCropWidth, layer.pictureCropHeight};
}

// The crop the picture held is cut at.
Crop cutOf(const Layer& layer)
{
    const QRectF c = layer.cropOnPicture();
    return {c.left(), c.top(), c.width(), c.height()};
}

// A layer holding a picture of the given size for an image file of the given
// size, with its whole photo as the crop.
LayerPtr layerWithPicture(int pictureW, int pictureH, qint64 fileW, qint64 fileH)
{
    LayerPtr layer = Layer::create();
    layer->setImagefilewidth(fileW);
    layer->setImagefileheight(fileH);
    layer->setP(TestPictures::patterned(pictureW, pictureH));
    return layer;
}
} // namespace

TEST(LayerCropBasis, TheBasisScalesTheLongerSideTo1280)
{
    struct Case {
        qint64 fileW, fileH;
        double basisW, basisH;
    };
    const Case cases[] = {
        {6000, 4000, 1280, 853}, {4000, 6000, 853, 1280}, {3000, 4000, 960, 1280},
        {5000, 5000, 1280, 1280}, {2560, 1, 1280, 1},     {640, 480, 1280, 960},
    };
    for (const Case& c : cases) {
        // A small picture stands in for the loaded one: the basis is the
        // file's, and the whole crop is the whole basis.
        LayerPtr layer = layerWithPicture(100, 50, c.fileW, c.fileH);
        EXPECT_EQ(layer->cropBasis(), QSizeF(c.basisW, c.basisH)) << c.fileW << "x" << c.fileH;
        EXPECT_EQ(recordOf(*layer).width, c.basisW) << c.fileW << "x" << c.fileH;
        EXPECT_EQ(recordOf(*layer).height, c.basisH) << c.fileW << "x" << c.fileH;
    }
    // A frame whose shorter side the fit rounds to nothing is its own
    // basis, whatever picture is held.
    for (const QSize frame : {QSize(2561, 1), QSize(1, 3000)})
        EXPECT_EQ(layerWithPicture(100, 50, frame.width(), frame.height())->cropBasis(), QSizeF(frame));
}

TEST(LayerCropBasis, RoundTripThroughTheBasisKeepsTheCropOnTheImage)
{
    struct Case {
        int mediumW, mediumH;   // the picture the crop was made on
        int fullW, fullH;       // the picture it arrives on after loading
        Crop crop;              // on the medium picture
    };
    const Case cases[] = {
        {1600, 1000, 6400, 4000, {400, 250, 800, 500}},   // the worked example
        {853, 1280, 4000, 6000, {100, 300, 500, 750}},    // portrait
        {1280, 1280, 5000, 5000, {0, 0, 1280, 1280}},     // square, whole
        {1280, 64, 20000, 1000, {640, 10, 320, 16}},      // panorama 20:1
        {2000, 1, 6000, 3, {500, 0, 1000, 1}},            // extreme 2000:1
    };
    for (const Case& c : cases) {
        LayerPtr layer = layerWithPicture(c.mediumW, c.mediumH, c.fullW, c.fullH);
        layer->setCropOnPicture(QRectF(c.crop.left, c.crop.top, c.crop.width, c.crop.height));
        const Crop saved = recordOf(*layer);

        // What the project reader makes: the basis values, no picture yet.
        Layer reread;
        reread.setImagefilewidth(c.fullW);
        reread.setImagefileheight(c.fullH);
        reread.readCrop(QRectF(saved.left, saved.top, saved.width, saved.height), 60);
        // A picture arriving changes nothing of the record.
        reread.setPwithoutshanking(TestPictures::patterned(c.fullW, c.fullH));
        EXPECT_EQ(recordOf(reread).width, saved.width);
        EXPECT_EQ(recordOf(reread).left, saved.left);
        EXPECT_EQ(reread.zoomToWrite(), 60);

        const double sx = double(c.fullW) / c.mediumW;
        const double sy = double(c.fullH) / c.mediumH;
        const Crop cut = cutOf(reread);
        EXPECT_NEAR(cut.left, c.crop.left * sx, 1e-6 * c.fullW) << c.fullW;
        EXPECT_NEAR(cut.top, c.crop.top * sy, 1e-6 * c.fullH) << c.fullW;
        EXPECT_NEAR(cut.width, c.crop.width * sx, 1e-6 * c.fullW) << c.fullW;
        EXPECT_NEAR(cut.height, c.crop.height * sy, 1e-6 * c.fullH) << c.fullW;
    }
}

TEST(LayerCropBasis, WorkedExampleExactValues)
{
    LayerPtr layer = layerWithPicture(1600, 1000, 6400, 4000);
    layer->setCropOnPicture(QRectF(400, 250, 800, 500));
    const Crop basis = recordOf(*layer);
    EXPECT_EQ(basis.left, 320);
    EXPECT_EQ(basis.top, 200);
    EXPECT_EQ(basis.width, 640);
    EXPECT_EQ(basis.height, 400);

    Layer reread;
    reread.setImagefilewidth(6400);
    reread.setImagefileheight(4000);
    setCrop(reread, 320, 200, 640, 400);
    reread.setPwithoutshanking(QImage(6400, 4000, QImage::Format_RGB32));
    const Crop cut = cutOf(reread);
    EXPECT_EQ(cut.left, 1600);
    EXPECT_EQ(cut.top, 1000);
    EXPECT_EQ(cut.width, 3200);
    EXPECT_EQ(cut.height, 2000);
}

// A colour box's crop is in its drawn picture's pixels; an item whose file
// gives no frame has its crop on the picture it holds.
TEST(LayerCropBasis, WithoutAFileBasisTheCropIsOnThePicture)
{
    Layer colour;
    colour.ImagePath = QStringLiteral("THISISACOLORLAYER=color");
    colour.colorpic = std::make_shared<ColorPicture>();
    colour.setP(QImage(100, 100, QImage::Format_ARGB32));
    setCrop(colour, 7, 8, 9, 10);
    EXPECT_EQ(colour.cropBasis(), QSizeF(100, 100));
    EXPECT_DOUBLE_EQ(cutOf(colour).left, 7);
    EXPECT_DOUBLE_EQ(cutOf(colour).height, 10);

    // A file that cannot be read has a size of 0.
    Layer missing;
    missing.ImagePath = QStringLiteral("/no/such/folder/image.jpg");
    missing.setP(QImage(1280, 1280, QImage::Format_RGB32)); // the loader's placeholder
    setCrop(missing, 11, 12, 640, 400);
    EXPECT_EQ(cutOf(missing).width, 640);
    EXPECT_EQ(cutOf(missing).left, 11);
}

// A crop without area (a file edited by hand) stands for the whole photo
// where its cell's shape is not known: shown and zoomed as the whole photo,
// and written as it stands.
TEST(LayerCropBasis, ACropWithoutAreaStandsForTheWholePhotoAndIsKept)
{
    LayerPtr loaded = layerWithPicture(600, 400, 6000, 4000);
    setCrop(*loaded, 10, 10, 0, 100);
    const Crop cut = cutOf(*loaded);
    EXPECT_EQ(cut.width, 600);
    EXPECT_EQ(cut.height, 400);
    EXPECT_EQ(loaded->zoomOnBasis(), 100);
    EXPECT_EQ(recordOf(*loaded).width, 0);
    EXPECT_EQ(recordOf(*loaded).height, 100);
}

TEST(LayerCropFractions, WithoutAPictureTheFractionsAreTheirDefaults)
{
    Layer layer;
    setCrop(layer, 10, 20, 30, 40);
    EXPECT_EQ(layer.cpl(), 0);
    EXPECT_EQ(layer.cpt(), 0);
    EXPECT_EQ(layer.cpw(), 0);
    EXPECT_EQ(layer.cph(), 1);

    layer.setP(QImage(200, 100, QImage::Format_RGB32));
    setCrop(layer, 10, 20, 30, 40);
    EXPECT_DOUBLE_EQ(layer.cpl(), 0.05);
    EXPECT_DOUBLE_EQ(layer.cpt(), 0.2);
    EXPECT_DOUBLE_EQ(layer.cpw(), 0.15);
    EXPECT_DOUBLE_EQ(layer.cph(), 0.4);
}

TEST(LayerCropKeep, NullPictureKeepsTheCropAndDropsThePicture)
{
    for (int variant = 0; variant < 2; ++variant) {
        Layer layer;
        layer.setP(QImage(200, 100, QImage::Format_RGB32));
        setCrop(layer, 1, 2, 3, 4);
        if (variant == 0)
            layer.setPwithoutshanking(QImage());
        else
            layer.setPictureAndCropShape(QImage(), QSizeF(3, 4));
        EXPECT_TRUE(layer.origPicture().isNull());
        EXPECT_EQ(layer.pictureCropLeft, 1);
        EXPECT_EQ(layer.pictureCropHeight, 4);
    }
}

// An item whose crop is on its picture (its file gives no frame) keeps the
// crop's place on the image across pictures; a photo's crop of record is
// not touched, and each picture is cut at the same place.
TEST(LayerCropKeep, SetPwithoutshankingKeepsThePlaceAcrossSizes)
{
    const LayerPtr photo = layerWithPicture(1600, 1000, 6400, 4000);
    photo->setCropOnPicture(QRectF(400, 250, 800, 500));
    const Crop record = recordOf(*photo);
    photo->setPwithoutshanking(QImage(320, 200, QImage::Format_RGB32));
    EXPECT_EQ(recordOf(*photo).left, record.left);
    EXPECT_EQ(recordOf(*photo).width, record.width);
    EXPECT_EQ(cutOf(*photo).left, 80);
    EXPECT_EQ(cutOf(*photo).height, 100);

    Layer layer;
    layer.setP(QImage(1600, 1000, QImage::Format_RGB32));
    setCrop(layer, 400, 250, 800, 500);
    layer.hasChanged = false;
    layer.setPwithoutshanking(QImage(320, 200, QImage::Format_RGB32));
    EXPECT_EQ(layer.pictureCropLeft, 80);
    EXPECT_EQ(layer.pictureCropTop, 50);
    EXPECT_EQ(layer.pictureCropWidth, 160);
    EXPECT_EQ(layer.pictureCropHeight, 100);
    EXPECT_FALSE(layer.hasChanged); // callers decide when to rebuild
    EXPECT_EQ(layer.origPicture().width(), 320);
}

TEST(LayerCropKeep, SetPwithoutshankingAfterTheFullPictureWasReleased)
{
    Layer layer;
    layer.setP(QImage(6400, 4000, QImage::Format_RGB32));
    setCrop(layer, 1600, 1000, 3200, 2000);
    layer.hasChanged = true;
    layer.p();
    layer.freeMPmemory();
    ASSERT_TRUE(layer.mpRestore);
    EXPECT_EQ(layer.origPicture().size(), QSize(10, 10));
    // The fractions still describe the released picture.
    EXPECT_DOUBLE_EQ(layer.cpw(), 0.5);

    layer.setPwithoutshanking(QImage(1600, 1000, QImage::Format_RGB32));
    EXPECT_FALSE(layer.mpRestore);
    EXPECT_EQ(layer.pictureCropLeft, 400);
    EXPECT_EQ(cutOf(layer).width, 800);
    EXPECT_EQ(layer.pictureCropTop, 250);
    EXPECT_EQ(layer.pictureCropWidth, 800);
    EXPECT_EQ(layer.pictureCropHeight, 500);
}

TEST(LayerCropKeep, MissingFileKeepsItsBasisValues)
{
    QTemporaryDir dir;
    Layer layer;
    layer.ImagePath = dir.filePath(QStringLiteral("gone.jpg")); // size reads 0
    setCrop(layer, 320, 200, 640, 400);
    layer.setPwithoutshanking(QImage(1280, 1280, QImage::Format_RGB32));
    EXPECT_EQ(layer.pictureCropLeft, 320);
    EXPECT_EQ(layer.pictureCropWidth, 640);

    // With the warning set, even a known file size leaves the crop alone.
    Layer warned;
    warned.warning = QStringLiteral("FILE MISSING");
    warned.setImagefilewidth(6400);
    warned.setImagefileheight(4000);
    setCrop(warned, 320, 200, 640, 400);
    warned.setPwithoutshanking(QImage(1280, 1280, QImage::Format_RGB32));
    EXPECT_EQ(warned.pictureCropTop, 200);
    EXPECT_EQ(warned.pictureCropHeight, 400);
}

// A command gives the layer a new picture with a crop of the former shape,
// as large as the photo allows, centred.
TEST(LayerCropKeep, APictureTakesTheFormerShapeCentred)
{
    struct Case {
        Crop before;
        int pictureW, pictureH;
        Crop after;
    };
    const Case cases[] = {
        {{0, 0, 800, 500}, 1200, 1000, {0, 125, 1200, 750}},
        {{5, 5, 400, 400}, 1600, 1000, {300, 0, 1000, 1000}},
        {{5, 5, 400, 400}, 1000, 1600, {0, 300, 1000, 1000}},
    };
    for (const Case& c : cases) {
        Layer layer;
        layer.setP(QImage(50, 50, QImage::Format_RGB32));
        setCrop(layer, c.before.left, c.before.top, c.before.width, c.before.height);
        layer.setPictureAndCropShape(QImage(c.pictureW, c.pictureH, QImage::Format_RGB32), layer.cropShape());
        EXPECT_EQ(layer.pictureCropLeft, c.after.left);
        EXPECT_EQ(layer.pictureCropTop, c.after.top);
        EXPECT_EQ(layer.pictureCropWidth, c.after.width);
        EXPECT_EQ(layer.pictureCropHeight, c.after.height);
    }
}

TEST(LayerCropRefit, SetCropToLayerCentresOnTheOldCropAndStaysInside)
{
    struct Case {
        double frameW, frameH;
        Crop before;
        Crop after;
    };
    const Case cases[] = {
        {500, 500, {400, 250, 800, 500}, {300, 0, 1000, 1000}},
        {500, 500, {1200, 0, 400, 250}, {600, 0, 1000, 1000}},     // pushed back left, top raised to 0
        {0.5, 300, {100, 100, 10, 10}, {0, 0, 1600, 1000}},       // no frame: whole picture
        {160, 100, {std::numeric_limits<double>::quiet_NaN(), 0, 10, 10}, {0, 0, 1600, 1000}},
    };
    for (const Case& c : cases) {
        Layer layer;
        layer.setP(QImage(1600, 1000, QImage::Format_RGB32));
        layer.Width = c.frameW;
        layer.Height = c.frameH;
        setCrop(layer, c.before.left, c.before.top, c.before.width, c.before.height);
        layer.hasChanged = false;
        layer.setCropToLayer();
        EXPECT_EQ(layer.pictureCropLeft, c.after.left) << c.frameW;
        EXPECT_EQ(layer.pictureCropTop, c.after.top) << c.frameW;
        EXPECT_EQ(layer.pictureCropWidth, c.after.width) << c.frameW;
        EXPECT_EQ(layer.pictureCropHeight, c.after.height) << c.frameW;
        EXPECT_TRUE(layer.hasChanged);
    }
}

// Once a print has let the full picture go, only the cropped picture is at
// hand; a drawing's refit must never take the stand-in placeholder for the
// picture, and changes nothing of the crop of record.
TEST(LayerCropRefit, AfterTheFullPictureWasReleasedTheRefitCutsTheCroppedPicture)
{
    Layer layer;
    layer.setP(TestPictures::patterned(1600, 1000));
    setCrop(layer, 200, 100, 800, 600);
    layer.hasChanged = true;
    ASSERT_EQ(layer.p().size(), QSize(800, 600));
    layer.freeMPmemory();
    ASSERT_TRUE(layer.mpRestore);

    layer.showFittedTo(QSizeF(400, 200)); // a frame of 2:1
    const Crop shown = cutOf(layer);
    EXPECT_EQ(shown.left, 200);
    EXPECT_EQ(shown.top, 200);
    EXPECT_EQ(shown.width, 800);
    EXPECT_EQ(shown.height, 400);
    const QImage cut = layer.p();
    ASSERT_EQ(cut.size(), QSize(800, 400));
    for (const QPoint at : {QPoint(0, 0), QPoint(799, 399), QPoint(400, 200)})
        EXPECT_EQ(cut.pixel(at), TestPictures::patternAt(200 + at.x(), 200 + at.y())) << at.x() << "," << at.y();
    EXPECT_EQ(layer.cpw(), 0.5) << "the crop stays in the released picture's pixels";
    EXPECT_EQ(recordOf(layer).height, 600) << "the record as it was";

    // A command's refit does the same, and writes it.
    layer.Width = 400;
    layer.Height = 200;
    layer.setCropToLayer();
    EXPECT_EQ(recordOf(layer).top, 200);
    EXPECT_EQ(recordOf(layer).height, 400);
    EXPECT_EQ(layer.p().size(), QSize(800, 400));
}

TEST(LayerCropZoom, ZoomScalesAboutTheCentreAndClamps)
{
    Layer layer;
    layer.setP(QImage(1600, 1000, QImage::Format_RGB32));
    setCrop(layer, 400, 250, 800, 500);
    EXPECT_EQ(layer.zoomValue(), 50);

    layer.setZoom(25);
    EXPECT_EQ(layer.pictureCropLeft, 600);
    EXPECT_EQ(layer.pictureCropTop, 375);
    EXPECT_EQ(layer.pictureCropWidth, 400);
    EXPECT_EQ(layer.pictureCropHeight, 250);
    EXPECT_EQ(layer.zoomValue(), 25);

    layer.setZoom(5); // counts as 10
    EXPECT_EQ(layer.pictureCropWidth, 160);
    EXPECT_EQ(layer.pictureCropHeight, 100);

    layer.setZoom(250); // counts as 100: the whole picture
    EXPECT_EQ(layer.pictureCropLeft, 0);
    EXPECT_EQ(layer.pictureCropTop, 0);
    EXPECT_EQ(layer.pictureCropWidth, 1600);
    EXPECT_EQ(layer.pictureCropHeight, 1000);
    EXPECT_EQ(layer.zoomValue(), 100);
}

TEST(LayerCropZoom, ACropAtTheRightEdgeGrowsLeftward)
{
    Layer layer;
    layer.setP(QImage(1600, 1000, QImage::Format_RGB32));
    setCrop(layer, 1400, 400, 200, 125);
    layer.setZoom(50);
    EXPECT_EQ(layer.pictureCropWidth, 800);
    EXPECT_EQ(layer.pictureCropLeft, 800); // right edge on the picture's
    EXPECT_DOUBLE_EQ(layer.pictureCropTop, 400 + 62.5 - 250);
}

TEST(LayerCropZoom, WithoutAPictureOrAnAreaNothingBreaks)
{
    Layer layer;
    setCrop(layer, 1, 2, 3, 4);
    layer.setZoom(50);
    layer.setCropToLayer();
    EXPECT_EQ(layer.pictureCropWidth, 3);
    EXPECT_FALSE(layer.hasChanged);
    EXPECT_EQ(layer.zoomValue(), 100);

    // A crop whose largest fit has no width does not divide by zero.
    layer.setP(QImage(100, 100, QImage::Format_RGB32));
    setCrop(layer, 0, 0, 1, 100000);
    EXPECT_TRUE(std::isfinite(layer.zoomValue()));
}

// A group is laid out from its crops' shapes, which are the file's and not
// those of whichever picture is held: a 1200 x 800 photo held as its
// 1280 x 853 picture, as its own size or not at all lays out as 3 : 2, so an
// album saved after a drop and again after reopening keeps its groups' sizes
// and the canvas lays out as the print.
TEST(LayerCropShape, TheShapeIsTheFilesWhateverPictureIsHeld)
{
    const struct {
        const char* held;
        int width, height;
    } cases[] = {{"the 1280 picture", 1280, 853}, {"the file's own size", 1200, 800}, {"a reduced picture", 300, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        const LayerPtr layer = layerWithPicture(c.width, c.height, 1200, 800);
        const QSizeF shape = layer->cropShape();
        EXPECT_DOUBLE_EQ(shape.width() / shape.height(), 1.5);
    }
    const LayerPtr unshown = Layer::create();
    unshown->setImagefilewidth(1200);
    unshown->setImagefileheight(800);
    setCrop(*unshown, 0, 0, 1280, 853);
    const QSizeF shape = unshown->cropShape();
    EXPECT_DOUBLE_EQ(shape.width() / shape.height(), 1.5);
}
