// Laying a group out over its layers: output sizes, image areas, height
// bounds, adding items and the run-time picture restore.
#include "GroupFixtures.h"

#include "model/GroupHooks.h"
#include "model/LayoutStrings.h"
#include "support/ScriptedAnswers.h"

#include "app/ImageFileSizes.h"

#include <gtest/gtest.h>

using namespace GroupFixtures;

namespace {
const LayerPtr& item(const ZeelGroupPtr& g, int i) { return g->baseLayer->sublayers[i]; }
} // namespace

TEST(ZeelGroupLayout, OutputSizesOfAColumnLayout)
{
    ZeelGroupPtr g = group({{300, 200}, {200, 200}, {200, 200}}, "1|2", 1000, 10, 10);
    g->strokewidth = 4; // the run takes the stroke out of the layout
    g->setHeight(123);
    LayerPtr base = g->getOutputSizes(true);
    ASSERT_EQ(base, g->baseLayer);
    EXPECT_EQ(item(g, 0)->Width, 731.25);
    EXPECT_EQ(item(g, 1)->left, 751);
    EXPECT_EQ(item(g, 2)->top, 259);
    EXPECT_EQ(g->t->strokeWidth, 0);
    EXPECT_EQ(g->t->height, 0);
    EXPECT_DOUBLE_EQ(base->Width, 751 + 238.75 + 10);
    EXPECT_DOUBLE_EQ(base->Height, 259 + 238.75 + 10);
    // the group's own size is left alone outside free-size mode
    EXPECT_EQ(g->width(), 1000);
    EXPECT_EQ(g->height(), 123);

    g->shouldSetDimensions = true;
    g->getOutputSizes(true);
    EXPECT_DOUBLE_EQ(g->height(), g->baseLayer->Height);
    EXPECT_DOUBLE_EQ(g->width(), g->baseLayer->Width);
}

TEST(ZeelGroupLayout, OutputSizesNeedItemsAndTemplate)
{
    ZeelGroup empty;
    empty.t = std::make_shared<Template>();
    EXPECT_FALSE(empty.getOutputSizes(true));
    ZeelGroupPtr noTemplate = group({{100, 100}}, "1/0", 500);
    noTemplate->t.reset();
    EXPECT_FALSE(noTemplate->getOutputSizes(true));
}

TEST(ZeelGroupLayout, HeightGovernedUsesTheHeightAsExtent)
{
    ZeelGroupPtr g = group({{200, 200}, {200, 200}, {200, 200}}, "1|2", 1000, 10, 10);
    g->setDrawMaxVert(true);
    g->setHeight(600);
    g->getOutputSizes(true);
    EXPECT_EQ(g->t->maxWidth, 600);
    EXPECT_EQ(item(g, 0)->Height, 580);
    EXPECT_EQ(item(g, 1)->Height + item(g, 2)->Height + 10, 580);
}

TEST(ZeelGroupLayout, FailedOrPartialRunsKeepEveryItem)
{
    {
        ScriptedAnswers answers;
        ZeelGroupPtr g = group({{100, 100}, {100, 100}, {100, 100}, {100, 100}}, "2|3", 1000);
        const LayerList before = g->baseLayer->sublayers;
        ASSERT_TRUE(g->getOutputSizes(true));
        EXPECT_EQ(g->baseLayer->sublayers, before);
        EXPECT_EQ(answers.askedTexts().size(), 1);
    }
    {   // a row string that places four of five images: the fifth stays in the group
        ZeelGroupPtr g = group({{100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}}, "2/2", 1000);
        const LayerList before = g->baseLayer->sublayers;
        g->getOutputSizes(true);
        EXPECT_EQ(g->baseLayer->sublayers, before);
    }
}

TEST(ZeelGroupLayout, OneToRuleThemAllTakesTheStringGiven)
{
    ZeelGroupPtr g = group({{200, 200}, {200, 200}}, "2/0", 1000);
    ModuleImage::setCurrentImageLayout("4|4");
    const auto rows = g->OneToRuleThemAll(g->baseLayer->sublayers, "2|0");
    ASSERT_TRUE(rows);
    EXPECT_EQ(item(g, 1)->left, 0);
    EXPECT_EQ(item(g, 1)->top, 1000);
    EXPECT_EQ(g->LayoutCode, "2/0");
    EXPECT_EQ(ModuleImage::currentImageLayout(), "4|4");
    // laying the group out by its own string records it for the designs grid
    g->getOutputSizes(true);
    EXPECT_EQ(item(g, 1)->left, 500);
    EXPECT_EQ(ModuleImage::currentImageLayout(), "2/0");
}

