// What the zeel run prints of a spread is what the editor's canvas shows:
// the run renders a copy of the spread at full size from "Full" pictures,
// whatever pictures the editor's items hold (a drop's "Medium" picture, the
// strip's thumbnail after the spread was left and shown again) and however
// the photographs are stored (all eight orientation tags).
#include "../imaging/JpegFixtures.h"
#include "../imaging/PipelineHooks.h"
#include "RenderFixtures.h"

#include "app/Answers.h"
#include "model/GroupHooks.h"
#include "model/PictureSource.h"
#include "render/RenderCopy.h"
#include "render/SpreadPicture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace RenderFixtures;

namespace {

constexpr int kAlbumWidth = 1200;
constexpr int kAlbumHeight = 600;

// A photograph whose every pixel tells where it stands: red grows to the
// right, green downwards. Any turn, mirror or shift of the crop shows.
QImage gradient(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(255 * x / (width - 1), 255 * y / (height - 1), 128));
    return picture;
}

QColor gradientAt(double u, double v)
{
    return QColor(int(std::lround(255 * u)), int(std::lround(255 * v)), 128);
}

int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The cell an item occupies in a rendering of its spread.
QRectF cellOf(const ZeelGroup& group, const Layer& item)
{
    return QRectF(group.runTimeLeft() + item.left, group.runTimeTop() + item.top, item.Width, item.Height);
}

QColor sample(const QImage& picture, const QRectF& cell, double fx, double fy)
{
    return picture.pixelColor(int(cell.left() + cell.width() * fx), int(cell.top() + cell.height() * fy));
}

constexpr double kPoints[] = {0.2, 0.4, 0.6, 0.8};

class PrintMatchesScreen : public ::testing::Test {
protected:
    PrintMatchesScreen() : openAlbum(kAlbumWidth, kAlbumHeight), project(album(kAlbumWidth, kAlbumHeight)) {}
    ~PrintMatchesScreen() override { GroupHooks::installStripLookup({}); }

    QString photo(const QString& name, const QImage& upright, int orientation)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(JpegFixtures::writeFile(path, JpegFixtures::orientedJpeg(upright, orientation,
                                                                             JpegFixtures::srgbProfileBytes())));
        return path;
    }

    // Files dropped on the canvas: a group of them with their "Medium"
    // pictures, as a drop makes it.
    ZeelGroupPtr dropped(double left, double top, double width, const QStringList& files)
    {
        ZeelGroupPtr group = ZeelGroup::create();
        group->t = std::make_shared<Template>();
        group->left = left;
        group->top = top;
        group->setWidth(width);
        for (const QString& file : files)
            group->addImage(PictureSource::loadJPEG(file, QStringLiteral("Medium"), false, QStringLiteral("sRGB"))->picture,
                            file, QStringLiteral("Medium"), nullptr, nullptr);
        return group;
    }

    // The editor's canvas drawing of the spread.
    QImage show(Spread& spread)
    {
        const QImage canvas = SpreadRender::getPicture(spread, 1000, 500, true, -1, 0, false).copy();
        EXPECT_FALSE(canvas.isNull());
        return canvas;
    }

    // What the zeel run prints: a copy taken now, raised to "Full" pictures
    // and rendered at the album's size.
    QImage zeel(Spread& spread, std::shared_ptr<Spread>& copy)
    {
        copy = RenderCopy::takeRenderCopy(spread);
        MessageSink::WarningCollector collector;
        EXPECT_TRUE(copy->prepareForZeel(true));
        const QImage print = SpreadRender::getPicture(*copy, kAlbumWidth, kAlbumHeight, true, -1, 0, false).copy();
        EXPECT_EQ(print.size(), QSize(kAlbumWidth, kAlbumHeight));
        return print;
    }

    QTemporaryDir dir;
    PipelineHooks pipeline;
    GroupFixtures::AlbumScope openAlbum;
    std::unique_ptr<FolvaneProject> project;
};

