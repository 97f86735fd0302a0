// Rendering a group, checked on solid pixels: frame, margin colour,
// transparent corners, inside stroke, transparency, placeholder; and the
// group's picture at a given size.
#include "GroupFixtures.h"

#include "app/Answers.h"
#include "app/MemoryShort.h"
#include "app/SideBySide.h"
#include "model/GroupFramePainting.h"
#include "model/GroupHooks.h"
#include "model/PictureOps.h"
#include "model/PictureSource.h"
#include "prefs/WorkerSettings.h"
#include "support/ResidentMemory.h"

#include <QHash>
#include <atomic>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <functional>
#include <new>
#include <optional>
#include <sys/resource.h>
#include <string>
#include <thread>

using namespace GroupFixtures;

namespace {
// Two 100 x 100 frames, red and blue, at (10, 10) and (120, 10) in a group
// picture of 230 x 120 with a green border and margin.
ZeelGroupPtr pair()
{
    return group({{100, 100, Qt::red}, {100, 100, Qt::blue}}, "1|1", 230, 10, 10);
}
const QColor kGreen(0, 255, 0);
} // namespace

TEST(ZeelGroupRender, FramesOnTheMarginColour)
{
    ZeelGroupPtr g = pair();
    const QImage picture = g->generateOutput();
    ASSERT_EQ(picture.size(), QSize(230, 120));
    EXPECT_EQ(picture.pixelColor(5, 5), kGreen);
    EXPECT_EQ(picture.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(109, 109), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(115, 50), kGreen);
    EXPECT_EQ(picture.pixelColor(170, 50), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(225, 115), kGreen);
    // the base layer holds the group picture and the content size
    EXPECT_EQ(g->baseLayer->origPicture().size(), QSize(230, 120));
    EXPECT_EQ(g->baseLayer->Width, 230);
    EXPECT_EQ(g->t->height, 0);
}

TEST(ZeelGroupRender, TransparentMarginAndOverallTransparency)
{
    ZeelGroupPtr g = pair();
    g->t->marginTransparency = true;
    QImage picture = g->generateOutput();
    EXPECT_EQ(picture.pixelColor(5, 5).alpha(), 0);
    EXPECT_EQ(picture.pixelColor(115, 50).alpha(), 0);
    EXPECT_EQ(picture.pixelColor(50, 50), QColor(Qt::red));

    g->t->marginTransparency = false;
    g->t->overallTransparency = 100;
    picture = g->generateOutput();
    EXPECT_EQ(picture.pixelColor(50, 50), kGreen);
    EXPECT_EQ(picture.pixelColor(170, 50), kGreen);
}

TEST(ZeelGroupRender, RoundedCornersShowTheBackgroundUnderTheStroke)
{
    ZeelGroupPtr g = pair();
    g->t->roundedCorner = 20;
    g->t->insideStrokeWidth = 2;
    g->t->strokeColor = Color::rgb(255, 255, 255);
    const QImage picture = g->generateOutput();
    EXPECT_EQ(picture.pixelColor(10, 10), kGreen);
    EXPECT_EQ(picture.pixelColor(11, 11), kGreen);
    EXPECT_EQ(picture.pixelColor(60, 10), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(60, 11), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(60, 12), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(219, 60), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(217, 60), QColor(Qt::blue));

    g->t->marginTransparency = true;
    const QImage clear = g->generateOutput();
    EXPECT_EQ(clear.pixelColor(10, 10).alpha(), 0);
    EXPECT_EQ(clear.pixelColor(60, 10), QColor(Qt::white));
}

TEST(ZeelGroupRender, MissingFileAndSharpening)
{
    ZeelGroupPtr g = pair();
    g->baseLayer->sublayers[0]->warning = "file missing";
    g->baseLayer->sublayers[1]->shouldSharpen = true;
    GroupHooks::installSharpener([](const QImage& frame) {
        QImage marked = frame;
        marked.fill(Qt::magenta);
        return marked;
    });
    const QImage picture = g->generateOutput();
    GroupHooks::installSharpener({});
    EXPECT_EQ(picture.pixelColor(11, 11), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(170, 50), QColor(Qt::magenta));
}

