#include "support/ScriptedAnswers.h"
#include "support/SharedPoolHeld.h"

#include "app/Exceptions.h"
#include "imaging/pipeline/GroupFrame.h"
#include "imaging/pipeline/PictureForms.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "imaging/pipeline/Placeholders.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ModuleImage;

namespace {
TEST(PicturePrimitivesTest, SmartCreateNewPictureReusesOnlyTheSameSize)
{
    QImage buffer = PictureForms::newAlphaPicture(20, 10);
    buffer.fill(Qt::red);
    const QImage reused = SmartCreateNewPicture(buffer, 20, 10);
    EXPECT_EQ(reused.constBits(), buffer.constBits()) << "the same buffer, cleared";
    EXPECT_EQ(qAlpha(reused.pixel(5, 5)), 0);

    QImage other = PictureForms::newAlphaPicture(20, 10);
    other.fill(Qt::red);
    const QImage fresh = SmartCreateNewPicture(other, 30, 10);
    EXPECT_EQ(fresh.size(), QSize(30, 10));
    EXPECT_EQ(other.pixel(1, 1), QColor(Qt::red).rgb()) << "the old one is untouched";

    EXPECT_TRUE(SmartCreateNewPicture(buffer, 0, 10).isNull());
    QImage none;
    EXPECT_EQ(SmartCreateNewPicture(none, 32767, 1).size(), QSize(32767, 1));
    EXPECT_TRUE(SmartCreateNewPicture(none, 32768, 1).isNull());
}

TEST(PicturePrimitivesTest, ScaleDownGivesTheLongerSideOrNothing)
{
    const struct {
        int n, w, h;
        QSize expected; // empty: null
    } cases[] = {
        {100, 400, 200, QSize(100, 50)}, {100, 200, 400, QSize(50, 100)}, {100, 300, 300, QSize(100, 100)},
        {100, 1000, 3, QSize()},         {32001, 400, 200, QSize()},      {0, 400, 200, QSize()},
        {800, 400, 200, QSize(800, 400)}, {100, 3, 1000, QSize()},
    };
    for (const auto& c : cases) {
        const QImage source(c.w, c.h, QImage::Format_RGB32);
        const QImage scaled = scaleDown(c.n, source, false);
        if (c.expected.isEmpty())
            EXPECT_TRUE(scaled.isNull()) << c.n << " " << c.w << "x" << c.h;
        else
            EXPECT_EQ(scaled.size(), c.expected) << c.n << " " << c.w << "x" << c.h;
    }
    const QImage source(400, 200, QImage::Format_RGB32);
    EXPECT_EQ(scaleDown(-100, source, false).cacheKey(), source.cacheKey()) << "a refused size gives the source";
    EXPECT_TRUE(scaleDown(100, QImage(), false).isNull());
}

TEST(PicturePrimitivesTest, ScaleDownCarriesTheMaskOrTheAlpha)
{
    QImage alpha = PictureForms::newAlphaPicture(200, 100);
    {
        QPainter painter(&alpha);
        painter.fillRect(0, 0, 100, 100, Qt::blue);
    }
    const QImage carried = scaleDown(50, alpha, true);
    EXPECT_TRUE(PictureForms::hasMask(carried));
    EXPECT_EQ(qAlpha(carried.pixel(5, 10)), 255);
    EXPECT_EQ(qAlpha(carried.pixel(45, 10)), 0);
    const QImage dropped = scaleDown(50, alpha, false);
    EXPECT_FALSE(dropped.hasAlphaChannel());
    EXPECT_EQ(dropped.pixel(45, 10), qRgb(255, 255, 255)) << "transparency lands on white";
}

TEST(PicturePrimitivesTest, SwapTransparencyMovesOpacityBetweenForms)
{
    QImage alpha = PictureForms::newAlphaPicture(10, 10);
    {
        QPainter painter(&alpha);
        painter.fillRect(0, 0, 5, 10, QColor(10, 20, 30));
    }
    const QImage masked = swapTransparency(alpha);
    EXPECT_TRUE(PictureForms::hasMask(masked));
    EXPECT_EQ(masked.pixel(1, 1), qRgba(10, 20, 30, 255));
    EXPECT_EQ(masked.pixel(8, 1), qRgba(255, 255, 255, 0)) << "white behind, mask transparent";
    const QImage back = swapTransparency(masked);
    EXPECT_TRUE(PictureForms::isAlphaPicture(back));
    EXPECT_EQ(qAlpha(back.pixel(1, 1)), 255);
    EXPECT_EQ(qAlpha(back.pixel(8, 1)), 0);
    EXPECT_TRUE(swapTransparency(QImage()).isNull());
    EXPECT_TRUE(cloneImage(QImage()).isNull());
    EXPECT_TRUE(PictureForms::isAlphaPicture(cloneImage(masked)));
}

TEST(PicturePrimitivesTest, DrawPictureBetterFillsInDefaults)
{
    QImage source(4, 4, QImage::Format_RGB32);
    source.fill(Qt::green);
    QImage target = PictureForms::newAlphaPicture(10, 10);
    QPainter painter(&target);
    DrawPictureBetter(&painter, source, 0, 0, 0, 0, 0, 0, 0, 0);
    DrawPictureBetter(&painter, source, 6, 6, 0, 0, -3, -3, 0, 0);
    DrawPictureBetter(&painter, QImage(), 0, 0, 0, 0, 0, 0, 0, 0);
    DrawPictureBetter(nullptr, source, 0, 0, 0, 0, 0, 0, 0, 0);
    painter.end();
    EXPECT_EQ(target.pixel(3, 3), QColor(Qt::green).rgb());
    EXPECT_EQ(qAlpha(target.pixel(4, 4)), 0);
    EXPECT_EQ(target.pixel(9, 9), QColor(Qt::green).rgb());
}

// A photo drawn scaled over hundreds of rows on the GUI thread (a strip's
// cell, a spread's picture), smooth and not, onto a plain and a scaled
// painter, while every thread of Qt's shared pool is taken: it waits for
// none of them, and the pixels are Qt's own drawing of it.
TEST(PicturePrimitivesTest, DrawPictureBetterOnTheGuiThreadWaitsForNoSharedPool)
{
    QImage photo(640, 427, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgba(x % 256, y % 256, (x * y) % 256, 255));
    for (const bool smooth : {false, true})
        for (const double scale : {1.0, 1.75}) {
            SCOPED_TRACE(testing::Message() << "smooth " << smooth << ", scale " << scale);
            const auto paint = [&](QImage& onto, bool better) {
                onto.fill(Qt::black);
                QPainter g(&onto);
                g.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
                g.scale(scale, scale);
                if (better)
                    DrawPictureBetter(&g, photo, 7, 9, 301, 203, 10, 4, 600, 400);
                else
                    g.drawImage(QRect(7, 9, 301, 203), photo, QRect(10, 4, 600, 400));
            };
            QImage drawn(560, 400, QImage::Format_ARGB32_Premultiplied);
            {
                SharedPoolHeld held;
                EXPECT_TRUE(held.ranWithoutThePool([&] { paint(drawn, true); }));
            }
            QImage expected(drawn.size(), drawn.format());
            paint(expected, false);
            EXPECT_EQ(drawn, expected);
        }
}

TEST(PicturePrimitivesTest, AspectRatioFitsIntoTheBox)
{
    const struct {
        double w, h, boxW, boxH, width, height;
    } cases[] = {
        {4000, 3000, 1280, 1280, 1280, 960}, {3000, 4000, 1280, 1280, 960, 1280}, {4000, 1000, 100, 10, 40, 10},
        {0, 1000, 100, 100, 0, 0},           {1000, 500, 100.4, 100, 100.4, 50},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(getAspectRatioWidth(c.w, c.h, c.boxW, c.boxH), c.width);
        EXPECT_DOUBLE_EQ(getAspectRatioHeight(c.w, c.h, c.boxW, c.boxH), c.height);
    }
}

TEST(PicturePrimitivesTest, PicturesOutsideTheSideRangeAreRefused)
{
    try {
        PictureForms::newMaskedPicture(0, 5);
        FAIL();
    } catch (const OutOfBoundsException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Width/Height needs to be in the range 1-32767"));
    }
}

class GroupFrameTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedAnswers answers;
};

