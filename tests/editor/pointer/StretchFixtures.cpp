#include "StretchFixtures.h"

#include "editor/pointer/PressAnchor.h"
#include "editor/resize/GroupStretch.h"
#include "model/LayoutStrings.h"

#include <cmath>
#include <gtest/gtest.h>

namespace StretchFixtures {

ZeelGroupPtr drawnGroup(const std::vector<GroupFixtures::ItemShape>& items, const QString& layout, double left,
                        double top, double width, double scale, double margin)
{
    ZeelGroupPtr g = GroupFixtures::group(items, layout, width, 0, margin);
    g->getOutputSizes(true);
    g->setHeight(g->baseLayer->Height);
    g->left = left;
    g->top = top;
    g->setRunTimeLeft(left * scale);
    g->setRunTimeTop(top * scale);
    g->setRunTimeWidth(g->width() * scale);
    g->setRunTimeHeight(g->height() * scale);
    g->setRunTimeScale(scale);
    for (const LayerPtr& image : g->baseLayer->sublayers) {
        image->left *= scale;
        image->top *= scale;
        image->Width *= scale;
        image->Height *= scale;
    }
    return g;
}

ZeelGroupPtr drawnGroup(int n, double left, double top, double width, double scale, int w, int h)
{
    std::vector<GroupFixtures::ItemShape> items(n, GroupFixtures::ItemShape{w, h});
    return drawnGroup(items, ModuleImage::getDefaultLayoutString(n), left, top, width, scale);
}

void press(ZeelGroup& g, const QString& anchor)
{
    g.currentResizeAnchor = anchor;
    const auto p = PressAnchor::forHandle(anchor, g.runTimeLeft(), g.runTimeTop(), g.runTimeWidth(),
                                          g.runTimeHeight(), {g.currentResizeAnchorX, g.currentResizeAnchorY});
    g.currentResizeAnchorX = p.x;
    g.currentResizeAnchorY = p.y;
    g.hasResizeAnchorX = p.fixedX;
    g.hasResizeAnchorY = p.fixedY;
    GroupStretch::setMouseDown(g);
    g.setDrawMaxVert(false);
}

void expectUndistorted(const ZeelGroup& g, const char* label, double frameHeightScale, Within within)
{
    for (qsizetype i = 0; i < g.baseLayer->sublayers.size(); ++i) {
        const Layer& image = *g.baseLayer->sublayers[i];
        const QImage picture = image.origPicture();
        if (picture.isNull())
            continue;
        SCOPED_TRACE(testing::Message() << label << ", image " << i);
        EXPECT_GE(image.pictureCropLeft, 0);
        EXPECT_GE(image.pictureCropTop, 0);
        EXPECT_LE(image.pictureCropLeft + image.pictureCropWidth, picture.width() + 1e-6);
        EXPECT_LE(image.pictureCropTop + image.pictureCropHeight, picture.height() + 1e-6);
        const double frameHeight = image.Height * frameHeightScale;
        if (within == Within::PicturePixel) {
            EXPECT_NEAR(image.pictureCropWidth, image.pictureCropHeight * image.Width / frameHeight, 1.0);
        } else {
            const double aspect = image.pictureCropWidth / image.pictureCropHeight;
            EXPECT_NEAR(image.Width, frameHeight * aspect, 1.0 + aspect);
        }
    }
}

State stateOf(const ZeelGroup& g)
{
    State s{g.left,          g.top,           g.width(), g.height(), g.runTimeWidth(), g.runTimeHeight(),
            g.drawMaxVert(), g.shouldSetDimensions, {}};
    for (const LayerPtr& image : g.baseLayer->sublayers)
        s.images.push_back({image->Width, image->Height, image->pictureCropLeft, image->pictureCropTop,
                            image->pictureCropWidth, image->pictureCropHeight, image->lockCrop, image->hasChanged});
    return s;
}

void unmark(ZeelGroup& g)
{
    for (const LayerPtr& image : g.baseLayer->sublayers) {
        image->lockCrop = false;
        image->hasChanged = false;
    }
}

} // namespace StretchFixtures