// A colour box's frame is filled, not scaled from its picture: the group
// is the same picture as one whose items hold that one-colour picture as
// photos, scaled up or down, in every style and whatever the transparency.
TEST(ZeelGroupRender, AColourBoxShowsAsItsPictureScaledWould)
{
    struct Case {
        const char* what;
        QColor colour;
        QSize box;
        double groupWidth;
        std::function<void(ZeelGroup&)> style;
        double cropLeft = 0;
    };
    const auto plain = [](ZeelGroup&) {};
    const auto corners = [](ZeelGroup& g) {
        g.t->roundedCorner = 14;
        g.t->insideStrokeWidth = 3;
        g.t->strokeColor = Color::rgb(255, 255, 255);
    };
    const auto seeThrough = [](ZeelGroup& g) { g.t->overallTransparency = 35; };
    const Case cases[] = {
        {"opaque, scaled down", QColor(200, 60, 90), QSize(300, 200), 230, plain},
        {"opaque, scaled up", QColor(200, 60, 90), QSize(40, 30), 700, plain},
        {"half clear", QColor(10, 200, 90, 128), QSize(300, 200), 230, plain},
        {"nearly clear, scaled up", QColor(250, 250, 5, 3), QSize(17, 11), 610, plain},
        {"rounded, stroked", QColor(200, 60, 90), QSize(300, 200), 230, corners},
        {"group see-through", QColor(200, 60, 90), QSize(40, 30), 700, seeThrough},
        {"crop reaching off the picture", QColor(200, 60, 90), QSize(300, 200), 230, plain, -40},
    };
    for (const Case& c : cases) {
        const auto make = [&](bool colourBoxes) {
            ZeelGroupPtr g = group({{1, 1}, {1, 1}}, "1|1", c.groupWidth, 10, 10);
            c.style(*g);
            for (const LayerPtr& item : g->baseLayer->sublayers) {
                auto box = std::make_shared<ColorPicture>();
                box->bgCol = Color::fromQColor(c.colour);
                box->width = c.box.width();
                box->height = c.box.height();
                item->setP(PictureOps::drawColorPicture(box.get()));
                item->pictureCropLeft = c.cropLeft;
                item->pictureCropWidth = c.box.width() - 60;
                item->hasChanged = true;
                if (colourBoxes) {
                    item->ImagePath = QStringLiteral("THISISACOLORLAYER=color");
                    item->colorpic = box;
                }
            }
            return g->generateOutput();
        };
        const QImage filled = make(true);
        ASSERT_FALSE(filled.isNull()) << c.what;
        EXPECT_EQ(filled, make(false)) << c.what;
    }
}

TEST(ZeelGroupRender, DrawnAgainOnlyWhenSomethingItReadsChanged)
{
    // A group drawn as it was takes the picture it holds; any change its
    // drawing reads gives the picture a drawing from nothing gives.
    const auto halves = [] {
        QImage picture = solid(100, 100, Qt::red);
        for (int y = 0; y < 100; ++y)
            for (int x = 50; x < 100; ++x)
                picture.setPixelColor(x, y, Qt::yellow);
        return picture;
    };
    const std::vector<std::pair<const char*, std::function<void(ZeelGroup&)>>> changes = {
        {"picture replaced", [](ZeelGroup& g) { g.baseLayer->sublayers[1]->setP(solid(100, 100, Qt::cyan)); }},
        {"crop moved", [](ZeelGroup& g) {
             g.baseLayer->sublayers[0]->pictureCropLeft = 50;
             g.baseLayer->sublayers[0]->hasChanged = true; // as a crop edit marks it
         }},
        {"layout", [](ZeelGroup& g) { g.LayoutCode = QStringLiteral("1/1"); }},
        {"margin colour", [](ZeelGroup& g) { g.t->borderColor = Color::rgb(0, 0, 255); }},
        {"margin made clear", [](ZeelGroup& g) { g.t->marginTransparency = true; }},
        {"rounded corners", [](ZeelGroup& g) { g.t->roundedCorner = 20; }},
        {"inside stroke", [](ZeelGroup& g) { g.t->insideStrokeWidth = 4; }},
        {"stroke colour", [](ZeelGroup& g) { g.t->strokeColor = Color::rgb(255, 0, 255); }},
        {"transparency", [](ZeelGroup& g) { g.t->overallTransparency = 50; }},
        {"file missing", [](ZeelGroup& g) { g.baseLayer->sublayers[1]->warning = Layer::kFileMissing; }},
        {"held picture drawn over", [](ZeelGroup& g) { g.baseLayer->setP(solid(230, 120, Qt::black)); }},
    };
    for (const auto& [what, change] : changes) {
        ZeelGroupPtr g = pair();
        g->t->insideStrokeWidth = 2;
        const LayerPtr left = g->baseLayer->sublayers[0];
        left->setP(halves());
        left->pictureCropLeft = 0;
        left->pictureCropTop = 0;
        left->pictureCropWidth = 50;
        left->pictureCropHeight = 50;
        const QImage first = g->generateOutput();
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(g->generateOutput().cacheKey(), first.cacheKey()) << "nothing changed: taken again";

        change(*g);
        const QImage again = g->generateOutput();
        EXPECT_NE(again.cacheKey(), first.cacheKey()) << what;
        g->forgetDrawing();
        EXPECT_EQ(again, g->generateOutput()) << what;
        if (what != std::string("held picture drawn over")) {
            EXPECT_NE(again, first) << what << ": the change shows";
        }
    }
}

