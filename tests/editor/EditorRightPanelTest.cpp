#include "EditorTestSupport.h"

#include <QApplication>
#include <QTest>

namespace {

QStringList tabStates(ccZeel& p)
{
    return {p.ZSButtonIconLayout()->state(), p.ZSButtonIconTools()->state(), p.ZSButtonIconFeedback()->state()};
}

void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

} // namespace

TEST_F(EditorFixture, TabsSwitchTheRightPanel)
{
    openPanel();
    click(panel->ZSButtonIconTools());
    EXPECT_EQ(tabStates(*panel), (QStringList{"up", "down", "up"}));
    EXPECT_TRUE(panel->WQGridListboxDesigns()->isHidden());
    EXPECT_FALSE(panel->RectangleTools()->isHidden());
    EXPECT_TRUE(panel->CCFeedback1()->isHidden());
    EXPECT_TRUE(panel->ZSScrollBar3()->isHidden());
    EXPECT_EQ(panel->RectangleTools()->x(), panel->WQGridListboxDesigns()->x());

    click(panel->ZSButtonIconFeedback());
    EXPECT_EQ(tabStates(*panel), (QStringList{"up", "up", "down"}));
    EXPECT_FALSE(panel->CCFeedback1()->isHidden());
    EXPECT_TRUE(panel->RectangleTools()->isHidden());
    EXPECT_TRUE(panel->ZSScrollBar2()->isHidden());
    const QRect grid = panel->WQGridListboxDesigns()->geometry();
    EXPECT_EQ(panel->CCFeedback1()->geometry(), QRect(grid.x(), grid.y(), grid.width() + 12, grid.height()));
    EXPECT_EQ(panel->CCFeedback1()->ccs, panel.get());
    EXPECT_EQ(panel->CCFeedback1()->loadCommentsCount(), 1);

    click(panel->ZSButtonIconLayout());
    EXPECT_EQ(tabStates(*panel), (QStringList{"down", "up", "up"}));
    EXPECT_FALSE(panel->WQGridListboxDesigns()->isHidden());
    EXPECT_FALSE(panel->ZSScrollBar3()->isHidden());
    EXPECT_TRUE(panel->CCFeedback1()->isHidden());
}

TEST_F(EditorFixture, ClickingTheSelectedTabKeepsItDown)
{
    openPanel();
    click(panel->ZSButtonIconLayout());
    EXPECT_EQ(tabStates(*panel), (QStringList{"down", "up", "up"}));
}

TEST_F(EditorFixture, TabsChangeNothingWhileAProjectLoads)
{
    openPanel();
    panel->loadingProject = true;
    panel->setRightPanelState("tools");
    EXPECT_TRUE(panel->RectangleTools()->isHidden());
    EXPECT_FALSE(panel->WQGridListboxDesigns()->isHidden());
    panel->setRightPanelState("elsewhere");
    EXPECT_EQ(panel->ZSButtonIconLayout()->state(), QStringLiteral("down"));
}

TEST_F(EditorFixture, AShortGridGivesTheToolsPanelAScrollBar)
{
    openPanel(); // grid 338 - 60 high: short
    panel->setRightPanelState("tools");
    ZSScrollBar* bar = panel->ZSScrollBar2();
    ASSERT_FALSE(bar->isHidden());
    const int toolsHeight = panel->RectangleTools()->height();
    EXPECT_EQ(panel->RectangleTools()->y(), panel->CanvasPreview()->y());
    EXPECT_EQ(panel->RectangleTools()->y() + toolsHeight, panel->WQButtonZeel()->y() - 18);
    EXPECT_EQ(bar->Value(), 0);
    EXPECT_EQ(bar->Maximum(), 400 - panel->WQGridListboxDesigns()->height());

    bar->setValue(10); // live: slides the panel
    EXPECT_EQ(panel->RectangleTools()->y(), panel->CanvasPreview()->y() - 10);
    EXPECT_EQ(panel->RectangleTools()->y() + panel->RectangleTools()->height(), panel->WQButtonZeel()->y() - 18);

    panel->setRightPanelState("tools"); // again: back to the unscrolled place
    EXPECT_EQ(bar->Value(), 0);
    EXPECT_EQ(panel->RectangleTools()->y(), panel->CanvasPreview()->y());
}

