// An undo state holds every stored value of the spread, crops on their
// basis, whatever size the live pictures had when it was recorded.
#include "SpreadLoaderFake.h"

#include "model/ModuleUndoRedo.h"
#include "model/ColorPicture.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/UndoEditorLink.h"

#include <QFile>
#include <limits>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class UndoCrop : public ::testing::Test {
protected:
    // An image item of a file of fileSize holding a picture of pictureSize
    // with the given crop (picture pixels), as a command sets it.
    LayerPtr item(const QString& name, QSize fileSize, QSize pictureSize, QRectF crop)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly); // the header is read through the loader fake
        loader.setFile(path, fileSize);
        LayerPtr layer = Layer::create();
        layer->ImagePath = path;
        QImage picture(pictureSize, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::red);
        layer->setP(picture);
        layer->setCropOnPicture(crop);
        return layer;
    }

    static ZeelGroupPtr groupOf(const LayerList& items)
    {
        ZeelGroupPtr g = ZeelGroup::create();
        g->baseLayer = Layer::create();
        g->baseLayer->sublayers = items;
        return g;
    }

    // The crop the recorded state holds for item j of group i.
    QRectF recorded(Spread& spread, int i, int j)
    {
        ModuleUndoRedo::AddState(&spread, QStringLiteral("Cropped Image"));
        const LayerPtr copy = spread.History.at(spread.History.lastIndex())
                                  ->spreadState->ZeelGroups[i]->baseLayer->sublayers[j];
        return QRectF(copy->pictureCropLeft, copy->pictureCropTop, copy->pictureCropWidth, copy->pictureCropHeight);
    }

    SpreadLoaderFake loader;

private:
    QTemporaryDir m_dir;
};

void expectRect(const QRectF& actual, double l, double t, double w, double h)
{
    EXPECT_NEAR(actual.left(), l, 1e-9);
    EXPECT_NEAR(actual.top(), t, 1e-9);
    EXPECT_NEAR(actual.width(), w, 1e-9);
    EXPECT_NEAR(actual.height(), h, 1e-9);
}

} // namespace

TEST_F(UndoCrop, CropsGoToTheFileFittedInto1280)
{
    struct Case {
        QSize file, picture;
        QRectF crop;
        double l, t, w, h;
    };
    const Case cases[] = {
        {{6000, 4000}, {1500, 1000}, {150, 100, 1200, 800}, 128, 85.3, 1024, 682.4},
        {{6000, 4000}, {750, 500}, {75, 50, 600, 400}, 128, 85.3, 1024, 682.4},
        {{3000, 4500}, {300, 450}, {0, 0, 300, 450}, 0, 0, 853, 1280},
        {{1280, 1280}, {320, 320}, {32, 32, 160, 160}, 128, 128, 640, 640},
        {{1000, 600}, {1000, 600}, {0, 0, 500, 300}, 0, 0, 640, 384},
    };
    int n = 0;
    for (const Case& c : cases) {
        Spread spread;
        spread.ZeelGroups = {groupOf({item(QStringLiteral("f%1.jpg").arg(n++), c.file, c.picture, c.crop)})};
        expectRect(recorded(spread, 0, 0), c.l, c.t, c.w, c.h);
        // The live item is not changed.
        EXPECT_DOUBLE_EQ(spread.ZeelGroups[0]->baseLayer->sublayers[0]->cropOnPicture().width(), c.crop.width());
    }
}

TEST_F(UndoCrop, ItemsWithoutABasisKeepTheirCrops)
{
    const LayerPtr colour = item(QStringLiteral("c.jpg"), {6000, 4000}, {100, 100}, {5, 6, 70, 80});
    colour->ImagePath = Layer::kColorLayerMarker + QStringLiteral("color");
    colour->colorpic = std::make_shared<ColorPicture>();
    const LayerPtr missingPath = item(QStringLiteral("m.jpg"), {6000, 4000}, {100, 100}, {5, 6, 70, 80});
    missingPath->ImagePath = QStringLiteral("/pics/FILE MISSING.jpg");
    const LayerPtr noSize = item(QStringLiteral("z.jpg"), {0, 0}, {100, 100}, {5, 6, 70, 80});
    for (const LayerPtr& layer : {colour, missingPath})
        layer->setCrop(QRectF(5, 6, 70, 80));
    Spread spread;
    spread.ZeelGroups = {groupOf({colour, missingPath, noSize})};
    for (int j = 0; j < 3; ++j)
        expectRect(recorded(spread, 0, j), 5, 6, 70, 80);
}