TEST(ZeelGroupRender, NothingToDrawOrNoBackground)
{
    ZeelGroup empty;
    empty.t = std::make_shared<Template>();
    EXPECT_TRUE(empty.generateOutput().isNull());
    ZeelGroupPtr noTemplate = pair();
    noTemplate->t.reset();
    EXPECT_TRUE(noTemplate->generateOutput().isNull());

    // a background too large to make is reported, not drawn as something else
    ZeelGroupPtr huge = group({{100, 100}}, "1/0", 40000);
    MessageSink::WarningCollector warnings;
    EXPECT_TRUE(huge->generateOutput().isNull());
    EXPECT_EQ(warnings.warnings(), QStringList{GroupFramePainting::sizeLimitMessage()});
}

TEST(ZeelGroupPreview, StyleScaledWithOnePixelMinimums)
{
    {
        ZeelGroupPtr g = group({{100, 100}, {100, 100}}, "1|1", 2000, 10, 20);
        const double extent = g->t->maxWidth;
        const QImage picture = g->DrawPreviewPictureFrame(200, 100, true);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(g->baseLayer->sublayers[0]->left, 1); // border 10 → 1
        EXPECT_EQ(g->baseLayer->sublayers[1]->left, 101); // margin 20 → 2
        EXPECT_EQ(picture.size(), QSize(200, 100));
        EXPECT_EQ(g->runTimeWidth(), 200);
        EXPECT_EQ(g->runTimeHeight(), 100);
        EXPECT_EQ(g->runTimeScale(), 1);
        // The full-size style is back, and so are the extent and the height
        // the drawing laid out to, also after a drawing of some cells alone:
        // a layout at the group's own size afterwards fits nothing to them.
        const auto fullSize = [&](const char* after) {
            EXPECT_EQ(g->t->storedMarginWidth(), 20) << after;
            EXPECT_EQ(g->t->borderWidth, 10) << after;
            EXPECT_EQ(g->t->maxWidth, extent) << after;
            EXPECT_EQ(g->t->height, 0) << after;
        };
        fullSize("a whole drawing");
        ASSERT_TRUE(g->redrawAreas({QRect(0, 0, 20, 20)}).has_value());
        fullSize("a drawing of a cell");
    }
    {   // margin 0.5 reads 1, border 0.25 is raised to 1
        ZeelGroupPtr g = group({{100, 100}, {100, 100}}, "1|1", 2000, 10, 20);
        g->DrawPreviewPictureFrame(50, 25, true);
        EXPECT_EQ(g->baseLayer->sublayers[0]->left, 1);
        EXPECT_EQ(g->baseLayer->sublayers[0]->Width, 24);
        EXPECT_EQ(g->baseLayer->sublayers[1]->Width, 23);
        EXPECT_EQ(g->baseLayer->sublayers[1]->left, 26);
    }
}

TEST(ZeelGroupPreview, CachedPictureUntilFresh)
{
    ZeelGroupPtr g = pair();
    g->setDrawMaxVert(true);
    const QImage first = g->DrawPreviewPictureFrame(230, 120, true);
    EXPECT_FALSE(g->drawMaxVert());
    const QImage again = g->DrawPreviewPictureFrame(999, 999, false);
    EXPECT_EQ(again.cacheKey(), first.cacheKey());
    const QImage fresh = g->DrawPreviewPictureFrame(115, 60, true);
    EXPECT_EQ(fresh.width(), 115);
}

TEST(ZeelGroupPreview, StretchedFrameGetsItsCropRefitted)
{
    ZeelGroupPtr g = group({{300, 200}}, "1/0", 300);
    g->DrawPreviewPictureFrame(300, 400, true);
    const LayerPtr item = g->baseLayer->sublayers[0];
    EXPECT_EQ(item->Height, 400);
    const QRectF shown = item->cropOnPicture();
    EXPECT_NEAR(shown.width() / shown.height(), 300.0 / 400.0, 0.01);
    EXPECT_EQ(item->p().size(), QSize(150, 200));
    // A drawing changes nothing of the design: the crop of record is whole.
    EXPECT_EQ(item->pictureCropWidth, 300);
    EXPECT_EQ(item->pictureCropHeight, 200);
}

TEST(ZeelGroupPreview, GroupWithoutWidthDoesNotDivideByZero)
{
    ZeelGroupPtr g = group({{100, 100}}, "1/0", 0, 10, 0);
    const QImage picture = g->DrawPreviewPictureFrame(100, 100, true);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(g->baseLayer->sublayers[0]->left, 1);
    EXPECT_EQ(picture.width(), 100);
}

