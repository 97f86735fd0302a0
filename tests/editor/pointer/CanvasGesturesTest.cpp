// Whole gestures driven through the canvas with real mouse events, on a small
// spread held by a test host: the spread afterwards and the undo labels.
#include "app/Exceptions.h"
#include "editor/pointer/CanvasHover.h"
#include "editor/pointer/CanvasPaint.h"
#include "model/SelectedMargin.h"
#include "editor/pointer/PointerCanvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TestHost : public PointerHost {
public:
    QList<ZeelGroupPtr> zgs;
    QList<TextPicturePtr> txt;
    SpreadPlacement place{0, 0, 0.5, 1000, 500};
    QStringList undoLabels;
    ZeelGroupPtr current;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    int redraws = 0;
    bool crop = false;
    bool failNextAddState = false;
    bool onSlider = false;
    bool relayingItems = false;
    std::optional<RubberBand> selectedBand;

    ZeelGroupPtr addGroup(double left, double top, double w, double h, int images = 1)
    {
        auto g = ZeelGroup::create();
        g->left = left;
        g->top = top;
        g->setWidth(w);
        g->setHeight(h);
        g->baseLayer = Layer::create();
        for (int i = 0; i < images; ++i)
            g->baseLayer->sublayers.append(Layer::create());
        zgs.append(g);
        layOut();
        return g;
    }
    // What the redraw does to the canvas rectangles.
    void layOut()
    {
        for (const auto& g : zgs) {
            g->setRunTimeLeft(g->left * place.spreadRTScale);
            g->setRunTimeTop(g->top * place.spreadRTScale);
            g->setRunTimeWidth(g->width() * place.spreadRTScale);
            g->setRunTimeHeight(g->height() * place.spreadRTScale);
        }
    }

    bool hasSpread() const override { return true; }
    QList<ZeelGroupPtr>* groups() override { return &zgs; }
    QList<TextPicturePtr>& texts() override { return txt; }
    SpreadPlacement placement() const override { return place; }
    double retina() const override { return 1; }
    bool gettingLayouts() const override { return false; }
    bool loadingProject() const override { return false; }
    bool outputRunning() const override { return false; }
    bool withinMyBounds(ZeelGroup& g, qint64 X, qint64 Y) override
    {
        const double L = g.runTimeLeft(), T = g.runTimeTop(), R = L + g.runTimeWidth(), B = T + g.runTimeHeight();
        if (X < L - 8 || X > R + 8 || Y < T - 8 || Y > B + 8)
            return false;
        g.currentResizeAnchor.clear();
        if (X >= R - 8 && X <= R + 5 && Y >= T && Y <= B) {
            g.currentResizeAnchor = QStringLiteral("RightCenter");
            return true;
        }
        return X >= L && X <= R && Y >= T && Y <= B;
    }
    bool withinLayerCropSlider(ZeelGroup&, qint64, qint64, const Layer&) override { return onSlider; }
    HoverRecord hoverRecord() const override { return hover; }
    void setHoverRecord(const HoverRecord& record) override { hover = record; }
    bool canvasEnabled() const override { return true; }
    bool withinLayer(ZeelGroup&, qint64, qint64) override { return false; }
    bool pixelationWarningFlag() const override { return false; }
    void setPixelationWarningFlag(bool) override {}
    void hidePixelationWarning() override {}
    void bandChanged(const std::optional<RubberBand>&) override {}
    HoverRecord hover;
    bool cropViewShown() const override { return crop; }
    void dropCropView() override { crop = false; }
    void setCursor(Qt::CursorShape shape) override { cursor = shape; }
    void DrawPreview(bool, qint64) override
    {
        ++redraws;
        layOut();
        layItemsOutAnew();
    }
    void DrawPreviewMouseMove() override {}
    void AddState(const QString& label) override
    {
        if (failNextAddState) {
            failNextAddState = false;
            throw OutOfBoundsException(QStringLiteral("index"));
        }
        undoLabels.append(label);
        layItemsOutAnew();
    }
    // As the editor's redraw and undo state may lay a group out: its items
    // come back in a list of their own, in another order, the old list gone.
    void layItemsOutAnew()
    {
        if (!relayingItems)
            return;
        for (const auto& g : zgs)
            if (g && g->baseLayer)
                g->baseLayer->sublayers = LayerList(g->baseLayer->sublayers.crbegin(), g->baseLayer->sublayers.crend());
    }
    ZeelGroupPtr currentZG() const override { return current; }
    void clearCurrentZG() override { current.reset(); }
    void setCurrentZeelGroup(qint64 index, bool, bool deselectOthers) override
    {
        if (index >= zgs.size())
            return;
        for (const auto& t : txt)
            t->selected = false;
        if (deselectOthers)
            for (const auto& g : zgs)
                g->selected = false;
        zgs[index]->selected = true;
        zgs[index]->spreadIndex = index;
        current = zgs[index];
    }
    void mergeZGs() override {}
    void RealActionMaxSpread(const ZeelGroupPtr&) override {}
    void RealActionMaxPage(const ZeelGroupPtr&) override {}
    bool isMaxSpread(const ZeelGroup&) const override { return false; }
    bool isMaxPage(const ZeelGroup&) const override { return false; }
    void handleLayerButtonEvents(const ZeelGroupPtr&, QString&) override {}
    void SelectZGfromSR(const RubberBand& band) override
    {
        selectedBand = band;
        for (const auto& g : zgs)
            if (g->runTimeLeft() >= band.l && g->runTimeLeft() + g->runTimeWidth() <= band.l + band.w)
                g->selected = true;
    }
    void rejigTools() override {}
    void refreshSpreadSelector() override {}
    void resizeGroup(ZeelGroup& g, qint64 X, qint64, bool) override
    {
        if (g.currentResizeAnchor == QLatin1String("RightCenter"))
            g.setWidth(std::max(250.0, (double(X) - g.runTimeLeft()) / place.spreadRTScale));
    }
    void dragMargin(ZeelGroup&, qint64, qint64) override {}
    bool AssessForAligmentToPage(ZeelGroup&) override { return false; }
    void AssessForAligmentToPageText(qint64) override {}
    void showGuides(const std::vector<GroupSnap::GuideLine>& guides) override { lastGuides = guides; }
    void showSwapTip() override { ++swapTips; }
    DragLayer* currentDragLayer() override { return pick ? &*pick : nullptr; }
    void endPickUp() override { pick.reset(); }
    void startSystemDrag(const QRect& rect, qint64 side, const QString& path, const QString& text) override
    {
        drags.append({rect, side, path, text});
    }
    bool clearDropZone() override
    {
        const bool had = !dropZone.isEmpty();
        dropZone.clear();
        return had;
    }
    bool paintLayers(CanvasPaint::Layers& layers) override
    {
        layers.preview = QImage(1150, 575, QImage::Format_RGB32);
        layers.preview.fill(Qt::white);
        return true;
    }
    void setSpreadPlacement(double left, double top) override
    {
        place.spreadRTLeft = left;
        place.spreadRTTop = top;
    }
    struct SystemDrag {
        QRect rect;
        qint64 side;
        QString path, text;
    };
    std::vector<GroupSnap::GuideLine> lastGuides;
    int swapTips = 0;
    std::optional<DragLayer> pick;
    QList<SystemDrag> drags;
    QString dropZone;
};

