// What a slideshow frame is drawn from: each photo decoded no smaller than
// its cell in the frame (reduced where the frame needs fewer pixels), and the
// frame the same, within resampling, as one drawn from the editor's "Medium"
// pictures. The image preview converts its colours after scaling.
#include "SlideshowFixtures.h"

#include "imaging/JpegFixtures.h"
#include "model/GroupHooks.h"
#include "model/LayoutStrings.h"
#include "model/PictureSource.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"
#include "render/RenderCopy.h"
#include "render/RenderSetup.h"
#include "render/SpreadPicture.h"
#include "slideshow/FramePictures.h"
#include "slideshow/PreviewPictures.h"
#include "slideshow/SpreadFrames.h"

#include <QDir>
#include <QSet>
#include <QLinearGradient>
#include <QPainter>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>

using namespace SlideshowFixtures;

namespace {
// Smooth colours with no detail finer than a few pixels at any size the
// tests draw, so that resampling differs only by rounding.
QImage gradient(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient ramp(0, 0, size.width(), size.height());
    ramp.setColorAt(0, QColor(230, 60, 40));
    ramp.setColorAt(0.5, QColor(40, 200, 120));
    ramp.setColorAt(1, QColor(30, 50, 220));
    painter.fillRect(picture.rect(), ramp);
    return picture;
}

struct Difference {
    int largest = 0;
    double mean = 0;
};

Difference compare(const QImage& a, const QImage& b)
{
    Difference d;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            for (int shift : {0, 8, 16}) {
                const int delta = std::abs(int((p[col] >> shift) & 0xFF) - int((q[col] >> shift) & 0xFF));
                d.largest = std::max(d.largest, delta);
                total += delta;
            }
        }
    }
    d.mean = total / (3.0 * x.width() * x.height());
    return d;
}
} // namespace

class FramePicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Both paths load through the program's own JPEG pipeline.
        RenderSetup::installImagePipeline();
    }
    void TearDown() override
    {
        PictureSource::restoreDefaults();
        GroupHooks::installSharpener({});
        GroupHooks::installColourConverter({});
    }
    // A one-spread album (7200 x 3600, one group 3000 wide) whose photo is
    // the given JPEG file's bytes, in a file of its own (sizes read from a
    // file are remembered by its path); an empty array leaves it missing.
    std::shared_ptr<FolvaneProject> albumWith(const QByteArray& jpeg)
    {
        std::shared_ptr<FolvaneProject> project = album(dir.path(), 1, 0);
        const QString file = QDir(dir.path()).absoluteFilePath(QStringLiteral("photo%1.jpg").arg(++files));
        if (!jpeg.isEmpty())
            JpegFixtures::writeFile(file, jpeg);
        project->Spreads.first()->ZeelGroups.first()->baseLayer->sublayers.first()->ImagePath = file;
        return project;
    }
    int files = 0;
    QTemporaryDir dir;
};

