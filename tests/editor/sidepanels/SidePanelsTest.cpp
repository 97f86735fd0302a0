// The editor's right panel and tools, driven offscreen: a design picked in
// the grid, the style sliders dragged and released, the stroke colour picker
// answered and cancelled, the lock-border button, the press counters with
// their tips, the spread pop-up and the first-save prompt.
// Album: 4000 × 2000, two spreads, the first shown.
#include "../EditorTestSupport.h"
#include "../../model/GroupFixtures.h"

#include "app/AppContext.h"
#include "app/Answers.h"
#include "app/FirstRunTips.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "render/DisplayFlags.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr double W = 4000;
constexpr double H = 2000;

class SideHost : public FakeEditorHost {
public:
    FolvaneProject* openAlbum() const override { return album; }
    FirstSaveFlags* firstSaveFlags() override { return &flags; }
    SaveResult SaveProjectShared() override
    {
        ++saves;
        return SaveResult::Saved;
    }
    bool openTemplateWizard(ccZeel&, qint64 imageCount) override
    {
        wizards << imageCount;
        return true;
    }
    FolvaneProject* album = nullptr;
    FirstSaveFlags flags;
    int saves = 0;
    QList<qint64> wizards;
};

class SidePanels : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ModuleImage::Retina = 1.0;
        album.setWidth(W);
        album.setHeight(H);
        album.DPI = 300;
        for (int i = 0; i < 2; ++i) {
            SpreadPtr s = Spread::create();
            s->vqp = &album;
            s->Order = i;
            album.Spreads << s;
        }
        m_savedProject = appContext().currentProject;
        appContext().currentProject = [this] { return &album; };
        sideHost.album = &album;
        panel->show();
        QApplication::processEvents();
        panel->Event_Open(&sideHost);
        panel->loadFolvaneProjectCurrentSpread(0, false);
        QObject::connect(panel.get(), &ccZeel::undoStateRecorded, [this](const QString& l) { labels << l; });
        QObject::connect(panel.get(), &ccZeel::beep, [this] { ++beeps; });
    }
    void TearDown() override
    {
        Answers::setTestHook({});
        appContext().currentProject = m_savedProject;
        EditorFixture::TearDown();
    }
    Spread& spread() { return *panel->currentSpread; }

    // n pictures of 400 × 300 in `layout`, `width` wide, at (left, top).
    ZeelGroupPtr addGroup(int n, const QString& layout, double left, double top, double width)
    {
        std::vector<GroupFixtures::ItemShape> items(n, GroupFixtures::ItemShape{400, 300});
        ZeelGroupPtr g = GroupFixtures::group(items, layout, width);
        g->getOutputSizes(true);
        g->setHeight(g->baseLayer->Height);
        g->left = left;
        g->top = top;
        spread().ZeelGroups.append(g);
        spread().ResetZGIndexes();
        return g;
    }
    ZeelGroupPtr textGroup()
    {
        ZeelGroupPtr g = addGroup(1, "1/0", 0, 0, 500);
        g->baseLayer->sublayers[0]->ImagePath = Layer::kTextLayerMarker + QStringLiteral("hello");
        return g;
    }
    void dragSlider(QWidget* slider, double fraction)
    {
        const QPoint from(7, slider->height() / 2);
        const QPoint to(7 + int((slider->width() - 15) * fraction), slider->height() / 2);
        QTest::mousePress(slider, Qt::LeftButton, {}, from);
        QTest::mouseMove(slider, (from + to) / 2);
        QTest::mouseMove(slider, to);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
    }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }

    FolvaneProject album;
    SideHost sideHost;
    QStringList labels;
    int beeps = 0;

private:
    std::function<FolvaneProject*()> m_savedProject;
};

} // namespace