class CanvasGestures : public ::testing::Test {
protected:
    TestHost host;
    PointerCanvas canvas{host};
    void SetUp() override { canvas.resize(600, 400); }

    void drag(QPoint from, QList<QPoint> through, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(&canvas, Qt::LeftButton, mods, from);
        for (const QPoint& p : through)
            QTest::mouseMove(&canvas, p);
        QTest::mouseRelease(&canvas, Qt::LeftButton, mods, through.isEmpty() ? from : through.last());
    }
};

TEST_F(CanvasGestures, ClickSelectsTheTopGroupAloneWithoutUndoState)
{
    auto lower = host.addGroup(0, 0, 400, 400);
    auto upper = host.addGroup(100, 100, 400, 400);
    lower->selected = true;
    drag({100, 100}, {});
    EXPECT_TRUE(upper->selected);
    EXPECT_FALSE(lower->selected);
    EXPECT_EQ(host.current, upper);
    EXPECT_TRUE(host.undoLabels.isEmpty());
    EXPECT_TRUE(canvas.pointer().state().isIdle());
}

TEST_F(CanvasGestures, MoveCarriesTheGroupSnapsItAndRecordsOneState)
{
    auto moved = host.addGroup(0, 0, 200, 200, 2);
    auto other = host.addGroup(600, 0, 200, 300); // canvas 300 … 400
    // Press at (50, 50) on the moved group; move 151 canvas points right and 11 down.
    drag({50, 50}, {{80, 55}, {150, 60}, {201, 61}});
    // The steps on the group snap its top to the other group's (within 20
    // album pixels); the last step jumps off the group, which then follows
    // the pointer without snapping: 151 and 11 canvas points at scale 0.5.
    EXPECT_DOUBLE_EQ(moved->left, 302);
    EXPECT_DOUBLE_EQ(moved->top, 22);
    EXPECT_DOUBLE_EQ(other->left, 600);
    EXPECT_EQ(host.undoLabels, QStringList{QStringLiteral("Dragging item")});
    EXPECT_EQ(host.current, moved);
    EXPECT_GT(host.swapTips, 0);
    EXPECT_TRUE(canvas.pointer().state().isIdle());

    // A second move ending 10 album pixels from the other group's top snaps it there.
    drag({160, 20}, {{165, 15}, {170, 6}});
    EXPECT_DOUBLE_EQ(moved->top, 0);
    EXPECT_FALSE(host.lastGuides.empty());
    EXPECT_EQ(host.undoLabels.size(), 2);
}