TEST(ZeelGroupRender, OnAWorkerThreadFailuresGoToTheWarnings)
{
    ZeelGroupPtr g = pair();
    g->baseLayer->sublayers[0]->warning = "FILE MISSING";
    ZeelGroupPtr huge = group({{100, 100}}, "1/0", 40000);
    QImage picture;
    QImage failed;
    QStringList warnings;
    // As a worker of the program's: handed the settings when it starts.
    std::thread worker([&, settings = WorkerSettings::now()] {
        const WorkerSettings::StandIn handed(settings);
        MessageSink::WarningCollector collector;
        picture = g->DrawPreviewPictureFrame(230, 120, true);
        failed = huge->generateOutput();
        warnings = collector.warnings();
    });
    worker.join();
    ASSERT_EQ(picture.size(), QSize(230, 120));
    EXPECT_EQ(picture.pixelColor(11, 11), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(170, 50), QColor(Qt::blue));
    EXPECT_TRUE(failed.isNull());
    EXPECT_EQ(warnings, QStringList{GroupFramePainting::sizeLimitMessage()});
}

// A photo stored on its side (4000 x 3000 with a turning tag: 3000 x 4000
// upright) that is missing, among neighbours cropped off-centre. Drawn at its
// size, its group frames every neighbour in its crop's shape, so none is
// refitted and every crop stays as it was, whether the photo's size was read
// before it went or never: its cell has the shape its crop has on the upright
// photo (worked out from the size, or from what the neighbours leave), and
// every cell lies where it lies with the photo there.
TEST(ZeelGroupRender, AMissingPhotoStoredOnItsSideLeavesEveryNeighboursCrop)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    struct Crop {
        double left, top, width, height;
        bool operator==(const Crop&) const = default;
    };
    const auto cropOf = [](const Layer& l) {
        return Crop{l.pictureCropLeft, l.pictureCropTop, l.pictureCropWidth, l.pictureCropHeight};
    };
    const auto setCrop = [](Layer& l, const Crop& c) {
        l.pictureCropLeft = c.left;
        l.pictureCropTop = c.top;
        l.pictureCropWidth = c.width;
        l.pictureCropHeight = c.height;
        l.hasChanged = true;
    };
    // 4:3 crops: the photo's on its upright 300 x 400 picture, 60 % of its width.
    const auto makeGroup = [&] {
        ZeelGroupPtr g = group({{300, 400}, {400, 300}, {300, 400}}, "2|1", 1000);
        setCrop(*g->baseLayer->sublayers[0], {90, 210, 180, 135});
        setCrop(*g->baseLayer->sublayers[1], {130, 90, 240, 180});
        setCrop(*g->baseLayer->sublayers[2], {40, 150, 240, 180});
        return g;
    };
    const ZeelGroupPtr there = makeGroup();
    there->SetWidthAndCheckZGHeightBounds(0, 100000);
    const double height = there->height();
    ASSERT_NO_FATAL_FAILURE(there->DrawPreviewPictureFrame(1000, std::lround(height), true));

    for (const bool sizeKnown : {true, false}) {
        SCOPED_TRACE(sizeKnown ? "its size was read before it went" : "its size was never read");
        QTemporaryDir dir;
        const ZeelGroupPtr g = makeGroup();
        g->setHeight(height);
        Layer& gone = *g->baseLayer->sublayers[0];
        gone.ImagePath = dir.filePath(QStringLiteral("turned.jpg"));
        if (sizeKnown)
            gone.setImageFileFrame(ImageFrame{QSize(4000, 3000), true});
        gone.blowAwayPics();
        // On the basis of the stored frame (1280 x 960): the fractions of the
        // upright photo, 0.3 from the left, 0.525 from the top, 0.6 x 0.3375.
        setCrop(gone, {384, 504, 768, 324});
        gone.markPhotoMissing();
        const Crop second = cropOf(*g->baseLayer->sublayers[1]);
        const Crop third = cropOf(*g->baseLayer->sublayers[2]);

        EXPECT_FALSE(g->DrawPreviewPictureFrame(1000, std::lround(height), true).isNull());
        EXPECT_EQ(cropOf(*g->baseLayer->sublayers[1]), second);
        EXPECT_EQ(cropOf(*g->baseLayer->sublayers[2]), third);
        EXPECT_EQ(cropOf(gone), (Crop{384, 504, 768, 324}));
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("item " + std::to_string(i));
            const Layer& item = *g->baseLayer->sublayers[i];
            const Layer& with = *there->baseLayer->sublayers[i];
            EXPECT_NEAR(item.left, with.left, 1.5);
            EXPECT_NEAR(item.top, with.top, 1.5);
            EXPECT_NEAR(item.Width, with.Width, 1.5);
            EXPECT_NEAR(item.Height, with.Height, 1.5);
        }
        // The missing-file picture has its cell's shape.
        const QImage shown = gone.p();
        EXPECT_NEAR(double(shown.width()) / shown.height(), gone.Width / gone.Height, 0.01);
    }
}

