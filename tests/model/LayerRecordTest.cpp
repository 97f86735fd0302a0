// The layer record: defaults, copies, content size, crop centre, hit test.
#include "TestPictures.h"

#include "app/Exceptions.h"
#include "model/Layer.h"
#include "model/Template.h"

#include <gtest/gtest.h>

namespace {
LayerPtr item(double left, double top, double width, double height)
{
    LayerPtr layer = Layer::create();
    layer->left = left;
    layer->top = top;
    layer->Width = width;
    layer->Height = height;
    return layer;
}
} // namespace

TEST(LayerRecord, FreshLayerHasTheDefaults)
{
    Layer layer;
    EXPECT_TRUE(layer.lockCrop);
    EXPECT_TRUE(layer.sublayers.isEmpty());
    EXPECT_EQ(layer.left + layer.top + layer.Width + layer.Height, 0);
    EXPECT_EQ(layer.pictureCropLeft + layer.pictureCropTop + layer.pictureCropWidth + layer.pictureCropHeight, 0);
    EXPECT_FALSE(layer.hasChanged || layer.mpRestore || layer.hover || layer.clonePictures
                 || layer.shouldSharpen || layer.adjustingCropSlider || layer.buttonCrop);
    EXPECT_TRUE(layer.ImagePath.isEmpty());
    EXPECT_TRUE(layer.warning.isEmpty());
    EXPECT_TRUE(layer.origPicture().isNull());
    EXPECT_TRUE(layer.bufferedCroppedPicture.isNull());
    EXPECT_FALSE(layer.colorpic);
    EXPECT_FALSE(layer.txtpic);
    EXPECT_EQ(layer.opaqueness, 0);
    EXPECT_EQ(layer.pixelationPercent, 0);
}

TEST(LayerRecord, TotalSizeOfALayerWithoutItemsIsOne)
{
    Layer base;
    Template t;
    EXPECT_EQ(base.getTotalHeight(&t), 1.0);
    EXPECT_EQ(base.getTotalWidth(&t), 1.0);
}

TEST(LayerRecord, TotalHeightTakesTheItemWithTheGreatestTopNotTheLowestBottom)
{
    Layer base;
    base.sublayers = {item(0, 0, 100, 500), item(0, 10, 100, 50)};
    Template t;
    t.borderWidth = 5;
    t.tabHeight = 0;
    t.strokeWidth = 2;
    EXPECT_EQ(base.getTotalHeight(&t), 67);

    // Equal tops: the first one counts.
    base.sublayers = {item(0, 10, 100, 80), item(0, 10, 100, 50)};
    t.tabHeight = 3;
    EXPECT_EQ(base.getTotalHeight(&t), 10 + 80 + 5 + 3 + 2);
}

TEST(LayerRecord, TotalWidthTakesTheItemWithTheGreatestLeftAndNoTab)
{
    Layer base;
    base.sublayers = {item(0, 0, 900, 10), item(20, 0, 30, 10), item(20, 0, 99, 10)};
    Template t;
    t.borderWidth = 4;
    t.tabHeight = 100;
    t.strokeWidth = 1;
    EXPECT_EQ(base.getTotalWidth(&t), 20 + 30 + 4 + 1);
}

TEST(LayerRecord, MissingTemplateOrItem)
{
    Layer base;
    base.sublayers = {item(0, 0, 10, 10), nullptr};
    Template t;
    EXPECT_EQ(base.getTotalHeight(&t), 0);
    EXPECT_THROW(base.getTotalWidth(&t), NilObjectException);
    base.sublayers = {item(0, 0, 10, 10)};
    EXPECT_EQ(base.getTotalHeight(nullptr), 0);
    EXPECT_THROW(base.getTotalWidth(nullptr), NilObjectException);
}

TEST(LayerRecord, MidpointKeepsTheCropOnThePicture)
{
    struct Case {
        double cropLeft, cropWidth, expected;
    };
    const Case cases[] = {
        {30, 1000, 500},  // as wide as the picture: its left is ignored
        {700, 400, 800},  // 900 lowered to 1000 - 200
        {-100, 400, 200}, // 100 raised to 200
        {100, 400, 300},  // inside: its own centre
    };
    for (const Case& c : cases) {
        Layer layer;
        layer.setP(TestPictures::patterned(1000, 600));
        layer.pictureCropLeft = c.cropLeft;
        layer.pictureCropWidth = c.cropWidth;
        EXPECT_EQ(layer.midpointX(), c.expected) << c.cropLeft << " " << c.cropWidth;
    }
    Layer tall;
    tall.setP(TestPictures::patterned(1000, 600));
    tall.pictureCropTop = 500;
    tall.pictureCropHeight = 200;
    EXPECT_EQ(tall.midpointY(), 500); // 600 lowered to 600 - 100
    Layer empty;
    EXPECT_EQ(empty.midpointX(), 0);
    EXPECT_EQ(empty.midpointY(), 0);
}

