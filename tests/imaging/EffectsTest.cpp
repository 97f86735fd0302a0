#include "support/ScriptedAnswers.h"

#include "imaging/effects/ImagePlayEffectsLibrary.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace ImagePlayEffectsLibrary;

namespace {
QImage flatPicture(int w, int h, QRgb colour)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

QImage stripes(int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, (x / 4) % 2 ? qRgb(220, 220, 220) : qRgb(30, 30, 30));
    return picture;
}

TEST(BlurTest, RadiusZeroIsTheSamePictureAndFlatColourStaysFlat)
{
    const QImage picture = flatPicture(40, 30, qRgb(90, 140, 30));
    EXPECT_EQ(Blur(picture, 0, kBlurModeDirect, 1, true, true).cacheKey(), picture.cacheKey());
    EXPECT_TRUE(Blur(QImage(), 3, kBlurModeDirect).isNull());
    for (int method : {0, 1, 2})
        for (double radius : {0.5, 1.5, 3.0, 6.0}) {
            const QImage blurred = Blur(picture, radius, method);
            ASSERT_EQ(blurred.size(), picture.size());
            for (QPoint p : {QPoint(0, 0), QPoint(20, 15), QPoint(39, 29)})
                EXPECT_LE(qAbs(qGreen(blurred.pixel(p)) - 140), 1) << method << " " << radius;
        }
}

TEST(BlurTest, BlurSoftensEdgesAndExpandsTheCanvas)
{
    const QImage picture = stripes(64, 16);
    const QImage blurred = Blur(picture, 3, kBlurModeDirect);
    EXPECT_GT(qRed(blurred.pixel(2, 8)), 30);
    EXPECT_LT(qRed(blurred.pixel(5, 8)), 220);
    EXPECT_EQ(Blur(picture, 0.5, kBlurModeDirect), picture) << "no passes below 1";

    const QImage expanded = Blur(flatPicture(100, 80, qRgb(0, 0, 0)), 10, kBlurModeHalfSize, 0, false, true);
    EXPECT_EQ(expanded.size(), QSize(166, 146));
}

TEST(ResizeTest, PercentForms)
{
    QImage picture = stripes(40, 20);
    EXPECT_EQ(Resize(picture, 100.0).cacheKey(), picture.cacheKey());
    EXPECT_EQ(Resize(picture, 0.0).cacheKey(), picture.cacheKey());
    EXPECT_EQ(Resize(picture, 50.0).size(), QSize(20, 10));
    for (int resample : {0, 1, 2, 3, 4, 9})
        EXPECT_EQ(Resize(picture, 25.0, resample, false).size(), QSize(10, 5)) << resample;
    EXPECT_EQ(Resize(picture, 50.0, kResampleModeDraw, true).size(), QSize(20, 10)) << "keepSize ignored below 100";
    const QImage kept = Resize(picture, 150.0, kResampleModeDraw, true);
    EXPECT_EQ(kept.size(), QSize(40, 20));
    EXPECT_NE(kept.cacheKey(), picture.cacheKey());

    QImage overwritten = stripes(40, 20);
    const QImage same = Resize(overwritten, 150.0, kResampleModeAverage, true);
    EXPECT_EQ(same.size(), QSize(40, 20));
    EXPECT_NE(same, stripes(40, 20)) << "the centre of the enlargement";

    QImage grid(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            grid.setPixel(x, y, qRgb(x * 10, y * 10, 0));
    const QImage nearest = Resize(grid, 50.0, kResampleModeNearest, false);
    EXPECT_EQ(nearest.pixel(1, 2), qRgb(20, 40, 0));
}

TEST(ResizeTest, SizeForms)
{
    ScriptedAnswers answers;
    const QImage picture = flatPicture(400, 300, qRgb(1, 2, 3));
    EXPECT_EQ(Resize(picture, 100, 100, kResizeModeRestrictToSize).size(), QSize(100, 75));
    const QImage fits = Resize(picture, 1000, 1000, kResizeModeRestrictToSize);
    EXPECT_EQ(fits.size(), picture.size());
    EXPECT_NE(fits.cacheKey(), picture.cacheKey());
    EXPECT_EQ(Resize(picture, 50, 200, kResizeModePercent).size(), QSize(200, 600));
    EXPECT_EQ(Resize(picture, 33, 44, kResizeModeExact).size(), QSize(33, 44));
    EXPECT_EQ(Resize(picture, 10, 10, 3).cacheKey(), picture.cacheKey());
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_TRUE(Resize(picture, 10, 10, kResizeModeRestrictToPercent).isNull());
    EXPECT_EQ(answers.askedTexts(), QStringList{QStringLiteral("kResizeModeRestrictToPercent not implemented.")});
    EXPECT_TRUE(Resize(QImage(), 10, 10, kResizeModeExact).isNull());
}

TEST(ResizeTest, ScalePictureAveragesFourSamples)
{
    QImage grid(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            grid.setPixel(x, y, qRgb(x * 40 + y * 8, 0, 0));
    const QImage half = ScalePicture(grid, 2, 2);
    // Mean of the 2 x 2 block at (2k, 2j).
    EXPECT_EQ(qRed(half.pixel(1, 1)), (96 + 136 + 104 + 144) / 4);
    const QImage same = ScalePicture(grid, 4, 4);
    EXPECT_EQ(qRed(same.pixel(2, 2)), (48 + 88 + 56 + 96) / 4) << "the block ending at (2, 2)";
    EXPECT_EQ(qRed(same.pixel(0, 0)), 0);
    EXPECT_TRUE(ScalePicture(QImage(), 2, 2).isNull());
}

TEST(SharpenEffectTest, SharpensBrightnessEdgesOnly)
{
    QImage flat = flatPicture(32, 32, qRgb(100, 150, 200));
    Sharpen(flat, 100, 2);
    EXPECT_EQ(flat, flatPicture(32, 32, qRgb(100, 150, 200)));

    QImage untouched = stripes(32, 32);
    Sharpen(untouched, 0, 2);
    EXPECT_EQ(untouched, stripes(32, 32));

    QImage edge = stripes(64, 32);
    Sharpen(edge, 100, 2);
    EXPECT_LT(qRed(edge.pixel(3, 16)), 30);
    EXPECT_GT(qRed(edge.pixel(4, 16)), 220);

    // Hue changes with equal brightness: nothing to sharpen.
    QImage hues(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            hues.setPixel(x, y, (x / 4) % 2 ? qRgb(150, 90, 60) : qRgb(60, 90, 150));
    const QImage before = hues;
    // At 50 percent the blend's one-level rounding of the blurred mean drops out.
    Sharpen(hues, 50, 2);
    EXPECT_EQ(hues, before);
}
} // namespace
