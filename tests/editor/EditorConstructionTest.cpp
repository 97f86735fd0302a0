#include "EditorTestSupport.h"

#include "ui/ControlAnchors.h"

#include <QSignalSpy>
#include <QTest>

TEST_F(EditorFixture, EveryControlExistsUnderItsNameInCreationOrder)
{
    const QStringList& order = ccZeel::creationOrder();
    EXPECT_EQ(order.size(), 76);
    for (const QString& name : order)
        EXPECT_NE(panel->findChild<QObject*>(name), nullptr) << name.toStdString();
    EXPECT_EQ(panel->CanvasPreview(), panel->CanvasPreview());
    EXPECT_EQ(panel->CanvasPreview()->objectName(), QStringLiteral("CanvasPreview"));
    EXPECT_EQ(panel->TextFieldOpacity()->parentWidget(), panel->Rectangle4());
    EXPECT_EQ(panel->ZSButtonIconDrop()->parentWidget(), panel->ImageBrowser1());
    EXPECT_EQ(panel->ZSPopupSpreads()->parentWidget(), panel->CanvasSpreadTools());
    EXPECT_EQ(panel->WQSliderMargin()->parentWidget(), panel->RectangleTools());
}

TEST_F(EditorFixture, ControlsMadeLaterLieAbove)
{
    const QObjectList children = panel->children();
    auto indexOf = [&](QObject* o) { return children.indexOf(o); };
    EXPECT_LT(indexOf(panel->CanvasPreview()), indexOf(panel->CCSpreadSelector1()));
    EXPECT_LT(indexOf(panel->CCBubbleWindowGeneric1()), indexOf(panel->CCMarginColor1()));
    EXPECT_LT(indexOf(panel->Rectangle6()), indexOf(panel->ZSButtonIconLayout()));
}

TEST_F(EditorFixture, DesignFrameAndShownState)
{
    EXPECT_EQ(panel->size(), QSize(1001, 569));
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->CanvasPreview()->geometry(), QRect(40, 50, 605, 390));
    EXPECT_EQ(panel->WQGridListboxDesigns()->geometry(), QRect(693, 53, 281, 338));
    EXPECT_EQ(panel->ImageBrowser1()->geometry(), QRect(40, 454, 946, 114));
    EXPECT_EQ(panel->ZSButtonIconDrop()->geometry(), QRect(438, 1, 112, 112)); // inside the strip
    EXPECT_EQ(panel->TextFieldMargin()->geometry(), QRect(248, 69, 25, 12));   // inside the tools panel
    for (QWidget* hidden : {static_cast<QWidget*>(panel->Label6()), static_cast<QWidget*>(panel->CCFeedback1()),
                            static_cast<QWidget*>(panel->WQButtonShuffle()), static_cast<QWidget*>(panel->WQButtonBack()),
                            static_cast<QWidget*>(panel->WQColorSelectorSpreadBackground()),
                            static_cast<QWidget*>(panel->RectangleTools()), static_cast<QWidget*>(panel->CCCrop1()),
                            static_cast<QWidget*>(panel->LabelStatus()), static_cast<QWidget*>(panel->ZSProgressBar1()),
                            static_cast<QWidget*>(panel->ZSScrollBar2()), static_cast<QWidget*>(panel->ZSScrollBar3()),
                            static_cast<QWidget*>(panel->WQSliderDouble1())})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(panel->CCBubbleWindowGeneric1()->isHidden());
    EXPECT_LT(panel->CCBubbleWindowGeneric1()->geometry().bottom(), 0);
    EXPECT_EQ(panel->ZSButtonIconLayout()->state(), QStringLiteral("down"));
    EXPECT_EQ(panel->ZSButtonIconTools()->state(), QStringLiteral("up"));
    EXPECT_EQ(panel->Timer1()->Mode(), 2);
    EXPECT_EQ(panel->Timer1()->Period(), 50);
    EXPECT_EQ(panel->TimerDelayRefresh()->Period(), 7000);
    EXPECT_EQ(panel->TimerCheckFirstSave()->Period(), 300000);
    EXPECT_EQ(panel->TimerFirstRunToolTip()->Mode(), 0);
    EXPECT_EQ(panel->TimerFuzzyLoad()->Period(), 200);
    EXPECT_TRUE(panel->ZSScrollBar2()->LiveScroll);
    EXPECT_FALSE(panel->ZSScrollBar3()->LiveScroll);
}

