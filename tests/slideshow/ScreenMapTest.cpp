// The chooser's map and hit test, and the preview's fitting, as tables.
#include "slideshow/PreviewComposition.h"
#include "slideshow/ScreenMap.h"

#include <gtest/gtest.h>

namespace {
QRect drawn(const ZSScreenRef& s)
{
    return QRect(int(s->runTimeLeft), int(s->runTimeTop), int(s->runTimeWidth), int(s->runTimeHeight));
}
} // namespace

TEST(ScreenMap, DrawsDisplaysToScale)
{
    struct Case {
        const char* what;
        QList<QRect> displays;
        double retina;
        QList<qint64> order; // originalIndex, leftmost first
        QList<QRect> rects;
    };
    const QRect first(0, 0, 1920, 1080);
    const Case cases[] = {
        {"side by side", {first, QRect(1920, 0, 1920, 1080)}, 1.0, {0, 1},
         {QRect(7, 45, 192, 108), QRect(200, 45, 192, 108)}},
        {"side by side at scale 2", {first, QRect(1920, 0, 1920, 1080)}, 2.0, {0, 1},
         {QRect(207, 145, 192, 108), QRect(410, 145, 192, 108)}},
        {"second left of the first", {first, QRect(-1920, 0, 1920, 1080)}, 1.0, {1, 0},
         {QRect(7, 45, 192, 108), QRect(200, 45, 192, 108)}},
        // The scale follows the width alone: the upper display overflows.
        {"stacked", {first, QRect(0, -1080, 1920, 1080)}, 1.0, {0, 1},
         {QRect(14, 101, 371, 209), QRect(17, -108, 371, 209)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<ZSScreenRef> screens = ScreenMap::layout(c.displays, QSize(400, 200), c.retina);
        ASSERT_EQ(screens.size(), c.rects.size());
        for (qsizetype i = 0; i < screens.size(); ++i) {
            EXPECT_EQ(screens[i]->originalIndex, c.order[i]);
            EXPECT_EQ(QRect(int(screens[i]->left), int(screens[i]->top), int(screens[i]->width),
                            int(screens[i]->height)),
                      c.displays[c.order[i]]);
            EXPECT_EQ(drawn(screens[i]), c.rects[i]) << i;
        }
    }
    EXPECT_TRUE(ScreenMap::layout({first}, QSize(400, 200), 1.0).isEmpty());
    EXPECT_EQ(ScreenMap::pictureSize(QSize(400, 200), 1.5), QSize(600, 300));
}

TEST(ScreenMap, HitTestIsStrict)
{
    auto a = std::make_shared<ZSScreen>();
    a->runTimeLeft = 40;
    a->runTimeWidth = 100;
    a->runTimeTop = 10;
    a->runTimeHeight = 50;
    auto b = std::make_shared<ZSScreen>(*a); // the same place: the first wins
    const QList<ZSScreenRef> screens{a, b};
    struct Case {
        int x, y;
        bool hit;
    };
    for (const Case& c : {Case{41, 30, true}, Case{139, 30, true}, Case{40, 30, false}, Case{140, 30, false},
                          Case{60, 10, false}, Case{60, 11, true}, Case{60, 59, true}, Case{60, 60, false}}) {
        const ZSScreenRef found = ScreenMap::hit(screens, c.x, c.y);
        EXPECT_EQ(found == a, c.hit) << c.x << "," << c.y;
        EXPECT_NE(found, b);
    }
    EXPECT_EQ(ScreenMap::toPixels(10, 2.0), 20);
    EXPECT_EQ(ScreenMap::toPixels(3, 1.5), 4);
    EXPECT_EQ(ScreenMap::hit({}, 50, 30), nullptr);
}

TEST(PreviewComposition, FitsAndCentresInsideTheMargin)
{
    struct Case {
        QSize buffer, image;
        QRect expected;
    };
    const Case cases[] = {
        {QSize(2880, 1800), QSize(6000, 4000), QRect(315, 150, 2250, 1500)},
        {QSize(2880, 1800), QSize(4000, 6000), QRect(940, 150, 1000, 1500)},
        {QSize(2880, 1800), QSize(5000, 5000), QRect(690, 150, 1500, 1500)},
        // An odd leftover goes to the right: 150 on the left, 151 on the right.
        {QSize(1001, 1400), QSize(700, 1100), QRect(150, 150, 700, 1100)},
        // A fitting box that is empty draws nothing but the ground.
        {QSize(300, 900), QSize(600, 400), QRect()},
        {QSize(900, 280), QSize(600, 400), QRect()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewComposition::fitted(c.buffer, c.image), c.expected) << c.image.width();
    EXPECT_EQ(PreviewComposition::nameBaseline(1800), 1689);
    EXPECT_EQ(PreviewComposition::positionBaseline(1800), 1725);
    EXPECT_EQ(PreviewComposition::positionText(0, 120), QStringLiteral("1 of 120"));
    EXPECT_EQ(PreviewComposition::positionText(119, 120), QStringLiteral("120 of 120"));
}

TEST(PreviewComposition, DecodesAtTheSmallestScaleThatCoversTheBox)
{
    struct Case {
        QSize upright, target;
        int denominator;
    };
    for (const Case& c : {Case{QSize(6000, 4000), QSize(2250, 1500), 2}, Case{QSize(6000, 4000), QSize(1170, 780), 4},
                          Case{QSize(6000, 4000), QSize(750, 500), 8}, Case{QSize(6000, 4000), QSize(751, 500), 4},
                          Case{QSize(6001, 4001), QSize(751, 501), 8}, Case{QSize(300, 200), QSize(450, 300), 1},
                          Case{QSize(), QSize(100, 100), 1}})
        EXPECT_EQ(PreviewComposition::decodeDenominator(c.upright, c.target), c.denominator)
            << c.upright.width() << " → " << c.target.width();
}

TEST(PreviewComposition, DrawsNameImageAndPosition)
{
    QImage buffer(1000, 800, QImage::Format_ARGB32_Premultiplied);
    QImage photo(350, 250, QImage::Format_RGB32);
    photo.fill(QColor(0, 0, 255));
    PreviewComposition::draw(buffer, photo, QSize(700, 500), QStringLiteral("name.jpg"), 2, 9);
    const QRect box = PreviewComposition::fitted(buffer.size(), QSize(700, 500));
    EXPECT_EQ(box, QRect(150, 150, 700, 500));
    EXPECT_EQ(buffer.pixelColor(box.center()), QColor(0, 0, 255));
    EXPECT_EQ(buffer.pixelColor(5, 5), QColor(234, 234, 234));
    // Text in the band of the name and the position, dark on the ground.
    auto darkIn = [&](QRect band) {
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                if (qGray(buffer.pixel(x, y)) < 120)
                    return true;
        return false;
    };
    EXPECT_TRUE(darkIn(QRect(300, 800 - 111 - 25, 400, 25)));
    EXPECT_TRUE(darkIn(QRect(700, 800 - 75 - 16, 150, 16)));
    EXPECT_FALSE(darkIn(QRect(851, 800 - 75 - 16, 149, 16)));
}