TEST_F(SidePanels, ADesignPickedInTheGridKeepsItsCentreWithinTheAlbum)
{
    // Two 4:3 pictures: "2/0" is 8:3 wide, "2|0" 2:3 tall.
    const ZeelGroupPtr g = addGroup(2, "2/0", 200, 300, 1000);
    g->selected = true;
    panel->currentZG = g;
    panel->setRightPanelState("layouts");
    panel->getPossibleZeellayouts(false, -1);
    WQGridListbox* grid = panel->WQGridListboxDesigns();
    auto rowOf = [grid](const QString& layout) {
        for (int row = 0; row < grid->ListCount(); ++row)
            if (grid->CellTag(row, 0) && grid->CellTag(row, 0)->layoutString == layout)
                return row;
        return -1;
    };
    auto pick = [grid](int row) {
        grid->setScrollPosition(row);
        QApplication::processEvents();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->positionRect(row, 0).center());
    };
    ASSERT_GE(rowOf("2|0"), 0);
    const double cx = g->left + g->width() / 2;

    pick(rowOf("2|0"));
    EXPECT_EQ(g->LayoutCode, QStringLiteral("2|0"));
    // The longer side takes the largest size (1000); tall now, so the top
    // would leave the album and is clamped to 0.
    EXPECT_NEAR(g->height(), 1000, 1);
    EXPECT_NEAR(g->width(), 666.67, 1);
    EXPECT_NEAR(g->left + g->width() / 2, cx, 1);
    EXPECT_DOUBLE_EQ(g->top, 0);
    EXPECT_NEAR(g->oldWidth, 1000, 1) << "the largest width the group has had";

    pick(rowOf("2/0"));
    EXPECT_NEAR(g->width(), 1000, 1) << "back to its earlier size";
    EXPECT_NEAR(g->height(), 375, 1);
    EXPECT_NEAR(g->left + g->width() / 2, cx, 1);
    EXPECT_TRUE(labels.isEmpty()) << "choosing a design records nothing";

    // The custom cell opens the wizard for the group and changes nothing.
    const double widthBefore = g->width();
    WQCellRef custom = std::make_shared<WQCell>();
    custom->layoutString = QStringLiteral("Custom");
    panel->WQGridListboxDesigns_CellSelected(custom, 3);
    EXPECT_EQ(sideHost.wizards, QList<qint64>{2});
    EXPECT_EQ(g->LayoutCode, QStringLiteral("2/0"));
    EXPECT_DOUBLE_EQ(g->width(), widthBefore);
    panel->currentZG.reset();
    panel->WQGridListboxDesigns_CellSelected(custom, 3);
    EXPECT_EQ(sideHost.wizards.size(), 1) << "nothing without a current group";
}

TEST_F(SidePanels, AGroupCutDownByTheAlbumForOneDesignGetsItsSizeBackWithTheNext)
{
    // 3000 wide in "2/0" (8:3); "2|0" (2:3) would be 3000 high, but the
    // album is 2000 high.
    const ZeelGroupPtr g = addGroup(2, "2/0", 500, 400, 3000);
    g->selected = true;
    panel->currentZG = g;
    panel->setRightPanelState("layouts");
    panel->getPossibleZeellayouts(false, -1);
    WQGridListbox* grid = panel->WQGridListboxDesigns();
    auto pick = [&](const QString& layout) {
        for (int row = 0; row < grid->ListCount(); ++row)
            if (grid->CellTag(row, 0) && grid->CellTag(row, 0)->layoutString == layout)
                panel->WQGridListboxDesigns_CellSelected(grid->CellTag(row, 0), row);
    };
    const QSizeF start(g->width(), g->height());
    pick(QStringLiteral("2|0"));
    EXPECT_NEAR(g->height(), H, 1) << "cut by the album's height";
    pick(QStringLiteral("2/0"));
    EXPECT_NEAR(g->width(), start.width(), 1) << "back to the size it had";
    EXPECT_NEAR(g->height(), start.height(), 1);
}

