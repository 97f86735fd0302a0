// Background, rounded corners, inside stroke and placeholder, checked on
// solid pixels only.
#include "model/GroupFramePainting.h"
#include "support/TempHome.h"

#include <QDir>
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

// Every photo missing at one size shows one picture, drawn once: a spread
// strip of thousands of missing photos drew and let go a placeholder of up
// to 1280 x 1280 for each photo of each thumbnail. A picture drawn into
// makes its own copy; a few sizes are kept, within a few megabytes.
TEST(MissingFilePlaceholder, OneSizeIsDrawnOnceAndKeptWithinBounds)
{
    const QImage first = missingFilePlaceholder(1280, 853);
    EXPECT_EQ(missingFilePlaceholder(1280.7, 853.2).cacheKey(), first.cacheKey());

    QImage drawnInto = missingFilePlaceholder(1280, 853);
    drawnInto.fill(Qt::red);
    const QImage again = missingFilePlaceholder(1280, 853);
    EXPECT_EQ(again.cacheKey(), first.cacheKey());
    EXPECT_EQ(again.pixelColor(0, 0), QColor(Qt::white));

    struct Case {
        const char* name;
        int count;
        int side;
    };
    for (const Case c : {Case{"many small sizes", 12, 40}, Case{"a few large ones", 4, 1500}}) {
        const QImage kept = missingFilePlaceholder(c.side - 1, c.side - 1);
        for (int i = 0; i < c.count; ++i)
            missingFilePlaceholder(c.side + i, c.side);
        EXPECT_NE(missingFilePlaceholder(c.side - 1, c.side - 1).cacheKey(), kept.cacheKey())
            << c.name << ": still kept";
    }
}