TEST_F(FramePicturesTest, EachPhotoDecodesNoSmallerThanItsCell)
{
    struct Case {
        const char* name;
        QSize upright;
        int orientation;
        QSizeF box;
        int reduction;
    };
    // The group is 3000 of the album's 7200 output pixels wide: 800 frame
    // pixels in a 1920-wide box, 267 in a 640-wide one.
    const Case cases[] = {
        {"half of a large photo covers the cell", {2400, 1600}, 1, {1920, 1080}, 2},
        {"an eighth covers a small frame's cell", {2400, 1600}, 1, {640, 360}, 8},
        {"a photo smaller than its cell decodes whole", {600, 400}, 1, {1920, 1080}, 1},
        {"a quarter-turned photo is measured upright", {2400, 3600}, 6, {1920, 1080}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg =
            JpegFixtures::orientedJpeg(gradient(c.upright), c.orientation);
        std::shared_ptr<FolvaneProject> project = albumWith(jpeg);
        std::shared_ptr<Spread> copy = RenderCopy::takeRenderCopy(*project->Spreads.first());
        FramePictures::load(*copy, c.box);
        const QImage frame =
            SpreadRender::getPicture(*copy, c.box.width(), c.box.height(), true, -1, SpreadRender::SpreadPicture, false);
        ASSERT_FALSE(frame.isNull());
        const LayerPtr item = copy->ZeelGroups.first()->baseLayer->sublayers.first();
        EXPECT_EQ(item->printReduction, c.reduction);
        // The cut the frame was drawn from, against the cell it was drawn into.
        const QImage cut = item->p();
        EXPECT_TRUE((cut.width() >= std::floor(item->Width) && cut.height() >= std::floor(item->Height))
                    || c.reduction == 1)
            << "cut " << cut.width() << " x " << cut.height() << " for a cell of " << item->Width << " x "
            << item->Height;
        if (c.reduction > 1) {
            EXPECT_LT(cut.width(), c.upright.width());
        }
        EXPECT_FALSE(item->shouldSharpen);
        RenderCopy::releasePictures(*copy);
    }
}

// Items of a frame that show one photo at one reduction hold one picture of
// it, decoded once.
TEST_F(FramePicturesTest, ItemsShowingOnePhotoShareOneReducedPicture)
{
    std::shared_ptr<FolvaneProject> project = albumWith(JpegFixtures::orientedJpeg(gradient({2400, 1600}), 1));
    const ZeelGroupPtr group = project->Spreads.first()->ZeelGroups.first();
    const LayerPtr first = group->baseLayer->sublayers.first();
    for (int i = 0; i < 3; ++i) {
        LayerPtr same = Layer::create();
        same->ImagePath = first->ImagePath;
        group->baseLayer->sublayers << same;
    }
    group->LayoutCode = ModuleImage::getDefaultLayoutString(4);
    group->getOutputSizes(true);
    std::shared_ptr<Spread> copy = RenderCopy::takeRenderCopy(*project->Spreads.first());
    const qint64 before = FramePictures::decodesBegun();
    FramePictures::load(*copy, {1920, 1080});
    QSet<QString> asked;
    for (const LayerPtr& item : copy->ZeelGroups.first()->baseLayer->sublayers) {
        asked << QStringLiteral("%1 %2 %3").arg(item->printReduction).arg(item->printRowsFrom).arg(item->printRowsTo);
        EXPECT_FALSE(item->p().isNull());
    }
    EXPECT_LT(asked.size(), 4) << "items that ask for the same picture";
    EXPECT_EQ(FramePictures::decodesBegun() - before, asked.size());
    RenderCopy::releasePictures(*copy);
}

TEST_F(FramePicturesTest, TheFrameIsTheMediumFrameWithinResampling)
{
    struct Case {
        const char* name;
        QByteArray jpeg;
        QSizeF box;
        int largest;
        double mean;
    };
    const QByteArray adobe = JpegFixtures::adobeProfileBytes();
    const Case cases[] = {
        {"a reduced decode", JpegFixtures::orientedJpeg(gradient({2400, 1600}), 1), {960, 540}, 12, 0.5},
        {"a photo smaller than its cell", JpegFixtures::orientedJpeg(gradient({480, 320}), 1), {960, 540}, 12, 0.5},
        {"colours converted after the cut", JpegFixtures::orientedJpeg(gradient({1200, 800}), 1, adobe), {960, 540}, 12,
         0.5},
        {"a turned photo", JpegFixtures::orientedJpeg(gradient({800, 1200}), 8), {960, 540}, 12, 0.5},
        // The placeholder comes from the same "Medium" load as before.
        {"a missing photo", QByteArray(), {960, 540}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<FolvaneProject> project = albumWith(c.jpeg);
        std::shared_ptr<Spread> before = RenderCopy::takeRenderCopy(*project->Spreads.first());
        before->prepareForDisplay(false);
        const QImage medium = SpreadRender::getPicture(*before, c.box.width(), c.box.height(), true, -1,
                                                       SpreadRender::SpreadPicture, false)
                                  .copy();
        std::shared_ptr<Spread> copy = RenderCopy::takeRenderCopy(*project->Spreads.first());
        const QImage frame = SpreadFrames::render(*copy, c.box);
        ASSERT_FALSE(medium.isNull());
        ASSERT_EQ(frame.size(), medium.size());
        const Difference d = compare(frame, medium);
        EXPECT_LE(d.largest, c.largest);
        EXPECT_LE(d.mean, c.mean);
    }
}

TEST_F(FramePicturesTest, ThePreviewConvertsItsColoursAfterScaling)
{
    const QColor colour(40, 160, 90);
    const QString file = QDir(dir.path()).absoluteFilePath(QStringLiteral("adobe.jpg"));
    JpegFixtures::writeFile(file, JpegFixtures::orientedJpeg(JpegFixtures::flat(1200, 800, colour), 1,
                                                             JpegFixtures::adobeProfileBytes()));
    const PreviewPicture picture = PreviewPictures::decode(file, QSize(900, 900));
    ASSERT_TRUE(picture.ok);
    ASSERT_FALSE(picture.fitted.isNull());
    const QColor expected = JpegFixtures::convert(colour, JpegFixtures::adobeProfileBytes(),
                                                  JpegFixtures::srgbProfileBytes());
    const QColor shown = picture.fitted.pixelColor(picture.fitted.rect().center());
    EXPECT_NEAR(shown.red(), expected.red(), 3);
    EXPECT_NEAR(shown.green(), expected.green(), 3);
    EXPECT_NEAR(shown.blue(), expected.blue(), 3);
    // Converted, not the file's own numbers.
    EXPECT_GT(std::abs(shown.red() - colour.red()) + std::abs(shown.green() - colour.green())
                  + std::abs(shown.blue() - colour.blue()),
              6);
}