TEST_F(SidePanels, TheDesignsScrollBarFollowsTheGrid)
{
    WQGridListbox* grid = panel->WQGridListboxDesigns();
    EXPECT_TRUE(grid->forDesignLayouts);
    panel->WQGridListboxDesigns_gridCountChanged(0);
    EXPECT_EQ(panel->ZSScrollBar3()->Maximum(), 0) << "every row in view";
    const ZeelGroupPtr g = addGroup(5, "2|1|2", 0, 0, 2000);
    panel->currentZG = g;
    panel->getPossibleZeellayouts(false, -1);
    const qint64 hidden = qint64(double(grid->ListCount()) - double(grid->height()) / grid->DefaultRowHeight());
    EXPECT_EQ(panel->ZSScrollBar3()->Maximum(), hidden * 20);
    grid->setScrollPosition(2);
    EXPECT_FALSE(panel->WQGridListboxDesigns_MouseWheel(0, 0, 0, -120));
    EXPECT_EQ(panel->ZSScrollBar3()->Value(), std::min<qint64>(40, panel->ZSScrollBar3()->Maximum()));
    panel->ZSScrollBar3()->hide();
    panel->WQGridListboxDesigns_MouseEnter();
    EXPECT_FALSE(panel->ZSScrollBar3()->isHidden()) << "a group of more than two images";
}

TEST_F(SidePanels, SliderDragsStyleTheSelectionAndReleasesRecordOneState)
{
    panel->setRightPanelState("tools");
    QApplication::processEvents();
    const ZeelGroupPtr a = addGroup(2, "2/0", 0, 0, 1000);
    const ZeelGroupPtr notSelected = addGroup(1, "1/0", 2000, 0, 500);
    const ZeelGroupPtr text = textGroup();
    // Two items, the first a text layer: the opacity slider's looser test
    // leaves it alone, the others change it.
    const ZeelGroupPtr textFirst = addGroup(2, "2/0", 0, 1000, 1000);
    textFirst->baseLayer->sublayers[0]->ImagePath = Layer::kTextLayerMarker + QStringLiteral("x");
    for (const ZeelGroupPtr& g : {a, text, textFirst})
        g->selected = true;
    panel->currentZG = notSelected;

    dragSlider(panel->WQSliderRoundedCorners(), 1.2); // past the end
    dragSlider(panel->WQSliderOpacity(), 0.5);
    dragSlider(panel->WQSliderStroke(), 1.0);
    EXPECT_EQ(labels, (QStringList{"Adjusting corners", "Adjusting opacity", "Adjusting stroke"}));
    EXPECT_DOUBLE_EQ(a->roundedCorner, 250);
    EXPECT_EQ(panel->TextFieldCorner()->text(), QStringLiteral("250"));
    EXPECT_DOUBLE_EQ(a->overallTransparency, panel->WQSliderOpacity()->value());
    EXPECT_GT(a->overallTransparency, 0);
    EXPECT_EQ(a->insideStrokeWidth, 30);
    EXPECT_DOUBLE_EQ(a->t->insideStrokeWidth, 30);
    EXPECT_DOUBLE_EQ(textFirst->roundedCorner, 250);
    EXPECT_EQ(textFirst->insideStrokeWidth, 30);
    EXPECT_DOUBLE_EQ(textFirst->overallTransparency, 0);
    for (const ZeelGroupPtr& untouched : {notSelected, text}) {
        EXPECT_DOUBLE_EQ(untouched->roundedCorner, 0);
        EXPECT_DOUBLE_EQ(untouched->overallTransparency, 0);
        EXPECT_EQ(untouched->insideStrokeWidth, 0);
    }

    // A selected group without a template is styled all the same, and the
    // rest of the selection too; the margin slider lays them out.
    a->t.reset();
    panel->WQSliderMargin()->setValue(80);
    EXPECT_DOUBLE_EQ(a->margin, 80);
    EXPECT_DOUBLE_EQ(textFirst->margin, 80);

    // Released with no current group: a beep, nothing recorded.
    for (const ZeelGroupPtr& g : spread().ZeelGroups)
        g->selected = false;
    panel->currentZG.reset();
    labels.clear();
    dragSlider(panel->WQSliderMargin(), 0.2);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(labels.isEmpty()) << labels.join(",").toStdString();
}

