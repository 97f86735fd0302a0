#include "widgets/controls/DesktopOpen.h"
#include "widgets/WindowTranslucency.h"
#include "widgets/controls/TipOverlay.h"
#include "support/SharedPoolHeld.h"

#include <QPainter>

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

namespace {

// A 200 × 100 point bubble at scale 2: see-through grey inside a clear margin.
QImage bubblePicture()
{
    QImage picture(400, 200, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(199, 199, 199, 238));
    painter.drawRoundedRect(QRectF(20, 20, 360, 160), 20, 20);
    return picture;
}

struct TipLook : ::testing::Test {
    void TearDown() override { WindowTranslucency::overrideSupported(std::nullopt); }
};

} // namespace

TEST_F(TipLook, WithoutACompositorTheBubbleIsOpaqueAndCutToItsOutline)
{
    WindowTranslucency::overrideSupported(false);
    TipOverlay tip;
    tip.setPicture(bubblePicture(), 2);
    tip.showAt(50, 50, 200, 100);
    EXPECT_FALSE(tip.testAttribute(Qt::WA_TranslucentBackground));

    // The clear margin is outside the window's shape, the bubble inside.
    const QRegion shape = tip.mask();
    EXPECT_TRUE(shape.contains(QPoint(100, 50)));
    EXPECT_TRUE(shape.contains(QPoint(11, 50)));
    EXPECT_FALSE(shape.contains(QPoint(2, 2)));
    EXPECT_FALSE(shape.contains(QPoint(197, 97)));

    // What shows is opaque and light: the bubble laid onto the backdrop,
    // never the black of unfilled window pixels.
    QImage shot = tip.grab().toImage();
    shot.setDevicePixelRatio(1.0);
    const QColor inside = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    EXPECT_EQ(inside.alpha(), 255);
    EXPECT_GT(inside.red(), 190);
    EXPECT_GT(inside.green(), 190);
    EXPECT_GT(inside.blue(), 190);
}

TEST_F(TipLook, WithACompositorTheBubbleStaysSeeThrough)
{
    WindowTranslucency::overrideSupported(true);
    TipOverlay tip;
    tip.setPicture(bubblePicture(), 2);
    tip.showAt(50, 50, 200, 100);
    EXPECT_TRUE(tip.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(tip.mask().isEmpty());
    QImage shot = tip.grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2).alpha(), 0);
}

// The tip comes up on the GUI thread: its bubble is painted there alone,
// none of its rows sent to Qt's shared pool, which the workers fill, and it
// shows as it does with the pool free.
TEST_F(TipLook, TheBubbleIsPaintedWithoutTheSharedPool)
{
    for (const bool compositor : {false, true}) {
        SCOPED_TRACE(compositor);
        WindowTranslucency::overrideSupported(compositor);
        TipOverlay tip;
        tip.setPicture(bubblePicture(), 2);
        tip.showAt(50, 50, 200, 100);
        const QImage free = tip.grab().toImage();
        QImage held;
        {
            SharedPoolHeld pool;
            EXPECT_TRUE(pool.ranWithoutThePool([&] { held = tip.grab().toImage(); }));
        }
        EXPECT_EQ(held, free);
    }
}
