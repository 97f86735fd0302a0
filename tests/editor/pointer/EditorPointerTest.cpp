// Whole gestures on the editor's own canvas, driven with real mouse events
// over a small spread made here: the spread afterwards and the undo label
// each gesture recorded.
#include "../EditorTestSupport.h"
#include "../../model/GroupFixtures.h"
#include "StretchFixtures.h"

#include "editor/pointer/CanvasPointer.h"
#include "model/FolvaneProject.h"
#include "model/LayoutStrings.h"
#include "model/SelectedMargin.h"
#include "model/Spread.h"
#include "render/DisplayFlags.h"
#include "widgets/controls/TipOverlay.h"

#include <QMenu>
#include <QTest>
#include <cmath>

namespace {

// The canvas lays frames out on whole pixels.
constexpr auto kDrawn = StretchFixtures::Within::FramePixel;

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
        std::vector<GroupFixtures::ItemShape> items(images, GroupFixtures::ItemShape{400, 300});
        return addGroup(items, ModuleImage::getDefaultLayoutString(images), left, top, width);
    }

    ZeelGroupPtr addGroup(const std::vector<GroupFixtures::ItemShape>& items, const QString& layout, double left,
                          double top, double width)
    {
        ZeelGroupPtr g = GroupFixtures::group(items, layout, width);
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
        for (const QPoint& p : through)
            drag(p, mods);
        QTest::mouseRelease(canvas(), Qt::LeftButton, mods, through.isEmpty() ? from : through.last());
    }

    void drag(QPoint p, Qt::KeyboardModifiers mods = {})
    {
        QMouseEvent move(QEvent::MouseMove, p, canvas()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, mods);
        QApplication::sendEvent(canvas(), &move);
    }

    // Whether the spread picture shows a guide's yellow at album position (x, y).
    bool yellowAt(double x, double y) const
    {
        const double s = spread->spreadRTScale;
        const QImage& picture = panel->currentPreviewPicture;
        const QPoint p(int(std::lround(x * s)), int(std::lround(y * s)));
        return picture.valid(p) && picture.pixelColor(p) == QColor(255, 255, 0);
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


TEST_F(EditorPointer, EveryHandleResizesTheSelectedGroupWithoutStretchingItsPictures)
{
    // A: 1500 × 1125 at (300, 300); right 1800, bottom 1425, middles 1050 and 862.
    struct Case {
        const char* name;
        double x, y;   // the handle, album pixels
        double dx, dy; // the drag, album pixels
        bool widthChanges, heightChanges, leftChanges, topChanges;
        Qt::KeyboardModifiers mods = {};
    };
    const Case cases[] = {
        {"top-left corner", 300, 300, -200, -150, true, true, true, true},
        {"top edge", 1050, 300, 0, -150, false, true, false, true},
        {"top-right corner", 1800, 300, 200, -150, true, true, false, true},
        {"right edge", 1800, 850, 400, 0, true, false, false, false},
        {"bottom-right corner", 1800, 1425, 200, 150, true, true, false, false},
        {"bottom edge", 1000, 1425, 0, 300, false, true, false, false},
        {"bottom-left corner", 300, 1425, -200, 150, true, true, true, false},
        {"left edge", 300, 850, -200, 0, true, false, true, false},
        // Shift: the width follows the pointer, the layout gives the height,
        // the opposite corner stays.
        {"bottom-right corner with Shift", 1800, 1425, 300, 0, true, true, false, false, Qt::ShiftModifier},
        {"top-left corner with Shift", 300, 300, -200, 0, true, true, true, true, Qt::ShiftModifier},
        {"right edge with Shift", 1800, 850, 400, 0, false, false, false, false, Qt::ShiftModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshGroups();
        gesture(at(1000, 800), {}); // select A
        labels.clear();
        const double w = A->width(), h = A->height(), l = A->left, t = A->top;
        const double right = A->Right(), bottom = A->Bottom();
        const QPoint handle = at(c.x, c.y) - QPoint(1, 1);
        hover(handle);
        gesture(handle, {handle + QPoint(2, 2), at(c.x + c.dx, c.y + c.dy)}, c.mods);
        EXPECT_EQ(A->width() != w, c.widthChanges) << A->width();
        EXPECT_EQ(A->height() != h, c.heightChanges) << A->height();
        EXPECT_EQ(A->left != l, c.leftChanges) << A->left;
        EXPECT_EQ(A->top != t, c.topChanges) << A->top;
        if (c.mods) { // the corner opposite the handle stays
            EXPECT_NEAR(c.leftChanges ? A->Right() : A->left, c.leftChanges ? right : l, 1e-6);
            EXPECT_NEAR(c.topChanges ? A->Bottom() : A->top, c.topChanges ? bottom : t, 1e-6);
        }
        EXPECT_EQ(labels, QStringList{QStringLiteral("Adjusting size from corner")});
        EXPECT_DOUBLE_EQ(B->width(), 1500);
        StretchFixtures::expectUndistorted(*A, c.name, 1, kDrawn);
    }
}

TEST_F(EditorPointer, AGroupReachingPastTheLeftEdgeResizesByItsRightHandle)
{
    const ZeelGroupPtr C = addGroup(1, -300, 1700, 1500); // right edge 1200, middle 2262
    redraw();
    gesture(at(500, 2000), {}); // select C by its part on the spread
    labels.clear();
    const QPoint handle = at(1200, 2250) - QPoint(1, 0);
    hover(handle);
    gesture(handle, {handle + QPoint(2, 0), at(1500, 2250)});
    EXPECT_NEAR(C->Right(), 1500, 2 / spread->spreadRTScale);
    EXPECT_DOUBLE_EQ(C->left, -300);
    EXPECT_EQ(labels, QStringList{QStringLiteral("Adjusting size from corner")});
    StretchFixtures::expectUndistorted(*C, "reaching past", 1, kDrawn);
}

TEST_F(EditorPointer, DraggingAnInnerGapTradesSpaceBetweenTheImagesBesideIt)
{
    struct Case {
        const char* name;
        std::vector<GroupFixtures::ItemShape> items;
        const char* layout;
        int before, after; // the gap lies where image `after` begins
        bool across;       // between stacked images (else side by side)
        std::vector<int> wider, narrower; // images whose crop aspect grows or shrinks
    };
    const GroupFixtures::ItemShape photo{400, 300}, square{400, 400}, portrait{300, 400};
    const Case cases[] = {
        {"side by side in a row", {photo, photo}, "2/0", 0, 1, false, {0}, {1}},
        {"between columns", {portrait, square, square}, "1|2", 0, 1, false, {0}, {1, 2}},
        {"between rows", {photo, photo, photo, photo}, "2/2", 0, 2, true, {2, 3}, {0, 1}},
        {"stacked in a column", {portrait, square, square}, "1|2", 1, 2, true, {2}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spread->ZeelGroups.clear();
        panel->currentZG.reset();
        const ZeelGroupPtr C = addGroup(c.items, QString::fromLatin1(c.layout), 300, 300, 1500);
        redraw();
        gesture(at(310, 310), {}); // select it
        labels.clear();
        EXPECT_TRUE(albumHost.tips.isEmpty());
        const Layer& before = *C->baseLayer->sublayers[c.before];
        const Layer& after = *C->baseLayer->sublayers[c.after];
        const QPoint onGap = c.across
            ? atPixel(C->runTimeLeft() + after.left + after.Width / 2, C->runTimeTop() + after.top)
            : atPixel(C->runTimeLeft() + after.left, C->runTimeTop() + before.top + before.Height / 2);
        hover(onGap);
        ASSERT_TRUE(C->sm);
        std::vector<double> aspects;
        for (const LayerPtr& image : C->baseLayer->sublayers)
            aspects.push_back(image->pictureCropWidth / image->pictureCropHeight);
        const double width = C->width(), height = C->height();
        const QPoint step = c.across ? QPoint(0, 12) : QPoint(12, 0);
        gesture(onGap, {onGap + step / 6, onGap + step});
        EXPECT_EQ(labels, QStringList{QStringLiteral("Dragging Margin")});
        const auto aspect = [&](int i) {
            const Layer& image = *C->baseLayer->sublayers[i];
            return image.pictureCropWidth / image.pictureCropHeight;
        };
        // Moving a gap right or down: the images before it grow along the
        // drag, those after it shrink; across a horizontal gap a taller
        // image gets a narrower crop.
        for (const int i : c.wider) {
            EXPECT_GT(aspect(i), aspects[i]) << "image " << i;
        }
        for (const int i : c.narrower) {
            EXPECT_LT(aspect(i), aspects[i]) << "image " << i;
        }
        EXPECT_NEAR(C->width(), width, 1e-9);
        EXPECT_NEAR(C->height(), height, 1e-9);
        EXPECT_TRUE(albumHost.tips.isEmpty()); // a gap drag is no move
    }

    // Moving a group of several images offers the tip on swapping them.
    const ZeelGroupPtr C = spread->ZeelGroups.last();
    const QPoint inside = at(600, 600);
    hover(inside); // off the gaps
    ASSERT_FALSE(C->sm);
    gesture(inside, {inside + QPoint(3, 0), inside + QPoint(6, 0)});
    ASSERT_FALSE(albumHost.tips.isEmpty());
    EXPECT_EQ(albumHost.tips.last().tip, 1);
    EXPECT_EQ(albumHost.tips.last().arrow, QStringLiteral("WN"));
    EXPECT_EQ(albumHost.tips.last().heading, QStringLiteral("If you want to swap images..."));
}

// The swap tip is shown while a group of several images moves; it has had
// its moment when the move ends.
TEST_F(EditorPointer, TheSwapTipClosesWhenTheMoveThatShowedItEnds)
{
    albumHost.onTip = [] {
        auto* tip = new TipOverlay;
        tip->setAttribute(Qt::WA_DeleteOnClose);
        tip->showAt(10, 10, 40, 30);
    };
    const ZeelGroupPtr C = addGroup(3, 300, 1800, 1800);
    redraw();
    const QPoint inside = at(C->left + C->width() / 6, C->top + C->height() / 2);
    hover(inside);
    ASSERT_FALSE(C->sm);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, inside);
    drag(inside + QPoint(3, 0));
    drag(inside + QPoint(6, 0));
    ASSERT_FALSE(albumHost.tips.isEmpty());
    EXPECT_EQ(albumHost.tips.last().heading, QStringLiteral("If you want to swap images..."));
    EXPECT_GE(TipOverlay::openCount(), 1);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, inside + QPoint(6, 0));
    EXPECT_EQ(TipOverlay::openCount(), 0);
    albumHost.onTip = {};
}

TEST_F(EditorPointer, AMovedGroupSnapsAndItsGuideShowsForOneRedraw)
{
    album.Trim = 30; // snapping to the page within 45 album pixels
    struct Case {
        const char* name;
        double toLeft, toTop;    // where the drag puts A's corner, album pixels
        double left, top;        // where the snapping puts it (NAN: near where the drag put it)
        double guideX, guideY;   // a point of the guide it shows
    };
    const Case cases[] = {
        {"onto the spread's left edge", 25, 1700, 0, NAN, 0, 2000},
        {"onto the gutter", 2270, 1700, 2250, NAN, 3000, 100},
        // Tops within 20 of B's (and as high): a guide along both tops.
        {"beside the other group", 1000, 395, NAN, 400, 2700, 400},
    };
    const double pixel = 1 / spread->spreadRTScale; // album pixels per spread pixel
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshGroups();
        const QPoint grab = at(1000, 800); // 700, 500 inside A
        const QPoint target = at(c.toLeft + 700, c.toTop + 500);
        QTest::mousePress(canvas(), Qt::LeftButton, {}, grab);
        drag(grab + QPoint(3, 3));
        drag(target);
        drag(target + QPoint(0, 1)); // with the pointer inside A again: the snapping step
        EXPECT_NEAR(A->left, std::isnan(c.left) ? c.toLeft : c.left, std::isnan(c.left) ? 3 * pixel : 1e-9);
        EXPECT_NEAR(A->top, std::isnan(c.top) ? c.toTop : c.top, std::isnan(c.top) ? 3 * pixel : 1e-9);
        EXPECT_TRUE(yellowAt(c.guideX, c.guideY));
        EXPECT_TRUE(panel->linesToDraw.isEmpty()); // drawn, then dropped
        // 200 right and 100 down of there nothing snaps, and no guide shows.
        const QPoint away = at(c.toLeft + 900, c.toTop + 600) + QPoint(0, 1);
        drag(away);
        EXPECT_FALSE(yellowAt(c.guideX, c.guideY));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, away);
        EXPECT_EQ(labels, QStringList{QStringLiteral("Dragging item")});
        EXPECT_EQ(spread->ZeelGroups.size(), 2); // nothing merged
    }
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
    // 40 points of travel are the whole range: 12 points take 30 units off.
    EXPECT_NEAR(image()->zoomValue(), 70, 0.5);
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