TEST_F(SidePanels, WithoutASpreadTheSlidersShowOnlyTheirField)
{
    const int redraws = panel->drawPreviewCount();
    panel->currentSpread.reset();
    panel->WQSliderRoundedCorners()->setValue(20);
    panel->WQSliderStroke()->setValue(12);
    panel->WQSliderOpacity()->setValue(40);
    EXPECT_EQ(panel->TextFieldCorner()->text(), QStringLiteral("0"));
    EXPECT_EQ(panel->TextFieldStroke()->text(), QStringLiteral("12"));
    EXPECT_EQ(panel->TextFieldOpacity()->text(), QStringLiteral("40"));
    EXPECT_EQ(panel->drawPreviewCount(), redraws);
}

TEST_F(SidePanels, TheLockBorderButtonGivesTheBorderTheMargin)
{
    const ZeelGroupPtr g = addGroup(2, "2/0", 0, 0, 1000);
    g->selected = true;
    panel->WQSliderMargin()->setValue(40);
    EXPECT_DOUBLE_EQ(g->border, 0);
    panel->WQButtonlockBorder_action();
    EXPECT_DOUBLE_EQ(g->border, 40);
    EXPECT_DOUBLE_EQ(panel->WQSliderBorder()->value(), 40);
    EXPECT_EQ(panel->TextFieldBorder()->text(), QStringLiteral("40"));
    EXPECT_TRUE(panel->WQSliderMargin()->joinedTop);
    EXPECT_TRUE(panel->WQSliderBorder()->joinedBottom);
    EXPECT_TRUE(labels.isEmpty());
    EXPECT_EQ(panel->WQButtonlockBorder()->Caption(), QStringLiteral("unlock"));
}

TEST_F(SidePanels, TheStrokePickerStartsAtTheFirstSelectedGroup)
{
    QList<ZeelGroupPtr> groups;
    for (int i = 0; i < 3; ++i) {
        groups << addGroup(1, "1/0", 500.0 * i, 0, 400);
        groups.last()->strokeColor = Color::rgb(10 * (i + 1), 0, 0);
        groups.last()->selected = i != 0;
    }
    groups[2]->baseLayer->sublayers[0]->ImagePath = Layer::kTextLayerMarker + QStringLiteral("t");
    QList<QColor> startedAt;
    std::optional<QColor> answer = QColor(0, 128, 255);
    Answers::setTestHook([&](const Question& q) {
        Answer a;
        if (q.kind != Question::Kind::Colour)
            return a;
        startedAt << q.colour;
        EXPECT_EQ(q.text, QStringLiteral("Choose a stroke color"));
        a.accepted = answer.has_value();
        a.colour = answer.value_or(QColor());
        return a;
    });

    click(panel->WQColorSelectorStroke());
    ASSERT_EQ(startedAt.size(), 1) << "asked once";
    EXPECT_EQ(startedAt[0], QColor(20, 0, 0));
    for (int i : {1, 2}) {
        EXPECT_EQ(groups[i]->strokeColor.toQColor(), QColor(0, 128, 255)) << i;
        EXPECT_EQ(groups[i]->t->strokeColor.toQColor(), QColor(0, 128, 255)) << i;
    }
    EXPECT_EQ(groups[0]->strokeColor.toQColor(), QColor(10, 0, 0));
    EXPECT_EQ(panel->WQColorSelectorStroke()->c, QColor(0, 128, 255));
    EXPECT_EQ(labels, QStringList{"Changed stroke color"});

    // Cancelled: nothing changes, nothing is recorded.
    answer.reset();
    groups[1]->strokeColor = Color::rgb(1, 2, 3);
    click(panel->WQColorSelectorStroke());
    EXPECT_EQ(startedAt.size(), 2);
    EXPECT_EQ(groups[1]->strokeColor.toQColor(), QColor(1, 2, 3));
    EXPECT_EQ(groups[2]->strokeColor.toQColor(), QColor(0, 128, 255));
    EXPECT_EQ(labels.size(), 1);

    // No selected group: no picker, the state still recorded.
    for (const ZeelGroupPtr& g : groups)
        g->selected = false;
    click(panel->WQColorSelectorStroke());
    EXPECT_EQ(startedAt.size(), 2);
    EXPECT_EQ(labels.size(), 2);
}