TEST_F(UndoCrop, ARestoredStateShowsTheSameCropOnItsNewPicture)
{
    Spread spread;
    spread.ZeelGroups = {groupOf({item(QStringLiteral("r.jpg"), {6000, 4000}, {1500, 1000}, {150, 100, 1200, 800})})};
    ModuleUndoRedo::AddState(&spread, QStringLiteral("Beginning State"));
    // Restoring loads "Medium" (1280 × 853): the crop covers the same part.
    ASSERT_TRUE(ModuleUndoRedo::loadState(spread.History.at(0), spread));
    const LayerPtr restored = spread.ZeelGroups[0]->baseLayer->sublayers[0];
    EXPECT_EQ(restored->origPicture().size(), QSize(1280, 853));
    EXPECT_NEAR(restored->cropOnPicture().left(), 128, 1e-9);
    EXPECT_NEAR(restored->cropOnPicture().top(), 85.3, 1e-9);
    EXPECT_NEAR(restored->cropOnPicture().width(), 1024, 1e-9);
}

// Whether a photo is missing is as it is now, not as it was when a state was
// recorded: undone past a relink the photo shows with its crop, undone past
// its loss it shows missing with the crop read.
TEST_F(UndoCrop, ARestoredItemIsMissingOrThereAsItsFileIsNow)
{
    Spread spread;
    const LayerPtr live = item(QStringLiteral("m.jpg"), {6000, 4000}, {1500, 1000}, {150, 100, 1200, 800});
    spread.ZeelGroups = {groupOf({live})};
    live->markPhotoMissing();
    ModuleUndoRedo::AddState(&spread, QStringLiteral("Beginning State"));
    // Relinked since.
    live->forgetPhotoMissing();
    ASSERT_TRUE(ModuleUndoRedo::loadState(spread.History.at(0), spread));
    const LayerPtr back = spread.ZeelGroups[0]->baseLayer->sublayers[0];
    EXPECT_FALSE(back->photoMissing());
    EXPECT_EQ(back->origPicture().size(), QSize(1280, 853));
    EXPECT_NEAR(back->cropOnPicture().width(), 1024, 1e-9);

    // Gone since a state recorded while it was there.
    ModuleUndoRedo::AddState(&spread, QStringLiteral("Cropped Image"));
    back->markPhotoMissing();
    ASSERT_TRUE(ModuleUndoRedo::loadState(spread.History.at(spread.History.lastIndex()), spread));
    const LayerPtr gone = spread.ZeelGroups[0]->baseLayer->sublayers[0];
    EXPECT_TRUE(gone->photoMissing());
    EXPECT_TRUE(gone->origPicture().isNull());
    EXPECT_NEAR(gone->pictureCropLeft, 128, 1e-9);
    EXPECT_NEAR(gone->pictureCropWidth, 1024, 1e-9);
}

// The editor gives restored photos the pictures at hand and decodes the
// rest later: a restored item is cut to its crop at once, not shown and
// laid out as its whole photo, whatever its source's cut said when the state
// was recorded.
TEST_F(UndoCrop, ARestoredItemIsCutToItsCropAtOnce)
{
    auto editor = std::make_shared<UndoEditor>();
    editor->decodePicturesLater = [](Spread&) {};
    UndoEditorLink::install(editor);
    Spread spread;
    const LayerPtr live = item(QStringLiteral("c.jpg"), {6000, 4000}, {1500, 1000}, {150, 100, 600, 900});
    live->hasChanged = true;
    ASSERT_EQ(live->p().size(), QSize(600, 900));
    spread.ZeelGroups = {groupOf({live})};
    ModuleUndoRedo::AddState(&spread, QStringLiteral("Beginning State"));
    ASSERT_TRUE(ModuleUndoRedo::loadState(spread.History.at(0), spread));
    const LayerPtr restored = spread.ZeelGroups[0]->baseLayer->sublayers[0];
    EXPECT_EQ(restored->origPicture().size(), QSize(1500, 1000)) << "the live photo's picture, at hand";
    EXPECT_EQ(restored->p().size(), QSize(600, 900)) << "its crop, not the whole photo";
    UndoEditorLink::install(nullptr);
}

