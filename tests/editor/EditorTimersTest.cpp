#include "EditorTestSupport.h"

#include "editor/FuzzyLoad.h"
#include "model/Spread.h"

#include <QApplication>
#include <QSignalSpy>

namespace {

LayerPtr imageLayer(int pictureWidth, int croppedWidth, double width)
{
    auto layer = std::make_shared<Layer>();
    if (pictureWidth > 0) {
        QImage picture(pictureWidth, 10, QImage::Format_RGB32);
        picture.fill(Qt::white);
        layer->setP(picture);
    }
    layer->bufferedCroppedPicture = QImage();
    if (croppedWidth > 0) {
        layer->bufferedCroppedPicture = QImage(croppedWidth, 10, QImage::Format_RGB32);
        layer->bufferedCroppedPicture.fill(Qt::white);
    }
    layer->Width = width;
    return layer;
}

ZeelGroupPtr groupOf(const LayerList& layers)
{
    ZeelGroupPtr g = ZeelGroup::create();
    g->baseLayer = std::make_shared<Layer>();
    g->baseLayer->sublayers = layers;
    return g;
}

} // namespace

TEST(FuzzyLoad, SkipsImagesThatNeedNoBetterPicture)
{
    const LayerPtr neverLoaded = imageLayer(0, 0, 100);
    const LayerPtr noCrop = imageLayer(400, 0, 100);
    const LayerPtr exactlyAsWide = imageLayer(400, 100, 100);
    const LayerPtr onePixelWider = imageLayer(400, 101, 100);
    const LayerPtr narrower = imageLayer(400, 50, 100);
    const auto skip = fuzzyLoadSkipList({groupOf({neverLoaded, noCrop}), groupOf({exactlyAsWide, onePixelWider, narrower})});
    ASSERT_TRUE(skip.has_value());
    EXPECT_EQ(*skip, (LayerList{neverLoaded, onePixelWider}));
}

TEST(FuzzyLoad, AGroupWithoutBaseLayerEndsTheReloadQuietly)
{
    ZeelGroupPtr broken = ZeelGroup::create();
    broken->baseLayer.reset();
    EXPECT_FALSE(fuzzyLoadSkipList({groupOf({imageLayer(10, 0, 5)}), broken}).has_value());
    EXPECT_TRUE(fuzzyLoadSkipList({}).has_value());
}

TEST_F(EditorFixture, TheDeferredReloadDrawsNothingWithoutASpread)
{
    openPanel();
    const int draws = panel->drawPreviewCount();
    panel->TimerFuzzyLoad_Action(panel->TimerFuzzyLoad());
    EXPECT_EQ(panel->drawPreviewCount(), draws);
}

TEST_F(EditorFixture, TheDeferredReloadFiresOnceAndDrawsTwice)
{
    openPanel();
    panel->currentSpread = std::make_shared<Spread>();
    QSignalSpy fired(panel->TimerFuzzyLoad(), &PanelTimer::Action);
    const int draws = panel->drawPreviewCount();
    panel->TimerFuzzyLoad()->setMode(1);
    ASSERT_TRUE(fired.wait(5000));
    EXPECT_EQ(panel->drawPreviewCount(), draws + 2);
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

TEST_F(EditorFixture, ImportProgressShowsCutPercentagesAndBlocksConflictingCommands)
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
    EXPECT_FALSE(panel->WQButtonIconNext()->isEnabled());
    emit panel->ImageBrowser1()->ImageAddedProgressDone();
    EXPECT_TRUE(panel->LabelStatus()->isHidden());
    EXPECT_TRUE(panel->ZSProgressBar1()->isHidden());
    EXPECT_FALSE(panel->WQButtonZeel()->isHidden());
    EXPECT_FALSE(panel->WQButtonConfigureZeel()->isHidden());
    EXPECT_FALSE(panel->importingImages);
    EXPECT_TRUE(panel->WQButtonIconNext()->isEnabled());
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
