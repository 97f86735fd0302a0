#include "widgets/controls/DesktopOpen.h"
#include "widgets/controls/TipOverlay.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Tip : ::testing::Test {
    TipOverlay tip;
    QStringList opened;
    void SetUp() override
    {
        DesktopOpen::setOpener([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        tip.buttonX = 100;
        tip.buttonY = 60;
        tip.buttonWidth = 40;
        tip.buttonHeight = 20;
        tip.linkX = 10;
        tip.linkY = 40;
        tip.linkWidth = 80;
        tip.linkHeight = 12;
        tip.urlString = QStringLiteral("https://example.com/help");
        tip.showAt(50, 50, 200, 100);
    }
    void TearDown() override { DesktopOpen::setOpener({}); }
    void clickAt(int x, int y)
    {
        QTest::mousePress(&tip, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        QTest::mouseRelease(&tip, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }
};

} // namespace

TEST_F(Tip, ButtonEdgesDoNotCloseOnePointInsideDoes)
{
    for (QPoint edge : {QPoint(100, 70), QPoint(140, 70), QPoint(120, 60), QPoint(120, 80)}) {
        tip.MouseUp(edge.x(), edge.y());
        EXPECT_TRUE(tip.isVisible()) << edge.x() << "," << edge.y();
    }
    clickAt(101, 61);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Tip, LinkOpensOnceAndTheTipStays)
{
    clickAt(50, 45);
    EXPECT_EQ(opened, QStringList({"https://example.com/help"}));
    EXPECT_TRUE(tip.isVisible());
    clickAt(10, 45); // on the link's edge
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(Tip, OnlyWebAddressesOpen)
{
    for (const QString& address : {QStringLiteral(""), QStringLiteral("file:///etc/passwd"),
                                   QStringLiteral("javascript:alert(1)"), QStringLiteral("/usr/bin/xterm"),
                                   QStringLiteral("http://")}) {
        tip.urlString = address;
        clickAt(50, 45);
    }
    EXPECT_TRUE(opened.isEmpty());
    tip.urlString = QStringLiteral("HTTP://example.com");
    clickAt(50, 45);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(Tip, TipWithoutLinkNeverOpens)
{
    tip.linkWidth = 0;
    tip.linkHeight = 0;
    tip.urlString.clear();
    clickAt(10, 40);
    clickAt(50, 45);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Tip, OverlappingRectanglesCloseThenOpen)
{
    tip.linkX = 90;
    tip.linkY = 55;
    tip.linkWidth = 40;
    tip.linkHeight = 20;
    clickAt(110, 65);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(Tip, OnlyTheReleasePositionCounts)
{
    EXPECT_TRUE(tip.MouseDown(5, 5));
    QTest::mousePress(&tip, Qt::LeftButton, Qt::NoModifier, QPoint(120, 70));
    QTest::mouseRelease(&tip, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(tip.isVisible());
    QTest::mousePress(&tip, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&tip, Qt::LeftButton, Qt::NoModifier, QPoint(120, 70));
    EXPECT_FALSE(tip.isVisible());
}
