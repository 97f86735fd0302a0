#include "PreviewFixtures.h"
#include "editor/preview/CropOverlay.h"

#include <gtest/gtest.h>

using namespace EditorPreview;
using namespace PreviewFixtures;

namespace {

// Frame 100, 50, 200 x 100; picture 1000 x 800 cropped to 250, 300, 400 x 200.
ZeelGroupPtr croppedGroup()
{
    LayerPtr l = image(0, 0, 200, 100);
    loadCropped(*l, 1000, 800, 250, 300, 400, 200);
    l->lockCrop = false;
    l->hover = true;
    ZeelGroupPtr g = group(100, 50, 200, 100, {l});
    g->hover = true;
    return g;
}

} // namespace

TEST(CropOverlay, FrameAccessorsUseTheGivenGroup)
{
    ZeelGroupPtr g = croppedGroup();
    const Layer& l = *g->baseLayer->sublayers.first();
    EXPECT_EQ(currentLayerFrame(g.get(), true, l), QRectF(100, 50, 200, 100));
    EXPECT_EQ(currentLayerFrame(g.get(), false, l), QRectF(0, 0, 0, 0));
    EXPECT_EQ(currentLayerFrame(nullptr, true, l), QRectF(0, 0, 0, 0));
}

TEST(CropOverlay, WorkedExample)
{
    ZeelGroupPtr g = croppedGroup();
    QImage overlay;
    cropOverlayStep(g.get(), true, QSize(600, 400), overlay);
    ASSERT_EQ(overlay.size(), QSize(600, 400));
    // Inside the crop window: clear.
    EXPECT_EQ(overlay.pixelColor(100, 50).alpha(), 0);
    EXPECT_EQ(overlay.pixelColor(299, 149).alpha(), 0);
    // A white border two pixels wide around it.
    EXPECT_EQ(overlay.pixelColor(98, 48), QColor(Qt::white));
    EXPECT_EQ(overlay.pixelColor(99, 100), QColor(Qt::white));
    EXPECT_EQ(overlay.pixelColor(301, 151), QColor(Qt::white));
    // The veiled photograph around it, from -25, -100 for 500 x 400.
    const QColor ghost = overlay.pixelColor(50, 20);
    EXPECT_EQ(ghost.alpha(), 255);
    EXPECT_GT(ghost.red(), ghost.green());
    EXPECT_GT(ghost.green(), 0);
    EXPECT_EQ(overlay.pixelColor(474, 200).alpha(), 255);
    EXPECT_EQ(overlay.pixelColor(475, 200).alpha(), 0);
    EXPECT_EQ(overlay.pixelColor(200, 300).alpha(), 0);
}

TEST(CropOverlay, DroppedWhenNothingQualifies)
{
    QImage earlier(10, 10, QImage::Format_ARGB32_Premultiplied);
    auto run = [&](const ZeelGroupPtr& g) {
        QImage overlay = earlier;
        cropOverlayStep(g.get(), true, QSize(600, 400), overlay);
        return overlay;
    };
    EXPECT_TRUE(run(nullptr).isNull());
    ZeelGroupPtr notHovered = croppedGroup();
    notHovered->hover = false;
    EXPECT_TRUE(run(notHovered).isNull());
    ZeelGroupPtr locked = croppedGroup();
    locked->baseLayer->sublayers.first()->lockCrop = true;
    EXPECT_TRUE(run(locked).isNull());
    ZeelGroupPtr uncropped = croppedGroup();
    loadCropped(*uncropped->baseLayer->sublayers.first(), 1000, 800, 0, 0, 1000, 800);
    EXPECT_TRUE(run(uncropped).isNull());
    ZeelGroupPtr text = croppedGroup();
    text->baseLayer->sublayers.first()->ImagePath = QStringLiteral("THISISATEXTLAYER=1");
    EXPECT_TRUE(run(text).isNull());
}

TEST(CropOverlay, ZeroCropWindowGetsNoOverlay)
{
    ZeelGroupPtr g = croppedGroup();
    g->baseLayer->sublayers.first()->pictureCropHeight = 0;
    QImage overlay;
    EXPECT_NO_THROW(cropOverlayStep(g.get(), true, QSize(600, 400), overlay));
    EXPECT_TRUE(overlay.isNull());
}

TEST(CropOverlay, CroppedOnlyAtTheRightExtendsRightOnly)
{
    ZeelGroupPtr g = croppedGroup();
    loadCropped(*g->baseLayer->sublayers.first(), 1000, 500, 0, 0, 400, 500);
    QImage overlay;
    cropOverlayStep(g.get(), true, QSize(800, 400), overlay);
    ASSERT_FALSE(overlay.isNull());
    // Photograph 500 wide from x 100: ghost right of the frame, none left of it.
    EXPECT_EQ(overlay.pixelColor(400, 100).alpha(), 255);
    EXPECT_EQ(overlay.pixelColor(90, 100).alpha(), 0);
}
