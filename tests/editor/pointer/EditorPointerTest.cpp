// Whole gestures on the editor's own canvas, driven with real mouse events
// over a small spread made here: the spread afterwards and the undo label
// each gesture recorded.
#include "../EditorTestSupport.h"
#include "../../model/GroupFixtures.h"

#include "editor/pointer/CanvasPointer.h"
#include "model/FolvaneProject.h"
#include "model/LayoutStrings.h"
#include "model/SelectedMargin.h"
#include "model/Spread.h"
#include "render/DisplayFlags.h"

#include <QMenu>
#include <QTest>
#include <cmath>

namespace {

class AlbumEditorHost : public FakeEditorHost {
public:
    FolvaneProject* openAlbum() const override { return album; }
    FolvaneProject* album = nullptr;
};

class EditorPointer : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        album.setWidth(6000);
        album.setHeight(3000);
        album.DPI = 300;
        spread = Spread::create();
        spread->vqp = &album;
        panel->currentSpread = spread;
        albumHost.album = &album;
        panel->show();
        QApplication::processEvents();
        panel->Event_Open(&albumHost);
        QObject::connect(panel.get(), &ccZeel::undoStateRecorded,
                         [this](const QString& label) { labels.append(label); });
        freshGroups();
    }

    // A at (300, 300) and B at (3000, 400), 1500 × 1125 each, nothing selected.
    void freshGroups()
    {
        spread->ZeelGroups.clear();
        panel->currentZG.reset();
        A = addGroup(1, 300, 300, 1500);
        B = addGroup(1, 3000, 400, 1500);
        redraw();
        labels.clear();
    }

    ZeelGroupPtr addGroup(int images, double left, double top, double width)
    {
        std::vector<GroupFixtures::ItemSpec> items(images, GroupFixtures::ItemSpec{400, 300});
        ZeelGroupPtr g = GroupFixtures::group(items, ModuleImage::getDefaultLayoutString(images), width);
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

    // The canvas point over spread pixel (X, Y) (rounded up, so that the
    // canvas's conversion, which cuts, lands on it or just past it).
    QPoint atPixel(double X, double Y) const
    {
        const double R = ModuleImage::Retina;
        return QPoint(int(std::ceil(spread->spreadRTLeft + X / R)), int(std::ceil(spread->spreadRTTop + Y / R)));
    }
    // The canvas point over album position (x, y) of the spread.
    QPoint at(double x, double y) const { return atPixel(x * spread->spreadRTScale, y * spread->spreadRTScale); }

    void hover(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, p, canvas()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(canvas(), &move);
    }

    void gesture(QPoint from, const QList<QPoint>& through, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(canvas(), Qt::LeftButton, mods, from);
        for (const QPoint& p : through) {
            QMouseEvent move(QEvent::MouseMove, p, canvas()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, mods);
            QApplication::sendEvent(canvas(), &move);
        }
        QTest::mouseRelease(canvas(), Qt::LeftButton, mods, through.isEmpty() ? from : through.last());
    }

    GroupFixtures::AlbumScope open{6000, 3000, 0, 300};
    FolvaneProject album;
    AlbumEditorHost albumHost;
    SpreadPtr spread;
    ZeelGroupPtr A, B;
    QStringList labels;
};

TEST_F(EditorPointer, ClickSelectsAGroupAndRecordsNothing)
{
    gesture(at(3500, 800), {});
    EXPECT_TRUE(B->selected);
    EXPECT_FALSE(A->selected);
    EXPECT_EQ(panel->currentZG, B);
    EXPECT_TRUE(labels.isEmpty());
    EXPECT_TRUE(panel->canvasPointer().state().isIdle());
}

TEST_F(EditorPointer, MovingAGroupSnapsItsTopToTheOtherGroup)
{
    // 95 album pixels down brings A's top within 20 of B's (400).
    const QPoint from = at(1000, 800);
    gesture(from, {from + QPoint(3, 3), at(1000 + 60, 800 + 95)});
    EXPECT_DOUBLE_EQ(A->top, B->top);
    EXPECT_NEAR(A->left, 360, 2 / spread->spreadRTScale);
    EXPECT_EQ(labels, QStringList{QStringLiteral("Dragging item")});
    EXPECT_EQ(panel->currentZG, A);
    EXPECT_TRUE(panel->linesToDraw.isEmpty()); // the redraw showed and emptied them
}

