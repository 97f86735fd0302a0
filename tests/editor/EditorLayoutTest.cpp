#include "EditorTestSupport.h"

#include "ui/ControlAnchors.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

QRect inPanel(ccZeel& panel, QWidget* w)
{
    return QRect(w->mapTo(&panel, QPoint(0, 0)), w->size());
}

} // namespace

// The layout table, checked after the panel opened and was resized.
TEST_F(EditorFixture, AreasFollowTheLayoutTableAfterAResize)
{
    openPanel();
    for (const QSize size : {QSize(1200, 700), QSize(1001, 569), QSize(1500, 900)}) {
        resizePanel(size.width(), size.height());
        panel->Event_Resizing();
        const int W = size.width(), H = size.height();
        const int S = panel->CanvasToolBarResize()->y();
        const int B = H - S;
        EXPECT_EQ(B, 175);
        EXPECT_EQ(panel->CanvasToolBarResize()->geometry(), QRect(10, S, 18, 18));
        EXPECT_EQ(panel->ImageBrowser1()->geometry(), QRect(40, S, W - 55, B));
        EXPECT_EQ(panel->ZSScrollBar1()->geometry(), QRect(W - 15, S, 15, B));
        EXPECT_EQ(inPanel(*panel, panel->ZSButtonIconDrop()),
                  QRect((W - 55 - 112) / 2, S + 1, 112, B - 2));
        EXPECT_EQ(panel->CanvasPreview()->geometry(), QRect(40, 50, W - 396, S - 64));
        EXPECT_EQ(panel->ZSProgressBar1()->geometry(), QRect(37, S - 14, W - 396, 6));
        EXPECT_EQ(panel->LabelStatus()->geometry(), QRect(37, S - 37, 106, 23));
        EXPECT_EQ(panel->CanvasSpreadTools()->geometry(),
                  QRect(static_cast<int>(40 + (W - 396) / 2.0 - 105), 0, 210, 38));
        const int buttonTop = static_cast<int>(50 + (S - 64) / 2.0 - 22);
        EXPECT_EQ(panel->WQButtonIconPrevious()->geometry(), QRect(0, buttonTop, 44, 44));
        EXPECT_EQ(panel->WQButtonIconNext()->geometry(), QRect(W - 352, buttonTop, 44, 44));
        EXPECT_EQ(panel->ZSButtonIconLayout()->geometry(), QRect(W - 286, 18, 83, 20));
        EXPECT_EQ(panel->ZSButtonIconTools()->geometry(), QRect(W - 203, 18, 83, 20));
        EXPECT_EQ(panel->ZSButtonIconFeedback()->geometry(), QRect(W - 120, 18, 83, 20));
        EXPECT_EQ(panel->WQGridListboxDesigns()->geometry(), QRect(W - 308, 53, 281, S - 116));
        EXPECT_EQ(panel->ZSScrollBar3()->geometry(), QRect(W - 27, 53, 12, S - 116));
        EXPECT_EQ(panel->WQButtonBack()->geometry(), QRect(W - 308, S - 45, 26, 33));
        EXPECT_EQ(panel->WQButtonShuffle()->geometry(), QRect(W - 282, S - 45, 114, 33));
        EXPECT_EQ(panel->WQButtonConfigureZeel()->geometry(), QRect(W - 155, S - 45, 26, 33));
        EXPECT_EQ(panel->WQButtonZeel()->geometry(), QRect(W - 129, S - 45, 114, 33));
    }
}

TEST_F(EditorFixture, AtTheDesignSizeTheRowsLandWhereTheDesignSays)
{
    panel->show();
    QApplication::processEvents();
    panel->Event_Resizing();
    EXPECT_EQ(inPanel(*panel, panel->ZSButtonIconDrop()).topLeft(), QPoint(417, 455));
    EXPECT_EQ(panel->CanvasSpreadTools()->x(), 237);
    EXPECT_EQ(panel->WQButtonIconPrevious()->y(), 223);
    EXPECT_EQ(panel->WQButtonIconNext()->y(), 223);
}

TEST_F(EditorFixture, AdjustGuiStopsAtTheLimits)
{
    panel->show();
    QApplication::processEvents();
    const int drawsBefore = panel->ImageBrowser1()->drawBufferCount();
    panel->AdjustGui(0);
    EXPECT_EQ(panel->CanvasToolBarResize()->y(), 454);
    EXPECT_EQ(panel->ImageBrowser1()->drawBufferCount(), drawsBefore);

    panel->AdjustGui(300);
    EXPECT_EQ(panel->CanvasToolBarResize()->y(), 201);
    EXPECT_EQ(panel->ImageBrowser1()->height(), 368);
    EXPECT_EQ(panel->CanvasPreview()->height(), 390 - 253);
    EXPECT_EQ(panel->WQGridListboxDesigns()->height(), 338 - 253);
    EXPECT_EQ(panel->RectangleTools()->height(), 338 - 253);
    EXPECT_EQ(panel->CCFeedback1()->height(), 338 - 253);
    EXPECT_EQ(panel->WQButtonZeel()->y(), 409 - 253);
    EXPECT_EQ(panel->WQButtonBack()->y(), 409 - 253);
    EXPECT_EQ(panel->ZSProgressBar1()->y(), 50 + 390 - 253);

    panel->AdjustGui(-1000);
    EXPECT_EQ(panel->CanvasToolBarResize()->y(), 471);
    EXPECT_EQ(panel->ImageBrowser1()->height(), 98);
}