TEST_F(PrintMatchesScreen, EveryOrientationOfAShownSpreadPrintsTheUprightPhotoCellByCell)
{
    SpreadPtr spread = RenderFixtures::spread(*project);
    QStringList landscapes, portraits;
    // Landscape photographs stored as they are or mirrored, portrait ones
    // stored turned on their side as a phone stores them.
    for (int o = 1; o <= 8; ++o)
        (o <= 4 ? landscapes : portraits) << photo(QStringLiteral("tag%1.jpg").arg(o),
                                                   o <= 4 ? gradient(300, 200) : gradient(200, 300), o);
    spread->ZeelGroups << dropped(20, 40, 560, landscapes) << dropped(620, 40, 560, portraits);
    show(*spread);
    // The photographer zooms into each picture and moves the crop off
    // centre, so a turned or mirrored crop cannot pass for the right one.
    for (const ZeelGroupPtr& group : spread->ZeelGroups) {
        for (const LayerPtr& item : group->baseLayer->sublayers) {
            item->setZoom(70);
            const QSize held = item->origPicture().size();
            item->pictureCropLeft = (held.width() - item->pictureCropWidth) * 0.8;
            item->pictureCropTop = (held.height() - item->pictureCropHeight) * 0.25;
            item->hasChanged = true;
        }
    }
    const QImage canvas = show(*spread);

    std::shared_ptr<Spread> copy;
    const QImage print = zeel(*spread, copy);

    for (int g = 0; g < 2; ++g) {
        for (int i = 0; i < 4; ++i) {
            const ZeelGroup& shownGroup = *spread->ZeelGroups[g];
            const Layer& shown = *shownGroup.baseLayer->sublayers[i];
            const ZeelGroup& printedGroup = *copy->ZeelGroups[g];
            const Layer& printed = *printedGroup.baseLayer->sublayers[i];
            const QRectF screenCell = cellOf(shownGroup, shown);
            const QRectF printCell = cellOf(printedGroup, printed);
            ASSERT_GT(printCell.width(), 50);
            EXPECT_NEAR(printCell.width() / printCell.height(), screenCell.width() / screenCell.height(), 0.05);
            for (double fx : kPoints) {
                for (double fy : kPoints) {
                    const QColor expected = gradientAt(shown.cpl() + fx * shown.cpw(), shown.cpt() + fy * shown.cph());
                    EXPECT_LE(distance(sample(canvas, screenCell, fx, fy), expected), 16)
                        << "the canvas, orientation " << g * 4 + i + 1 << " at " << fx << "," << fy;
                    EXPECT_LE(distance(sample(print, printCell, fx, fy), expected), 16)
                        << "the print, orientation " << g * 4 + i + 1 << " at " << fx << "," << fy << ": "
                        << sample(print, printCell, fx, fy).name().toStdString() << " instead of "
                        << expected.name().toStdString();
                }
            }
        }
    }
}