TEST_F(SidePanels, PressCountersReadNonNumbersAsZeroAndShowTheirTips)
{
    prefs->setValue("PrevSpread", "many");
    panel->loadFolvaneProjectCurrentSpread(1, false);
    click(panel->WQButtonIconPrevious());
    EXPECT_EQ(prefs->getValue("PrevSpread").toString(), QStringLiteral("1"));
    EXPECT_EQ(panel->currentSpread, album.Spreads.at(0)) << "stepped back";
    EXPECT_TRUE(sideHost.tips.isEmpty());
    panel->loadFolvaneProjectCurrentSpread(1, false);
    click(panel->WQButtonIconPrevious());
    ASSERT_EQ(sideHost.tips.size(), 1);
    EXPECT_EQ(sideHost.tips[0].tip, 7);
    EXPECT_EQ(sideHost.tips[0].heading, QStringLiteral("Spread Navigator"));

    // Mix it Up: the 5th press teaches swapping, the 100th the space bar.
    panel->WQButtonShuffle()->show();
    const struct {
        const char* stored;
        const char* next;
        int tip;
    } cases[] = {{"", "1", -1}, {"abc", "1", -1}, {"4", "5", 2}, {"5.7", "6", -1}, {"99", "100", 4}, {"100", "101", -1}};
    for (const auto& c : cases) {
        prefs->setValue("personalMixitUpCounter", QString::fromLatin1(c.stored));
        const qsizetype before = sideHost.tips.size();
        click(panel->WQButtonShuffle());
        EXPECT_EQ(prefs->getValue("personalMixitUpCounter").toString(), QString::fromLatin1(c.next)) << c.stored;
        if (c.tip < 0) {
            EXPECT_EQ(sideHost.tips.size(), before) << c.stored;
        } else {
            ASSERT_EQ(sideHost.tips.size(), before + 1) << c.stored;
            EXPECT_EQ(sideHost.tips.last().tip, c.tip);
            EXPECT_EQ(sideHost.tips.last().arrow, QStringLiteral("SW"));
        }
    }
    // The back button counts nothing.
    panel->WQButtonBack()->show();
    click(panel->WQButtonBack());
    EXPECT_EQ(prefs->getValue("personalMixitUpCounter").toString(), QStringLiteral("101"));
}

TEST_F(SidePanels, TheSpreadPopUpOpensAndClosesTheStrip)
{
    CCSpreadSelector* strip = panel->CCSpreadSelector1();
    QMenu menu;
    EXPECT_EQ(panel->ZSPopupSpreads_PopupOptions(menu), nullptr);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_TRUE(panel->CCBubbleWindowGeneric1()->isVisible());
    EXPECT_EQ(panel->CCBubbleWindowGeneric1()->height(), strip->height() + 30);
    EXPECT_TRUE(panel->WQButtonIconPrevious()->isHidden()) << "first spread";
    EXPECT_FALSE(panel->WQButtonIconNext()->isHidden());
    EXPECT_EQ(panel->ZSPopupSpreads()->CurrentText(), album.Spreads.at(0)->Name()) << "the text stays";
    panel->ZSPopupSpreads_PopupOptions(menu);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_FALSE(panel->CCBubbleWindowGeneric1()->isVisible());
    EXPECT_TRUE(panel->CanvasPreview()->isEnabled());

    panel->loadFolvaneProjectCurrentSpread(1, false);
    panel->ZSPopupSpreads_PopupOptions(menu);
    EXPECT_FALSE(panel->WQButtonIconPrevious()->isHidden());
    EXPECT_TRUE(panel->WQButtonIconNext()->isHidden()) << "last spread";
}

