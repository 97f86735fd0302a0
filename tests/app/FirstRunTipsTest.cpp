#include "app/FirstRunTips.h"
#include "support/SharedPoolHeld.h"

#include <QFontMetrics>
#include <QVariant>
#include <gtest/gtest.h>

using namespace Globals;

TEST(FirstRunTipsTest, TipsAreRecordedAsBitsOnce)
{
    EXPECT_EQ(firstRunTipsAfterRecording("", FirstRunTip::ToolsIcon), 1024);
    EXPECT_FALSE(firstRunTipsAfterRecording("1024", FirstRunTip::ToolsIcon).has_value());
    EXPECT_EQ(firstRunTipsAfterRecording("1024", FirstRunTip::SpreadBackgroundImage), 3072);
    EXPECT_EQ(firstRunTipsAfterRecording("junk", FirstRunTip::SwapImagesDrag), 2);
    EXPECT_EQ(firstRunTipsAfterRecording("4096", FirstRunTip::OpenInEditor), std::nullopt);
}

TEST(FirstRunTipsTest, MarkingATipSavesOnlyWhenItIsNew)
{
    struct Store {
        QString value = "1024";
        int saves = 0;
        QVariant getValue(const QString&) const { return value; }
        void setValue(const QString&, const QVariant& v) { value = v.toString(); }
        void saveBeside() { ++saves; }
    } store;
    FirstRunTipMarkAsRan(store, FirstRunTip::SpreadBackgroundImage);
    EXPECT_EQ(store.value, "3072");
    EXPECT_EQ(store.saves, 1);
    EXPECT_FALSE(recordFirstRunTip(store, FirstRunTip::SpreadBackgroundImage));
    EXPECT_EQ(store.saves, 1);
}

TEST(FirstRunTipsTest, BubbleIsPlacedSoTheArrowTouchesThePoint)
{
    QImage ok(40, 20, QImage::Format_ARGB32_Premultiplied);
    ok.fill(Qt::darkGray);
    struct Case { const char* arrow; QRect window; };
    const Case cases[] = {{"NW", QRect(475, 300, 200, 125)}, {"SE", QRect(325, 175, 200, 125)},
                          {"EN", QRect(275, 275, 225, 100)}, {"WS", QRect(500, 225, 225, 100)}};
    for (const Case& c : cases) {
        const TipBubble b = composeTipBubble(QPoint(500, 300), "Heading", "Body", c.arrow, "", "", 1.0, ok);
        EXPECT_EQ(b.window, c.window) << c.arrow;
        EXPECT_EQ(b.picture.size(), c.window.size()) << c.arrow;
        EXPECT_EQ(b.link, QRect(0, 0, 0, 0));
        // The release is taken where the OK picture is drawn.
        EXPECT_EQ(b.picture.pixel(b.button.center()), ok.pixel(0, 0)) << c.arrow;
    }
    // NW: bubble offset (0, 25); OK at (200-40-10, 100-10-20+2) = (150, 72).
    const TipBubble nw = composeTipBubble(QPoint(500, 300), "H", "B", "NW", "", "", 1.0, ok);
    EXPECT_EQ(nw.button, QRect(150, 97, 40, 20));
    EXPECT_EQ(qAlpha(nw.picture.pixel(0, 0)), 0); // outside bubble and arrow
    EXPECT_GT(qAlpha(nw.picture.pixel(25, 5)), 0); // inside the arrow
}

TEST(FirstRunTipsTest, DoubleDensityKeepsPointsAndDoublesPixels)
{
    QImage ok2(80, 40, QImage::Format_ARGB32_Premultiplied);
    ok2.fill(Qt::darkGray);
    const TipBubble b = composeTipBubble(QPoint(500, 300), "H", "B", "NW", "", "", 2.0, ok2);
    EXPECT_EQ(b.window, QRect(475, 300, 200, 125));
    EXPECT_EQ(b.picture.size(), QSize(400, 250));
    EXPECT_EQ(b.button.size(), QSize(40, 20));
}

