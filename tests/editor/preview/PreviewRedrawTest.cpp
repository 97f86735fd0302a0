#include "PreviewFixtures.h"
#include "editor/preview/PreviewRedraw.h"

#include <gtest/gtest.h>

using namespace EditorPreview;
using namespace PreviewFixtures;

TEST(PreviewRedraw, BoxAndPictureOfTheWorkedExample)
{
    EXPECT_EQ(previewBox(QSize(1025, 625), 2), QSize(2000, 1200));
    EXPECT_EQ(previewBox(QSize(1025, 625), 1), QSize(1000, 600));
    FakeEditor e;
    drawPreview(e, true, -1);
    EXPECT_EQ(e.lastBox, QSize(2000, 1200));
    EXPECT_EQ(e.preview.size(), QSize(2000, 1000));
    EXPECT_DOUBLE_EQ(e.frame.rtScale, 0.25);
    EXPECT_EQ(e.repaintsNow, 1);
    EXPECT_EQ(e.persists, 1);
    // The preview is the spread's buffer itself, not a copy.
    EXPECT_EQ(e.preview.constBits(), e.buffer.constBits());
}

TEST(PreviewRedraw, EachGuardLeavesEverythingAlone)
{
    for (int guard = 0; guard < 4; ++guard) {
        FakeEditor e;
        e.on = guard != 0;
        e.parent = guard != 1;
        if (guard == 2)
            e.album.reset();
        e.spread = guard != 3;
        e.lines = {GuideLine{}};
        QImage before(5, 5, QImage::Format_ARGB32_Premultiplied);
        e.preview = before;
        drawPreview(e, true, -1);
        drawPreviewMouseMove(e);
        e.pick = DragPick{group(0, 0, 1, 1, {image(0, 0, 1, 1)}), 0};
        drawPreviewDragLayer(e);
        EXPECT_EQ(e.preview.constBits(), before.constBits()) << guard;
        EXPECT_EQ(e.lines.size(), 1) << guard;
        EXPECT_EQ(e.repaintsNow + e.repaintsLater, 0) << guard;
        EXPECT_EQ(e.buttonsShown, -1) << guard;
        EXPECT_TRUE(e.drag.isNull()) << guard;
    }
}

TEST(PreviewRedraw, GuideLinesAreDrawnByOneRedraw)
{
    FakeEditor e;
    e.R = 1;
    e.lines = {GuideLine{0, 2000, 8000, 2000, false}};
    drawPreview(e, true, -1);
    EXPECT_TRUE(e.lines.isEmpty());
    // 8000 x 4000 in a 1000 x 600 box: scale 0.125; the guide at y 250.
    EXPECT_EQ(e.preview.pixelColor(500, 250).rgb(), QColor(255, 255, 0).rgb());
    drawPreview(e, true, -1);
    EXPECT_EQ(e.preview.pixelColor(500, 250).rgb(), QColor(Qt::white).rgb());
}

TEST(PreviewRedraw, SelectionDrivesTheMixItUpControls)
{
    auto selected = [](int images) {
        LayerList list;
        for (int i = 0; i < images; ++i)
            list << image(i * 10, 0, 10, 10);
        ZeelGroupPtr g = group(0, 0, 100, 100, list);
        g->selected = true;
        return g;
    };
    {
        FakeEditor e;
        ZeelGroupPtr a = selected(1), b = selected(1);
        e.groups = {group(0, 0, 1, 1, {}), a, group(0, 0, 1, 1, {}), b};
        drawPreview(e, true, -1);
        EXPECT_EQ(e.current, a);
        EXPECT_EQ(e.buttonsShown, 1);
        EXPECT_EQ(e.gridCleared, 1);
    }
    {
        FakeEditor e;
        e.groups = {selected(1)};
        drawPreview(e, true, -1);
        EXPECT_EQ(e.buttonsShown, 0);
        EXPECT_EQ(e.gridCleared, 1);
    }
    {
        FakeEditor e;
        e.groups = {selected(3)};
        e.groups.first()->selected = false;
        e.current = e.groups.first();
        e.cropPanel = true;
        drawPreview(e, true, -1);
        EXPECT_EQ(e.buttonsShown, -1);
        EXPECT_EQ(e.gridCleared, 0);
    }
}

TEST(PreviewRedraw, SafeGuidesAndRulersFollowTheirSwitches)
{
    FakeEditor e;
    e.R = 1;
    e.album = AlbumGeometry{7200, 3600, 300, QStringLiteral("Inches")}; // 24 x 12 in
    e.canvas = QSize(745, 385);                                          // box 720 x 360
    e.prefs = {{QStringLiteral("safeGuidesOn"), QStringLiteral("true")},
               {QStringLiteral("safeGuidesValue"), QStringLiteral("0.5")},
               {QStringLiteral("safeGuidesUnits"), QStringLiteral("inches")}};
    drawPreview(e, true, -1);
    EXPECT_EQ(e.preview.pixelColor(15, 200).rgb(), QColor(204, 204, 204).rgb());
    EXPECT_DOUBLE_EQ(e.markerStep, -1); // rulers off: untouched
    e.gridOn = true;
    drawPreview(e, true, -1);
    EXPECT_DOUBLE_EQ(e.markerStep, 0.25);
    EXPECT_NE(e.preview.pixelColor(100, 5).rgb(), QColor(Qt::white).rgb());
}