// The file keeps an item's zoom on the crop basis: the same crop held on
// pictures of other sizes writes the same zoom, and shows the same zoom.
TEST_F(UndoCrop, TheWrittenZoomDoesNotDependOnThePictureSizeHeld)
{
    const LayerPtr large = item(QStringLiteral("z.jpg"), {600, 400}, {150, 100}, {24.8325, 6.3845, 100.335, 87.231});
    const LayerPtr small = item(QStringLiteral("z.jpg"), {600, 400}, {75, 50}, {12.41625, 3.19225, 50.1675, 43.6155});
    EXPECT_DOUBLE_EQ(large->zoomOnBasis(), small->zoomOnBasis());
    EXPECT_DOUBLE_EQ(large->zoomValue(), small->zoomValue());
    small->setPwithoutshanking(QImage(601, 401, QImage::Format_RGB32));
    EXPECT_DOUBLE_EQ(large->zoomValue(), small->zoomValue()) << "a picture of other whole pixels";
    EXPECT_NEAR(large->zoomOnBasis(), 87.231, 1e-9) << "the crop's height reaches the most of its side";
    // Without a basis it is the zoom of the picture held.
    const LayerPtr colourBox = Layer::create();
    colourBox->ImagePath = QStringLiteral("THISISACOLORLAYER=");
    colourBox->colorpic = std::make_shared<ColorPicture>();
    EXPECT_EQ(colourBox->zoomOnBasis(), colourBox->zoomValue());
}

// Undo gives back every stored value of the spread, its background's crop
// included, whatever pictures its photos and its background held when the
// states were recorded (the strip's thumbnail of the background, here).
TEST_F(UndoCrop, UndoGivesTheSpreadBackBackgroundIncluded)
{
    auto editor = std::make_shared<UndoEditor>();
    editor->decodePicturesLater = [](Spread&) {};
    UndoEditorLink::install(editor);
    Spread spread;
    spread.ZeelGroups = {groupOf({item(QStringLiteral("u.jpg"), {6000, 4000}, {1500, 1000}, {150, 100, 1200, 800})})};
    // The background as the file holds it (a 6000 x 3000 photo's basis is
    // 1280 x 640), then given the strip's picture of it.
    spread.BGimage = item(QStringLiteral("bg.jpg"), {6000, 3000}, {320, 160}, {0, 0, 320, 160});
    spread.BGimage->blowAwayPics();
    spread.BGimage->readCrop(QRectF(0, 0.25, 1280, 639.75), std::numeric_limits<double>::quiet_NaN());
    QImage thumbnail(320, 160, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::blue);
    spread.BGimage->setPwithoutshanking(thumbnail);
    spread.BGimage->hasChanged = true;
    const QByteArray before = FolvaneProject::spreadDocument(spread);
    ASSERT_TRUE(before.contains("pictureCropHeight=\"639.75\"")) << before.toStdString();

    ModuleUndoRedo::AddState(&spread, ModuleUndoRedo::kBeginningState);
    spread.ZeelGroups[0]->left += 40;
    ModuleUndoRedo::AddState(&spread, QStringLiteral("Moved Group"));
    ModuleUndoRedo::undo(&spread);
    EXPECT_EQ(FolvaneProject::spreadDocument(spread).toStdString(), before.toStdString());
    ModuleUndoRedo::redo(&spread);
    ModuleUndoRedo::undo(&spread);
    EXPECT_EQ(FolvaneProject::spreadDocument(spread).toStdString(), before.toStdString());
    UndoEditorLink::install(nullptr);
}