TEST_F(EditorPointer, AGroupReleasedOverAnotherMergesIntoIt)
{
    const QPoint from = at(1000, 800);
    // The jump leaves A behind the pointer; the next step finds it under it
    // again and marks B, which holds the pointer, as the drop target.
    gesture(from, {from + QPoint(3, 3), at(3500, 900), at(3500, 900) + QPoint(1, 1)});
    ASSERT_EQ(spread->ZeelGroups.size(), 1);
    EXPECT_EQ(spread->ZeelGroups[0], B);
    EXPECT_EQ(B->baseLayer->sublayers.size(), 2);
    EXPECT_FALSE(B->dragHoverAddImageFromSpread);
    EXPECT_EQ(panel->currentZG, B);
    EXPECT_EQ(labels, QStringList{QStringLiteral("Dragging item")});
}

TEST_F(EditorPointer, HandlesResizeTheSelectedGroup)
{
    struct Case {
        const char* name;
        double x, y;   // the handle, album pixels
        double dx, dy; // the drag, album pixels
        bool widthChanges, heightChanges, leftChanges, topChanges;
        Qt::KeyboardModifiers mods = {};
    };
    const Case cases[] = {
        {"right edge", 1800, 850, 400, 0, true, false, false, false},
        {"bottom edge", 1000, 1425, 0, 300, false, true, false, false},
        {"top-left corner", 300, 300, -200, -150, true, true, true, true},
        // Shift: the width follows the pointer, the layout gives the height.
        {"bottom-right corner with Shift", 1800, 1425, 300, 0, true, true, false, false, Qt::ShiftModifier},
        {"right edge with Shift", 1800, 850, 400, 0, false, false, false, false, Qt::ShiftModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshGroups();
        gesture(at(1000, 800), {}); // select A
        labels.clear();
        const double w = A->width(), h = A->height(), l = A->left, t = A->top;
        const QPoint handle = at(c.x, c.y) - QPoint(1, 1);
        hover(handle);
        gesture(handle, {handle + QPoint(2, 2), at(c.x + c.dx, c.y + c.dy)}, c.mods);
        EXPECT_EQ(A->width() != w, c.widthChanges) << A->width();
        EXPECT_EQ(A->height() != h, c.heightChanges) << A->height();
        EXPECT_EQ(A->left != l, c.leftChanges) << A->left;
        EXPECT_EQ(A->top != t, c.topChanges) << A->top;
        EXPECT_EQ(labels, QStringList{QStringLiteral("Adjusting size from corner")});
        EXPECT_DOUBLE_EQ(B->width(), 1500);
    }
}

TEST_F(EditorPointer, DraggingAnInnerGapResizesTheImagesBesideIt)
{
    const ZeelGroupPtr C = addGroup(2, 300, 1600, 2000);
    redraw();
    gesture(at(800, 2000), {}); // select C
    labels.clear();
    EXPECT_TRUE(albumHost.tips.isEmpty());
    // The gap between the two images, side by side, lies where the second begins.
    const Layer& first = *C->baseLayer->sublayers[0];
    const Layer& second = *C->baseLayer->sublayers[1];
    ASSERT_GT(second.left, 0);
    const QPoint onGap = atPixel(C->runTimeLeft() + second.left, C->runTimeTop() + second.top + second.Height / 2);
    hover(onGap);
    ASSERT_TRUE(C->sm);
    const double aspect = first.pictureCropWidth / first.pictureCropHeight;
    gesture(onGap, {onGap + QPoint(2, 0), onGap + QPoint(12, 0)});
    EXPECT_EQ(labels, QStringList{QStringLiteral("Dragging Margin")});
    const Layer& grown = *C->baseLayer->sublayers[0];
    EXPECT_GT(grown.pictureCropWidth / grown.pictureCropHeight, aspect);
    EXPECT_TRUE(albumHost.tips.isEmpty()); // a gap drag is no move

    // Moving a group of several images offers the tip on swapping them.
    const QPoint inside = at(800, 2000);
    hover(inside); // off the gap
    ASSERT_FALSE(C->sm);
    gesture(inside, {inside + QPoint(3, 0), inside + QPoint(6, 0)});
    ASSERT_FALSE(albumHost.tips.isEmpty());
    EXPECT_EQ(albumHost.tips.last().tip, 1);
    EXPECT_EQ(albumHost.tips.last().arrow, QStringLiteral("WN"));
    EXPECT_EQ(albumHost.tips.last().heading, QStringLiteral("If you want to swap images..."));
}

TEST_F(EditorPointer, TheZoomSliderAndTheCropViewReframeAnImage)
{
    gesture(at(1000, 800), {}); // select A
    const auto image = [this] { return A->baseLayer->sublayers[0]; };
    hover(at(1000, 800));
    canvas()->repaint(); // the paint places the image's toolbar
    ASSERT_GE(image()->toolsWidth, 70);
    const QPoint slider(int(std::ceil(spread->spreadRTLeft + image()->toolsLeft + image()->toolsWidth / 2.0)),
                        int(std::ceil(spread->spreadRTTop + image()->toolsTop + image()->toolsHeight / 2.0)));
    hover(slider);
    labels.clear();
    gesture(slider, {slider + QPoint(1, 0), slider + QPoint(12, 0)});
    EXPECT_LT(image()->zoomValue(), 100);
    EXPECT_EQ(labels, QStringList{QStringLiteral("Adjusting zoom")});

    // The zoomed image shows its crop view while the pointer stays on it; a
    // drag pans the crop.
    hover(at(900, 900));
    ASSERT_FALSE(panel->cropLayerPicture.isNull());
    labels.clear();
    const double cropLeft = image()->pictureCropLeft;
    gesture(at(900, 900), {at(900, 900) + QPoint(2, 0), at(900, 900) + QPoint(15, 0)});
    EXPECT_NE(image()->pictureCropLeft, cropLeft);
    EXPECT_EQ(labels, QStringList{QStringLiteral("Adjust Crop View")});
    EXPECT_DOUBLE_EQ(A->left, 300); // the group itself stayed
}

TEST_F(EditorPointer, DraggingAPickedUpImageOutLeavesTheSpreadAndEndsThePress)
{
    // As a double-click on A's image leaves it picked up for a swap.
    auto pick = std::make_shared<DragLayer>();
    pick->sourceZG = A;
    pick->sourceLayerIndex = 0;
    panel->currentDragLayer = pick;
    const QPoint from = at(1000, 800);
    gesture(from, {from + QPoint(3, 3), from + QPoint(30, 30)});
    QApplication::processEvents(); // the press's end once the system drag returned
    EXPECT_TRUE(panel->canvasPointer().state().isIdle());
    EXPECT_FALSE(panel->canvasPointer().draggingLayer());
    EXPECT_DOUBLE_EQ(A->left, 300);
    EXPECT_TRUE(labels.isEmpty());
    // Leaving the canvas ends the pick-up.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(canvas(), &leave);
    EXPECT_FALSE(panel->currentDragLayer);
}

TEST_F(EditorPointer, ARubberBandSelectsTheGroupsItTouches)
{
    gesture(at(2800, 100), {at(2900, 200), at(3200, 700)});
    EXPECT_TRUE(B->selected);
    EXPECT_FALSE(A->selected);
    EXPECT_EQ(panel->currentZG, B);
    EXPECT_TRUE(labels.isEmpty());
    EXPECT_FALSE(panel->sr);

    // A band that touches no group selects the text boxes it touches and
    // lets go of the groups.
    auto box = std::make_shared<TextPicture>();
    box->left = 1000;
    box->top = 2000;
    box->width = 1200;
    box->height = 400;
    spread->txt.append(box);
    redraw();
    gesture(at(900, 1900), {at(950, 1950), at(1300, 2300)});
    EXPECT_TRUE(box->selected);
    EXPECT_FALSE(B->selected);
    EXPECT_FALSE(panel->currentZG);
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(EditorPointer, TextBoxesMoveAndResize)
{
    auto box = std::make_shared<TextPicture>();
    box->left = 1000;
    box->top = 2000;
    box->width = 1200;
    box->height = 400;
    spread->txt.append(box);
    redraw();
    const qint64 left = box->left, width = box->width;
    gesture(at(1500, 2200), {at(1500, 2200) + QPoint(2, 0), at(1500, 2200) + QPoint(20, 0)});
    EXPECT_EQ(labels, QStringList{QStringLiteral("Dragging Text")});
    EXPECT_GT(box->left, left);
    EXPECT_EQ(box->width, width);

    labels.clear();
    const qint64 moved = box->left;
    const QPoint strip = at(double(box->left + box->width), 2200) - QPoint(1, 0);
    gesture(strip, {strip + QPoint(2, 0), strip + QPoint(15, 0)});
    EXPECT_EQ(labels, QStringList{QStringLiteral("Resizing Text")});
    EXPECT_GT(box->width, width);
    EXPECT_EQ(box->left, moved);
}

TEST_F(EditorPointer, HoverSetsTheCursorAndTheHoveredGroup)
{
    gesture(at(1000, 800), {}); // select A: its handles count
    struct Case {
        QPoint p;
        Qt::CursorShape cursor;
        QString hovered;
    };
    const Case cases[] = {
        {at(1000, 800), Qt::OpenHandCursor, A->UniqueId},
        {at(1800, 850) - QPoint(1, 0), Qt::SizeHorCursor, A->UniqueId},
        {at(2500, 2500), Qt::ArrowCursor, QString()},
        {at(3500, 800), Qt::OpenHandCursor, B->UniqueId},
    };
    for (const Case& c : cases) {
        hover(c.p);
        EXPECT_EQ(canvas()->cursor().shape(), c.cursor) << c.p.x();
        EXPECT_EQ(spread->currentHoveredZGUniqueId, c.hovered) << c.p.x();
    }
}

TEST_F(EditorPointer, AGroupRemovedMidGestureLeavesTheCanvasUsable)
{
    const QPoint from = at(1000, 800);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, from + QPoint(5, 5), canvas()->mapToGlobal(from + QPoint(5, 5)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(canvas(), &move);
    spread->ZeelGroups.clear(); // the moved group disappears before the release
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, from + QPoint(5, 5));
    EXPECT_TRUE(panel->canvasPointer().state().isIdle());
    EXPECT_FALSE(panel->inMouseUp);
    // The next gesture works as ever.
    spread->ZeelGroups.append(B);
    spread->ResetZGIndexes();
    redraw();
    labels.clear();
    gesture(at(3500, 800), {});
    EXPECT_TRUE(B->selected);
    EXPECT_EQ(panel->currentZG, B);
}

} // namespace

namespace {

TEST_F(EditorPointer, CanvasEnterExitKeyAndContextMenu)
{
    // Leaving the canvas clears the drop-zone mark and a picked-up image.
    spread->dropZone = QStringLiteral("west coast");
    panel->currentDragLayer = std::make_shared<DragLayer>();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(canvas(), &leave);
    EXPECT_TRUE(spread->dropZone.isEmpty());
    EXPECT_FALSE(panel->currentDragLayer);
    EXPECT_TRUE(panel->dragLayerPicture.isNull());

    // Coming onto it gives it the keyboard.
    QApplication::setActiveWindow(panel.get());
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(canvas(), &enter);
    EXPECT_TRUE(canvas()->hasFocus());

    // A key the editor does not use leaves the hovered gap alone.
    A->sm = std::make_shared<SelectedMargin>();
    EXPECT_FALSE(panel->CanvasPreview_KeyDown(QStringLiteral("q")));
    EXPECT_TRUE(A->sm);

    // A right click with no spread shown: an empty menu, nothing reported.
    panel->currentSpread.reset();
    QMenu menu;
    EXPECT_FALSE(panel->CanvasPreview_ConstructContextualMenu(&menu, 110, 70));
    EXPECT_TRUE(menu.isEmpty());
    panel->currentSpread = spread;
}

} // namespace

TEST_F(EditorPointer, SpreadStaysOnTheCanvasWhileAnOutputRunLasts)
{
    // The run renders copies of the spreads; the canvas keeps showing the
    // placed images and only leaves out what cannot be used meanwhile.
    redraw();
    const QImage before = canvas()->grab().toImage();
    const QPoint inA = at(A->left + 100, A->top + 100);
    ASSERT_EQ(before.pixelColor(inA), QColor(Qt::red));

    albumHost.rendering = true;
    canvas()->repaint();
    const QImage during = canvas()->grab().toImage();
    EXPECT_EQ(during.pixelColor(inA), QColor(Qt::red));
    EXPECT_EQ(during.pixelColor(at(B->left + 100, B->top + 100)), QColor(Qt::red));
    EXPECT_EQ(during, before);
    albumHost.rendering = false;
}
