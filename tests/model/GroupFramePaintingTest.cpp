// Background, rounded corners, inside stroke and placeholder, checked on
// solid pixels only.
#include "model/GroupFramePainting.h"
#include "app/BandedDrawing.h"
#include "app/PictureMemory.h"
#include "support/TempHome.h"

#include <QDir>
#include <thread>
#include <gtest/gtest.h>

using namespace GroupFramePainting;

namespace {
QImage solid(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(c);
    return image;
}
} // namespace

TEST(GroupBackground, FillsOpaqueOrTransparent)
{
    const QImage opaque = background(40, 30, QColor(10, 20, 30, 0), false, {});
    ASSERT_EQ(opaque.size(), QSize(40, 30));
    EXPECT_EQ(opaque.pixelColor(39, 29), QColor(10, 20, 30, 255));
    EXPECT_TRUE(opaque.hasAlphaChannel());
    const QImage clear = background(40, 30, QColor(10, 20, 30), true, {});
    EXPECT_EQ(clear.pixelColor(0, 0).alpha(), 0);
}

TEST(GroupBackground, TilesThePattern)
{
    TempHome home;
    const QString path = QDir::home().filePath("pattern.png");
    QImage pattern = solid(4, 3, Qt::red);
    pattern.setPixelColor(0, 0, Qt::blue);
    ASSERT_TRUE(pattern.save(path));
    const QImage picture = background(10, 7, Qt::black, false, path);
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(4, 3), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(8, 6), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(9, 6), QColor(Qt::red));
    // a folder or a missing file is no pattern
    const QImage plain = background(10, 7, Qt::black, false, QDir::homePath());
    EXPECT_EQ(plain.pixelColor(0, 0), QColor(Qt::black));
}

TEST(GroupBackground, FailuresAreReported)
{
    QString failure;
    EXPECT_TRUE(background(0, 10, Qt::black, false, {}, &failure).isNull());
    EXPECT_TRUE(failure.isEmpty());
    EXPECT_TRUE(background(40000, 10, Qt::black, false, {}, &failure).isNull());
    EXPECT_EQ(failure, sizeLimitMessage());
}