TEST_F(SidePanels, TheSpreadStripClosesWhenThePointerMovesAwayOrAnotherWindowTakesTheInput)
{
    CCSpreadSelector* strip = panel->CCSpreadSelector1();
    QMenu menu;
    const auto moveTo = [&](QWidget* over, const QPoint& local) {
        QMouseEvent move(QEvent::MouseMove, local, over->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(over, &move);
    };
    // Opened from the pop-up, the pointer goes over the strip and back to
    // the pop-up: it stays; then away over the canvas, never having
    // crossed the strip's edge: it goes.
    panel->ZSPopupSpreads_PopupOptions(menu);
    ASSERT_TRUE(strip->isVisible());
    moveTo(strip, QPoint(strip->width() / 2, strip->height() / 2));
    moveTo(panel->ZSPopupSpreads(), QPoint(5, 5));
    EXPECT_TRUE(strip->isVisible());
    QRect zone;
    for (const QWidget* w : {static_cast<QWidget*>(strip), static_cast<QWidget*>(panel->CCBubbleWindowGeneric1()),
                             static_cast<QWidget*>(panel->ZSPopupSpreads())})
        zone = zone.united(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    QWidget* canvas = panel->CanvasPreview();
    QPoint away;
    for (const QPoint corner : {QPoint(2, 2), QPoint(canvas->width() - 3, 2), QPoint(2, canvas->height() - 3),
                                QPoint(canvas->width() - 3, canvas->height() - 3)})
        if (!zone.contains(canvas->mapToGlobal(corner)))
            away = corner;
    ASSERT_FALSE(away.isNull()) << "a place on the canvas away from the strip";
    moveTo(canvas, away);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_FALSE(panel->CCBubbleWindowGeneric1()->isVisible());

    // Another window takes the input (the quit question): it goes too.
    panel->activateWindow();
    QApplication::processEvents();
    panel->ZSPopupSpreads_PopupOptions(menu);
    ASSERT_TRUE(strip->isVisible());
    QDialog question;
    question.show();
    question.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), question.windowHandle());
    EXPECT_FALSE(strip->isVisible());
    EXPECT_FALSE(panel->CCBubbleWindowGeneric1()->isVisible());
}

TEST_F(SidePanels, TheFirstSavePromptNeedsBothTriggers)
{
    QStringList notices;
    Answers::setTestHook([&](const Question& q) {
        notices << q.text;
        return Answer{true};
    });
    // Timer first, then a reload; and a reload first, then the timer.
    for (const bool timerFirst : {true, false}) {
        sideHost.flags = {};
        notices.clear();
        sideHost.saves = 0;
        panel->FirstSavePrompt(timerFirst);
        EXPECT_TRUE(notices.isEmpty());
        panel->FirstSavePrompt(!timerFirst);
        EXPECT_EQ(notices, QStringList{"It is about time we save this project before continuing."});
        EXPECT_EQ(sideHost.saves, 1);
        EXPECT_FALSE(sideHost.flags.timerHit);
        EXPECT_TRUE(sideHost.flags.spreadHit);
    }
    // An album with a file only clears the triggers.
    album.vqp = QStringLiteral("/albums/a.Folvane");
    sideHost.flags = {true, true};
    panel->FirstSavePrompt(true);
    EXPECT_FALSE(sideHost.flags.timerHit || sideHost.flags.spreadHit);
    EXPECT_EQ(sideHost.saves, 1);
}