TEST_F(EditorFixture, GridsOf384And385DecideTheToolsScrollBar)
{
    openPanel();
    const int grid384 = 384 - panel->WQGridListboxDesigns()->height();
    resizePanel(1001, 569 + grid384);
    panel->setRightPanelState("tools");
    ASSERT_EQ(panel->WQGridListboxDesigns()->height(), 384);
    EXPECT_FALSE(panel->ZSScrollBar2()->isHidden());
    EXPECT_EQ(panel->ZSScrollBar2()->Maximum(), 16);
    EXPECT_EQ(panel->RectangleTools()->y(), panel->CanvasPreview()->y());
    resizePanel(1001, 569 + grid384 + 1);
    panel->Event_Resizing();
    EXPECT_TRUE(panel->ZSScrollBar2()->isHidden());
}

TEST_F(EditorFixture, WithTheDesignsShowingFittingOnlyHidesTheToolsBar)
{
    openPanel();
    panel->ZSScrollBar2()->show();
    const QRect tools = panel->RectangleTools()->geometry();
    panel->adjustRectangleTools();
    EXPECT_TRUE(panel->ZSScrollBar2()->isHidden());
    EXPECT_EQ(panel->RectangleTools()->geometry(), tools);
}

TEST_F(EditorFixture, TheWheelOverTheToolsPanelMovesItsBarOnlyWhenShown)
{
    openPanel();
    EXPECT_FALSE(panel->RectangleTools_MouseWheel(panel->RectangleTools(), 0, 0, 0, 5));
    EXPECT_EQ(panel->ZSScrollBar2()->Value(), 0);
    panel->setRightPanelState("tools");
    EXPECT_FALSE(panel->RectangleTools_MouseWheel(panel->RectangleTools(), 0, 0, 0, 5));
    EXPECT_EQ(panel->ZSScrollBar2()->Value(), 5);
}

TEST_F(EditorFixture, TheDesignsBarScrollsTwentyUnitsARow)
{
    openPanel();
    WQGridListbox* grid = panel->WQGridListboxDesigns();
    QList<QImage> pictures;
    QStringList layouts;
    for (int i = 0; i < 12; ++i) {
        QImage p(100, 100, QImage::Format_ARGB32_Premultiplied);
        p.fill(Qt::gray);
        pictures.append(p);
        layouts.append(QStringLiteral("L%1").arg(i));
    }
    grid->SetCurrentLayouts(pictures, layouts, 12);
    QApplication::processEvents();
    if (grid->ListCount() < 5)
        GTEST_SKIP() << "the grid holds too few rows to scroll";
    panel->ZSScrollBar3()->setMaximum(1000);
    panel->ZSScrollBar3()->setValue(59);
    panel->ZSScrollBar3_ValueChanged(panel->ZSScrollBar3(), 59);
    EXPECT_EQ(grid->ScrollPosition(), 2);
    panel->ZSScrollBar3()->setValue(60);
    panel->ZSScrollBar3_ValueChanged(panel->ZSScrollBar3(), 60);
    EXPECT_EQ(grid->ScrollPosition(), 3);
}

TEST_F(EditorFixture, FacesAreMatchedIgnoringCaseAndEveryFeedbackCallLoadsComments)
{
    openPanel();
    const struct {
        const char* face;
        QStringList tabs;
        int loads; // loadComments calls so far
    } calls[] = {
        {"TOOLS", {"up", "down", "up"}, 0},
        {"Feedback", {"up", "up", "down"}, 1},
        {"feedback", {"up", "up", "down"}, 2},
        {"grid", {"up", "up", "down"}, 2},
        {"", {"up", "up", "down"}, 2},
        {"LayOuts", {"down", "up", "up"}, 2},
    };
    for (const auto& c : calls) {
        panel->setRightPanelState(QString::fromLatin1(c.face));
        EXPECT_EQ(tabStates(*panel), c.tabs) << c.face;
        EXPECT_EQ(panel->CCFeedback1()->loadCommentsCount(), c.loads) << c.face;
    }
    // Hidden by "layouts", the feedback panel keeps where it was.
    const QRect grid = panel->WQGridListboxDesigns()->geometry();
    EXPECT_EQ(panel->CCFeedback1()->geometry(), QRect(grid.x(), grid.y(), grid.width() + 12, grid.height()));
}