// A group of many missing photos, each of its own crop: drawn and laid out,
// it holds no missing-file picture for any of them (the drawing makes each
// frame's sign in place), and each drawing or layout looks for every photo's
// file once, not at each of the many questions its items are asked.
TEST(ZeelGroupRender, AGroupOfMissingPhotosHoldsNoPictureOfThemAndLooksForEachFileOnceADrawing)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    QTemporaryDir dir;
    constexpr int kPhotos = 60;
    ZeelGroupPtr g = group(std::vector<ItemShape>(kPhotos, ItemShape{64, 48}), "20|20|20", 3000);
    for (int i = 0; i < kPhotos; ++i) {
        Layer& photo = *g->baseLayer->sublayers[i];
        photo.ImagePath = dir.filePath(QStringLiteral("gone%1.jpg").arg(i));
        photo.blowAwayPics();
        photo.pictureCropLeft = photo.pictureCropTop = 0;
        photo.pictureCropWidth = 600 + 7 * i;
        photo.pictureCropHeight = 500 + 3 * i;
        photo.markPhotoMissing();
    }
    QHash<QString, int> looks;
    PictureSource::install({}, [&looks](const QString& path) {
        ++looks[path];
        return ImageFrame();
    });
    const auto restore = qScopeGuard([] { PictureSource::restoreDefaults(); });

    const struct {
        const char* what;
        std::function<void()> run;
    } runs[] = {
        {"a drawing at the canvas's size", [&] { ASSERT_FALSE(g->DrawPreviewPictureFrame(600, 400, true).isNull()); }},
        {"a drawing at print size", [&] { ASSERT_FALSE(g->DrawPreviewPictureFrame(3000, 2000, true).isNull()); }},
        {"a layout at the group's own size", [&] { g->SetWidthAndCheckZGHeightBounds(100, 3000); }},
    };
    int round = 0;
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        // Files of names not looked for before: what one drawing learned of
        // a file must not hide how often the next one looks.
        ++round;
        for (int i = 0; i < kPhotos; ++i)
            g->baseLayer->sublayers[i]->ImagePath = dir.filePath(QStringLiteral("gone%1-%2.jpg").arg(round).arg(i));
        looks.clear();
        r.run();
        EXPECT_EQ(looks.size(), kPhotos);
        for (auto it = looks.cbegin(); it != looks.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().toStdString();
        for (const LayerPtr& photo : g->baseLayer->sublayers) {
            EXPECT_TRUE(photo->bufferedCroppedPicture.isNull());
            EXPECT_TRUE(photo->origPicture().isNull());
        }
    }
}

// Large frames of missing photos are made side by side, each on a sheet of
// its own: the same pixels on one core as on many.
TEST(ZeelGroupRender, MissingPhotosDrawnSideBySideGiveThePixelsOfOneCore)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    const auto drawn = [](int cores) {
        SideBySide::setLimit(cores);
        ZeelGroupPtr g = group(std::vector<ItemShape>(6, ItemShape{64, 48}), "2|2|2", 3000);
        for (int i = 0; i < 6; ++i) {
            Layer& photo = *g->baseLayer->sublayers[i];
            photo.ImagePath = QStringLiteral("/gone/side%1.jpg").arg(i);
            photo.blowAwayPics();
            photo.pictureCropLeft = photo.pictureCropTop = 0;
            photo.pictureCropWidth = 900 + 37 * i;
            photo.pictureCropHeight = 700 + 11 * i;
            photo.markPhotoMissing();
        }
        const QImage picture = g->DrawPreviewPictureFrame(3000, 2000, true);
        SideBySide::setLimit(0);
        return picture;
    };
    const QImage one = drawn(1);
    ASSERT_FALSE(one.isNull());
    EXPECT_EQ(drawn(8), one);
}

// Areas redrawn together (the cells a batch of decodes reached, each with a
// few pixels about it, so that each meets its neighbours) make each item's
// frame once, and give the pixels of a whole drawing of the pictures now held.
TEST(ZeelGroupRender, AreasRedrawnTogetherMakeEachItemsFrameOnceToThePixelsOfAWholeDrawing)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    ZeelGroupPtr g = group(std::vector<ItemShape>(12, ItemShape{64, 48, Qt::red}), "4|4|4", 3000, 10, 10);
    std::atomic<int> made{0};
    const GroupHooks::SharpenerScope counting([&made](QImage frame) {
        ++made;
        return frame;
    });
    for (const LayerPtr& item : g->baseLayer->sublayers)
        item->shouldSharpen = true;
    ASSERT_FALSE(g->DrawPreviewPictureFrame(3000, 2000, true).isNull());

    // The pictures arrive: each item another colour.
    QList<QRect> areas;
    int n = 0;
    for (const LayerPtr& item : g->baseLayer->sublayers) {
        item->setP(solid(64, 48, QColor::fromHsv((n++ * 29) % 360, 200, 220)));
        areas << QRect(int(item->left), int(item->top), int(item->Width), int(item->Height)).adjusted(-15, -15, 15, 15);
    }
    made = 0;
    const std::optional<QList<QRect>> redrawn = g->redrawAreas(areas);
    ASSERT_TRUE(redrawn.has_value());
    EXPECT_EQ(made.load(), 12);
    const QImage arrived = g->previewPictureFrame.copy();
    EXPECT_TRUE(arrived == g->DrawPreviewPictureFrame(3000, 2000, true));
}

