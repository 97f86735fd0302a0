// A zeel run decodes each photo no larger than its print needs and converts
// its colours only once it is cut and scaled to its frame: the cut of the
// reduced picture still covers its frame, crops (kept on the 1280 basis of
// the stored frame) land on the same place of the upright photo, and the print
// matches the one made from full decodes converted whole, within
// resampling rounding.
#include "../imaging/JpegFixtures.h"
#include "../imaging/PipelineHooks.h"
#include "PhotoSpreads.h"
#include "model/FolvaneProject.h"
#include "output/PrintDecodePlan.h"
#include "output/SpreadZeelAlbum.h"
#include "model/GroupHooks.h"
#include "render/RenderCopy.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

namespace {
using PhotoSpreads::Photo;
constexpr int kAlbumWidth = 1000;
constexpr int kAlbumHeight = 400;

class PrintDecodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.setWidth(kAlbumWidth);
        project.setHeight(kAlbumHeight);
        project.DPI = 300;
    }

    SpreadPtr spreadOf(const QList<Photo>& photos)
    {
        return PhotoSpreads::spreadOf(project, dir.path(), photos, 900);
    }

    // The print from whole decodes converted whole: the spread prepared
    // with no reduction planned and nothing to convert frames.
    QImage fullDecodePrint(Spread& spread)
    {
        GroupHooks::installColourConverter({});
        SpreadPtr copy = RenderCopy::takeRenderCopy(spread);
        copy->prepareForZeel(true);
        return SpreadZeelAlbum::printPicture(*copy, kAlbumWidth, kAlbumHeight).convertToFormat(QImage::Format_RGB32);
    }

    PipelineHooks pipeline;
    QTemporaryDir dir;
    FolvaneProject project;
};

QList<Photo> photos()
{
    return {
        // In Adobe RGB: its colours change on the way into the working profile.
        {"whole.jpg", {1600, 1200}, 1, {0, 0, 1280, 960}, JpegFixtures::adobeProfileBytes()},
        {"cropped.jpg", {1600, 1200}, 1, {320, 240, 640, 480}},
        // Stored on its side: the decoder reduces the stored frame.
        {"turned.jpg", {1200, 1600}, 6, {240, 0, 480, 640}, JpegFixtures::adobeProfileBytes()},
        // Printed larger than a half-size decode would give: decoded whole.
        {"small.jpg", {420, 300}, 1, {0, 0, 1280, 914}},
    };
}
} // namespace

TEST_F(PrintDecodeTest, ReducedDecodesCoverTheirFramesAndPrintAsFullDecodesDo)
{
    const QList<Photo> shots = photos();
    SpreadPtr spread = spreadOf(shots);
    struct Seen {
        int reduction;
        QSize cut;
        QSize frame;
        QByteArray pendingColour;
    };
    QList<Seen> seen;
    SpreadZeelAlbum album({spread}, [&](Spread& copy, int width, int height) {
        // The cut pictures as prepared: the run lets them go once they are
        // frames.
        const LayerList items = copy.ZeelGroups[0]->baseLayer->sublayers;
        for (const LayerPtr& item : items)
            seen << Seen{item->printReduction, item->bufferedCroppedPicture.size(), QSize(),
                         item->pendingColourProfile};
        QImage print = SpreadZeelAlbum::printPicture(copy, width, height);
        for (qsizetype i = 0; i < items.size(); ++i)
            seen[i].frame = QSize(int(std::lround(items[i]->Width)), int(std::lround(items[i]->Height)));
        return print;
    });
    QStringList warnings;
    album.prepareForZeel(0, warnings);
    const QImage print = album.renderSpread(0, kAlbumWidth, kAlbumHeight).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(seen.size(), shots.size());
    for (qsizetype i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(shots[i].name.toStdString());
        // The picture the frame is drawn from is never smaller than the frame.
        EXPECT_GE(seen[i].cut.width(), seen[i].frame.width());
        EXPECT_GE(seen[i].cut.height(), seen[i].frame.height());
    }
    EXPECT_GE(seen[0].reduction, 4);
    EXPECT_EQ(seen[1].reduction, 2);
    EXPECT_GE(seen[2].reduction, 2);
    EXPECT_EQ(seen[3].reduction, 1);
    EXPECT_FALSE(seen[0].pendingColour.isEmpty());
    EXPECT_TRUE(seen[1].pendingColour.isEmpty()); // no profile: nothing to convert

    const QImage reference = fullDecodePrint(*spread);
    ASSERT_EQ(print.size(), reference.size());
    qint64 total = 0;
    int worst = 0;
    for (int y = 0; y < print.height(); ++y)
        for (int x = 0; x < print.width(); ++x) {
            const int distance = JpegFixtures::channelDistance(print.pixel(x, y), reference.pixel(x, y));
            total += distance;
            worst = std::max(worst, distance);
        }
    const double mean = double(total) / (print.width() * print.height());
    EXPECT_LT(mean, 1.0);
    EXPECT_LE(worst, 24);
}

// A group of many photos in a few columns drawn small, as the editor's
// canvas draws a group of a thousand: the gaps take a column's whole height
// and its frames are squeezed to nothing, each drawn a pixel high. Such a
// frame needs the least picture, never the whole photo.
TEST_F(PrintDecodeTest, FramesSqueezedToNothingAreDecodedAtTheLeastSize)
{
    QList<Photo> shots;
    for (int i = 0; i < 60; ++i)
        shots << Photo{QStringLiteral("p%1.jpg").arg(i), {600, 400}, 1, {0, 0, 1280, 853}};
    SpreadPtr spread = spreadOf(shots);
    const ZeelGroupPtr group = spread->ZeelGroups.first();
    group->LayoutCode = QStringLiteral("30|1|29");
    group->margin = 40;
    group->loadFullsizeTemplate();
    group->getOutputSizes(true);
    constexpr double kScale = 0.05;
    const QHash<const Layer*, QSizeF> cells =
        group->printCells(std::lround(group->width() * kScale), std::lround(group->height() * kScale));
    ASSERT_EQ(cells.size(), shots.size());
    int squeezed = 0;
    for (const QSizeF& cell : cells)
        if (!(cell.width() > 0) || !(cell.height() > 0))
            ++squeezed;
    ASSERT_GT(squeezed, 0) << "no frame was squeezed to nothing";

    PrintDecodePlan::plan(*spread, kScale);
    for (const LayerPtr& item : group->baseLayer->sublayers)
        EXPECT_EQ(item->printReduction, 8) << item->ImagePath.toStdString();
}
