// Group editing on the real editor panel, driven offscreen: clicks making
// groups current, the designs grid, the rubber band, merging, mirroring,
// breaking out and removing items, and the image toolbar. Album: 6000 × 3000.
#include "support/Patience.h"
#include "../EditorTestSupport.h"
#include "../../model/GroupFixtures.h"

#include "app/AppContext.h"
#include "editor/EditorWindows.h"
#include "editor/groups/DesignCandidates.h"
#include "model/FolvaneProject.h"
#include "model/LayoutCandidates.h"
#include "model/LayoutStrings.h"
#include "model/ModuleUndoRedo.h"
#include "model/Spread.h"
#include "model/UndoEditorLink.h"
#include "render/DisplayFlags.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <thread>

namespace {

class AlbumHost : public FakeEditorHost {
public:
    FolvaneProject* openAlbum() const override { return album; }
    FolvaneProject* album = nullptr;
};

class TextDialogLog : public QObject, public TextBoxDialog {
public:
    explicit TextDialogLog(int& closed) : m_closed(closed) {}
    void setup() override {}
    void showWindow() override {}
    void closeWindow() override { ++m_closed; }

private:
    int& m_closed;
};

class GroupEditing : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ModuleImage::Retina = 1.0;
        album.setWidth(W);
        album.setHeight(H);
        album.DPI = 300;
        spread = Spread::create();
        spread->vqp = &album;
        spread->Order = 0;
        album.Spreads << spread;
        m_savedProject = appContext().currentProject;
        appContext().currentProject = [this] { return &album; };
        albumHost.album = &album;
        panel->currentSpread = spread;
        panel->show();
        QApplication::processEvents();
        panel->Event_Open(&albumHost);
        QObject::connect(panel.get(), &ccZeel::undoStateRecorded,
                         [this](const QString& label) { labels.append(label); });
        auto undo = std::make_shared<UndoEditor>();
        undo->currentGroup = [this] { return panel->currentZG; };
        undo->setCurrentGroup = [this](const ZeelGroupPtr& g) { panel->currentZG = g; };
        UndoEditorLink::install(undo);
    }
    void TearDown() override
    {
        UndoEditorLink::install(nullptr);
        appContext().currentProject = m_savedProject;
        EditorFixture::TearDown();
    }

    // n images w × h in `layout`, `width` wide, at (left, top), laid out.
    ZeelGroupPtr addGroup(int n, const QString& layout, double left, double top, double width, int w = 400,
                          int h = 300)
    {
        std::vector<GroupFixtures::ItemShape> items;
        for (int i = 0; i < n; ++i)
            items.push_back({w, h, QColor::fromHsv((40 * i) % 360, 200, 200)});
        ZeelGroupPtr g = GroupFixtures::group(items, layout, width);
        for (int i = 0; i < n; ++i)
            g->baseLayer->sublayers[i]->ImagePath = QStringLiteral("/pictures/%1%2.jpg").arg(m_next).arg(i);
        ++m_next;
        g->getOutputSizes(true);
        g->setHeight(g->baseLayer->Height);
        g->left = left;
        g->top = top;
        spread->ZeelGroups.append(g);
        spread->ResetZGIndexes();
        return g;
    }

    void redraw()
    {
        panel->DrawPreview(true, -1);
        canvas()->repaint();
    }
    EditorCanvas* canvas() const { return panel->CanvasPreview(); }
    WQGridListbox* grid() const { return panel->WQGridListboxDesigns(); }

    // The canvas point over album position (x, y).
    QPoint at(double x, double y) const
    {
        const double s = spread->spreadRTScale;
        return QPoint(int(std::ceil(spread->spreadRTLeft + x * s)), int(std::ceil(spread->spreadRTTop + y * s)));
    }
    // The spread pixel over album position (x, y), as the menu takes it.
    QPoint pixel(double x, double y) const
    {
        const QPoint p = at(x, y);
        return QPoint(int(p.x() - spread->spreadRTLeft), int(p.y() - spread->spreadRTTop));
    }
    // The spread pixel at the centre of item i as last drawn (a redraw lays
    // the items out in canvas pixels).
    static QPoint itemPixel(const ZeelGroup& g, int i)
    {
        const Layer& item = *g.baseLayer->sublayers.at(i);
        return QPoint(int(g.runTimeLeft() + item.left + item.Width / 2), int(g.runTimeTop() + item.top + item.Height / 2));
    }
    QPoint onItem(const ZeelGroup& g, int i) const
    {
        return itemPixel(g, i) + QPoint(int(spread->spreadRTLeft), int(spread->spreadRTTop));
    }
    void click(QPoint p) { QTest::mouseClick(canvas(), Qt::LeftButton, {}, p); }
    void hover(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, p, canvas()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(canvas(), &move);
    }
    void drag(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, p, canvas()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(canvas(), &move);
    }

    QStringList gridLayouts() const
    {
        QStringList layouts;
        for (int row = 0; row < grid()->ListCount(); ++row)
            if (const WQCellRef cell = grid()->CellTag(row, 0))
                layouts << cell->layoutString;
        return layouts;
    }
    qint64 selectedRow() const
    {
        for (int row = 0; row < grid()->ListCount(); ++row)
            if (grid()->isCellSelected(row, 0))
                return row;
        return -1;
    }
    static QStringList paths(const ZeelGroup& g)
    {
        QStringList list;
        for (const LayerPtr& item : g.baseLayer->sublayers)
            list << item->ImagePath.section(QLatin1Char('/'), -1);
        return list;
    }
    // The entry of a context menu built at album position (x, y).
    QAction* entry(QMenu& menu, const QString& caption)
    {
        for (QAction* a : menu.actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }

    static constexpr double W = 6000;
    static constexpr double H = 3000;
    GroupFixtures::AlbumScope open{W, H, 0, 300};
    FolvaneProject album;
    AlbumHost albumHost;
    SpreadPtr spread;
    QStringList labels;
    std::function<FolvaneProject*()> m_savedProject;
    int m_next = 0;
};

