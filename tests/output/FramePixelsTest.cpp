// A photo's frame is drawn, converted and sharpened in opaque form; the
// group's pixels are the same as through the transparent form, whatever
// the group's style asks of the frames. A frame scaled in bands of rows on
// several cores has the pixels of one drawing.
#include "../imaging/JpegFixtures.h"
#include "../imaging/PipelineHooks.h"
#include "PhotoSpreads.h"
#include "imaging/pipeline/OutputSharpening.h"
#include "imaging/pipeline/Sharpening.h"
#include "app/SideBySide.h"
#include "model/GroupHooks.h"
#include "model/PictureOps.h"
#include "model/ZeelGroup.h"

#include <gtest/gtest.h>

namespace {
struct Style {
    const char* name;
    double overallTransparency;
    double roundedCorner;
    double insideStroke;
    bool transparentMargin;
};

// A group of two photos (one scaled down, one up into its frame) whose
// pictures are given in `format`, both left in Adobe RGB for the frame's
// conversion, sharpened.
QImage groupPicture(QImage::Format format, const Style& style)
{
    ZeelGroupPtr group = ZeelGroup::create();
    group->t = std::make_shared<Template>();
    group->t->marginTransparency = style.transparentMargin;
    group->t->overallTransparency = style.overallTransparency;
    group->t->roundedCorner = style.roundedCorner;
    group->t->insideStrokeWidth = style.insideStroke;
    group->t->strokeColor = Color::rgb(250, 250, 250);
    group->t->borderColor = Color::rgb(20, 120, 40);
    group->t->setMarginWidth(12);
    group->t->borderWidth = 9;
    group->t->maxWidth = 900;
    group->baseLayer = Layer::create();
    for (const QSize size : {QSize(1200, 800), QSize(300, 450)}) {
        LayerPtr item = Layer::create();
        item->ImagePath = QStringLiteral("/photos/%1.jpg").arg(size.width());
        item->setP(PhotoSpreads::gradient(size.width(), size.height()).convertToFormat(format));
        item->pendingColourProfile = JpegFixtures::adobeProfileBytes();
        item->pendingColourTarget = QStringLiteral("sRGB");
        item->shouldSharpen = true;
        group->baseLayer->sublayers << item;
    }
    return group->generateOutput(QStringLiteral("2/0"));
}
} // namespace

TEST(FramePixels, OpaqueFramesGiveTheSamePixelsAsTransparentOnes)
{
    PipelineHooks pipeline;
    Sharpening basic;
    basic.Type = QStringLiteral("Basic");
    basic.amountBasic = 20;
    GroupHooks::installSharpener([basic](const QImage& frame) { return ModuleImage::sharpenImage(frame, basic); });
    const Style styles[] = {
        {"plain", 0, 0, 0, false},
        {"translucent group", 35, 0, 0, false},
        {"rounded and stroked on a clear margin", 0, 40, 3, true},
    };
    for (const Style& style : styles) {
        SCOPED_TRACE(style.name);
        const QImage opaque = groupPicture(QImage::Format_RGB32, style);
        const QImage transparent = groupPicture(QImage::Format_ARGB32_Premultiplied, style);
        ASSERT_FALSE(opaque.isNull());
        ASSERT_EQ(opaque.size(), transparent.size());
        EXPECT_TRUE(opaque == transparent);
    }
    GroupHooks::installSharpener({});
}

TEST(FramePixels, ScalingInBandsGivesThePixelsOfOneDrawing)
{
    struct Case {
        const char* name;
        QSize source;
        QImage::Format sourceFormat;
        QImage::Format targetFormat;
        QSize target;
        QRect into;  // destination x, y, width, height
        QRect from;  // source x, y, width, height
    };
    const Case cases[] = {
        {"down by an odd factor", {1501, 1003}, QImage::Format_RGB32, QImage::Format_RGB32, {977, 651}, {0, 0, 977, 651}, {0, 0, 1501, 1003}},
        {"up, cut from inside", {400, 300}, QImage::Format_RGB32, QImage::Format_RGB32, {1130, 871}, {0, 0, 1130, 871}, {37, 21, 301, 233}},
        {"onto part of the target", {800, 600}, QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, {900, 1000}, {13, 77, 611, 803}, {0, 0, 800, 600}},
        {"translucent source", {640, 480}, QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32_Premultiplied, {700, 777}, {0, 0, 700, 777}, {0, 0, 640, 480}},
        {"source rectangle beyond the picture", {500, 500}, QImage::Format_RGB32, QImage::Format_RGB32, {640, 640}, {0, 0, 640, 640}, {250, 100, 500, 500}},
        {"same size", {512, 700}, QImage::Format_RGB32, QImage::Format_RGB32, {512, 700}, {0, 0, 512, 700}, {0, 0, 512, 700}},
    };
    SideBySide::setLimit(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fine detail, so that a pixel sampled a little elsewhere shows.
        const bool translucent = c.sourceFormat == QImage::Format_ARGB32_Premultiplied;
        QImage source(c.source, QImage::Format_ARGB32);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, qRgba((x * 7 + y * 3) % 256, (x * y) % 251, (x ^ y) % 256,
                                            translucent ? (x + 2 * y) % 256 : 255));
        source = source.convertToFormat(c.sourceFormat);
        QImage whole(c.target, c.targetFormat);
        whole.fill(QColor(10, 200, 30, 128));
        QImage banded = whole.copy();
        PictureOps::drawPictureBetter(whole, source, c.into.x(), c.into.y(), c.into.width(), c.into.height(),
                                      c.from.x(), c.from.y(), c.from.width(), c.from.height());
        PictureOps::drawPictureBetterInBands(banded, source, c.into.x(), c.into.y(), c.into.width(),
                                             c.into.height(), c.from.x(), c.from.y(), c.from.width(),
                                             c.from.height());
        EXPECT_TRUE(whole == banded);
    }
    SideBySide::setLimit(0);
}