namespace {
// The group of the test above: a photo stored on its side (4000 x 3000,
// upright 3000 x 4000) among two neighbours, all cropped to 4:3 shapes off
// centre; `turned` stands for the photo's file, read or not.
struct TurnedGroup {
    static void crop(Layer& l, double left, double top, double width, double height)
    {
        l.pictureCropLeft = left;
        l.pictureCropTop = top;
        l.pictureCropWidth = width;
        l.pictureCropHeight = height;
        l.hasChanged = true;
    }
    static ZeelGroupPtr make()
    {
        ZeelGroupPtr g = group({{300, 400}, {400, 300}, {300, 400}}, "2|1", 1000);
        crop(*g->baseLayer->sublayers[0], 90, 210, 180, 135);
        crop(*g->baseLayer->sublayers[1], 130, 90, 240, 180);
        crop(*g->baseLayer->sublayers[2], 40, 150, 240, 180);
        return g;
    }
    // The photo as a project file holds it: no picture, its crop on the
    // basis of the stored frame (1280 x 960).
    static Layer& asStored(ZeelGroup& g, const QString& path)
    {
        Layer& photo = *g.baseLayer->sublayers[0];
        photo.ImagePath = path;
        photo.blowAwayPics();
        crop(photo, 384, 504, 768, 324);
        return photo;
    }
};
} // namespace

// An edit made while a photo of unknown shape is away (never read: its shape
// only its group as stored tells) lays the group out as it does with the
// photo there: a step up doubles the group's size and every cell, no
// neighbour's crop moves and the photo's crop stays as read.
TEST(ZeelGroupRender, AnEditWhileAPhotoOfUnknownShapeIsAwayGivesWhatItGivesWithThePhoto)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    const ZeelGroupPtr there = TurnedGroup::make();
    there->SetWidthAndCheckZGHeightBounds(0, 100000);
    const double height = there->height();
    there->setWidth(2000);
    there->SetWidthAndCheckZGHeightBounds(0, 100000);

    QTemporaryDir dir;
    const ZeelGroupPtr g = TurnedGroup::make();
    g->setHeight(height);
    Layer& gone = TurnedGroup::asStored(*g, dir.filePath(QStringLiteral("turned.jpg")));
    gone.markPhotoMissing();
    ASSERT_TRUE(gone.shapeUnknown());
    // Shown on the canvas first, as every group an edit reaches is.
    ASSERT_FALSE(g->DrawPreviewPictureFrame(500, std::lround(height / 2), true).isNull());
    const double secondCrop = g->baseLayer->sublayers[1]->pictureCropWidth;
    g->setWidth(2000);
    g->SetWidthAndCheckZGHeightBounds(0, 100000);

    EXPECT_NEAR(g->height(), there->height(), 1.0) << "the group's frame is taken from the stored shape, not a guess";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_NEAR(g->baseLayer->sublayers[i]->Width, there->baseLayer->sublayers[i]->Width, 1.0);
        EXPECT_NEAR(g->baseLayer->sublayers[i]->Height, there->baseLayer->sublayers[i]->Height, 1.0);
    }
    EXPECT_EQ(g->baseLayer->sublayers[1]->pictureCropWidth, secondCrop);
    EXPECT_EQ(gone.pictureCropWidth, 768);
    EXPECT_EQ(gone.pictureCropHeight, 324);
}