TEST(PreviewRedraw, NoPictureEndsTheRedrawWhereAStageDraws)
{
    FakeEditor e;
    e.renderGivesPicture = false;
    e.lines = {GuideLine{}};
    drawPreview(e, true, -1);
    EXPECT_TRUE(e.preview.isNull());
    EXPECT_EQ(e.lines.size(), 1);
    EXPECT_EQ(e.repaintsNow, 0);
    EXPECT_EQ(e.buttonsShown, -1);

    // Nothing to draw at all: the redraw completes over an empty canvas.
    FakeEditor quiet;
    quiet.renderGivesPicture = false;
    drawPreview(quiet, true, -1);
    EXPECT_EQ(quiet.repaintsNow, 1);
    EXPECT_EQ(quiet.buttonsShown, 0);
}

TEST(PreviewRedraw, HoverPreviewKeepsThePictureWhenNothingChanged)
{
    FakeEditor e;
    drawPreview(e, true, -1);
    const QImage shown = e.preview;
    drawPreviewMouseMove(e); // no hover picture comes back
    EXPECT_EQ(e.preview.constBits(), shown.constBits());
    EXPECT_EQ(e.repaintsNow, 1);

    e.hoverPicture = QImage(2000, 1000, QImage::Format_ARGB32_Premultiplied);
    LayerPtr l = image(0, 0, 200, 100);
    loadCropped(*l, 1000, 800, 250, 300, 400, 200);
    l->lockCrop = false;
    l->hover = true;
    e.current = group(100, 50, 200, 100, {l});
    e.current->hover = true;
    drawPreviewMouseMove(e);
    EXPECT_EQ(e.preview.constBits(), e.hoverPicture.constBits());
    EXPECT_EQ(e.crop.size(), QSize(2000, 1000));
    EXPECT_EQ(e.repaintsNow, 2);

    e.current->hover = false;
    drawPreviewMouseMove(e);
    EXPECT_TRUE(e.crop.isNull());
}

namespace {

// A spread picture of 400 x 300 and an image 200 x 150 at (40, 30).
FakeEditor dragEditor(double retina)
{
    FakeEditor e;
    e.R = retina;
    e.buffer = QImage(400, 300, QImage::Format_ARGB32_Premultiplied);
    e.buffer.fill(Qt::white);
    ZeelGroupPtr source = group(40, 30, 200, 150, {image(0, 0, 200, 150)});
    e.pick = DragPick{source, 0};
    return e;
}

} // namespace

TEST(DragToSwitchPreview, MarksThePickedUpImage)
{
    FakeEditor e = dragEditor(1);
    drawPreviewDragLayer(e);
    ASSERT_EQ(e.drag.size(), QSize(400, 300));
    EXPECT_EQ(e.repaintsLater, 1);
    EXPECT_EQ(e.repaintsNow, 0);
    EXPECT_EQ(e.preview.constBits(), e.buffer.constBits()); // taken over when missing
    EXPECT_EQ(e.drag.pixelColor(40, 30).rgb(), QColor(17, 17, 17).rgb());
    EXPECT_EQ(e.drag.pixelColor(41, 31).rgb(), QColor(238, 238, 238).rgb());
    EXPECT_EQ(e.drag.pixelColor(239, 179).rgb(), QColor(17, 17, 17).rgb());
    EXPECT_EQ(e.drag.pixelColor(100, 40).alpha(), 136);
    EXPECT_EQ(e.drag.pixelColor(39, 30).alpha(), 0);
    // The label's light text lies somewhere on the middle rows.
    bool label = false;
    for (int x = 60; x < 220 && !label; ++x)
        for (int y = 90; y < 120 && !label; ++y)
            label = e.drag.pixelColor(x, y).red() > 200;
    EXPECT_TRUE(label);
}

TEST(DragToSwitchPreview, DestinationVeilUnlessItIsThePickedUpImage)
{
    FakeEditor e = dragEditor(2);
    ZeelGroupPtr other = group(250, 30, 100, 100, {image(0, 0, 100, 100)});
    e.pick->destZG = other;
    e.pick->destLayerIndex = 0; // same index, another group: veiled
    drawPreviewDragLayer(e);
    EXPECT_EQ(e.drag.pixelColor(300, 80).alpha(), 153);

    e.pick->destZG = e.pick->sourceZG;
    drawPreviewDragLayer(e);
    EXPECT_EQ(e.drag.pixelColor(300, 80).alpha(), 0);
    EXPECT_EQ(e.drag.pixelColor(100, 40).alpha(), 136);

    e.pick->destZG = other;
    e.pick->destLayerIndex = 5; // past the last image: no veil, no failure
    EXPECT_NO_THROW(drawPreviewDragLayer(e));
    EXPECT_EQ(e.drag.pixelColor(300, 80).alpha(), 0);
}

TEST(DragToSwitchPreview, MarksUseThePickedUpGroupNotTheCurrentOne)
{
    FakeEditor e = dragEditor(1);
    e.current = group(300, 200, 50, 50, {image(0, 0, 50, 50)});
    drawPreviewDragLayer(e);
    EXPECT_EQ(e.drag.pixelColor(40, 30).rgb(), QColor(17, 17, 17).rgb());
}

TEST(DragToSwitchPreview, RecordWithoutGroupDropsTheOverlay)
{
    FakeEditor e = dragEditor(1);
    e.drag = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    e.pick->sourceZG.reset();
    drawPreviewDragLayer(e);
    EXPECT_TRUE(e.drag.isNull());
    EXPECT_EQ(e.repaintsLater, 0);

    FakeEditor bad = dragEditor(1);
    bad.pick->sourceLayerIndex = 3; // names no image: overlay stays cleared
    drawPreviewDragLayer(bad);
    EXPECT_EQ(bad.drag.size(), QSize(400, 300));
    EXPECT_EQ(bad.drag.pixelColor(100, 40).alpha(), 0);
    EXPECT_EQ(bad.repaintsLater, 0);
}