TEST_F(CanvasGestures, HandleResizeRecordsAdjustingSizeFromCorner)
{
    auto g = host.addGroup(0, 0, 400, 400); // canvas 0 … 200
    drag({198, 100}, {{220, 100}, {260, 100}});
    EXPECT_DOUBLE_EQ(g->width(), 520);
    EXPECT_EQ(host.undoLabels, QStringList{QStringLiteral("Adjusting size from corner")});
    EXPECT_TRUE(g->currentResizeAnchor.isEmpty());
    EXPECT_DOUBLE_EQ(g->left, 0);
}

TEST_F(CanvasGestures, RubberBandSelectsWithoutUndoState)
{
    auto a = host.addGroup(100, 100, 100, 100); // canvas 50 … 100
    auto b = host.addGroup(400, 100, 100, 100); // canvas 200 … 250
    drag({20, 20}, {{60, 60}, {150, 150}});
    ASSERT_TRUE(host.selectedBand.has_value());
    EXPECT_EQ(host.selectedBand->l, 20);
    EXPECT_EQ(host.selectedBand->w, 130);
    EXPECT_TRUE(a->selected);
    EXPECT_FALSE(b->selected);
    EXPECT_FALSE(canvas.pointer().band().has_value());
    EXPECT_TRUE(host.undoLabels.isEmpty());
}

TEST_F(CanvasGestures, TextMoveAlongOneAxisRecordsItsState)
{
    auto t = std::make_shared<TextPicture>();
    t->left = 200;
    t->top = 200;
    t->width = 200;
    t->height = 100;
    host.txt.append(t);
    auto g = host.addGroup(0, 0, 800, 800);
    g->selected = true;
    drag({150, 120}, {{170, 120}, {190, 120}});
    EXPECT_EQ(t->left, 280);
    EXPECT_EQ(t->top, 200);
    EXPECT_FALSE(g->selected);
    EXPECT_EQ(host.undoLabels, QStringList{QStringLiteral("Dragging Text")});
}

TEST_F(CanvasGestures, TextResizeByItsRightStrip)
{
    auto t = std::make_shared<TextPicture>();
    t->left = 200;
    t->top = 200;
    t->width = 200;
    t->height = 100;
    t->selected = true;
    host.txt.append(t);
    // Right edge at 200 spread pixels; the strip is 192 … 200.
    drag({198, 120}, {{208, 140}});
    EXPECT_EQ(t->width, 220);
    EXPECT_EQ(host.undoLabels, QStringList{QStringLiteral("Resizing Text")});
}

TEST_F(CanvasGestures, AnErrorInTheReleaseLeavesTheCanvasUsable)
{
    auto g = host.addGroup(0, 0, 200, 200);
    host.failNextAddState = true;
    drag({50, 50}, {{70, 50}});
    EXPECT_TRUE(canvas.pointer().state().isIdle());
    EXPECT_FALSE(canvas.pointer().state().inMouseUp);
    // The next gesture works as usual.
    drag({70, 50}, {{90, 50}});
    EXPECT_DOUBLE_EQ(g->left, 80);
    EXPECT_EQ(host.undoLabels, QStringList{QStringLiteral("Dragging item")});
}

