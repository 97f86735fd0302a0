// The geometry dialog driven offscreen through the editor's "Properties"
// command: the fields in each unit, nothing applied on opening, typing
// applied once after the pause to the group it was typed for, sizes below
// 250 pixels refused, one undo state per applied change.
#include "support/Patience.h"
#include "DialogFixture.h"

#include "../model/GroupFixtures.h"

#include "dialogs/WindowAdjustZG.h"
#include "widgets/MenuPopUp.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"

#include <QApplication>
#include <QTest>

namespace {

class AdjustDialog : public DialogFixture {
protected:
    ZeelGroupPtr addGroup(double left, double top, double width)
    {
        ZeelGroupPtr g = GroupFixtures::group({GroupFixtures::ItemShape{400, 300}}, QStringLiteral("1/0"), width);
        g->SetWidthAndCheckZGHeightBounds(100, 3000);
        g->left = left;
        g->top = top;
        spread().ZeelGroups.append(g);
        spread().ResetZGIndexes();
        return g;
    }
    WindowAdjustZG* openOn(const ZeelGroupPtr& g)
    {
        panel->currentZG = g;
        panel->ActionZGProperties();
        return dynamic_cast<WindowAdjustZG*>(panel->wazg.get());
    }
    static QString text(CCTextField* f) { return f->TextField1()->text(); }
    static void typeInto(CCTextField* f, const QString& value)
    {
        f->TextField1()->selectAll();
        QTest::keyClick(f->TextField1(), Qt::Key_Delete);
        QTest::keyClicks(f->TextField1(), value);
    }
    void chooseUnit(WindowAdjustZG* d, const QString& unit)
    {
        MenuPopUp::setTestHook([unit](QMenu& menu) -> QAction* {
            for (QAction* a : menu.actions())
                if (a->text() == unit)
                    return a;
            return nullptr;
        });
        DialogFixture::click(d->ZSPopup1());
        MenuPopUp::setTestHook({});
    }
};

TEST_F(AdjustDialog, FieldsShowTheGroupInEachUnitAndNeverMinusZero)
{
    ZeelGroupPtr g = addGroup(600.9, -0.4, 1000);
    album.Units = QStringLiteral("MM");
    WindowAdjustZG* d = openOn(g);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(d->ZSPopup1()->CurrentText(), "Millimetres") << "the album's unit";
    EXPECT_EQ(text(d->TextfieldLeft()), "50.8");
    EXPECT_EQ(text(d->TextfieldTop()), "0");
    EXPECT_EQ(d->ZSLabelStandard6()->text(), "mm");
    chooseUnit(d, "Inches");
    EXPECT_EQ(text(d->TextfieldLeft()), "2");
    EXPECT_EQ(d->ZSLabelStandard5()->text(), "in");
    chooseUnit(d, "Pixels");
    EXPECT_EQ(text(d->TextfieldLeft()), "600");
    EXPECT_EQ(g->left, 600.9) << "a unit changes what is shown, not the group";
    g->left = -10.5;
    panel->refreshSpreadSelector(panel->currentSpread);
    EXPECT_EQ(text(d->TextfieldLeft()), "-10");
    chooseUnit(d, "Inches");
    EXPECT_EQ(text(d->TextfieldLeft()), "-0.03");

    // "Properties" again presets the album's unit.
    album.Units = QString();
    openOn(g);
    EXPECT_EQ(panel->wazg.get(), static_cast<GeometryDialog*>(d)) << "the open dialog is reused";
    EXPECT_EQ(d->ZSPopup1()->CurrentText(), "Inches");
    DialogFixture::click(d->ZSButtonPicture1());
    settle();
    EXPECT_FALSE(panel->wazg) << "OK closes it";
}

TEST_F(AdjustDialog, NothingIsAppliedOnOpeningAndTypingIsAppliedOnceAfterThePause)
{
    ZeelGroupPtr g = addGroup(100, 100, 1234.6);
    album.Units = QString();
    WindowAdjustZG* d = openOn(g);
    chooseUnit(d, "Pixels");
    const double height = g->height();
    EXPECT_FALSE(d->TimerUpdateWidthHeight()->isActive());
    QTest::qWait(900);
    EXPECT_DOUBLE_EQ(g->width(), 1234.6) << "the shown 1234 is not applied without typing";
    EXPECT_TRUE(labels.isEmpty());

    typeInto(d->TextfieldWidth(), "1");
    typeInto(d->TextfieldWidth(), "12");
    typeInto(d->TextfieldWidth(), "1500");
    EXPECT_TRUE(d->TimerUpdateWidthHeight()->isActive());
    EXPECT_DOUBLE_EQ(g->width(), 1234.6) << "nothing before the pause";
    const int redraws = panel->drawPreviewCount();
    EXPECT_TRUE(QTest::qWaitFor([d] { return !d->TimerUpdateWidthHeight()->isActive(); }, Patience::kMs));
    EXPECT_DOUBLE_EQ(g->width(), 1500);
    EXPECT_DOUBLE_EQ(g->height(), height) << "only the typed field is applied";
    EXPECT_EQ(labels, QStringList{"Typing size"});
    EXPECT_GT(panel->drawPreviewCount(), redraws);
    EXPECT_EQ(text(d->TextfieldWidth()), "1500");

    typeInto(d->TextfieldLeft(), "-5");
    d->TimerUpdate_Action();
    EXPECT_EQ(g->left, 100) << "a negative position is not applied";
    typeInto(d->TextfieldLeft(), "250");
    d->TimerUpdate_Action();
    EXPECT_EQ(g->left, 250);
    EXPECT_EQ(labels, (QStringList{"Typing size", "Typing position"}));
}

TEST_F(AdjustDialog, SizesBelow250AreRefusedAndTheFieldShowsTheSizeAgain)
{
    ZeelGroupPtr g = addGroup(100, 100, 1000);
    g->persistMaxPage = true;
    WindowAdjustZG* d = openOn(g);
    chooseUnit(d, "Pixels");
    typeInto(d->TextfieldWidth(), "100");
    d->TimerUpdateWidthHeight_Action();
    EXPECT_DOUBLE_EQ(g->width(), 1000);
    EXPECT_FALSE(g->persistMaxPage);
    EXPECT_EQ(text(d->TextfieldWidth()), "1000");
    EXPECT_TRUE(labels.isEmpty()) << "nothing changed, nothing recorded";

    // Wider than the album: as wide as the album, moved back inside.
    chooseUnit(d, "Millimetres");
    typeInto(d->TextfieldWidth(), "9999");
    d->TimerUpdateWidthHeight_Action();
    EXPECT_DOUBLE_EQ(g->width(), 6000);
    EXPECT_EQ(g->left, 0);
}

TEST_F(AdjustDialog, AnotherGroupBecomingCurrentDropsThePendingEdit)
{
    ZeelGroupPtr first = addGroup(100, 100, 1000);
    ZeelGroupPtr second = addGroup(3000, 1000, 800);
    WindowAdjustZG* d = openOn(first);
    chooseUnit(d, "Pixels");
    typeInto(d->TextfieldLeft(), "700");
    // While the edit waits, a refresh keeps what was typed.
    panel->refreshSpreadSelector(panel->currentSpread);
    EXPECT_EQ(text(d->TextfieldLeft()), "700");
    panel->currentZG = second;
    panel->refreshSpreadSelector(panel->currentSpread);
    EXPECT_FALSE(d->TimerUpdate()->isActive());
    EXPECT_EQ(text(d->TextfieldLeft()), "3000");
    d->TimerUpdate_Action();
    EXPECT_EQ(first->left, 100);
    EXPECT_EQ(second->left, 3000);
    EXPECT_TRUE(labels.isEmpty());
}

} // namespace