TEST_F(GroupEditing, ClicksMakeAGroupCurrentAndShowItsStyleWithoutApplyingIt)
{
    const ZeelGroupPtr a = addGroup(2, "2/0", 300, 300, 1500);
    a->margin = 12;
    a->border = 25;
    a->insideStrokeWidth = 3;
    a->strokewidth = 9;
    a->roundedCorner = 7.5;
    a->strokeColor = Color::rgb(10, 20, 30);
    const ZeelGroupPtr b = addGroup(1, "1/0", 3000, 400, 1500);
    b->margin = 40;
    b->border = 5;
    auto text = std::make_shared<TextPicture>();
    text->left = 100;
    text->top = 2500;
    text->width = 300;
    text->height = 100;
    text->selected = true;
    spread->txt << text;
    redraw();
    int closed = 0;
    TextDialogLog dialog(closed);
    panel->wfd = GuardedWindow<TextBoxDialog>(&dialog);

    click(at(3500, 800));
    EXPECT_EQ(panel->currentZG, b);
    EXPECT_EQ(panel->TextFieldMargin()->text(), QStringLiteral("40"));
    EXPECT_TRUE(gridLayouts().isEmpty()) << "a one-image group has no designs";
    EXPECT_FALSE(text->selected);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(panel->wfd);

    click(at(1000, 700));
    EXPECT_EQ(panel->currentZG, a);
    EXPECT_EQ(a->spreadIndex, 0);
    EXPECT_TRUE(a->selected);
    EXPECT_FALSE(b->selected);
    EXPECT_EQ(panel->TextFieldMargin()->text(), QStringLiteral("12"));
    EXPECT_EQ(panel->WQSliderMargin()->value(), 12);
    EXPECT_EQ(panel->TextFieldBorder()->text(), QStringLiteral("25"));
    EXPECT_EQ(panel->WQSliderBorder()->value(), 25);
    EXPECT_EQ(panel->TextFieldStroke()->text(), QStringLiteral("3")) << "the inside stroke, not strokewidth";
    EXPECT_EQ(panel->WQSliderStroke()->value(), 3);
    EXPECT_EQ(panel->TextFieldCorner()->text(), QStringLiteral("7.5"));
    EXPECT_EQ(panel->WQSliderRoundedCorners()->value(), 8) << "the slider rounds what it shows";
    EXPECT_EQ(a->roundedCorner, 7.5);
    EXPECT_EQ(panel->WQColorSelectorStroke()->c, QColor(10, 20, 30));
    EXPECT_EQ(b->margin, 40) << "showing a value never applies it";
    EXPECT_EQ(b->border, 5);
    ModuleImage::getImageLayouts(2);
    EXPECT_EQ(gridLayouts(), ModuleImage::currentImageLayouts());
    ASSERT_GE(selectedRow(), 0);
    EXPECT_EQ(gridLayouts().at(selectedRow()), a->LayoutCode);
    EXPECT_EQ(ModuleImage::currentImageLayout(), a->LayoutCode);
    EXPECT_FALSE(panel->gettingLayouts);
    EXPECT_TRUE(labels.isEmpty());

    // Adding to the selection keeps the others selected and restyles none;
    // picking the current group again changes nothing.
    panel->setCurrentZeelGroup(1, false, false, -1);
    EXPECT_TRUE(a->selected);
    EXPECT_TRUE(b->selected);
    EXPECT_EQ(a->margin, 12);
    panel->setCurrentZeelGroup(1, false, true, -1);
    EXPECT_TRUE(a->selected) << "the same group again: no switch";
    panel->setCurrentZeelGroup(2, false, true, -1);
    panel->setCurrentZeelGroup(-1, true, true, -1);
    EXPECT_EQ(panel->currentZG, b);
    EXPECT_TRUE(a->selected);
}