TEST_F(SidePanels, FieldsCommitByTabEnterAndReturn)
{
    panel->setRightPanelState("tools");
    QApplication::processEvents();
    const ZeelGroupPtr g = addGroup(2, "2/0", 0, 0, 1000);
    g->selected = true;
    const struct {
        Qt::Key key;
        const char* typed;
        double applied;
    } cases[] = {{Qt::Key_Tab, "12", 12}, {Qt::Key_Enter, "-5", 0}, {Qt::Key_Return, "12.6x", 13}};
    for (const auto& c : cases) {
        QLineEdit* field = panel->TextFieldCorner();
        field->setFocus();
        QApplication::processEvents();
        field->setText(QString::fromLatin1(c.typed));
        labels.clear();
        QTest::keyClick(field, c.key);
        EXPECT_DOUBLE_EQ(g->roundedCorner, c.applied) << c.typed;
        EXPECT_EQ(field->text(), QString::number(c.applied)) << c.typed;
        EXPECT_TRUE(panel->CanvasPreview()->hasFocus()) << c.typed;
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.first(), QStringLiteral("Adjusting corners"));
    }
}

TEST_F(SidePanels, WithoutACurrentGroupTheToolsShowTheDesignDefaults)
{
    struct Case {
        const char* name;
        const char* lock;
        const char* border;
        const char* margin;
        const char* strokeWidth;
        const char* strokeColour;
        bool linked;
        double borderValue;
        double strokeValue;
        QColor stroke;
    };
    const Case cases[] = {
        {"no lock stored: two sliders", nullptr, "12.6", "30", nullptr, nullptr, false, 13, 0, QColor(0, 0, 0)},
        {"linked", "true", "12", "40", "3", "#FF0000", true, 12, 3, QColor(255, 0, 0)},
        {"linked, any case", "TRUE", "7", "40", "2.5", nullptr, true, 7, 3, QColor(0, 0, 0)},
        {"lock off", "false", "0", "80", "30", nullptr, false, 0, 30, QColor(0, 0, 0)},
    };
    // Groups that are not selected keep their style whatever the sliders'
    // own handlers do on the way.
    const ZeelGroupPtr g = addGroup(2, "2/0", 100, 100, 800);
    g->border = 5;
    g->margin = 9;
    g->insideStrokeWidth = 4;
    panel->setRightPanelState("tools");
    QApplication::processEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* key : {"lockBorder", "borderDefault", "marginDefault", "insideStrokeWidth",
                                "strokeColorDefault"})
            prefs->DeleteValue(QString::fromLatin1(key));
        auto store = [this](const char* key, const char* value) {
            if (value)
                prefs->setValue(QString::fromLatin1(key), QString::fromLatin1(value));
        };
        store("lockBorder", c.lock);
        store("borderDefault", c.border);
        store("marginDefault", c.margin);
        store("insideStrokeWidth", c.strokeWidth);
        store("strokeColorDefault", c.strokeColour);
        panel->WQSliderDouble1()->setValue(77);
        labels.clear();

        for (int twice = 0; twice < 2; ++twice) {
            panel->rejigTools();
            WQSlider* border = panel->WQSliderBorder();
            WQSlider* margin = panel->WQSliderMargin();
            WQSliderDouble* both = panel->WQSliderDouble1();
            EXPECT_EQ(panel->WQButtonText2()->state(), QString::fromLatin1(c.linked ? "down" : "up"));
            EXPECT_EQ(border->isHidden(), c.linked);
            EXPECT_EQ(margin->isHidden(), c.linked);
            EXPECT_EQ(both->isHidden(), !c.linked);
            EXPECT_EQ(border->value(), c.borderValue);
            EXPECT_EQ(panel->TextFieldBorder()->text(), QString::fromLatin1(c.border)) << "the stored text";
            if (c.linked) {
                EXPECT_EQ(both->value(), c.borderValue);
                EXPECT_NE(panel->TextFieldMargin()->text(), QString::fromLatin1(c.margin))
                    << "the margin default is not read while linked";
            } else {
                EXPECT_EQ(both->value(), 77) << "the hidden double slider keeps its value";
                EXPECT_EQ(margin->value(), QString::fromLatin1(c.margin).toDouble());
                EXPECT_EQ(panel->TextFieldMargin()->text(), QString::fromLatin1(c.margin));
                EXPECT_FALSE(margin->joinedTop);
                EXPECT_FALSE(border->joinedBottom);
            }
            EXPECT_EQ(both->rail1Top, margin->railTopPosition);
            EXPECT_EQ(both->rail2Top, border->railTopPosition + margin->height());
            EXPECT_EQ(panel->WQSliderStroke()->value(), c.strokeValue);
            EXPECT_EQ(panel->TextFieldStroke()->text(), QString::fromLatin1(c.strokeWidth ? c.strokeWidth : ""));
            EXPECT_EQ(panel->WQColorSelectorStroke()->c, c.stroke);
        }
        EXPECT_EQ(g->border, 5);
        EXPECT_EQ(g->margin, 9);
        EXPECT_EQ(g->insideStrokeWidth, 4);
        EXPECT_TRUE(labels.isEmpty()) << "no undo state";
    }

    // Several groups left selected without a current one (a spread opened
    // so): the defaults are shown, the groups keep their style and none is
    // made current.
    const ZeelGroupPtr h = addGroup(2, "2/0", 2000, 100, 800);
    g->selected = h->selected = true;
    h->border = 6;
    prefs->setValue(QStringLiteral("lockBorder"), QStringLiteral("true"));
    prefs->setValue(QStringLiteral("borderDefault"), QStringLiteral("20"));
    panel->currentZG = nullptr;
    panel->rejigTools();
    EXPECT_EQ(panel->WQSliderDouble1()->value(), 20);
    EXPECT_EQ(panel->WQSliderMargin()->value(), 20) << "the linked margin follows the border";
    EXPECT_EQ(panel->TextFieldMargin()->text(), QStringLiteral("20"));
    EXPECT_EQ(g->border, 5);
    EXPECT_EQ(h->border, 6);
    EXPECT_EQ(g->insideStrokeWidth, 4);
    EXPECT_FALSE(panel->currentZG);
}

