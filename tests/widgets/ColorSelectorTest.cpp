// The colour swatch's three faces, its band and its click.
#include "WidgetTestSupport.h"
#include "widgets/WQColorSelector.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ColorSelectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        swatch = new WQColorSelector(&host);
        swatch->setGeometry(10, 10, 45, 20);
        swatch->c = QColor(200, 10, 10);
        ASSERT_TRUE(host.showAndWait());
    }

    StartupTheme theme;
    HostWindow host;
    WQColorSelector* swatch = nullptr;
};

} // namespace

TEST_F(ColorSelectorTest, TheColourShowsLeftOfTheLightBandOverTheRightPart)
{
    const QImage face = shot(swatch);
    EXPECT_EQ(rgbAt(face, 10, 10), 0xC80A0Au);
    EXPECT_EQ(rgbAt(face, 23, 3), 0xC80A0Au);
    EXPECT_EQ(rgbAt(face, 24, 3), 0xEAEAEAu); // trunc(45 * 0.55)
    EXPECT_EQ(rgbAt(face, 26, 16), 0xEAEAEAu);
}

TEST_F(ColorSelectorTest, TransparentShowsTheCheckerboardAndAPictureWinsOverBoth)
{
    swatch->trans = true;
    swatch->update();
    QImage face = shot(swatch);
    EXPECT_EQ(rgbAt(face, 2, 7), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(face, 7, 7), 0x999990u);
    EXPECT_EQ(rgbAt(face, 12, 7), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(face, 24, 7), 0xEAEAEAu);

    swatch->p = solidPicture(QSize(20, 20), QColor(1, 100, 1));
    swatch->update();
    face = shot(swatch);
    EXPECT_EQ(rgbAt(face, 7, 7), 0x016401u);
    EXPECT_EQ(rgbAt(face, 24, 7), 0xEAEAEAu);
}

TEST_F(ColorSelectorTest, AReleaseAnywhereAfterAPressRaisesAction)
{
    QSignalSpy action(swatch, &WQColorSelector::Action);
    QTest::mousePress(swatch, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(action.count(), 0);
    QTest::mouseRelease(swatch, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(action.count(), 1);
    EXPECT_TRUE(swatch->hasFocus());
}
