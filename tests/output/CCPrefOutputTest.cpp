// The Output pane of the settings as built: its controls by name and class,
// where each page's controls sit, and the two tabs.
#include "output/prefs/CCPrefOutput.h"

#include "app/Exceptions.h"

#include "editor/colours/BubblePanels.h"
#include "editor/colours/CCBGColor.h"
#include "editor/colours/CCMarginColor.h"
#include "widgets/WQRectangle.h"
#include "widgets/WQSlider.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSRadioBox.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"

#include <QApplication>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// A control's frame in the pane's coordinates.
QRect inPane(const QWidget* control, const QWidget* pane)
{
    return QRect(control->mapTo(pane, QPoint(0, 0)), control->size());
}

TEST(CCPrefOutput, SixtyThreeNamedControlsInTheirMakingOrder)
{
    CCPrefOutput pane;
    EXPECT_EQ(pane.size(), QSize(695, 564));
    QStringList names;
    std::function<void(QWidget*)> collect = [&](QWidget* parent) {
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && w->property("folvaneTabIndex").isValid()) {
                names << w->objectName();
                if (qobject_cast<PaneCanvas*>(w))
                    collect(w);
            }
        }
    };
    collect(&pane);
    EXPECT_EQ(names.size(), 63);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 63) << "each name once";
    // Reached by name and class; the wrong class under a name is refused.
    EXPECT_EQ(pane.CCBGColor1()->objectName(), "CCBGColor1");
    EXPECT_EQ(pane.WQSliderImageQuality()->max, 100);
    EXPECT_EQ(pane.WQSliderImageQuality()->min, 75);
    EXPECT_EQ(pane.WQSliderMargin()->value(), 50);
    EXPECT_EQ(pane.TextFieldSafeGuides()->textDefault(), "0.5");
    EXPECT_EQ(pane.TextFieldEditor()->cueTextDefault(), "ie Photoshop");
    EXPECT_EQ(pane.WQLabel7()->text(), "Color ");
    pane.WQLabel4()->setObjectName("WQSliderStroke");
    EXPECT_THROW(pane.WQSliderStroke(), TypeMismatchException);
}

TEST(CCPrefOutput, FramePlacesPagesChoosersAndTheUnseenQualityPair)
{
    CCPrefOutput pane;
    const struct {
        QWidget* control;
        QRect frame;
        bool shown;
    } cases[] = {
        {pane.Rectangle2(), {300, 0, 395, 562}, true},
        {pane.CanvasDesign(), {300, 445, 395, 386}, false},
        {pane.ZSButtonIconGeneral(), {0, 0, 300, 50}, true},
        {pane.ZSButtonIconDesign(), {0, 50, 300, 50}, true},
        {pane.CanvasGeneral(), {300, 0, 395, 444}, true},
        {pane.CCBubbleWindowBGColor1(), {288, 841, 125, 110}, false},
        {pane.CCBubbleWindowGeneric1(), {151, 841, 125, 112}, true},
        {pane.CCMarginColor1(), {570, 841, 125, 80}, false},
        {pane.CCBGColor1(), {425, 841, 125, 100}, false},
        {pane.TextFieldimageQuality(), {1032, 245, 40, 23}, false},
        {pane.WQSliderImageQuality(), {807, 245, 215, 23}, false},
        {pane.WQLabel4(), {722, 245, 84, 23}, false},
        // Page controls, in the pane's coordinates.
        {pane.ZSRadioBoxSaveSameFolder(), {415, 18, 265, 20}, true},
        {pane.ZSButtonPictureBrowse1(), {617, 409, 62, 23}, true},
        {pane.WQLabel13(), {330, 462, 100, 20}, true},
        {pane.ZSPopupGutterUnits(), {598, 790, 77, 23}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inPane(c.control, &pane), c.frame) << c.control->objectName().toStdString();
        EXPECT_EQ(c.control->isVisibleTo(c.control->parentWidget()), c.shown) << c.control->objectName().toStdString();
    }
    EXPECT_EQ(pane.WQLabel13()->parentWidget(), pane.CanvasDesign());
    EXPECT_EQ(pane.WQLabel3()->parentWidget(), pane.CanvasGeneral());
}

TEST(CCPrefOutput, TabsSwitchThePagesAndTheDesignPageMovesUpToShow)
{
    CCPrefOutput pane;
    pane.resize(695, 454);
    pane.show();
    EXPECT_TRUE(pane.CanvasGeneral()->isVisible());
    EXPECT_FALSE(pane.CanvasDesign()->isVisible());
    EXPECT_EQ(pane.ZSButtonIconGeneral()->state(), "down");
    EXPECT_EQ(pane.ZSButtonIconDesign()->state(), "up");

    pane.ZSButtonIconDesign()->setState("down"); // the sticky press
    emit pane.ZSButtonIconDesign()->Action();
    EXPECT_FALSE(pane.CanvasGeneral()->isVisible());
    EXPECT_TRUE(pane.CanvasDesign()->isVisible());
    EXPECT_EQ(pane.CanvasDesign()->y(), 0);
    EXPECT_EQ(inPane(pane.WQLabel13(), &pane).top(), 17) << "built at 462, seen 445 higher";
    EXPECT_EQ(pane.ZSButtonIconGeneral()->state(), "up");

    pane.ZSButtonIconGeneral()->setState("down");
    emit pane.ZSButtonIconGeneral()->Action();
    EXPECT_TRUE(pane.CanvasGeneral()->isVisible());
    EXPECT_FALSE(pane.CanvasDesign()->isVisible());
    EXPECT_EQ(pane.ZSButtonIconDesign()->state(), "up");

    emit pane.ZSButtonIconDesign()->Action();
    EXPECT_EQ(pane.CanvasDesign()->y(), 0) << "not back at 445";
}

} // namespace
