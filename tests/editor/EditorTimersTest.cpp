#include "EditorTestSupport.h"

#include "model/Spread.h"

#include <QApplication>
#include <QSignalSpy>

TEST_F(EditorFixture, TheDeferredReloadDrawsNothingWithoutASpread)
{
    openPanel();
    const int draws = panel->drawPreviewCount();
    panel->TimerFuzzyLoad_Action(panel->TimerFuzzyLoad());
    EXPECT_EQ(panel->drawPreviewCount(), draws);
}

// The photos that need more pixels are decoded on workers and drawn as they
// come: the reload itself draws once.
TEST_F(EditorFixture, TheDeferredReloadFiresOnceAndDrawsOnce)
{
    openPanel();
    panel->currentSpread = std::make_shared<Spread>();
    QSignalSpy fired(panel->TimerFuzzyLoad(), &PanelTimer::Action);
    const int draws = panel->drawPreviewCount();
    panel->TimerFuzzyLoad()->setMode(1);
    ASSERT_TRUE(fired.wait(5000));
    EXPECT_EQ(panel->drawPreviewCount(), draws + 1);
    EXPECT_EQ(panel->TimerFuzzyLoad()->Mode(), 0);
    EXPECT_FALSE(panel->TimerFuzzyLoad()->isActive());
}

TEST_F(EditorFixture, ABrokenGroupEndsTheReloadAfterTheFirstDraw)
{
    openPanel();
    panel->currentSpread = std::make_shared<Spread>();
    ZeelGroupPtr broken = ZeelGroup::create();
    broken->baseLayer.reset();
    panel->currentSpread->ZeelGroups = {broken};
    const int draws = panel->drawPreviewCount();
    panel->TimerFuzzyLoad_Action(panel->TimerFuzzyLoad());
    EXPECT_EQ(panel->drawPreviewCount(), draws + 1);
}

TEST_F(EditorFixture, TheToolsTipPointsBelowTheToolsTab)
{
    openPanel();
    panel->move(0, 0);
    host.frame = QRect(100, 50, 1001, 569);
    panel->TimerFirstRunToolTip_Action(panel->TimerFirstRunToolTip());
    ASSERT_EQ(host.tips.size(), 1);
    const auto& tip = host.tips.first();
    ZSButtonIcon* tools = panel->ZSButtonIconTools();
    EXPECT_EQ(tip.x, 100 + tools->x() + 41); // half of 83, cut
    EXPECT_EQ(tip.y, 50 + tools->y() + tools->height());
    EXPECT_EQ(tip.heading, QStringLiteral("Tools Icon"));
    EXPECT_EQ(tip.text, QStringLiteral("Get artistic and add text, color blocks etc."));
    EXPECT_EQ(tip.arrow, QStringLiteral("NE"));
    EXPECT_EQ(tip.tip, 10);
}

TEST_F(EditorFixture, TheToolsTipIsLostWhileTheEditorIsHidden)
{
    openPanel();
    panel->hide();
    panel->TimerFirstRunToolTip_Action(panel->TimerFirstRunToolTip());
    EXPECT_TRUE(host.tips.isEmpty());
}

// While the strip fills, the spread arrows and the pop-up keep working;
// the status line widens to its text, so no digit of a long import is cut.
TEST_F(EditorFixture, ImportProgressShowsCutPercentagesAndItsWholeLineAndLeavesTheArrowsWorking)
{
    openPanel();
    const std::pair<int, int> steps[] = {{1, 8}, {2, 16}, {3, 25}, {11, 91}, {12, 100}};
    for (const auto& [done, percent] : steps) {
        emit panel->ImageBrowser1()->ImageAddedProgress(done, 12);
        EXPECT_EQ(panel->ZSProgressBar1()->value(), percent);
        EXPECT_EQ(panel->LabelStatus()->text(), QStringLiteral("Loading %1 of 12").arg(done));
    }
    EXPECT_FALSE(panel->LabelStatus()->isHidden());
    EXPECT_TRUE(panel->WQButtonZeel()->isHidden());
    EXPECT_TRUE(panel->importingImages);
    EXPECT_TRUE(panel->WQButtonIconNext()->isEnabled());
    EXPECT_TRUE(panel->WQButtonIconPrevious()->isEnabled());
    EXPECT_TRUE(panel->ZSPopupSpreads()->isEnabled());
    emit panel->ImageBrowser1()->ImageAddedProgress(324, 600);
    QLabel* status = panel->LabelStatus();
    EXPECT_EQ(status->text(), QStringLiteral("Loading 324 of 600"));
    EXPECT_GE(status->width(), status->fontMetrics().horizontalAdvance(status->text()));
    emit panel->ImageBrowser1()->ImageAddedProgressDone();
    EXPECT_TRUE(panel->LabelStatus()->isHidden());
    EXPECT_TRUE(panel->ZSProgressBar1()->isHidden());
    EXPECT_FALSE(panel->WQButtonZeel()->isHidden());
    EXPECT_FALSE(panel->WQButtonConfigureZeel()->isHidden());
    EXPECT_FALSE(panel->importingImages);
}

TEST(PanelTimer, ModesStartAndStop)
{
    PanelTimer timer;
    timer.setPeriod(1);
    QSignalSpy fired(&timer, &PanelTimer::Action);
    timer.setMode(2);
    ASSERT_TRUE(fired.wait(5000));
    ASSERT_TRUE(fired.count() >= 1);
    EXPECT_TRUE(timer.isActive());
    timer.setMode(0);
    EXPECT_FALSE(timer.isActive());
}