TEST_F(CanvasGestures, AGroupRemovedMidGestureIsCheckedBeforeUse)
{
    host.addGroup(0, 0, 200, 200);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, {50, 50});
    QTest::mouseMove(&canvas, {70, 50});
    host.zgs.clear();
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, {70, 50});
    EXPECT_TRUE(canvas.pointer().state().isIdle());
    EXPECT_TRUE(host.undoLabels.isEmpty());
}

TEST_F(CanvasGestures, DraggingAPickedUpImageStartsOneSystemDrag)
{
    auto g = host.addGroup(0, 0, 400, 400, 2); // canvas 0 … 200
    g->setRunTimeScale(0.5);
    auto image = g->baseLayer->sublayers[1];
    image->left = 200;
    image->Width = 200;
    image->Height = 400;
    image->ImagePath = QStringLiteral("/photos/b.jpg");
    host.pick = DragLayer{};
    host.pick->sourceZG = g;
    host.pick->sourceLayerIndex = 1;
    // Inside the picked image's frame (compared as stored against the offset).
    QTest::mousePress(&canvas, Qt::LeftButton, {}, {250, 100});
    QTest::mouseMove(&canvas, {255, 100});
    QTest::mouseMove(&canvas, {260, 100});
    EXPECT_TRUE(canvas.pointer().draggingLayer());
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, {260, 100});
    ASSERT_EQ(host.drags.size(), 1);
    EXPECT_EQ(host.drags[0].text, QStringLiteral("draglayer"));
    EXPECT_EQ(host.drags[0].path, QStringLiteral("/photos/b.jpg"));
    EXPECT_EQ(host.drags[0].rect, QRect(110, 20, 80, 160));
    EXPECT_FALSE(canvas.pointer().draggingLayer());
    EXPECT_TRUE(host.pick.has_value()); // a drop elsewhere leaves the pick-up
    EXPECT_DOUBLE_EQ(g->left, 0);       // nothing moved
    EXPECT_TRUE(host.undoLabels.isEmpty());
}

TEST_F(CanvasGestures, PressOutsideThePickedImageOrAStalePickUpEndsIt)
{
    auto g = host.addGroup(0, 0, 400, 400, 1);
    g->baseLayer->sublayers[0]->Width = 50;
    g->baseLayer->sublayers[0]->Height = 50;
    host.pick = DragLayer{};
    host.pick->sourceZG = g;
    host.pick->sourceLayerIndex = 0;
    QTest::mousePress(&canvas, Qt::LeftButton, {}, {150, 150});
    EXPECT_FALSE(host.pick.has_value());
    EXPECT_FALSE(g->selected); // the press only ended the mode
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, {150, 150});

    host.pick = DragLayer{};
    host.pick->sourceZG = g;
    host.pick->sourceLayerIndex = 1; // the image was removed
    drag({10, 10}, {{20, 20}});
    EXPECT_FALSE(host.pick.has_value());
    EXPECT_TRUE(host.drags.isEmpty());
}

TEST_F(CanvasGestures, LeavingTheCanvasEndsThePickUpAndTheDropZone)
{
    auto g = host.addGroup(0, 0, 400, 400, 1);
    host.pick = DragLayer{};
    host.pick->sourceZG = g;
    host.dropZone = QStringLiteral("west coast");
    const int before = host.redraws;
    canvas.pointer().CanvasPreview_MouseExit();
    EXPECT_FALSE(host.pick.has_value());
    EXPECT_TRUE(host.dropZone.isEmpty());
    EXPECT_EQ(host.redraws, before + 2);
    canvas.pointer().CanvasPreview_MouseExit();
    EXPECT_EQ(host.redraws, before + 2);
}

TEST_F(CanvasGestures, PaintStoresThePlacementThatPointerEventsUse)
{
    auto g = host.addGroup(0, 0, 200, 200); // canvas 0 … 100 of the spread picture
    canvas.resize(625, 325);                // picture fitted to 600 × 300 at (12.5, 12.5)
    QImage target(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.render(&target);
    EXPECT_DOUBLE_EQ(host.place.spreadRTLeft, 12.5);
    EXPECT_DOUBLE_EQ(host.place.spreadRTTop, 12.5);
    // A press at canvas (62, 62) is spread pixel (49, 49): on the group.
    drag({62, 62}, {{82, 62}});
    EXPECT_DOUBLE_EQ(g->left, 40);
}

} // namespace

