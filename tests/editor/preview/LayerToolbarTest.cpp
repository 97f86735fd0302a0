#include "PreviewFixtures.h"
#include "editor/preview/LayerToolbar.h"
#include "editor/preview/LayerToolbarDrawing.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace EditorPreview;
using namespace PreviewFixtures;

namespace {

ToolbarIcons icons16()
{
    ToolbarIcons i;
    i.optionsDelete = i.optionsCrop = i.optionsMore = i.itLock = i.itUnlock = i.lock = i.out = i.del = QSize(16, 16);
    return i;
}

LayerPtr withBox(int L, int T, int W, int H)
{
    LayerPtr l = image(0, 0, 100, 100);
    l->toolsLeft = L;
    l->toolsTop = T;
    l->toolsWidth = W;
    l->toolsHeight = H;
    return l;
}

QImage picture(const QColor& colour)
{
    QImage p(16, 16, QImage::Format_ARGB32_Premultiplied);
    p.fill(colour);
    return p;
}

} // namespace

TEST(LayerToolbar, BoxOfTheWorkedExampleAtBothScales)
{
    ZeelGroupPtr g = group(100, 50, 400, 300, {image(0, 0, 400, 300)});
    Layer& img = *g->baseLayer->sublayers.first();
    storeToolbarBox(img, *g, 2);
    EXPECT_EQ(img.toolsLeft, 55);
    EXPECT_EQ(img.toolsTop, 30);
    EXPECT_EQ(img.toolsWidth, 190);
    EXPECT_EQ(img.toolsHeight, 16);

    // The same image at R = 1 (half the picture pixels) gets the same box in points.
    ZeelGroupPtr g1 = group(50, 25, 200, 150, {image(0, 0, 200, 150)});
    Layer& img1 = *g1->baseLayer->sublayers.first();
    storeToolbarBox(img1, *g1, 1);
    EXPECT_NEAR(img1.toolsLeft, 55, 1);
    EXPECT_NEAR(img1.toolsTop, 30, 1);
    EXPECT_NEAR(img1.toolsWidth, 190, 1);
    EXPECT_EQ(img1.toolsHeight, 16);

    LayerPtr text = image(0, 0, 400, 300, QStringLiteral("THISISATEXTLAYER=x"));
    storeToolbarBox(*text, *g, 2);
    EXPECT_EQ(text->toolsWidth, 0);
}

TEST(LayerToolbar, SliderHitBoxIsInclusiveAndNeedsASelectedGroup)
{
    ZeelGroupPtr g = group(100, 50, 400, 300, {withBox(55, 30, 190, 16)});
    const Layer& img = *g->baseLayer->sublayers.first();
    EXPECT_FALSE(withinLayerCropSlider(*g, 260, 60, img, 2));
    g->selected = true;
    EXPECT_TRUE(withinLayerCropSlider(*g, 260, 60, img, 2));
    EXPECT_TRUE(withinLayerCropSlider(*g, 340, 92, img, 2));
    EXPECT_FALSE(withinLayerCropSlider(*g, 341, 92, img, 2));
    EXPECT_FALSE(withinLayerCropSlider(*g, 259, 60, img, 2));
    EXPECT_FALSE(withinLayerCropSlider(*g, 300, 93, img, 2));
}

TEST(LayerToolbar, ButtonWidthLimitsDifferFromTheDrawing)
{
    const ToolbarIcons i = icons16();
    // Crop: answers from 80 wide, right of the slider.
    EXPECT_TRUE(withinLayerButtonCrop(90, 5, *withBox(0, 0, 100, 16), 1, i));
    EXPECT_FALSE(withinLayerButtonCrop(70, 5, *withBox(0, 0, 79, 16), 1, i));
    // Delete: answers at 115, not at 114.
    EXPECT_TRUE(withinLayerButtonDelete(5, 5, *withBox(0, 0, 115, 16), 1, i));
    EXPECT_FALSE(withinLayerButtonDelete(5, 5, *withBox(0, 0, 114, 16), 1, i));
    ToolbarIcons noDel = i;
    noDel.del.reset();
    EXPECT_FALSE(withinLayerButtonDelete(5, 5, *withBox(0, 0, 115, 16), 1, noDel));
    // More: only at 70 or less, centred.
    EXPECT_TRUE(withinLayerButtonMore(30, 5, *withBox(0, 0, 70, 16), 1, i));
    EXPECT_FALSE(withinLayerButtonMore(30, 5, *withBox(0, 0, 71, 16), 1, i));
    // Out never answers.
    EXPECT_FALSE(withinLayerButtonOut(5, 5, *withBox(0, 0, 200, 16)));
    // A text item answers false everywhere.
    LayerPtr text = withBox(0, 0, 200, 16);
    text->ImagePath = QStringLiteral("THISISATEXTLAYER=x");
    EXPECT_FALSE(withinLayerButtonCrop(190, 5, *text, 1, i));
}