TEST_F(GroupFrameTest, BackgroundIsFilledAndTiled)
{
    GroupFrameStyle style;
    style.borderColor = QColor(10, 100, 200);
    EXPECT_TRUE(generateBackgroundImage(0, 100, &style).isNull());
    EXPECT_TRUE(generateBackgroundImage(100, 100, nullptr).isNull());

    const QImage plain = generateBackgroundImage(30, 20, &style);
    EXPECT_EQ(plain.pixel(29, 19), qRgb(10, 100, 200));
    style.marginTransparency = true;
    EXPECT_EQ(qAlpha(generateBackgroundImage(30, 20, &style).pixel(3, 3)), 0);
    style.marginTransparency = false;

    QImage tile(10, 10, QImage::Format_RGB32);
    tile.fill(Qt::red);
    tile.setPixel(0, 0, qRgb(0, 0, 0));
    const QString tilePath = dir.filePath(QStringLiteral("tile.png"));
    ASSERT_TRUE(tile.save(tilePath));
    style.patternPicturePath = tilePath;
    const QImage tiled = generateBackgroundImage(25, 25, &style);
    for (int at : {0, 10, 20})
        EXPECT_EQ(tiled.pixel(at, at), qRgb(0, 0, 0)) << at;
    EXPECT_EQ(tiled.pixel(24, 24), QColor(Qt::red).rgb());

    style.patternPicturePath = dir.path();
    EXPECT_EQ(generateBackgroundImage(25, 25, &style).pixel(0, 0), qRgb(10, 100, 200)) << "a folder leaves the fill";
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(GroupFrameTest, AnOversizeBackgroundIsReportedAndGivesNothing)
{
    GroupFrameStyle style;
    EXPECT_TRUE(generateBackgroundImage(40000, 10, &style).isNull());
    EXPECT_EQ(answers.askedTexts(), QStringList{QStringLiteral("We've reached size limits creating this image")});
}

TEST_F(GroupFrameTest, RoundedCornersCutTheMask)
{
    GroupFrameStyle style;
    QImage masked(100, 60, QImage::Format_RGB32);
    masked.fill(Qt::blue);
    const qint64 key = masked.cacheKey();
    EXPECT_EQ(generateRoundedCorners(masked, &style).cacheKey(), key) << "no rounding";

    style.roundedCorner = 30.7;
    const QImage cut = generateRoundedCorners(masked, &style);
    EXPECT_EQ(qAlpha(cut.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(cut.pixel(99, 59)), 0);
    EXPECT_EQ(qAlpha(cut.pixel(50, 30)), 255);
    EXPECT_EQ(qAlpha(cut.pixel(50, 0)), 255);
    EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 0) << "a masked picture is cut in place";

    QImage alpha = PictureForms::newAlphaPicture(100, 60);
    const QImage fromAlpha = generateRoundedCorners(alpha, &style);
    EXPECT_TRUE(PictureForms::hasMask(fromAlpha));
    EXPECT_EQ(fromAlpha.pixel(50, 30), qRgba(255, 255, 255, 255)) << "transparent inside shows white, opaque";
    EXPECT_TRUE(PictureForms::isAlphaPicture(alpha)) << "the alpha source stays as it was";

    QImage none;
    EXPECT_THROW(generateRoundedCorners(none, &style), NilObjectException);
    EXPECT_THROW(generateRoundedCorners(masked, nullptr), NilObjectException);
}

TEST(PlaceholderTest, PlaceholdersAreSharedAndSized)
{
    const QImage full = generateLayerMissingPicture(QStringLiteral("Full"));
    EXPECT_EQ(full.size(), QSize(1280, 1280));
    EXPECT_EQ(generateLayerMissingPicture(QStringLiteral("Medium")).cacheKey(), full.cacheKey());
    EXPECT_EQ(generateLayerMissingPicture(QString()).cacheKey(), full.cacheKey());
    const QImage small = generateLayerMissingPicture(QStringLiteral("small"));
    EXPECT_EQ(small.size(), QSize(320, 320));
    EXPECT_EQ(generateLayerMissingPicture(QStringLiteral("SMALL")).cacheKey(), small.cacheKey());
    EXPECT_EQ(full.pixel(5, 5), qRgb(255, 255, 255));
    // The caption sits 60 pixels below the icon: some caption ink lies in
    // the band just above that baseline.
    const QImage icon = Placeholders::fileMissingIcon();
    const int baseline = (1280 - icon.height()) / 2 + icon.height() + 60;
    bool ink = false;
    for (int x = 400; x < 880 && !ink; ++x)
        ink = qRed(full.pixel(x, baseline - 10)) < 200;
    EXPECT_TRUE(ink);
}

TEST(PlaceholderTest, TheSmallPlaceholderIsTheLargeScaledDownWhicheverIsAskedFirst)
{
    // The large one alone is made when only it is asked for; the small one
    // comes from it later, with the pixels it had when both were made at once.
    const struct {
        PhotoFault fault;
        bool smallFirst;
    } cases[] = {{PhotoFault::NoPicture, false}, {PhotoFault::OtherKind, true}, {PhotoFault::NoPermission, false}};
    for (const auto& c : cases) {
        QImage small, large;
        if (c.smallFirst) {
            small = generateLayerMissingPicture(QStringLiteral("Small"), c.fault);
            large = generateLayerMissingPicture(QStringLiteral("Full"), c.fault);
        } else {
            large = generateLayerMissingPicture(QStringLiteral("Medium"), c.fault);
            small = generateLayerMissingPicture(QStringLiteral("Small"), c.fault);
        }
        EXPECT_EQ(large.size(), QSize(1280, 1280));
        EXPECT_EQ(small, scaleDown(320, large, false)) << int(c.fault);
        EXPECT_EQ(generateLayerMissingPicture(QStringLiteral("Small"), c.fault).cacheKey(), small.cacheKey());
        EXPECT_EQ(generateLayerMissingPicture(QStringLiteral("Full"), c.fault).cacheKey(), large.cacheKey());
    }
}

TEST(PlaceholderTest, ColourBoxPictures)
{
    EXPECT_EQ(DrawColorPicture(0, 0, Qt::red).size(), QSize(100, 100));
    EXPECT_EQ(DrawColorPicture(0, 50, Qt::red).size(), QSize(100, 50));
    const QImage box = DrawColorPicture(300, 200, QColor(1, 2, 3));
    EXPECT_EQ(box.size(), QSize(300, 200));
    EXPECT_EQ(box.pixel(299, 199), qRgb(1, 2, 3));
    EXPECT_EQ(qAlpha(DrawColorPicture(5, 5, QColor(0, 0, 0, 128)).pixel(1, 1)), 128);
    EXPECT_THROW(DrawColorPicture(-1, 5, Qt::red), OutOfBoundsException);
}
} // namespace