TEST_F(EditorFixture, FreshStateHasItsDefaults)
{
    EXPECT_TRUE(panel->ZeelEntireAlbum);
    EXPECT_EQ(panel->currentZGbeingRepositioned, -1);
    EXPECT_EQ(panel->currentZGbeingResizedFromCorner, -1);
    EXPECT_EQ(panel->currentZGbeingSlidered, -1);
    EXPECT_EQ(panel->lastX, -1);
    EXPECT_EQ(panel->lastY, -1);
    EXPECT_EQ(panel->breakoutpoint, -1);
    EXPECT_TRUE(panel->pixelationWarningFlag);
    EXPECT_EQ(panel->parentWindow, nullptr);
    EXPECT_EQ(panel->defaultTemplate, nullptr);
}

TEST_F(EditorFixture, WideningBeforeTheLayoutFollowsTheLocks)
{
    panel->show();
    QApplication::processEvents();
    auto before = [&](QWidget* w) { return w->geometry(); };
    const QRect canvas = before(panel->CanvasPreview()), strip = before(panel->ImageBrowser1()),
                label6 = before(panel->Label6()), grid = before(panel->WQGridListboxDesigns()),
                bar1 = before(panel->ZSScrollBar1()), zeel = before(panel->WQButtonZeel()),
                next = before(panel->WQButtonIconNext()), feedback = before(panel->CCFeedback1()),
                previous = before(panel->WQButtonIconPrevious()), splitter = before(panel->CanvasToolBarResize()),
                selector = before(panel->WQColorSelectorSpreadBackground()),
                spreadStrip = before(panel->CCSpreadSelector1());
    panel->anchors().setReporting(false); // the locks alone
    resizePanel(1101, 569);
    EXPECT_EQ(panel->CanvasPreview()->width(), canvas.width() + 100);
    EXPECT_EQ(panel->ImageBrowser1()->width(), strip.width() + 100);
    EXPECT_EQ(panel->Label6()->width(), label6.width() + 100);
    EXPECT_EQ(panel->WQGridListboxDesigns()->x(), grid.x() + 100);
    EXPECT_EQ(panel->ZSScrollBar1()->x(), bar1.x() + 100);
    EXPECT_EQ(panel->WQButtonZeel()->x(), zeel.x() + 100);
    EXPECT_EQ(panel->WQButtonIconNext()->x(), next.x() + 100);
    EXPECT_EQ(panel->CCFeedback1()->x(), feedback.x() + 100);
    EXPECT_EQ(panel->WQButtonIconPrevious()->geometry(), previous);
    EXPECT_EQ(panel->CanvasToolBarResize()->geometry(), splitter);
    EXPECT_EQ(panel->WQColorSelectorSpreadBackground()->geometry(), selector);
    EXPECT_EQ(panel->CCSpreadSelector1()->geometry(), spreadStrip); // a closed pop-up stays put
}

TEST_F(EditorFixture, ClickingTheImportButtonTogglesItAndRaisesAction)
{
    panel->show();
    QApplication::processEvents();
    QSignalSpy action(panel->ZSButtonIconDrop(), &ZSButtonIcon::Action);
    QTest::mouseClick(panel->ZSButtonIconDrop(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(panel->ZSButtonIconDrop()->state(), QStringLiteral("up"));
    QTest::mouseClick(panel->ZSButtonIconDrop(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(panel->ZSButtonIconDrop()->state(), QStringLiteral("down"));
    EXPECT_EQ(action.count(), 2);
}
