#include "editor/preview/PixelationWarning.h"
#include "widgets/WindowTranslucency.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace EditorPreview;

TEST(PixelationWarning, PictureSizeAndTailAtBothScales)
{
    const QString message = QStringLiteral("This image has been upscaled by 135%");
    const QImage one = pixelationBubblePicture(message, 1, 11);
    EXPECT_EQ(one.size(), QSize(300, 85));
    const QImage two = pixelationBubblePicture(message, 2, 11);
    EXPECT_EQ(two.size(), QSize(600, 170));
    // The tail's tip at (30, 0) and its base from 15 to 45 at S = 2; outside it clear.
    EXPECT_GT(two.pixelColor(30, 2).alpha(), 200);
    EXPECT_EQ(two.pixelColor(5, 2).alpha(), 0);
    // The bubble starts under the tail, grey and slightly see-through.
    const QColor bubble = two.pixelColor(40, 45);
    EXPECT_EQ(bubble.alpha(), 238);
    EXPECT_EQ(two.pixelColor(599, 169).alpha(), 0);
}

TEST(PixelationWarning, ShownOnceWhileVisibleThenHidden)
{
    QWidget owner;
    QWidget* window = nullptr;
    bool flag = false;
    showPixelationWarning(window, flag, &owner, QStringLiteral("This image has been upscaled by 135%"), QPoint(200, 100),
                          24, 2, 11);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), QRect(176, 100, 300, 85));

    // A second call while it shows keeps its place.
    QWidget* first = window;
    flag = false;
    showPixelationWarning(window, flag, &owner, QStringLiteral("other"), QPoint(400, 300), 24, 2, 11);
    EXPECT_EQ(window, first);
    EXPECT_TRUE(flag);
    EXPECT_EQ(window->pos(), QPoint(176, 100));

    // A move that shows none hides it; the next one shows a new window.
    hidePixelationWarningUnlessShown(window, false);
    EXPECT_FALSE(window->isVisible());
    showPixelationWarning(window, flag, &owner, QStringLiteral("again"), QPoint(400, 300), 24, 2, 11);
    EXPECT_NE(window, first);
    EXPECT_EQ(window->pos(), QPoint(376, 300));
    EXPECT_TRUE(window->isVisible());
}

TEST(PixelationWarning, WithoutACompositorTheBubbleIsOpaqueAndCutToItsOutline)
{
    WindowTranslucency::overrideSupported(false);
    QWidget owner;
    QWidget* window = nullptr;
    bool flag = false;
    showPixelationWarning(window, flag, &owner, QStringLiteral("This image has been upscaled by 135%"), QPoint(200, 100),
                          24, 2, 11);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->testAttribute(Qt::WA_TranslucentBackground));
    // In window points: the tail (tip at (15, 0), base at 15 down) and the
    // bubble below it are in; the clear corners beside the tail and at the
    // bottom right are left out.
    const QRegion shape = window->mask();
    EXPECT_TRUE(shape.contains(QPoint(15, 6)));
    EXPECT_TRUE(shape.contains(QPoint(20, 25)));
    EXPECT_TRUE(shape.contains(QPoint(100, 25)));
    EXPECT_FALSE(shape.contains(QPoint(2, 1)));
    EXPECT_FALSE(shape.contains(QPoint(200, 2)));
    EXPECT_FALSE(shape.contains(QPoint(299, 84)));
    // Every pixel it paints is opaque.
    const QImage& picture = static_cast<PixelationWarningWindow*>(window)->picture();
    EXPECT_FALSE(picture.hasAlphaChannel());
    WindowTranslucency::overrideSupported(std::nullopt);
}