TEST(LayerToolbar, LockButtonOnlyForACroppedImage)
{
    const ToolbarIcons i = icons16();
    LayerPtr img = withBox(0, 0, 100, 16);
    // Lock box: 100 / 2 + 25 = 75 … 91.
    EXPECT_FALSE(withinLayerButtonLockCrop(80, 5, *img, 1, i)); // no picture
    loadCropped(*img, 100, 100, 0, 0, 100, 100);
    EXPECT_FALSE(withinLayerButtonLockCrop(80, 5, *img, 1, i)); // not cropped
    img->pictureCropWidth = 50;
    EXPECT_TRUE(withinLayerButtonLockCrop(80, 5, *img, 1, i));
    EXPECT_TRUE(withinLayerButtonLockCrop(91, 16, *img, 1, i));
    EXPECT_FALSE(withinLayerButtonLockCrop(92, 5, *img, 1, i));
}

TEST(LayerToolbar, ToolbarHitSetsTheGroupFlag)
{
    ZeelGroupPtr g = group(0, 0, 200, 200, {withBox(10, 10, 100, 16)});
    Layer& img = *g->baseLayer->sublayers.first();
    g->selected = true;
    EXPECT_FALSE(withinLayerToolBar(*g, img, 20, 20, 2)); // not hovered
    img.hover = true;
    EXPECT_TRUE(withinLayerToolBar(*g, img, 20, 20, 2));
    EXPECT_TRUE(g->isWithinLayerTools);
    EXPECT_FALSE(withinLayerToolBar(*g, img, 19, 20, 2));
    EXPECT_TRUE(g->isWithinLayerTools); // never cleared here
}

TEST(LayerToolbar, SliderDrawingOfTheWorkedExample)
{
    QImage canvas(400, 200, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::black);
    LayerPtr img = image(0, 0, 400, 300);
    loadCropped(*img, 1000, 800, 0, 0, 750, 600); // zoom 75
    ASSERT_NEAR(img->zoomValue(), 75, 0.5);
    ToolbarPictures pictures{picture(Qt::red), picture(Qt::green), picture(Qt::blue), picture(Qt::yellow),
                             picture(Qt::cyan)};
    QPainter g(&canvas);
    drawSliderCrop(&g, *img, 67, 50, 190, 16, pictures);
    g.end();
    // Track at (142, 57): brand colour for 10, then white; the knob from x 152.
    EXPECT_EQ(canvas.pixelColor(143, 57).rgb(), QColor(0, 148, 174).rgb());
    EXPECT_EQ(canvas.pixelColor(170, 57).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(canvas.pixelColor(157, 53 + 5).rgb(), QColor(Qt::white).rgb());
    // Cropped and locked: the closed lock 5 right of the track.
    EXPECT_EQ(canvas.pixelColor(142 + 45 + 2, 52).rgb(), QColor(Qt::yellow).rgb());
}

TEST(LayerToolbar, DrawingClassesByWidth)
{
    ToolbarPictures pictures{picture(Qt::red), picture(Qt::green), picture(Qt::blue), picture(Qt::yellow),
                             picture(Qt::cyan)};
    auto drawAt = [&](double width) {
        QImage canvas(300, 100, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::black);
        ZeelGroupPtr g = group(0, 0, 300, 100, {image(0, 0, width, 80)});
        QPainter p(&canvas);
        drawLayerToolbarNew(g->baseLayer->sublayers.first().get(), &p, g.get(), 0, 0, 1, pictures);
        p.end();
        return canvas;
    };
    auto has = [](const QImage& c, const QColor& colour) {
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                if (c.pixelColor(x, y).rgb() == colour.rgb())
                    return true;
        return false;
    };
    const QImage wide = drawAt(126);   // bar 116
    EXPECT_TRUE(has(wide, Qt::red));   // delete
    EXPECT_TRUE(has(wide, Qt::green)); // crop
    const QImage mid = drawAt(125);    // bar 115
    EXPECT_FALSE(has(mid, Qt::red));
    EXPECT_FALSE(has(mid, Qt::green));
    EXPECT_FALSE(has(mid, Qt::blue));
    const QImage narrow = drawAt(80); // bar 70
    EXPECT_TRUE(has(narrow, Qt::blue)); // more
}
