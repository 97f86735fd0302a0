// A photo's frame is drawn, converted and sharpened in opaque form; the
// group's pixels are the same as through the transparent form, whatever
// the group's style asks of the frames.
#include "../imaging/JpegFixtures.h"
#include "../imaging/PipelineHooks.h"
#include "PhotoSpreads.h"
#include "imaging/pipeline/ColorConversion.h"
#include "imaging/pipeline/OutputSharpening.h"
#include "imaging/pipeline/Sharpening.h"
#include "model/GroupHooks.h"
#include "model/ZeelGroup.h"

#include <atomic>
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

// A frame left in its photo's colours is converted and sharpened in its own
// pixels: the converter and the sharpener are handed the only reference, so
// nothing copies the frame first.
TEST(FramePixels, ColoursAndSharpeningWorkInTheFramesOwnPixels)
{
    PipelineHooks pipeline;
    // Counted on the threads that draw the frames side by side.
    std::atomic<int> frames{0};
    std::atomic<int> shared{0};
    GroupHooks::installColourConverter([&](QImage frame, const QByteArray& sourceProfile, const QString& target) {
        ++frames;
        if (!frame.isDetached())
            ++shared;
        return ModuleImage::convertFrame(std::move(frame), sourceProfile, target, QStringLiteral("sRGB"));
    });
    Sharpening basic;
    basic.Type = QStringLiteral("Basic");
    basic.amountBasic = 20;
    std::atomic<int> sharpened{0};
    std::atomic<int> sharpenedInPlace{0};
    GroupHooks::installSharpener([&](QImage frame) {
        ++sharpened;
        const uchar* bits = frame.constBits();
        const QImage result = ModuleImage::sharpenImage(std::move(frame), basic);
        if (result.constBits() == bits)
            ++sharpenedInPlace;
        return result;
    });
    const QImage picture = groupPicture(QImage::Format_RGB32, {"plain", 0, 0, 0, false});
    GroupHooks::installSharpener({});
    EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(frames.load(), 2);
    EXPECT_EQ(shared.load(), 0) << "a frame was still held elsewhere and would be copied to be converted";
    EXPECT_EQ(sharpened.load(), 2);
    EXPECT_EQ(sharpenedInPlace.load(), 2) << "a frame was sharpened into a second picture of its size";
}