// Every design picked in the grid is laid out at the size it takes, so the
// group holds with its crops: scaled from its arrangement at another size,
// its margins and whole-pixel cells would stand otherwise, and a photo of
// it would be taken for another picture at the next opening. Also for a
// group whose height governed its last layout.
TEST_F(SidePanels, EveryDesignPickedInTheGridHoldsWithItsCrops)
{
    for (const bool heightGoverned : {false, true}) {
        SCOPED_TRACE(heightGoverned ? "its height governing" : "its width governing");
        spread().ZeelGroups.clear();
        const ZeelGroupPtr g = addGroup(4, "2|2", 300, 100, 3096);
        g->margin = 40;
        g->getOutputSizes(true);
        g->setHeight(g->baseLayer->Height);
        ASSERT_TRUE(g->holdsWithCrops());
        g->setDrawMaxVert(heightGoverned);
        g->selected = true;
        panel->currentZG = g;
        panel->setRightPanelState("layouts");
        panel->getPossibleZeellayouts(false, -1);
        WQGridListbox* grid = panel->WQGridListboxDesigns();
        int picked = 0;
        for (int row = 0; row < grid->ListCount(); ++row) {
            const WQCellRef cell = grid->CellTag(row, 0);
            if (!cell || cell->layoutString.compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0)
                continue;
            panel->WQGridListboxDesigns_CellSelected(cell, row);
            ++picked;
            SCOPED_TRACE(cell->layoutString.toStdString());
            EXPECT_EQ(g->LayoutCode, cell->layoutString);
            EXPECT_TRUE(g->holdsWithCrops()) << g->width() << " x " << g->height();
            EXPECT_LE(g->Right(), W + 0.5);
            EXPECT_LE(g->Bottom(), H + 0.5);
            EXPECT_GE(g->left, -0.5);
            EXPECT_GE(g->top, -0.5);
        }
        EXPECT_GT(picked, 3);
    }
}