TEST_F(EditorFixture, AStripBandKeepsItsHeightWhenThePanelGrows)
{
    openPanel();
    resizePanel(1001, 800);
    EXPECT_EQ(panel->ImageBrowser1()->height(), 175);
    EXPECT_EQ(panel->CanvasToolBarResize()->y(), 800 - 175);
}

TEST_F(EditorFixture, DraggingTheSplitterMovesTheBoundaryWithinItsLimits)
{
    panel->show();
    QApplication::processEvents();
    EditorCanvas* grip = panel->CanvasToolBarResize();
    ASSERT_TRUE(panel->CanvasToolBarResize_MouseDown(grip, 5, 9));
    panel->CanvasToolBarResize_MouseDrag(grip, 5, 9); // no vertical movement
    EXPECT_EQ(grip->y(), 454);
    panel->CanvasToolBarResize_MouseDrag(grip, 5, -31); // pulled up by 40
    EXPECT_EQ(grip->y(), 414);
    panel->CanvasToolBarResize_MouseDrag(grip, 5, -500); // a large pull lands on the limit
    EXPECT_EQ(grip->y(), 569 - 350 - 18);
    const QRect atLimit = panel->ImageBrowser1()->geometry();
    panel->CanvasToolBarResize_MouseDrag(grip, 5, -10); // still upward: nothing
    EXPECT_EQ(panel->ImageBrowser1()->geometry(), atLimit);
    const int draws = panel->drawPreviewCount();
    panel->lastY = 7;
    panel->CanvasToolBarResize_MouseUp(grip, 5, 9);
    EXPECT_EQ(panel->lastY, 0);
    EXPECT_EQ(panel->drawPreviewCount(), draws + 1);
}

TEST_F(EditorFixture, TheSplitterFollowsThePointer)
{
    panel->show();
    QApplication::processEvents();
    EditorCanvas* grip = panel->CanvasToolBarResize();
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(9, 9));
    QMouseEvent move(QEvent::MouseMove, QPointF(9, -21), grip->mapToGlobal(QPointF(9, -21)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grip, &move);
    EXPECT_EQ(grip->y(), 424);
    EXPECT_EQ(panel->relativeY, 9);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(9, 9));
    EXPECT_EQ(panel->lastY, 0);
}

TEST_F(EditorFixture, ResizedWaitsForTheSizeToSettleAndRefreshesTheHeader)
{
    openPanel();
    QSignalSpy resized(&panel->anchors(), &ControlAnchors::Resized);
    const int draws = panel->drawPreviewCount();
    resizePanel(1100, 600);
    resizePanel(1150, 600);
    EXPECT_EQ(panel->drawPreviewCount(), draws + 2); // Resizing redraws at each step
    ASSERT_TRUE(resized.wait(5000));
    EXPECT_EQ(host.headerRefreshes, 1);
    EXPECT_EQ(panel->CanvasSpreadTools()->x(), static_cast<int>(40 + (1150 - 396) / 2.0 - 105));
}

TEST_F(EditorFixture, ResizedDoesNothingWhileTheAlbumIsRendered)
{
    openPanel();
    host.rendering = true;
    resizePanel(1300, 600);
    panel->CanvasSpreadTools()->move(5, 0);
    const int draws = panel->drawPreviewCount();
    panel->Event_Resized();
    EXPECT_EQ(panel->CanvasSpreadTools()->x(), 5);
    EXPECT_EQ(panel->drawPreviewCount(), draws);
    EXPECT_EQ(host.headerRefreshes, 0);
    panel->Event_Resizing(); // still re-centres
    EXPECT_NE(panel->CanvasSpreadTools()->x(), 5);
}

TEST_F(EditorFixture, ResizedBeforeOpeningLeavesTheHeaderAlone)
{
    panel->show();
    QApplication::processEvents();
    const int draws = panel->drawPreviewCount();
    panel->Event_Resized();
    EXPECT_EQ(host.headerRefreshes, 0);
    EXPECT_EQ(panel->drawPreviewCount(), draws + 1);
}

TEST_F(EditorFixture, InCropModeTheCropPanelFillsTheEditorAtEverySize)
{
    panel->show();
    QApplication::processEvents();
    panel->CCCrop1()->setGeometry(0, 0, panel->width(), panel->height());
    panel->anchors().retake(panel->CCCrop1());
    resizePanel(1300, 800);
    EXPECT_EQ(panel->CCCrop1()->geometry(), QRect(0, 0, 1300, 800));
}