namespace {

TEST_F(CanvasGestures, HoverChoosesTheCursorAndRecordsTheHoveredGroupOnce)
{
    auto g = host.addGroup(0, 0, 400, 400); // canvas 0 … 200
    auto t = std::make_shared<TextPicture>();
    t->left = 800; // canvas 400 … 500 × 0 … 50
    t->width = 200;
    t->height = 100;
    host.txt.append(t);
    struct Case {
        QPoint p;
        bool textSelected;
        Qt::CursorShape cursor;
        bool changed;
    };
    const Case cases[] = {
        {{100, 100}, false, Qt::OpenHandCursor, true},  // onto the group
        {{110, 100}, false, Qt::OpenHandCursor, false}, // same group: nothing changed
        {{199, 100}, false, Qt::SizeHorCursor, false},  // its right handle
        {{496, 20}, true, Qt::SizeHorCursor, true},     // a selected text box's strip; the group is left
        {{496, 20}, false, Qt::OpenHandCursor, false},  // the strip of an unselected box
        {{300, 300}, false, Qt::ArrowCursor, false},    // nothing
    };
    for (const Case& c : cases) {
        t->selected = c.textSelected;
        QMouseEvent move(QEvent::MouseMove, c.p, canvas.mapToGlobal(c.p), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(&canvas, &move);
        EXPECT_EQ(host.cursor, c.cursor) << c.p.x();
        EXPECT_EQ(host.hover.changedHover, c.changed) << c.p.x();
    }
    EXPECT_TRUE(host.hover.currentHoveredZGUniqueId.isEmpty());
}

TEST(CanvasHover, SmRefKeepsTheTopGapAndClearsTheRest)
{
    QList<ZeelGroupPtr> groups{ZeelGroup::create(), ZeelGroup::create(), ZeelGroup::create()};
    groups[0]->sm = std::make_shared<SelectedMargin>();
    groups[2]->sm = std::make_shared<SelectedMargin>();
    const auto top = groups[2]->sm;
    EXPECT_EQ(CanvasHover::smRef(&groups, false), top);
    EXPECT_FALSE(groups[0]->sm);
    EXPECT_EQ(CanvasHover::smRef(&groups, true), nullptr);
    EXPECT_FALSE(groups[2]->sm);
    EXPECT_EQ(CanvasHover::smRef(nullptr, false), nullptr);
}

} // namespace

// The crop slider of one photo dragged 35 points right, in steps, in groups
// of 1, 12 and 46 photos whose every redraw and undo state lay the items out
// in a new list: the pressed photo's zoom falls by 35 / 40 of its range, the
// others keep theirs, and the release records one state for the drag.
TEST_F(CanvasGestures, ACropSliderDragIsOneZoomChangeAndOneStateWhileTheItemsAreLaidOutAnew)
{
    host.onSlider = true;
    host.relayingItems = true;
    for (const int count : {1, 12, 46}) {
        SCOPED_TRACE(count);
        host.zgs.clear();
        host.undoLabels.clear();
        auto g = host.addGroup(0, 0, 400, 400, count); // canvas 0 … 200
        QImage picture(600, 400, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        for (const LayerPtr& image : g->baseLayer->sublayers)
            image->setP(picture);
        const LayerPtr pressed = g->baseLayer->sublayers[count / 2];
        pressed->hover = true;
        g->hover = true;
        const int redrawsBefore = host.redraws;
        drag({100, 100}, {{105, 100}, {110, 100}, {115, 100}, {120, 100}, {125, 100}, {130, 100}, {135, 100}});
        EXPECT_NEAR(pressed->zoomValue(), 12.5, 1e-6);
        EXPECT_FALSE(pressed->lockCrop);
        EXPECT_FALSE(pressed->adjustingCropSlider);
        for (const LayerPtr& image : g->baseLayer->sublayers)
            if (image != pressed)
                EXPECT_NEAR(image->zoomValue(), 100, 1e-9);
        EXPECT_EQ(g->baseLayer->sublayers.size(), count);
        EXPECT_EQ(host.undoLabels, QStringList{UndoLabels::kAdjustingZoom});
        // One redraw a step, one at the release.
        EXPECT_EQ(host.redraws - redrawsBefore, 8);
        EXPECT_TRUE(canvas.pointer().state().isIdle());
    }
}