TEST(ZeelGroupLayout, AdjustedTotals)
{
    struct Case {
        QString layout; int images; double border, margin; int image;
        double totalWidth, totalHeight; double width, height;
    };
    // the base layer's content is one item reaching the given size
    const std::vector<Case> cases = {
        {"1", 1, 0, 10, 0, 800, 500, 0, 0},
        {"2/0", 2, 0, 10, 1, 800, 500, 800, 500},
        {"1|2", 3, 0, 10, 2, 800, 500, 790, 490},
        {"1|2", 3, 0, 10, 0, 800, 500, 790, 500},
        {"2|2|1", 5, 20, 8, 4, 1000, 500, 944, 460},
        {"3/2", 5, 0, 5, 0, 800, 500, 790, 495},
        {"3/2", 5, 0, 5, 4, 800, 500, 795, 495},
        // counts beyond the group: the first line holds every image there is
        {"9223372036854775807/-9223372036854775805", 2, 0, 10, 1, 800, 500, 790, 490},
        {"9223372036854775807|-9223372036854775805", 2, 0, 10, 1, 800, 500, 790, 490},
        {"1e300|1", 3, 0, 10, 2, 800, 500, 790, 480},
    };
    for (const Case& c : cases) {
        std::vector<ItemShape> shapes(std::size_t(c.images), ItemShape{100, 100});
        ZeelGroupPtr g = group(shapes, c.layout, 1000, c.border, c.margin);
        for (const LayerPtr& layer : g->baseLayer->sublayers) {
            layer->left = layer->top = 0;
            layer->Width = layer->Height = 10;
        }
        const LayerPtr& reach = g->baseLayer->sublayers.back();
        reach->left = reach->top = 1;
        reach->Width = c.totalWidth - 1 - c.border;
        reach->Height = c.totalHeight - 1 - c.border;
        const LayerPtr image = g->baseLayer->sublayers[c.image];
        EXPECT_DOUBLE_EQ(g->getAdjustedTotalWidth(g->baseLayer, image), c.width) << c.layout.toStdString();
        EXPECT_DOUBLE_EQ(g->getAdjustedTotalHeight(g->baseLayer, image), c.height) << c.layout.toStdString();
    }
}

// A zoom keeps its crop's shape, so laying the group out again after it
// gives every frame as before: also where the zoomed crop's whole pixels
// would be of another shape (16.25 x 10.75 is not 16 x 11).
TEST(ZeelGroupLayout, AZoomLeavesEveryFrameOfTheGroupWhereItWas)
{
    struct Case {
        int width, height;
        double zoom;
    };
    const std::vector<Case> cases = {{130, 86, 12.5}, {130, 86, 87.5}, {121, 81, 37.3}, {1200, 800, 62.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.zoom));
        ZeelGroupPtr g = group({{c.width, c.height}, {c.width, c.height}, {c.height, c.width}, {c.width, c.height}},
                               "1|2|1", 900, 6, 4);
        g->getOutputSizes(true);
        QList<QRectF> before;
        for (const LayerPtr& layer : g->baseLayer->sublayers)
            before << QRectF(layer->left, layer->top, layer->Width, layer->Height);
        item(g, 1)->setZoom(c.zoom);
        ASSERT_NEAR(item(g, 1)->zoomValue(), c.zoom, 1e-9);
        g->getOutputSizes(true);
        for (int i = 0; i < before.size(); ++i) {
            const QRectF now(item(g, i)->left, item(g, i)->top, item(g, i)->Width, item(g, i)->Height);
            EXPECT_EQ(now, before[i]) << "photo " << i << ": " << now.width() << " x " << now.height() << " at "
                                      << now.left() << ", " << now.top() << ", was " << before[i].width()
                                      << " x " << before[i].height();
        }
    }
}

