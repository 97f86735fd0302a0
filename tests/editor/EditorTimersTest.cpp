#include "EditorTestSupport.h"
#include "../model/GroupFixtures.h"

#include "app/GuiGiveWay.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

#include <QApplication>
#include <QScopeGuard>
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

// The deferred reload of a group of many photos is long GUI work: it lets
// the window answer as it goes (here at every look), and what it draws is
// what the reload drew whole.
TEST_F(EditorFixture, TheDeferredReloadOfALargeGroupLetsTheWindowAnswerAndDrawsTheSame)
{
    FolvaneProject album;
    album.setWidth(6000);
    album.setHeight(3000);
    album.DPI = 300;
    AlbumEditorHost albumHost;
    openOnAlbum(album, albumHost, 1);
    std::vector<GroupFixtures::ItemShape> shapes;
    for (int i = 0; i < 400; ++i)
        shapes.push_back({60 + i % 7 * 10, 40 + i % 5 * 10, QColor::fromHsv(i * 37 % 360, 200, 220)});
    ZeelGroupPtr group = GroupFixtures::group(shapes, QStringLiteral("2/0"), 5000);
    group->SetWidthAndCheckZGHeightBounds(0, 3000);
    group->left = 400;
    group->top = 200;
    panel->currentSpread->ZeelGroups.append(group);
    panel->currentSpread->ResetZGIndexes();

    const auto timing = qScopeGuard([] {
        GuiGiveWay::setTiming(GuiGiveWay::kFirstAfterMs, GuiGiveWay::kEveryMs);
        GuiGiveWay::setWindowAnswer({});
    });
    GuiGiveWay::setTiming(1 << 30, 1 << 30);
    panel->TimerFuzzyLoad_Action(panel->TimerFuzzyLoad());
    const QImage whole = panel->grab().toImage();

    int answers = 0;
    GuiGiveWay::setWindowAnswer([&answers] { ++answers; });
    GuiGiveWay::setTiming(0, 0);
    const int draws = panel->drawPreviewCount();
    panel->TimerFuzzyLoad_Action(panel->TimerFuzzyLoad());
    EXPECT_GT(answers, 0) << "the reload held the window to its end";
    EXPECT_EQ(panel->drawPreviewCount(), draws + 1);
    EXPECT_EQ(panel->grab().toImage(), whole);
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
