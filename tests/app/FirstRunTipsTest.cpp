#include "app/FirstRunTips.h"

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
        void save() { ++saves; }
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