TEST(LayerRecord, HitTestIncludesAllFourEdges)
{
    LayerPtr layer = item(10, 20, 100, 50);
    EXPECT_TRUE(layer->withinMyBoundsSimple(10, 20));
    EXPECT_TRUE(layer->withinMyBoundsSimple(110, 70));
    EXPECT_FALSE(layer->withinMyBoundsSimple(111, 70));
    EXPECT_FALSE(layer->withinMyBoundsSimple(110, 71));
    EXPECT_FALSE(layer->withinMyBoundsSimple(9, 20));
}

TEST(LayerRecordCopy, CopyWithClonePicturesKeepsTheSourceCropAndShowsItAtOnce)
{
    Layer source;
    source.setP(TestPictures::patterned(400, 200));
    source.pictureCropLeft = 100;
    source.pictureCropTop = 50;
    source.pictureCropWidth = 200;
    source.pictureCropHeight = 100;
    source.hasChanged = true;
    const QImage sourceCropped = source.p();
    source.clonePictures = true;

    Layer copy(&source);
    source.clonePictures = false;

    EXPECT_FALSE(copy.clonePictures);
    EXPECT_EQ(copy.pictureCropLeft, 100);
    EXPECT_EQ(copy.pictureCropWidth, 200);
    ASSERT_FALSE(copy.origPicture().isNull());
    EXPECT_NE(copy.origPicture().cacheKey(), source.origPicture().cacheKey()); // a pixel copy
    EXPECT_EQ(copy.origPicture().pixel(5, 7), TestPictures::patternAt(5, 7));
    // The cropped picture is there without a rebuild.
    EXPECT_EQ(copy.p().cacheKey(), sourceCropped.cacheKey());
}

TEST(LayerRecordCopy, CopyWithoutClonePicturesCarriesNoPicture)
{
    Layer source;
    source.setP(TestPictures::patterned(40, 20));
    source.ImagePath = QStringLiteral("/nowhere/a.jpg");
    source.warning = QStringLiteral("FILE MISSING");
    source.opaqueness = 30;
    source.pixelationPercent = 140;
    source.hover = true;
    source.lockCrop = false;
    source.setImagefilewidth(4000);

    Layer copy(&source);
    EXPECT_TRUE(copy.origPicture().isNull());
    EXPECT_TRUE(copy.bufferedCroppedPicture.isNull());
    EXPECT_EQ(copy.ImagePath, source.ImagePath);
    EXPECT_EQ(copy.warning, source.warning);
    EXPECT_EQ(copy.opaqueness, 30);
    EXPECT_EQ(copy.pixelationPercent, 140);
    EXPECT_EQ(copy.pictureCropWidth, 40);
    EXPECT_EQ(copy.imagefilewidth(), 4000);
    // Editor state starts afresh.
    EXPECT_FALSE(copy.hover);
    EXPECT_TRUE(copy.lockCrop);
}

TEST(LayerRecordCopy, SublayersAndContentBelongToTheCopyAlone)
{
    Layer base;
    base.sublayers = {item(0, 0, 10, 10), item(10, 0, 10, 10)};
    base.sublayers[1]->colorpic = std::make_shared<ColorPicture>();
    base.sublayers[1]->colorpic->width = 300;
    base.txtpic = std::make_shared<TextPicture>();
    base.txtpic->textString = QStringLiteral("hello");

    Layer copy(&base);
    ASSERT_EQ(copy.sublayers.size(), 2);
    copy.sublayers[0]->Width = 99;
    copy.sublayers[1]->colorpic->bgCol = Color::rgb(255, 0, 0);
    copy.txtpic->textString = QStringLiteral("changed");

    EXPECT_EQ(base.sublayers[0]->Width, 10);
    EXPECT_EQ(base.sublayers[1]->colorpic->bgCol, Color());
    EXPECT_EQ(copy.sublayers[1]->colorpic->width, 300);
    EXPECT_EQ(base.txtpic->textString, QStringLiteral("hello"));
    EXPECT_NE(copy.sublayers[0].get(), base.sublayers[0].get());
}

TEST(LayerRecordCopy, CopyOfNothingIsAFreshLayer)
{
    Layer copy(nullptr);
    EXPECT_TRUE(copy.lockCrop);
    EXPECT_TRUE(copy.sublayers.isEmpty());
}

TEST(LayerRecord, BlowAwayPicsKeepsTheCrop)
{
    Layer layer;
    layer.setP(TestPictures::patterned(100, 80));
    layer.pictureCropLeft = 10;
    layer.pictureCropWidth = 50;
    layer.hasChanged = true;
    layer.p();
    layer.blowAwayPics();
    EXPECT_TRUE(layer.origPicture().isNull());
    EXPECT_TRUE(layer.bufferedCroppedPicture.isNull());
    EXPECT_EQ(layer.pictureCropLeft, 10);
    EXPECT_EQ(layer.pictureCropWidth, 50);
    EXPECT_EQ(layer.pictureCropHeight, 80);
}