TEST_F(GroupEditing, OpeningASpreadMakesItsSelectedOrBottomGroupCurrent)
{
    const ZeelGroupPtr a = addGroup(2, "2/0", 300, 300, 1500);
    const ZeelGroupPtr b = addGroup(1, "1/0", 3000, 400, 1500);
    struct Case {
        bool aSelected, bSelected;
        ZeelGroupPtr current;
    } cases[] = {{false, false, a}, {false, true, b}, {true, true, nullptr}};
    for (const Case& c : cases) {
        a->selected = c.aSelected;
        b->selected = c.bSelected;
        panel->loadFolvaneProjectCurrentSpread(0, false);
        EXPECT_EQ(panel->currentZG, c.current);
        // The designs are drawn beside the window, the spread shown first.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !panel->designsComing(); }, Patience::kMs));
        EXPECT_EQ(!gridLayouts().isEmpty(), c.current == a);
    }
    EXPECT_TRUE(a->selected && b->selected) << "a selection of several stays";
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(GroupEditing, TheDesignsGridOffersEveryCandidateAndACustomCellForFourToForty)
{
    for (const int n : {3, 4, 40, 41}) {
        spread->ZeelGroups.clear();
        const ZeelGroupPtr g = addGroup(n, ModuleImage::getDefaultLayoutString(n), 300, 300, 2000, 60, 40);
        panel->currentZG = g;
        panel->getPossibleZeellayouts(false, -1);
        ModuleImage::getImageLayouts(n);
        QStringList expected = ModuleImage::currentImageLayouts();
        if (n >= 4 && n <= 40)
            expected << QStringLiteral("custom");
        EXPECT_EQ(gridLayouts(), expected) << n;
        EXPECT_EQ(panel->possibleZeellayouts.size(), ModuleImage::currentImageLayouts().size()) << n;
        if (expected.contains(g->LayoutCode)) {
            EXPECT_EQ(gridLayouts().value(selectedRow()), g->LayoutCode) << n;
        }
    }
}

TEST_F(GroupEditing, AWantedRatioPicksTheNearestDesignAndTheGroupTakesIt)
{
    const ZeelGroupPtr g = addGroup(2, "2/0", 300, 300, 2000);
    const QImage before = g->baseLayer->sublayers[0]->origPicture();
    panel->currentZG = g;
    // 2/0 of two 4:3 pictures is 8:3 wide, 2|0 is 3:8 tall.
    panel->getPossibleZeellayouts(false, 0.3);
    EXPECT_EQ(g->LayoutCode, QStringLiteral("2|0"));
    EXPECT_EQ(gridLayouts().value(selectedRow()), QStringLiteral("2|0"));
    panel->getPossibleZeellayouts(false, 20);
    EXPECT_EQ(g->LayoutCode, gridLayouts().first()) << "none within 10: the first";
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(ModuleImage::currentImageLayout(), g->LayoutCode);

    // A layout string that is no candidate selects nothing and stays.
    g->LayoutCode = QStringLiteral("2|0|0");
    grid()->setScrollPosition(1);
    panel->getPossibleZeellayouts(false, -1);
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_EQ(g->LayoutCode, QStringLiteral("2|0|0"));
    EXPECT_EQ(grid()->ScrollPosition(), 0);
    EXPECT_EQ(g->baseLayer->sublayers[0]->origPicture().size(), before.size()) << "the group keeps its pictures";

    // A group maximised to the spread sees its designs from narrow to wide.
    spread->ZeelGroups.clear();
    const ZeelGroupPtr wide = addGroup(5, "2|1|2", 0, 0, 3000);
    wide->persistMaxSpread = true;
    panel->currentZG = wide;
    panel->getPossibleZeellayouts(false, -1);
    double last = 0;
    for (const QImage& thumbnail : panel->possibleZeellayouts) {
        const double ratio = double(thumbnail.width()) / thumbnail.height();
        EXPECT_GE(ratio, last);
        last = ratio;
    }
    EXPECT_EQ(gridLayouts().value(selectedRow()), QStringLiteral("2|1|2"));

    // No group, or a group of one: the grid empties.
    panel->currentZG.reset();
    panel->getPossibleZeellayouts(false, -1);
    EXPECT_EQ(grid()->ListCount(), 0);
    EXPECT_FALSE(panel->gettingLayouts);
}

TEST_F(GroupEditing, ClickingADesignGivesItToTheGroupAboutItsCentre)
{
    const ZeelGroupPtr g = addGroup(2, "2/0", 1000, 1000, 2000);
    redraw();
    click(at(1500, 1100));
    ASSERT_EQ(panel->currentZG, g);
    const int row = int(gridLayouts().indexOf(QStringLiteral("2|0")));
    ASSERT_GE(row, 0);
    const double centreX = g->CenterHorizontal(), centreY = g->CenterVertical();
    grid()->setScrollPosition(0);
    const QRect cell(0, row * grid()->DefaultRowHeight(), grid()->Width(), grid()->DefaultRowHeight());
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(g->LayoutCode, QStringLiteral("2|0"));
    EXPECT_LT(g->width(), g->height()) << "the tall design makes the group tall";
    EXPECT_NEAR(g->CenterHorizontal(), centreX, 1);
    EXPECT_NEAR(g->CenterVertical(), centreY, 1);
    EXPECT_TRUE(labels.isEmpty());
}

// A grid filled for one group, or for this group at another count, is never
// applied to the group current now: the click gives nothing and the grid is
// built again for the group as it is.
TEST_F(GroupEditing, AClickOnDesignsBuiltForAnotherGroupOrCountGivesNothing)
{
    struct Case {
        const char* name;
        bool sameGroup; // the group itself loses a photo, else another is made current
    };
    for (const Case c : {Case{"another group", false}, Case{"another count", true}}) {
        SCOPED_TRACE(c.name);
        spread->ZeelGroups.clear();
        const ZeelGroupPtr shown = addGroup(4, "2/2", 300, 300, 2000);
        const ZeelGroupPtr other = addGroup(3, "3/0", 300, 1500, 2000);
        panel->currentZG = shown;
        panel->getPossibleZeellayouts(false, -1);
        const QStringList stale = gridLayouts();
        ASSERT_GE(stale.size(), 2);
        ZeelGroupPtr target = other;
        if (c.sameGroup) {
            shown->baseLayer->sublayers.removeLast();
            target = shown;
        }
        panel->currentZG = target;
        const QString before = target->LayoutCode;
        const int row = int(stale.indexOf(stale.value(0) == before ? stale.value(1) : stale.value(0)));
        grid()->DeselectAllSILENT();
        grid()->SelectCell(row, 0, true);
        EXPECT_EQ(target->LayoutCode, before) << "a design built for four photos";
        ModuleImage::getImageLayouts(3);
        QStringList expected = ModuleImage::currentImageLayouts();
        QStringList listed = gridLayouts();
        listed.removeAll(QStringLiteral("custom"));
        EXPECT_EQ(listed, expected) << "the grid lists the designs of the group as it is";

        // Built for it, the grid's designs are given as before.
        const int fresh = int(gridLayouts().indexOf(expected.value(0) == before ? expected.value(1) : expected.value(0)));
        ASSERT_GE(fresh, 0);
        grid()->DeselectAllSILENT();
        grid()->SelectCell(fresh, 0, true);
        EXPECT_EQ(target->LayoutCode, gridLayouts().at(fresh));
    }
}

// A group laid out on a worker (an album being read, the grid's own drawing)
// while the grid is built for the current group leaves the grid listing the
// current group's designs only, starting from the first candidate.
TEST_F(GroupEditing, AGroupLaidOutOnAWorkerPutsNoDesignOfItsCountInTheGrid)
{
    const ZeelGroupPtr g = addGroup(3, "3/0", 300, 300, 2000);
    const ZeelGroupPtr lone = addGroup(1, "1/0", 300, 1500, 600);
    ModuleImage::getImageLayouts(3);
    const QStringList candidates = ModuleImage::currentImageLayouts();
    std::thread([&] { lone->getOutputSizes(false); }).join();
    EXPECT_EQ(DesignCandidates::candidateSequence(), candidates);

    // On the GUI thread a layout run still moves the grid's cursor.
    lone->getOutputSizes(false);
    EXPECT_EQ(ModuleImage::currentImageLayout(), QStringLiteral("1/0"));
}

TEST_F(GroupEditing, TheRubberBandSelectsWhatItsSamplesTouch)
{
    // Canvas frames set by hand: four groups, one far away.
    const auto frame = [](const ZeelGroupPtr& g, int l, int t, int w, int h) {
        g->setRunTimeLeft(l);
        g->setRunTimeTop(t);
        g->setRunTimeWidth(w);
        g->setRunTimeHeight(h);
    };
    ZeelGroupPtr g[4];
    for (auto& group : g)
        group = addGroup(1, "1/0", 0, 0, 500);
    const auto band = [this](int l, int t, int w, int h) {
        panel->sr = std::make_shared<SelectionRectangle>(SelectionRectangle{h, l, t, w, l, t});
        panel->SelectZGfromSR();
    };
    // Columns 0, 10 and 20 of a band 25 wide: a group right of 20 and one
    // between two columns are not touched, though inside the band.
    frame(g[0], 21, 0, 9, 9);
    frame(g[1], 11, 0, 8, 9);
    frame(g[2], 20, 0, 10, 10);
    frame(g[3], 500, 500, 10, 10);
    band(0, 0, 25, 0);
    EXPECT_FALSE(g[0]->selected);
    EXPECT_FALSE(g[1]->selected);
    EXPECT_TRUE(g[2]->selected);
    EXPECT_EQ(panel->currentZG, g[2]);

    // Found in scan order 3, 0, 2: the first found becomes current, the
    // Mix it Up positions run from the first to the last found.
    for (auto& group : g)
        group->selected = false;
    panel->currentZG.reset();
    frame(g[3], 0, 0, 10, 10);
    frame(g[0], 50, 0, 5, 5);
    frame(g[2], 50, 40, 5, 5);
    frame(g[1], 500, 500, 5, 5);
    auto text = std::make_shared<TextPicture>();
    text->selected = true;
    text->width = 10;
    text->height = 10;
    spread->txt << text;
    band(0, 0, 60, 60);
    EXPECT_EQ(panel->currentZG, g[3]);
    EXPECT_EQ(panel->zgMixItUpStart, 3);
    EXPECT_EQ(panel->zgMixItUpReverse, 2);
    EXPECT_FALSE(text->selected) << "groups come before text boxes";

    // With a group current the touched groups join; nothing else moves.
    band(900, 900, 0, 0);
    EXPECT_FALSE(g[3]->selected) << "a band touching nothing clears the groups";
    EXPECT_FALSE(panel->currentZG);
    panel->currentZG = g[1];
    band(0, 0, 60, 60);
    EXPECT_EQ(panel->currentZG, g[1]);
    EXPECT_EQ(panel->zgMixItUpStart, 3);
    EXPECT_TRUE(g[0]->selected && g[2]->selected && g[3]->selected);

    // On a spread without groups, selected text boxes stay selected.
    spread->ZeelGroups.clear();
    text->selected = true;
    band(900, 900, 0, 0);
    EXPECT_TRUE(text->selected);
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(GroupEditing, AGroupDraggedOntoAnotherJoinsIt)
{
    const ZeelGroupPtr target = addGroup(3, "1|2", 3000, 400, 1500);
    const ZeelGroupPtr dragged = addGroup(2, "2/0", 300, 300, 1500);
    target->left = (W / 2 - target->width()) / 2 + W / 2; // centred on the right page
    target->top = (H - target->height()) / 2;
    const QStringList before = paths(*target) + paths(*dragged);
    redraw();
    const QPoint from = at(1000, 500);
    const QPoint over = at(target->CenterHorizontal(), target->CenterVertical());
    QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
    for (const QPoint& p : {from + QPoint(3, 3), over, over + QPoint(1, 1)})
        drag(p);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, over + QPoint(1, 1));
    ASSERT_EQ(spread->ZeelGroups.size(), 1);
    EXPECT_EQ(spread->ZeelGroups[0], target);
    EXPECT_EQ(paths(*target), before);
    EXPECT_EQ(target->LayoutCode, QStringLiteral("2|1|2"));
    EXPECT_EQ(panel->currentZG, target);
    EXPECT_EQ(labels, QStringList{QStringLiteral("Dragging item")});
    EXPECT_EQ(gridLayouts().value(selectedRow()), QStringLiteral("2|1|2"));
    EXPECT_TRUE(gridLayouts().contains(QStringLiteral("custom")));
    EXPECT_NEAR(target->CenterVertical(), H / 2, 1) << "centred again at its new size";
    EXPECT_NEAR(target->CenterHorizontal(), W * 3 / 4, 1);
}

TEST_F(GroupEditing, MirrorFromTheContextMenuAndBackByUndo)
{
    const ZeelGroupPtr g = addGroup(3, "1|2", 300, 300, 2000);
    const ZeelGroupPtr single = addGroup(1, "1/0", 3500, 300, 1000);
    redraw();
    ModuleUndoRedo::AddState(spread.get(), ModuleUndoRedo::kBeginningState);
    QMenu menu;
    panel->doTheRightClickMenu(&menu, pixel(600, 600).x(), pixel(600, 600).y());
    EXPECT_EQ(panel->currentZG, g);
    ASSERT_TRUE(entry(menu, "Mirror"));
    EXPECT_TRUE(entry(menu, "Mirror")->isEnabled());
    const QStringList before = paths(*g);
    panel->doTheRightClickMenuAction(entry(menu, "Mirror"));
    EXPECT_EQ(g->LayoutCode, QStringLiteral("2|1"));
    EXPECT_EQ(paths(*g), (QStringList{before[1], before[2], before[0]}));
    EXPECT_EQ(labels, QStringList{QStringLiteral("Mirror ZG")});

    ModuleUndoRedo::undo(spread.get());
    EXPECT_EQ(spread->ZeelGroups[0]->LayoutCode, QStringLiteral("1|2"));
    EXPECT_EQ(paths(*spread->ZeelGroups[0]), before);

    // A single image, or a string its items do not fill: nothing at all.
    QMenu one;
    panel->doTheRightClickMenu(&one, pixel(3800, 500).x(), pixel(3800, 500).y());
    ASSERT_TRUE(entry(one, "Mirror"));
    EXPECT_FALSE(entry(one, "Mirror")->isEnabled());
    EXPECT_FALSE(entry(one, "Remove from group")->isEnabled());
    labels.clear();
    panel->mirrorZG();
    panel->currentZG = spread->ZeelGroups[0];
    panel->currentZG->LayoutCode = QStringLiteral("1|1");
    panel->mirrorZG();
    EXPECT_EQ(panel->currentZG->LayoutCode, QStringLiteral("1|1"));
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(GroupEditing, BreakingAnImageOutGivesItAGroupOfItsOwn)
{
    const ZeelGroupPtr g = addGroup(3, "3|0", 300, 300, 1000);
    redraw();
    click(at(500, 400));
    ASSERT_EQ(panel->currentZG, g);
    const LayerPtr moved = g->baseLayer->sublayers[1];
    const double frameW = moved->Width, frameH = moved->Height;
    const QString path = moved->ImagePath;
    QMenu menu;
    const QPoint p = itemPixel(*g, 1);
    panel->doTheRightClickMenu(&menu, p.x(), p.y());
    EXPECT_EQ(panel->currentRightClickLayerIndex, 1);
    ASSERT_TRUE(entry(menu, "Remove from group")->isEnabled());
    panel->doTheRightClickMenuAction(entry(menu, "Remove from group"));

    ASSERT_EQ(spread->ZeelGroups.size(), 2);
    const ZeelGroupPtr single = spread->ZeelGroups[1];
    EXPECT_EQ(g->LayoutCode, QStringLiteral("2|0"));
    EXPECT_EQ(g->baseLayer->sublayers.size(), 2);
    EXPECT_EQ(single->LayoutCode, QStringLiteral("1/0"));
    EXPECT_EQ(single->baseLayer->sublayers[0]->ImagePath, path);
    EXPECT_NE(single->baseLayer->sublayers[0], moved) << "an image is copied";
    EXPECT_EQ(single->t, g->t) << "one style shared by both groups";
    EXPECT_EQ(panel->currentZG, g);
    EXPECT_FALSE(single->selected);
    EXPECT_EQ(labels, QStringList{QStringLiteral("Removing Image")});
    ModuleImage::getImageLayouts(2);
    EXPECT_EQ(gridLayouts(), ModuleImage::currentImageLayouts());
    EXPECT_DOUBLE_EQ(single->left, 0);
    EXPECT_DOUBLE_EQ(single->top, 0);
    EXPECT_NEAR(single->width(), W / 3, 1) << "before the redraw: " << frameW << " x " << frameH;

    // A group of one item is not broken out; a colour box goes as itself.
    labels.clear();
    panel->removeLayerFromZGandAddZG(single, 0);
    EXPECT_EQ(spread->ZeelGroups.size(), 2);
    auto box = Layer::create();
    box->ImagePath = Layer::kColorLayerMarker + QStringLiteral("1");
    box->colorpic = std::make_shared<ColorPicture>();
    // A tall box: its crop gives its shape in the layout; the frame its
    // last drawing gave it is not read.
    box->pictureCropWidth = 100;
    box->pictureCropHeight = 1000;
    box->Width = 300;
    box->Height = 300;
    g->baseLayer->sublayers << box;
    g->LayoutCode = QStringLiteral("3|0");
    panel->removeLayerFromZGandAddZG(g, 2);
    ASSERT_EQ(spread->ZeelGroups.size(), 3);
    EXPECT_EQ(spread->ZeelGroups[2]->baseLayer->sublayers[0], box);
    EXPECT_DOUBLE_EQ(spread->ZeelGroups[2]->height(), H) << "bounded to the album height";
    // Laid out along its width from then on, as its drawing lays it out:
    // the command leaves its drawing nothing to change.
    EXPECT_FALSE(spread->ZeelGroups[2]->drawMaxVert());
    EXPECT_EQ(labels, QStringList{QStringLiteral("Removing Image")});
}

TEST_F(GroupEditing, DeletingImagesFromTheSpreadAndTheStripMarks)
{
    const ZeelGroupPtr g = addGroup(3, "1|2", 300, 300, 1500);
    const ZeelGroupPtr lone = addGroup(1, "1/0", 3000, 300, 1500);
    const ZeelGroupPtr back = addGroup(1, "1/0", 4000, 2000, 1000);
    auto cell = WQCell::create();
    cell->filePath = lone->baseLayer->sublayers[0]->ImagePath;
    panel->ImageBrowser1()->cells << cell;
    panel->ImageBrowser1()->updateHideUsedImages = true;
    panel->ImageBrowser1()->drawBuffer();
    ASSERT_TRUE(panel->ImageBrowser1()->markedUsed(cell));
    panel->currentZG = lone;
    lone->spreadIndex = 0; // out of date: the group is found by its identity

    panel->deleteLayerFromZG(lone, 0);
    EXPECT_EQ(spread->ZeelGroups, (QList<ZeelGroupPtr>{g, back}));
    EXPECT_EQ(back->spreadIndex, 1);
    EXPECT_FALSE(panel->currentZG);
    EXPECT_FALSE(panel->ImageBrowser1()->markedUsed(cell));
    EXPECT_EQ(labels, QStringList{QStringLiteral("Removing Image")});

    panel->currentZG = g;
    panel->deleteLayerFromZG(g, 0);
    EXPECT_EQ(g->LayoutCode, QStringLiteral("2/0"));
    EXPECT_EQ(g->baseLayer->sublayers.size(), 2);
    EXPECT_DOUBLE_EQ(g->left, 300);
    EXPECT_LE(g->height(), H);
    EXPECT_EQ(panel->currentZG, g);
    for (const qint64 bad : {-1LL, 2LL})
        panel->deleteLayerFromZG(g, bad);
    EXPECT_EQ(labels.size(), 2);
}

// A group of many photos whose count changes (one deleted, one broken out,
// a group merged into it) took the default layout of its new count, a few
// columns of hundreds, and stood as a hairline on its page (1,200 photos:
// five columns of 240, held to the album's height, 83 pixels wide). It keeps
// its shape and size class, as a group that a drop adds to does. Where the
// default layout stands (60 photos: "12|12|12|12|12", held to the album's
// height, 1,667 pixels wide) the group takes it, and a single row stays one.
TEST_F(GroupEditing, AGroupOfManyPhotosKeepsItsShapeWhenItsCountChanges)
{
    const struct {
        const char* what;
        int photos;
        int change; // 0 delete one, 1 break one out, 2 merge a group of three into it
        qsizetype after;
        bool hairline; // laid out by the default layout of its new count
    } cases[] = {
        {"one of 1,201 deleted", 1201, 0, 1200, true},
        {"one of 1,201 broken out", 1201, 1, 1200, true},
        {"three merged into 1,197", 1197, 2, 1200, true},
        {"one of 61 deleted", 61, 0, 60, false},
        {"one of 31 deleted", 31, 0, 30, false},
        {"one of a single row of 61 deleted", 61, 0, 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spread->ZeelGroups.clear();
        labels.clear();
        // A grid on the left page, as wide as it is high.
        const int count = c.photos > 1000 ? 30 : c.photos > 36 ? 8 : 6;
        QStringList columns;
        for (int i = 0; i < count; ++i)
            columns << QString::number(c.photos / count + (i < c.photos % count ? 1 : 0));
        const bool row = QByteArray(c.what).contains("single row");
        // Small pictures: a thousand photos' worth of them.
        const ZeelGroupPtr g =
            addGroup(c.photos, row ? QStringLiteral("61/0") : columns.join('|'), 300, 200, 2400, 40, 30);
        if (row) {
            // A single row stays one at its new count: a layout kept on
            // purpose.
            panel->currentZG = g;
            panel->deleteLayerFromZG(g, 5);
            EXPECT_EQ(g->LayoutCode.toStdString(), "60/0");
            continue;
        }
        const double ratioBefore = g->width() / g->height();
        const double longerBefore = std::max(g->width(), g->height());
        ASSERT_GT(ratioBefore, 0.5);
        ASSERT_LT(ratioBefore, 2);
        panel->currentZG = g;
        if (c.change == 0) {
            panel->deleteLayerFromZG(g, 5);
        } else if (c.change == 1) {
            panel->removeLayerFromZGandAddZG(g, 5);
        } else {
            const ZeelGroupPtr dragged = addGroup(3, "1|2", 4000, 300, 1200);
            g->dragHoverAddImageFromSpread = true;
            panel->currentZG = dragged;
            panel->mergeZGs();
        }
        ASSERT_EQ(g->itemCount(), c.after);
        const std::string frame = g->LayoutCode.left(30).toStdString() + ": " + std::to_string(g->left) + ", "
            + std::to_string(g->top) + " + " + std::to_string(g->width()) + " x " + std::to_string(g->height());
        if (!c.hairline) {
            EXPECT_EQ(g->LayoutCode, ModuleImage::getDefaultLayoutString(c.after, 1.0)) << frame;
            continue;
        }
        // The grids' shapes come at steps of about twice the ratio.
        EXPECT_NEAR(std::log(g->width() / g->height() / ratioBefore), 0, std::log(1.45)) << frame;
        EXPECT_GE(std::max(g->width(), g->height()), longerBefore * 0.8) << frame;
        EXPECT_LE(g->height(), H + 1) << frame;
        EXPECT_GE(g->left, -1) << frame;
        EXPECT_LE(g->left + g->width(), W / 2 + 1) << "on its page: " << frame;
    }
}

TEST_F(GroupEditing, TheImageToolbarButtonsByClick)
{
    // A wide image with delete and crop buttons, and narrow ones whose small
    // toolbar holds the more button.
    const ZeelGroupPtr g = addGroup(5, "1|4", 300, 300, 3000);
    redraw();
    click(onItem(*g, 0));
    ASSERT_TRUE(g->selected);
    // The toolbar's box, placed by the paint while the pointer rests on it.
    const auto toolbar = [&](int i) {
        hover(onItem(*g, i));
        canvas()->repaint();
        const Layer& image = *g->baseLayer->sublayers[i];
        return QRect(int(spread->spreadRTLeft + image.toolsLeft), int(spread->spreadRTTop + image.toolsTop),
                     int(image.toolsWidth), int(image.toolsHeight));
    };
    const auto press = [&](QPoint button) {
        hover(button);
        click(button);
    };

    // More, dismissed: nothing runs.
    QRect bar = toolbar(4);
    ASSERT_LE(bar.width(), 70);
    chooseFromNextPopup(QString());
    hover(bar.center());
    ASSERT_TRUE(g->baseLayer->sublayers[4]->buttonMore);
    click(bar.center());
    EXPECT_FALSE(g->baseLayer->sublayers[4]->buttonMore);
    EXPECT_EQ(g->baseLayer->sublayers.size(), 5);
    EXPECT_TRUE(labels.isEmpty());

    // More, choosing "Delete from spread": the item under the toolbar goes.
    const QString fourth = g->baseLayer->sublayers[4]->ImagePath;
    redraw();
    bar = toolbar(4);
    chooseFromNextPopup(QStringLiteral("Delete from spread"));
    press(bar.center());
    ASSERT_EQ(g->baseLayer->sublayers.size(), 4);
    EXPECT_NE(g->baseLayer->sublayers.last()->ImagePath, fourth);
    EXPECT_EQ(labels, QStringList{QStringLiteral("Removing Image")});

    // Delete, at the left end of a wide toolbar.
    redraw();
    bar = toolbar(0);
    ASSERT_GE(bar.width(), 115);
    const QString first = g->baseLayer->sublayers[0]->ImagePath;
    press(QPoint(bar.left() + 8, bar.center().y()));
    ASSERT_EQ(g->baseLayer->sublayers.size(), 3);
    EXPECT_NE(g->baseLayer->sublayers[0]->ImagePath, first);
    EXPECT_EQ(labels.size(), 2);

    // The lock, right of the zoom slider, on a cropped image: unlocks it.
    redraw();
    g->baseLayer->sublayers[0]->setZoom(50);
    bar = toolbar(0);
    press(QPoint(bar.center().x() + 25 + 4, bar.top() + 4));
    EXPECT_FALSE(g->baseLayer->sublayers[0]->lockCrop);
    EXPECT_EQ(labels.size(), 2) << "a lock change is no undo step";

    // Crop, at the right end: crop mode on that image.
    redraw();
    bar = toolbar(0);
    press(QPoint(bar.right() - 10, bar.top() + 6));
    EXPECT_TRUE(panel->CropItLikeItsHot);
    EXPECT_TRUE(panel->CCCrop1()->isVisible());
    EXPECT_EQ(labels.size(), 2);
}

TEST_F(GroupEditing, ToolbarFlagsActInOrderFromTheLastItem)
{
    const ZeelGroupPtr g = addGroup(4, "2|2", 300, 300, 2000);
    panel->currentZG = g;
    LayerList& items = g->baseLayer->sublayers;
    const LayerPtr second = items[2];
    panel->cropLayerPicture = QImage(2, 2, QImage::Format_ARGB32);
    items[1]->buttonLockCrop = true; // locked: unlocks, the crop view stays
    items[1]->buttonDelete = false;
    items[1]->buttonCrop = true;     // the lock comes first
    items[3]->buttonLockCrop = true;
    items[3]->lockCrop = false;      // unlocked: locks, the crop view goes
    second->buttonDelete = true;
    panel->handleLayerButtonEvents(g);
    EXPECT_EQ(items.size(), 3);
    EXPECT_FALSE(items.contains(second));
    EXPECT_FALSE(second->buttonDelete);
    EXPECT_FALSE(items[1]->lockCrop);
    EXPECT_TRUE(items[1]->buttonCrop) << "only the first flag acts";
    EXPECT_TRUE(items[1]->buttonLockCrop) << "the lock flag is kept";
    EXPECT_TRUE(items[2]->lockCrop);
    EXPECT_TRUE(panel->cropLayerPicture.isNull());
    EXPECT_FALSE(panel->CropItLikeItsHot);
    EXPECT_EQ(labels, QStringList{QStringLiteral("Removing Image")});

    // Again without a hover in between: only the lock changes.
    panel->handleLayerButtonEvents(g);
    EXPECT_TRUE(items[1]->lockCrop);
    EXPECT_EQ(items.size(), 3);
    EXPECT_EQ(labels.size(), 1);
    panel->handleLayerButtonEvents(nullptr);
}

} // namespace

// A mirrored group takes the size of its new arrangement as the command
// ends, worked out in album pixels: the same whatever size the canvas draws
// it at, and held by the state the command records.
TEST_F(GroupEditing, AMirroredGroupsSizeIsTheSameAtEveryCanvasSize)
{
    const ZeelGroupPtr g = addGroup(3, "1|2", 300, 300, 2000, 400, 267);
    QList<QSizeF> sizes;
    for (const QSize canvasSize : {QSize(ccZeel::DesignWidth, ccZeel::DesignHeight), QSize(700, 450)}) {
        SCOPED_TRACE(canvasSize.width());
        resizePanel(canvasSize.width(), canvasSize.height());
        redraw();
        ModuleUndoRedo::AddState(spread.get(), ModuleUndoRedo::kBeginningState);
        panel->currentZG = g;
        panel->mirrorZG();
        ASSERT_EQ(g->LayoutCode, QStringLiteral("2|1"));
        EXPECT_FALSE(g->shouldSetDimensions) << "nothing left for the drawing to derive";
        sizes << QSizeF(g->width(), g->height());
        const UndoRedoStatePtr state = spread->History.at(spread->History.lastIndex());
        ASSERT_TRUE(state && state->spreadState);
        EXPECT_EQ(state->spreadState->ZeelGroups.at(0)->height(), g->height());
        // Mirrored back for the next size.
        panel->mirrorZG();
        ASSERT_EQ(g->LayoutCode, QStringLiteral("1|2"));
        g->setWidth(2000);
        g->getOutputSizes(true);
        g->setHeight(g->baseLayer->Height);
    }
    EXPECT_EQ(sizes.at(0), sizes.at(1));
}