// A tip's bubble is made on the GUI thread as the tip comes up: none of its
// rows go to Qt's shared pool, which the workers fill, and its pixels are
// those of a bubble made with the pool free.
TEST(FirstRunTipsTest, TheBubbleIsMadeWithoutTheSharedPool)
{
    for (const double retina : {1.0, 2.0}) {
        SCOPED_TRACE(retina);
        QImage ok(int(40 * retina), int(20 * retina), QImage::Format_ARGB32_Premultiplied);
        ok.fill(Qt::darkGray);
        const TipBubble free = composeTipBubble(QPoint(500, 300), "Heading", "Body", "NW", "", "", retina, ok);
        TipBubble held;
        {
            SharedPoolHeld pool;
            EXPECT_TRUE(pool.ranWithoutThePool(
                [&] { held = composeTipBubble(QPoint(500, 300), "Heading", "Body", "NW", "", "", retina, ok); }));
        }
        EXPECT_EQ(held.picture, free.picture);
    }
}

TEST(FirstRunTipsTest, LinkNeedsBothTextAndAddress)
{
    QImage ok(40, 20, QImage::Format_ARGB32_Premultiplied);
    ok.fill(Qt::darkGray);
    EXPECT_EQ(composeTipBubble({500, 300}, "H", "B", "SW", "More", "", 1.0, ok).link, QRect(0, 0, 0, 0));
    EXPECT_EQ(composeTipBubble({500, 300}, "H", "B", "SW", "", "https://x.test", 1.0, ok).link, QRect(0, 0, 0, 0));
    const QRect link = composeTipBubble({500, 300}, "H", "B", "SW", "More shortcuts here...", "https://x.test", 1.0, ok).link;
    EXPECT_GT(link.width(), 0);
    EXPECT_GT(link.height(), 0);
    EXPECT_EQ(link.x(), 10);
}

TEST(FirstRunTipsTest, CatalogueTexts)
{
    EXPECT_EQ(firstRunTipText(FirstRunTip::SwapImagesDrag).body,
              "You can double click on an image in the collage, then drag it to swap.  Easy peasy.");
    EXPECT_EQ(firstRunTipText(FirstRunTip::CropSquareShortcut).linkText, "More shortcuts here...");
    EXPECT_EQ(firstRunTipText(FirstRunTip::ZeelOptionsCog).arrow, "SE");
    EXPECT_TRUE(firstRunTipText(FirstRunTip::OpenInEditor).heading.isEmpty());
}

TEST(FirstRunTipsTest, EveryTipsTextsFitTheirBubble)
{
    // The heading on its one line, the body above the OK button and the
    // link beside it, whatever the width of the installed font.
    QImage ok(40, 20, QImage::Format_ARGB32_Premultiplied);
    ok.fill(Qt::darkGray);
    const FirstRunTip tips[] = {FirstRunTip::SwapImagesDrag, FirstRunTip::SwapImagesMixItUp,
                                FirstRunTip::MixItUpSpacebar, FirstRunTip::CropSquareShortcut,
                                FirstRunTip::SpreadNavigator, FirstRunTip::ZeelOptionsCog,
                                FirstRunTip::BackgroundColourDefaults, FirstRunTip::ToolsIcon,
                                FirstRunTip::SpreadBackgroundImage};
    for (const FirstRunTip tip : tips) {
        const FirstRunTipText t = firstRunTipText(tip);
        SCOPED_TRACE(t.heading.toStdString());
        const TipBubble b = composeTipBubble({500, 300}, t.heading, t.body, t.arrow, t.linkText,
                                             t.linkText.isEmpty() ? QString() : QStringLiteral("https://x.test"), 1.0, ok);
        // The bubble without its arrow, in window points.
        const QRect window(QPoint(0, 0), b.window.size());
        const QRect inner = window.adjusted(t.arrow.startsWith('W') ? 25 : 0, t.arrow.startsWith('N') ? 25 : 0,
                                            t.arrow.startsWith('E') ? -25 : 0, t.arrow.startsWith('S') ? -25 : 0);
        ASSERT_EQ(b.texts.size(), t.linkText.isEmpty() ? 2 : 3);
        EXPECT_EQ(b.texts[0].text, t.heading);
        EXPECT_EQ(b.texts[1].text, t.body);
        for (const TipText& text : b.texts) {
            SCOPED_TRACE(text.text.toStdString());
            const QFontMetrics metrics(text.font);
            const QRect need = metrics.boundingRect(text.box, text.flags, text.text);
            EXPECT_TRUE(inner.adjusted(9, 0, -9, 0).contains(need)) << "ink " << need.x() << "," << need.y() << " "
                                                                   << need.width() << "x" << need.height();
            EXPECT_LE(need.width(), text.box.width());
            EXPECT_LE(need.height(), text.box.height());
            EXPECT_FALSE(need.intersects(b.button));
            EXPECT_GE(text.font.pixelSize(), 8);
        }
    }
}