TEST_F(PrintMatchesScreen, AfterLeavingTheSpreadAndComingBackEveryCellPrintsAsTheCanvasShowsIt)
{
    SpreadPtr spread = RenderFixtures::spread(*project);
    QStringList files;
    for (int k = 0; k < 4; ++k)
        files << photo(QStringLiteral("shot%1.jpg").arg(k), gradient(600, 400), 1);
    spread->ZeelGroups << dropped(100, 60, 900, files);
    show(*spread);

    // Leaving the spread gives its images the strip's thumbnails back (the
    // dropped files came after the spread's cache was filled); coming back
    // draws it with them, and their cropped pictures are already wider than
    // their cells, so the deferred reload leaves them.
    GroupHooks::installStripLookup([](const QString& path) {
        return PictureSource::loadJPEG(path, QStringLiteral("Small"), false, QStringLiteral("sRGB"))->picture;
    });
    spread->restoreForRuntime(false, false);
    const QImage canvas = show(*spread);
    ASSERT_EQ(spread->ZeelGroups[0]->baseLayer->sublayers[0]->origPicture().width(), 320);

    std::shared_ptr<Spread> copy;
    const QImage print = zeel(*spread, copy);

    const ZeelGroup& shownGroup = *spread->ZeelGroups[0];
    const ZeelGroup& printedGroup = *copy->ZeelGroups[0];
    for (int i = 0; i < 4; ++i) {
        const QRectF screenCell = cellOf(shownGroup, *shownGroup.baseLayer->sublayers[i]);
        const QRectF printCell = cellOf(printedGroup, *printedGroup.baseLayer->sublayers[i]);
        for (double fx : kPoints) {
            for (double fy : kPoints) {
                const QColor screen = sample(canvas, screenCell, fx, fy);
                EXPECT_LE(distance(screen, gradientAt(fx, fy)), 16) << "the canvas shows the whole photograph";
                EXPECT_LE(distance(sample(print, printCell, fx, fy), screen), 16)
                    << "image " << i << " at " << fx << "," << fy << ": "
                    << sample(print, printCell, fx, fy).name().toStdString() << " where the canvas shows "
                    << screen.name().toStdString();
            }
        }
    }
}

// A project file written by another tool gives each crop on the 1280 basis
// of the frame the file stores, whatever its orientation tag; the spread was
// never shown, so nothing but the file tells the crops' shapes.
TEST_F(PrintMatchesScreen, ASpreadNeverShownPrintsTheCropsItsFileGivesOnTheUprightPhotos)
{
    SpreadPtr spread = RenderFixtures::spread(*project);
    ZeelGroupPtr group = ZeelGroup::create();
    group->t = std::make_shared<Template>();
    group->left = 50;
    group->top = 100;
    group->setWidth(1000);
    group->LayoutCode = QStringLiteral("4/0");
    group->baseLayer = Layer::create();
    // Portrait photographs (853 x 1280 as seen), the crop a 3:4 part of the
    // lower right. Those stored on their side have a basis of 1280 x 853.
    const QRectF crop(300, 480, 540, 720);
    for (int o : {1, 3, 6, 8}) {
        LayerPtr item = Layer::create();
        item->ImagePath = photo(QStringLiteral("file%1.jpg").arg(o), gradient(400, 600), o);
        const bool sideways = o >= 5;
        const double sx = sideways ? 1280 / std::round(1280.0 * 400 / 600) : 1;
        const double sy = sideways ? std::round(1280.0 * 400 / 600) / 1280 : 1;
        item->pictureCropLeft = crop.left() * sx;
        item->pictureCropTop = crop.top() * sy;
        item->pictureCropWidth = crop.width() * sx;
        item->pictureCropHeight = crop.height() * sy;
        group->baseLayer->sublayers << item;
    }
    spread->ZeelGroups << group;

    std::shared_ptr<Spread> copy;
    const QImage print = zeel(*spread, copy);

    const double basisWidth = 1280.0 * 400 / 600;
    for (int i = 0; i < 4; ++i) {
        const QRectF cell = cellOf(*copy->ZeelGroups[0], *copy->ZeelGroups[0]->baseLayer->sublayers[i]);
        EXPECT_NEAR(cell.width() / cell.height(), 0.75, 0.02);
        for (double fx : kPoints) {
            for (double fy : kPoints) {
                const QColor expected = gradientAt((crop.left() + fx * crop.width()) / basisWidth,
                                                   (crop.top() + fy * crop.height()) / 1280);
                EXPECT_LE(distance(sample(print, cell, fx, fy), expected), 16)
                    << "image " << i << " at " << fx << "," << fy << ": "
                    << sample(print, cell, fx, fy).name().toStdString() << " instead of "
                    << expected.name().toStdString();
            }
        }
    }
}

} // namespace