TEST(ZeelGroupLayout, AdjustedTotalsOfStrangersAndEmptyBases)
{
    ZeelGroupPtr g = group({{100, 100}, {100, 100}, {100, 100}}, "1|2", 1000, 0, 10);
    g->getOutputSizes(true);
    const LayerPtr stranger = Layer::create();
    // measured as if it were the first image: its column holds one image
    EXPECT_DOUBLE_EQ(g->getAdjustedTotalHeight(g->baseLayer, stranger),
                     g->getAdjustedTotalHeight(g->baseLayer, item(g, 0)));
    const LayerPtr emptyBase = Layer::create();
    EXPECT_EQ(g->getAdjustedTotalWidth(emptyBase, stranger), 0);
    EXPECT_EQ(g->getAdjustedTotalHeight(emptyBase, stranger), 1);
}

TEST(ZeelGroupLayout, WidthWithHeightBounds)
{
    struct Case { double groupWidth, minimum, maximum; double height; double width; bool maxVert; };
    // one 3000 x 2000 image: laid out at two thirds of the group's width
    const std::vector<Case> cases = {
        {1200, 100, 2400, 800, 1200, false},
        {1200, 100, 800, 800, 1200, false},   // equal to a bound stays
        {1200, 100, 600, 600, 900, true},     // too high: clamped, width follows
        {1200, 1000, 2400, 1000, 1500, true}, // too low
        // minimum above maximum: above the maximum gives the maximum,
        // otherwise the minimum
        {1200, 850, 700, 700, 1050, true},
        {600, 500, 450, 500, 750, true},
    };
    for (const Case& c : cases) {
        ZeelGroupPtr g = group({{3000, 2000}}, "1/0", c.groupWidth);
        g->SetWidthAndCheckZGHeightBounds(c.minimum, c.maximum);
        EXPECT_DOUBLE_EQ(g->height(), c.height) << c.minimum << " " << c.maximum;
        EXPECT_DOUBLE_EQ(g->width(), c.width);
        EXPECT_EQ(g->drawMaxVert(), c.maxVert);
        EXPECT_FALSE(g->shouldSetDimensions);
    }
}

TEST(ZeelGroupLayout, HeightBoundsAppliedWithoutTemplate)
{
    ZeelGroup g;
    g.SetWidthAndCheckZGHeightBounds(100, 2000);
    EXPECT_EQ(g.height(), 100);
    EXPECT_TRUE(g.drawMaxVert());
}

TEST(ZeelGroupItems, AddImageBuildsAndLaysOut)
{
    AlbumScope album(8000, 4000);
    ZeelGroup g;
    g.t = std::make_shared<Template>();
    g.setWidth(1200);
    g.addImage(solid(3000, 2000, Qt::red), "/pictures/a.jpg", "Medium", nullptr, nullptr);
    ASSERT_TRUE(g.baseLayer);
    ASSERT_EQ(g.baseLayer->sublayers.size(), 1);
    const LayerPtr first = g.baseLayer->sublayers[0];
    EXPECT_EQ(g.LayoutCode, "1/0");
    EXPECT_TRUE(first->hasChanged || !first->bufferedCroppedPicture.isNull());
    EXPECT_EQ(first->pictureCropWidth, 3000);
    EXPECT_EQ(first->pictureCropHeight, 2000);
    EXPECT_EQ(first->ImagePath, "/pictures/a.jpg");
    EXPECT_DOUBLE_EQ(g.height(), 800);

    for (int i = 0; i < 4; ++i)
        g.addImage(solid(200, 200, Qt::blue), QStringLiteral("/pictures/%1.jpg").arg(i), "Medium", nullptr, nullptr);
    EXPECT_EQ(g.baseLayer->sublayers.size(), 5);
    EXPECT_EQ(g.LayoutCode, "2|1|2");

    // nothing happens without a picture or a path
    g.addImage(QImage(), "/pictures/x.jpg", "Medium", nullptr, nullptr);
    g.addImage(solid(10, 10, Qt::red), "", "Medium", nullptr, nullptr);
    EXPECT_EQ(g.baseLayer->sublayers.size(), 5);

    // A photo added with the strip's small picture takes its whole photo,
    // on its file's basis, whatever the size of that picture.
    ZeelGroup small;
    small.t = std::make_shared<Template>();
    small.setWidth(1200);
    ImageFileSizes::remember(QStringLiteral("/pictures/six.jpg"), ImageFrame{QSize(6000, 4000), false});
    small.addImage(solid(320, 213, Qt::green), "/pictures/six.jpg", "Small", nullptr, nullptr);
    const LayerPtr six = small.baseLayer->sublayers.last();
    EXPECT_EQ(six->crop(), QRectF(0, 0, 1280, 853));
    EXPECT_EQ(six->cropOnPicture(), QRectF(0, 0, 320, 213));
    EXPECT_EQ(g.LayoutCode, "2|1|2");
}

