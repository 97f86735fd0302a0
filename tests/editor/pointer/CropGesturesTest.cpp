#include "editor/pointer/CropGestures.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

LayerPtr imageWithPicture(int pw, int ph)
{
    auto layer = Layer::create();
    QImage picture(pw, ph, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    layer->setP(picture);
    return layer;
}

TEST(CropGestures, SliderStepOfFourPointsIsTenZoomUnits)
{
    auto image = imageWithPicture(600, 400);
    ASSERT_DOUBLE_EQ(image->pictureCropWidth, 600);
    image->lockCrop = true;
    CropGestures::zoomStep(*image, 8, 2); // 4 points right at Retina 2
    EXPECT_DOUBLE_EQ(image->pictureCropWidth, 540);
    EXPECT_DOUBLE_EQ(image->pictureCropHeight, 360);
    EXPECT_DOUBLE_EQ(image->pictureCropLeft, 30);
    EXPECT_DOUBLE_EQ(image->pictureCropTop, 20);
    EXPECT_FALSE(image->lockCrop);
    EXPECT_NEAR(image->zoomValue(), 90, 1e-9);

    CropGestures::zoomStep(*image, -8, 2);
    EXPECT_NEAR(image->zoomValue(), 100, 1e-9);
}

TEST(CropGestures, SliderStopsAtTheZoomLimits)
{
    auto image = imageWithPicture(600, 400);
    CropGestures::zoomStep(*image, 10000, 1);
    EXPECT_NEAR(image->zoomValue(), 10, 1e-9);
    CropGestures::zoomStep(*image, -10000, 1);
    EXPECT_NEAR(image->zoomValue(), 100, 1e-9);
}

TEST(CropGestures, PanMovesTheCropAgainstThePointerFromThePressValues)
{
    auto image = imageWithPicture(1000, 500);
    image->Width = 800;
    image->Height = 400;
    image->pictureCropLeft = 100;
    image->pictureCropTop = 50;
    image->pictureCropWidth = 400; // sx = 2
    image->pictureCropHeight = 200;
    image->hasChanged = false;

    ASSERT_TRUE(CropGestures::pan(*image, 140, 110, 100, 100, 100, 50));
    EXPECT_DOUBLE_EQ(image->pictureCropLeft, 80); // 100 − 40 ÷ 2
    EXPECT_DOUBLE_EQ(image->pictureCropTop, 45);
    EXPECT_DOUBLE_EQ(image->pictureCropWidth, 400);
    EXPECT_TRUE(image->hasChanged);

    // Far beyond the left edge the crop is pinned; coming back frees it at once.
    CropGestures::pan(*image, 100 + 1000, 100, 100, 100, 100, 50);
    EXPECT_DOUBLE_EQ(image->pictureCropLeft, 0);
    CropGestures::pan(*image, 100 - 5000, 100, 100, 100, 100, 50);
    EXPECT_DOUBLE_EQ(image->pictureCropLeft, 600); // right edge meets the picture's
    CropGestures::pan(*image, 102, 100, 100, 100, 100, 50);
    EXPECT_DOUBLE_EQ(image->pictureCropLeft, 99);
}

TEST(CropGestures, ACropAsWideAsThePictureStaysAtZero)
{
    auto image = imageWithPicture(400, 400);
    image->Width = 400;
    image->Height = 200;
    image->pictureCropWidth = 400;
    image->pictureCropHeight = 200;
    CropGestures::pan(*image, 0, 0, 300, 0, 0, 0);
    EXPECT_DOUBLE_EQ(image->pictureCropLeft, 0);
}

TEST(CropGestures, PanLeavesAnImageWithoutPictureAlone)
{
    Layer image;
    image.Width = 100;
    image.Height = 100;
    image.pictureCropLeft = 7;
    image.pictureCropWidth = 50;
    image.pictureCropHeight = 50;
    EXPECT_FALSE(CropGestures::pan(image, 50, 50, 0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(image.pictureCropLeft, 7);
    EXPECT_FALSE(image.hasChanged);
}

} // namespace