TEST(FrameCorners, CornersBecomeTransparentAndStrokeKeepsThem)
{
    QImage frame = solid(100, 80, Qt::green);
    roundCorners(frame, 40.9); // arcs 40 wide: radius 20
    EXPECT_EQ(frame.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(frame.pixelColor(99, 79).alpha(), 0);
    EXPECT_EQ(frame.pixelColor(3, 3).alpha(), 0);
    EXPECT_EQ(frame.pixelColor(50, 40), QColor(Qt::green));
    EXPECT_EQ(frame.pixelColor(50, 0), QColor(Qt::green));

    insideStroke(frame, 3, Qt::red);
    EXPECT_EQ(frame.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(frame.pixelColor(3, 3).alpha(), 0);
    EXPECT_EQ(frame.pixelColor(50, 0), QColor(Qt::red));
    EXPECT_EQ(frame.pixelColor(50, 2), QColor(Qt::red));
    EXPECT_EQ(frame.pixelColor(50, 3), QColor(Qt::green));
}

TEST(FrameCorners, NoRoundingAtZero)
{
    QImage frame = solid(20, 20, Qt::green);
    roundCorners(frame, 0);
    EXPECT_EQ(frame.pixelColor(0, 0), QColor(Qt::green));
}

TEST(InsideStroke, WholeInsetsOnly)
{
    struct Case { double width; int coloured; };
    for (const Case& c : std::vector<Case>{{0.5, 0}, {2.5, 2}, {3, 3}, {0, 0}}) {
        QImage frame = solid(30, 20, Qt::green);
        insideStroke(frame, c.width, Qt::red);
        for (int i = 0; i < 5; ++i) {
            const QColor expected = i < c.coloured ? QColor(Qt::red) : QColor(Qt::green);
            EXPECT_EQ(frame.pixelColor(15, i), expected) << c.width << " row " << i;
            EXPECT_EQ(frame.pixelColor(29 - i, 10), expected) << c.width << " col " << i;
            EXPECT_EQ(frame.pixelColor(15, 19 - i), expected);
        }
    }
}

TEST(MissingFilePlaceholder, WhiteCropSizedPicture)
{
    const QImage placeholder = missingFilePlaceholder(640.9, 480.2);
    EXPECT_EQ(placeholder.size(), QSize(640, 480));
    EXPECT_EQ(placeholder.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(placeholder.pixelColor(639, 479), QColor(Qt::white));
    // the icon stands in the middle
    bool iconDrawn = false;
    for (int x = 272; x < 368 && !iconDrawn; ++x)
        iconDrawn = placeholder.pixelColor(x, 240) != QColor(Qt::white);
    EXPECT_TRUE(iconDrawn);
    EXPECT_EQ(missingFilePlaceholder(0.4, 0).size(), QSize(1, 1));
}

TEST(MissingFilePlaceholder, DrawnIntoAFrameAsItsPictureScaledIn)
{
    // Sizes of every parity, below the sign's own (it is cut), at the basis
    // and beyond; frames larger, smaller and of the picture's own size. One
    // after another, so that what one leaves behind would show in the next.
    const struct {
        QSize picture;
        QSize frame;
    } cases[] = {
        {{1280, 853}, {1280, 853}}, {{1280, 853}, {97, 64}},   {{853, 1280}, {2000, 3001}},
        {{641, 479}, {641, 479}},   {{640, 480}, {33, 25}},    {{1, 1}, {5, 7}},
        {{57, 40}, {57, 40}},       {{120, 300}, {13, 31}},    {{1279, 1280}, {400, 401}},
        {{2048, 1536}, {2048, 1536}}, {{1500, 100}, {750, 51}}, {{96, 97}, {96, 97}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height() << " into "
                                        << c.frame.width() << "x" << c.frame.height());
        const QRectF into(0, 0, c.frame.width(), c.frame.height());
        QImage expected(c.frame, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        const QImage picture = missingFilePlaceholder(c.picture.width(), c.picture.height());
        BandedDrawing::drawScaled(expected, picture, into, QRectF(picture.rect()));
        QImage drawn(c.frame, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        ASSERT_TRUE(drawMissingFilePlaceholder(drawn, into, c.picture));
        EXPECT_EQ(drawn, expected);
    }
    QImage frame(10, 10, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    EXPECT_FALSE(drawMissingFilePlaceholder(frame, QRectF(0, 0, 10, 10), QSize(40000, 10)));
    EXPECT_EQ(frame.pixel(5, 5), 0u) << "nothing drawn for a picture that cannot be made";
}

TEST(MissingFilePlaceholder, OnePictureForEverySizeAskedForAgain)
{
    const QImage first = sharedMissingFilePlaceholder(QSize(300, 200));
    EXPECT_EQ(first, missingFilePlaceholder(300, 200));
    EXPECT_EQ(sharedMissingFilePlaceholder(QSize(300, 200)).cacheKey(), first.cacheKey());
    EXPECT_NE(sharedMissingFilePlaceholder(QSize(301, 200)).cacheKey(), first.cacheKey());
}

TEST(MissingFilePlaceholder, TheWindowsFirstIsDrawnOnTheSheetMadeAheadForItOnAnotherThread)
{
    forgetSheetsForTests();
    const qsizetype sheetBytes = qsizetype(1280) * 1280 * 4;
    const auto drawnOnThisThread = [](PhotoFault fault) {
        const QRectF into(0, 0, 97, 64);
        QImage expected(97, 64, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        const QImage picture = missingFilePlaceholder(1280, 853, fault);
        BandedDrawing::drawScaled(expected, picture, into, QRectF(picture.rect()));
        // The most made at once: a sheet made and the one made ahead let go
        // would even out in what is alive after.
        const qsizetype before = PictureMemory::liveBytes();
        PictureMemory::resetPeakLiveBytes();
        QImage drawn(97, 64, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        EXPECT_TRUE(drawMissingFilePlaceholder(drawn, into, QSize(1280, 853), fault));
        EXPECT_EQ(drawn, expected);
        return PictureMemory::peakLiveBytes() - before;
    };
    std::thread([] { prepareForTheWindow({PhotoFault::Missing, PhotoFault::NoPicture}); }).join();
    // Another thread leaves it to the window and makes its own.
    qsizetype workersSheet = 0;
    std::thread([&] { workersSheet = drawnOnThisThread(PhotoFault::Missing); }).join();
    EXPECT_GE(workersSheet, sheetBytes);
    EXPECT_LT(drawnOnThisThread(PhotoFault::NoPicture), sheetBytes) << "the window made a sheet of its own";
    // The window holds one now: nothing more is made for it.
    const qsizetype held = PictureMemory::liveBytes();
    std::thread([] { prepareForTheWindow({PhotoFault::Missing}); }).join();
    EXPECT_EQ(PictureMemory::liveBytes(), held);
}