// A photo whose EXIF block cannot be read gives its picture as stored, not
// turned. Where the group as stored was laid out with it turned, that is not
// the picture the album was made with: it gives no picture
// (PhotoFault::NoOrientation), keeps its cell as stored and moves no
// neighbour. Where the group holds with it as stored, it is taken so.
TEST(ZeelGroupRender, APhotoWhoseOrientationCannotBeReadIsTakenOnlyWhereTheDesignHoldsWithIt)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    QTemporaryDir dir;
    const ImageFrame unreadable{QSize(4000, 3000), false, true};
    for (const bool madeTurned : {true, false}) {
        SCOPED_TRACE(madeTurned ? "the album was made with it turned" : "the album was made with it as stored");
        // The group as the album stores it, laid out with the file as it was.
        const ZeelGroupPtr stored = TurnedGroup::make();
        TurnedGroup::asStored(*stored, dir.filePath(QStringLiteral("made.jpg")))
            .setImageFileFrame(ImageFrame{QSize(4000, 3000), madeTurned});
        stored->SetWidthAndCheckZGHeightBounds(0, 100000);

        const ZeelGroupPtr g = TurnedGroup::make();
        g->setHeight(stored->height());
        // The file gives its picture as stored, 4:3 across.
        QImage asStoredInFile(400, 300, QImage::Format_RGB32);
        asStoredInFile.fill(Qt::darkYellow);
        ASSERT_TRUE(asStoredInFile.save(dir.filePath(QStringLiteral("damaged.jpg")), "JPEG"));
        Layer& photo = TurnedGroup::asStored(*g, dir.filePath(QStringLiteral("damaged.jpg")));
        photo.setImageFileFrame(unreadable);
        ASSERT_TRUE(photo.orientationUnsure());
        const double secondCrop = g->baseLayer->sublayers[1]->pictureCropWidth;
        ASSERT_FALSE(g->DrawPreviewPictureFrame(1000, std::lround(stored->height()), true).isNull());

        EXPECT_EQ(photo.photoMissing(), madeTurned);
        EXPECT_EQ(photo.photoFault(), madeTurned ? PhotoFault::NoOrientation : PhotoFault::None);
        EXPECT_FALSE(photo.orientationUnsure()) << "found out once";
        EXPECT_EQ(g->baseLayer->sublayers[1]->pictureCropWidth, secondCrop);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("item " + std::to_string(i));
            EXPECT_NEAR(g->baseLayer->sublayers[i]->Width, stored->baseLayer->sublayers[i]->Width, 1.5);
            EXPECT_NEAR(g->baseLayer->sublayers[i]->Height, stored->baseLayer->sublayers[i]->Height, 1.5);
        }
        EXPECT_EQ(photo.pictureCropWidth, 768);
        EXPECT_EQ(photo.pictureCropHeight, 324);
    }
}

// Another photo of another shape saved under a turned photo's name while its
// album is open: the picture it gives is shown in the photo's cell, cut to
// the cell's shape, no cell moves, and the album keeps the photo's crop as
// the design has it; once the file the design was made with is back, the
// photo is cut as before.
TEST(ZeelGroupRender, AnotherPictureUnderATurnedPhotosNameKeepsItsCellAndTheCropAsStored)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    QTemporaryDir dir;
    const ZeelGroupPtr g = TurnedGroup::make();
    Layer& photo = *g->baseLayer->sublayers[0];
    photo.ImagePath = dir.filePath(QStringLiteral("turned.jpg"));
    photo.setImageFileFrame(ImageFrame{QSize(4000, 3000), true});
    // The crop on the picture held, on the file's basis now.
    photo.setCropOnPicture(QRectF(90, 210, 180, 135));
    g->SetWidthAndCheckZGHeightBounds(0, 100000);
    const double height = g->height();
    ASSERT_FALSE(g->DrawPreviewPictureFrame(1000, std::lround(height), true).isNull());
    struct Cell {
        double left, top, width, height;
    };
    QList<Cell> cells;
    for (const LayerPtr& item : g->baseLayer->sublayers)
        cells << Cell{item->left, item->top, item->Width, item->Height};
    const auto stored = [&photo] {
        return QList<double>{photo.pictureCropLeft, photo.pictureCropTop, photo.pictureCropWidth,
                             photo.pictureCropHeight};
    };
    const QList<double> asDesigned = stored();
    const double secondCrop = g->baseLayer->sublayers[1]->pictureCropWidth;

    QImage another(600, 400, QImage::Format_RGB32);
    another.fill(Qt::darkMagenta);
    photo.setPwithoutshanking(another);
    photo.hasChanged = true;
    ASSERT_FALSE(g->DrawPreviewPictureFrame(1000, std::lround(height), true).isNull());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        const Layer& item = *g->baseLayer->sublayers[i];
        EXPECT_NEAR(item.left, cells[i].left, 1.0);
        EXPECT_NEAR(item.top, cells[i].top, 1.0);
        EXPECT_NEAR(item.Width, cells[i].width, 1.0);
        EXPECT_NEAR(item.Height, cells[i].height, 1.0);
    }
    EXPECT_EQ(g->baseLayer->sublayers[1]->pictureCropWidth, secondCrop);
    const QRectF cut = photo.cropOnPicture();
    EXPECT_NEAR(cut.width() / cut.height(), photo.Width / photo.Height, 0.01)
        << "the new picture is cut to the cell's shape";
    EXPECT_EQ(stored(), asDesigned) << "the album keeps the crop the design has";

    // The file the design was made with is back.
    QImage original(300, 400, QImage::Format_RGB32);
    original.fill(Qt::darkCyan);
    photo.setPwithoutshanking(original);
    photo.hasChanged = true;
    ASSERT_FALSE(g->DrawPreviewPictureFrame(1000, std::lround(height), true).isNull());
    EXPECT_EQ(stored(), asDesigned);
    const QRectF back = photo.cropOnPicture();
    EXPECT_NEAR(back.width(), 180, 0.01);
    EXPECT_NEAR(back.height(), 135, 0.01);
    EXPECT_NEAR(back.left(), 90, 0.01);
    EXPECT_NEAR(back.top(), 210, 0.01);
}