TEST(ZeelGroupItems, AddColourBoxKeepsTheBoxObject)
{
    AlbumScope album(8000, 4000);
    ZeelGroup g;
    g.t = std::make_shared<Template>();
    g.setWidth(500);
    auto box = std::make_shared<ColorPicture>();
    box->width = 100;
    box->height = 50;
    g.addImage(solid(100, 50, Qt::yellow), "THISISACOLORLAYER=color", "Medium", nullptr, box);
    const LayerPtr layer = g.baseLayer->sublayers[0];
    EXPECT_EQ(layer->colorpic.get(), box.get());
    EXPECT_FALSE(layer->txtpic);
}

TEST(ZeelGroupItems, AddImageKeepsTheHeightWithinThePage)
{
    AlbumScope album(8000, 1000);
    {   // too high for the page
        ZeelGroup g;
        g.t = std::make_shared<Template>();
        g.setWidth(3000);
        g.addImage(solid(1000, 1000, Qt::red), "/pictures/a.jpg", "Medium", nullptr, nullptr);
        EXPECT_DOUBLE_EQ(g.height(), 1000);
        EXPECT_DOUBLE_EQ(g.width(), 1000);
        EXPECT_TRUE(g.drawMaxVert());
    }
    {   // too low
        ZeelGroup g;
        g.t = std::make_shared<Template>();
        g.setWidth(50);
        g.addImage(solid(1000, 1000, Qt::red), "/pictures/a.jpg", "Medium", nullptr, nullptr);
        EXPECT_DOUBLE_EQ(g.height(), 100);
        EXPECT_TRUE(g.drawMaxVert());
    }
}

TEST(ZeelGroupItems, AddImageRemembersPageCentring)
{
    AlbumScope album(4000, 2000);
    ZeelGroupPtr g = group({{1000, 1000}}, "1/0", 1000);
    g->setHeight(1000);
    g->left = 500;
    g->top = 500;
    g->addImage(solid(1000, 1000, Qt::red), "/pictures/b.jpg", "Medium", nullptr, nullptr);
    EXPECT_TRUE(g->shouldCenterAfterPositioning);

    ZeelGroupPtr off = group({{1000, 1000}}, "1/0", 1000);
    off->setHeight(1000);
    off->left = 10;
    off->addImage(solid(1000, 1000, Qt::red), "/pictures/b.jpg", "Medium", nullptr, nullptr);
    EXPECT_FALSE(off->shouldCenterAfterPositioning);
}

TEST(ZeelGroupItems, RestoreRuntimeCache)
{
    ZeelGroupPtr g = group({{400, 200}}, "1/0", 1000);
    const LayerPtr layer = item(g, 0);
    g->runtimePictureCache.append({"/PICTURES/ITEM0.JPG", solid(800, 400, Qt::blue)});
    g->runtimePictureCache.append({"/pictures/item0.jpg", solid(80, 40, Qt::green)});
    layer->hasChanged = false;
    EXPECT_TRUE(g->restoreRuntimeCache(layer));
    EXPECT_EQ(layer->origPicture().width(), 800);
    EXPECT_EQ(layer->pictureCropWidth, 800); // the crop keeps its place on the image
    EXPECT_TRUE(layer->hasChanged);

    const LayerPtr stranger = Layer::create();
    stranger->ImagePath = "/pictures/other.jpg";
    stranger->setP(solid(10, 10, Qt::red));
    stranger->hasChanged = false;
    EXPECT_FALSE(g->restoreRuntimeCache(stranger));
    EXPECT_EQ(stranger->origPicture().width(), 10);
    EXPECT_FALSE(stranger->hasChanged);

    GroupHooks::installStripLookup([](const QString& path) {
        return path == "/pictures/other.jpg" ? solid(32, 32, Qt::cyan) : QImage();
    });
    EXPECT_TRUE(g->restoreRuntimeCache(stranger));
    EXPECT_EQ(stranger->origPicture().width(), 32);
    GroupHooks::installStripLookup({});

    ZeelGroup noBase;
    noBase.runtimePictureCache.append({"/pictures/item0.jpg", solid(8, 4, Qt::blue)});
    EXPECT_FALSE(noBase.restoreRuntimeCache(layer));
}