// Two photos of unknown shape in one group (missing, never read) share what
// the group as stored leaves them by one factor on the shapes their crops
// have on their bases. Turned alike on frames of one shape, that gives each
// its own shape, and the group says nothing; one turned and one not, their
// crops do not lie on the one basis that factor stands for, and the group
// names them: the file does not tell the shape of each.
TEST(ZeelGroupRender, TwoPhotosOfUnknownShapeTakeTheirOwnShapesWhereTheirCropsTellThem)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    QTemporaryDir dir;
    // A stored 900 x 600 on its side (basis 1280 x 853); B either the same,
    // or stored upright as 600 x 900 (basis 853 x 1280). Each crop is 80 %
    // of its photo: a 2:3 cell on the upright photo either way.
    struct Photo {
        ImageFrame frame;
        QRectF crop;
    };
    const Photo turned{ImageFrame{QSize(900, 600), true}, QRectF(128, 85.3, 1024, 682.4)};
    const Photo upright{ImageFrame{QSize(600, 900), false}, QRectF(85.3, 128, 682.4, 1024)};
    for (const bool alike : {true, false}) {
        SCOPED_TRACE(alike ? "both turned" : "one turned, one not");
        const Photo photos[] = {turned, alike ? turned : upright};
        const auto make = [&](bool there) {
            ZeelGroupPtr g = group({{400, 300}, {400, 300}, {400, 300}}, "1|1|1", 1200);
            for (int i = 0; i < 2; ++i) {
                Layer& photo = *g->baseLayer->sublayers[i + 1];
                photo.ImagePath = dir.filePath(QStringLiteral("away%1.jpg").arg(i));
                photo.blowAwayPics();
                photo.setCrop(photos[i].crop);
                if (there)
                    photo.setImageFileFrame(photos[i].frame);
                else
                    photo.markPhotoMissing();
            }
            return g;
        };
        const ZeelGroupPtr there = make(true);
        there->SetWidthAndCheckZGHeightBounds(0, 100000);
        const ZeelGroupPtr away = make(false);
        away->setHeight(there->height());
        ASSERT_TRUE(away->baseLayer->sublayers[1]->shapeUnknown());
        ASSERT_FALSE(away->DrawPreviewPictureFrame(600, std::lround(there->height() / 2), true).isNull());
        for (int i = 1; i < 3; ++i) {
            const QSizeF shape = away->baseLayer->sublayers[i]->cropShape();
            if (alike) {
                EXPECT_NEAR(shape.width() / shape.height(), 2.0 / 3, 0.01) << "item " << i;
            }
            EXPECT_EQ(away->baseLayer->sublayers[i]->crop(), photos[i - 1].crop) << "kept as read";
        }
        if (alike)
            EXPECT_TRUE(away->photosOfSharedShape().isEmpty());
        else
            EXPECT_EQ(away->photosOfSharedShape().size(), 2);
    }
}

// A group's background that finds no memory is told by itself; while a
// command whose result is to be shown whole draws it (a Redo), it is that
// command's failure instead, which undoes itself whole and tells it once.
// Memory is held short by the process's address-space limit.
TEST(ZeelGroupRender, ABackgroundWithoutMemoryIsToldOrIsTheFailureOfTheCommandDrawingIt)
{
    if (!ResidentMemoryWatch::kMeaningful)
        GTEST_SKIP() << "a sanitizer's own mappings take no address-space limit";
    for (const bool shownWhole : {false, true}) {
        SCOPED_TRACE(shownWhole ? "a command shown whole" : "a drawing");
        // Some 180 MB of background, against 32 MB of room.
        const ZeelGroupPtr large = group({{100, 100}}, "1/0", 7000);
        MessageSink::WarningCollector told;
        QImage drawn;
        bool thrown = false;
        rlimit before{};
        ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
        rlimit tight = before;
        tight.rlim_cur = rlim_t(ResidentMemoryWatch::addressSpaceBytes() + (qint64(32) << 20));
        ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
        {
            std::optional<MemoryShort::Thrown> whole;
            if (shownWhole)
                whole.emplace();
            try {
                drawn = large->generateOutput();
            } catch (const std::bad_alloc&) {
                thrown = true;
            }
        }
        ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
        EXPECT_TRUE(drawn.isNull());
        EXPECT_EQ(thrown, shownWhole);
        EXPECT_EQ(told.warnings(),
                  shownWhole ? QStringList{} : QStringList{GroupFramePainting::memoryLimitMessage()});
    }
}
