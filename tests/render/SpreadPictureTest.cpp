// The output picture of a spread, checked on small spreads of solid colours:
// fitted size and scale, refusals, background, groups at their rectangles,
// cached frames, text boxes kept reachable and the three render modes.
#include "RenderFixtures.h"

#include "render/SpreadPicture.h"
#include "support/ResidentMemory.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace RenderFixtures;
using SpreadRender::getPicture;

namespace {
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);
} // namespace

TEST(SpreadPicture, FitsTheAlbumIntoTheBox)
{
    struct Case {
        double albumW, albumH, boxW, boxH;
        QSize size;
        double scale;
    };
    const Case cases[] = {
        {8000, 2000, 2048, 1024, QSize(2048, 512), 0.256},
        {400, 200, 100, 100, QSize(100, 50), 0.25},
        {400, 200, 400, 200, QSize(400, 200), 1.0},
        {200, 400, 100, 100, QSize(50, 100), 0.25},
    };
    for (const Case& c : cases) {
        auto project = album(c.albumW, c.albumH);
        SpreadPtr s = spread(*project, kYellow);
        const QImage picture = getPicture(*s, c.boxW, c.boxH, true, -1, 0, false);
        ASSERT_EQ(picture.size(), c.size) << c.albumW << "x" << c.albumH;
        EXPECT_DOUBLE_EQ(s->spreadRTScale, c.scale);
        EXPECT_EQ(s->spreadRTWidth, c.size.width());
        // an empty spread is its background colour
        EXPECT_EQ(at(picture, 0, 0), kYellow);
        EXPECT_EQ(at(picture, c.size.width() - 1, c.size.height() - 1), kYellow);
    }
}

TEST(SpreadPicture, RefusesSizesOutsideTheLimits)
{
    auto project = album(6500, 2000);
    SpreadPtr s = spread(*project);
    ASSERT_FALSE(getPicture(*s, 100, 50, true, -1, 0, false).isNull());
    const QImage before = s->buffer;
    EXPECT_TRUE(getPicture(*s, 32500, 10000, true, -1, 0, false).isNull());
    EXPECT_EQ(s->buffer.size(), QSize(100, 31)); // kept
    EXPECT_TRUE(getPicture(*s, 0, 100, true, -1, 0, false).isNull());

    auto flat = album(0, 100);
    SpreadPtr t = spread(*flat);
    EXPECT_TRUE(getPicture(*t, 100, 100, true, -1, 0, false).isNull());

    SpreadPtr orphan = Spread::create();
    EXPECT_THROW(getPicture(*orphan, 100, 100, true, -1, 0, false), NilObjectException);
}

TEST(SpreadPicture, ReusesItsWorkingPictureAtTheSameSize)
{
    auto project = album(400, 200);
    SpreadPtr s = spread(*project, kBlue);
    const uchar* first = getPicture(*s, 200, 100, true, -1, 0, false).constBits();
    s->bgColor = Color::fromQColor(kRed);
    const QImage second = getPicture(*s, 200, 100, true, -1, 0, false);
    EXPECT_EQ(second.constBits(), first);
    EXPECT_EQ(at(second, 5, 5), kRed);
}

TEST(SpreadPicture, DrawsGroupsAtTheirScaledRectanglesInStackingOrder)
{
    auto project = album(400, 200);
    SpreadPtr s = spread(*project);
    s->ZeelGroups << solidGroup(20, 20, 100, 100, kRed) << solidGroup(100, 40, 100, 100, kBlue);
    const QImage picture = getPicture(*s, 200, 100, true, -1, 0, false);
    ASSERT_EQ(picture.size(), QSize(200, 100));
    const ZeelGroup& red = *s->ZeelGroups[0];
    EXPECT_EQ(red.runTimeLeft(), 10);
    EXPECT_EQ(red.runTimeTop(), 10);
    EXPECT_EQ(red.runTimeWidth(), 50);
    EXPECT_EQ(red.runTimeHeight(), 50);
    EXPECT_EQ(at(picture, 9, 9), kWhite);
    EXPECT_EQ(at(picture, 10, 10), kRed);
    EXPECT_EQ(at(picture, 49, 30), kRed);
    EXPECT_EQ(at(picture, 50, 30), kBlue); // the later group covers the earlier
    EXPECT_EQ(at(picture, 99, 69), kBlue);
    EXPECT_EQ(at(picture, 100, 70), kWhite);
}

TEST(SpreadPicture, RightAnchorPlacesTheGroup)
{
    auto project = album(4000, 2000);
    SpreadPtr s = spread(*project);
    ZeelGroupPtr g = solidGroup(100, 0, 300, 300, kRed);
    g->runtimeRight = 1500;
    s->ZeelGroups << g;
    const QImage picture = getPicture(*s, 4000, 2000, true, -1, 0, false);
    EXPECT_EQ(g->runTimeLeft(), 1200);
    EXPECT_EQ(at(picture, 1199, 10), kWhite);
    EXPECT_EQ(at(picture, 1200, 10), kRed);
}

TEST(SpreadPicture, OnlyTheRefreshedGroupIsRenderedAnew)
{
    auto project = album(400, 200);
    SpreadPtr s = spread(*project);
    s->ZeelGroups << solidGroup(0, 0, 100, 100, kRed) << solidGroup(200, 0, 100, 100, kRed);
    getPicture(*s, 400, 200, true, -1, 0, false);
    for (const ZeelGroupPtr& g : s->ZeelGroups)
        g->baseLayer->sublayers[0]->setP(GroupFixtures::solid(100, 100, kBlue));

    const QImage picture = getPicture(*s, 200, 100, true, 1, 0, false);
    // the first group keeps its cached 100 x 100 frame, made at the old size
    EXPECT_EQ(s->ZeelGroups[0]->runTimeWidth(), 100);
    EXPECT_EQ(at(picture, 60, 10), kRed);
    EXPECT_EQ(s->ZeelGroups[1]->runTimeWidth(), 50);
    EXPECT_EQ(at(picture, 110, 10), kBlue);

    const QImage cached = getPicture(*s, 200, 100, false, -1, 0, false);
    EXPECT_EQ(at(cached, 60, 10), kRed);
}

TEST(SpreadPicture, BackgroundImageStretchedWithItsTransparency)
{
    auto project = album(400, 200);
    SpreadPtr s = spread(*project, kYellow);
    s->BGimage = Layer::create();
    s->BGimage->setP(GroupFixtures::solid(10, 10, kBlue));
    s->BGimage->ImagePath = QStringLiteral("/pictures/back.jpg");
    QImage picture = getPicture(*s, 200, 100, true, -1, 0, false);
    EXPECT_EQ(at(picture, 0, 0), kBlue);
    EXPECT_EQ(at(picture, 199, 99), kBlue);

    s->BGimage->opaqueness = 100;
    picture = getPicture(*s, 200, 100, true, -1, 0, false);
    EXPECT_EQ(at(picture, 100, 50), kYellow);

    s->BGimage->opaqueness = 0;
    s->BGimage->ImagePath.clear(); // no path: no background image
    picture = getPicture(*s, 200, 100, true, -1, 0, false);
    EXPECT_EQ(at(picture, 100, 50), kYellow);
}

TEST(SpreadPicture, ModesClampAndCaptionsAloneStayTransparent)
{
    auto project = album(400, 200);
    SpreadPtr s = spread(*project, kYellow);
    ZeelGroupPtr colourOnly = solidGroup(0, 0, 100, 100, kRed);
    colourOnly->baseLayer->sublayers[0]->ImagePath = QStringLiteral("THISISACOLORLAYER=1");
    s->ZeelGroups << colourOnly;

    QImage picture = getPicture(*s, 400, 200, true, -1, 3, false); // acts as 2
    ASSERT_FALSE(picture.isNull());
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7)
            ASSERT_EQ(picture.pixelColor(x, y).alpha(), 0) << x << "," << y;
    // the groups are still placed in mode 2
    EXPECT_EQ(colourOnly->runTimeWidth(), 100);

    picture = getPicture(*s, 400, 200, true, -1, -4, false); // acts as 0
    EXPECT_EQ(at(picture, 10, 10), kRed);
    EXPECT_EQ(at(picture, 300, 10), kYellow);
}

TEST(SpreadPicture, TextBoxesOutsideThePictureArePulledBackToItsEdge)
{
    auto project = album(4000, 2000);
    SpreadPtr s = spread(*project);
    TextPicturePtr farRight = textBox(5000, 100, 300, 100);
    TextPicturePtr farLeft = textBox(-700, 100, 300, 100);
    TextPicturePtr below = textBox(100, 2600, 300, 100);
    TextPicturePtr above = textBox(100, -900, 300, 100);
    s->txt << farRight << farLeft << below << above;
    ASSERT_FALSE(getPicture(*s, 2000, 1000, true, -1, 0, false).isNull());
    EXPECT_EQ(farRight->left, 4000);
    EXPECT_EQ(farLeft->left, -300);
    EXPECT_EQ(below->top, 2000);
    EXPECT_EQ(above->top, -above->height);
}

// A text box as large as a big album, shown in the editor: it is drawn at
// the size it shows, not at its own size and then scaled down.
TEST(SpreadPicture, ATextBoxCostsWhatItShowsNotItsOwnSize)
{
    auto project = album(8000, 8000);
    SpreadPtr s = spread(*project);
    TextPicturePtr box = textBox(0, 0, 8000, 8000);
    box->textString = QStringLiteral("Wide");
    box->fontName = QStringLiteral("DejaVu Sans");
    box->fontSize = 2000;
    box->justification = QStringLiteral("Left");
    s->txt << box;
    ResidentMemoryWatch memory;
    const QImage picture = getPicture(*s, 800, 800, true, -1, 0, false);
    const qint64 growth = memory.stop();
    ASSERT_EQ(picture.size(), QSize(800, 800));
    // The letters show where the box has them (its first line, at 1/10).
    qint64 dark = 0;
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 800; ++x)
            dark += qGray(picture.pixel(x, y)) < 128;
    EXPECT_GT(dark, 1000);
    // The box's own picture would be 8000 x 8000 pixels, 256 MB.
    if (ResidentMemoryWatch::kMeaningful) {
        EXPECT_LT(growth, 32 * 1024) << "kB of peak memory growth";
    }
}

// A project file of a few hundred bytes holding a colour box of 12000 x
// 12000 pixels (576 MB as a picture of its own size) on a spread it fills:
// it opens and is drawn as the editor shows it and at print size for no more
// than those pictures cost.
TEST(SpreadPicture, AColourBoxCostsWhatItShowsNotItsOwnSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Huge.Folvane"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<root><album width=\"2000\" height=\"2000\" dpi=\"300\"><spread>"
               "<zeelgroup width=\"2000\" height=\"2000\" layoutCode=\"1/0\">"
               "<layer pictureImagePath=\"THISISACOLORLAYER=color\"><colorPicture bgCol=\"10,120,200\""
               " colorWidth=\"12000\" colorHeight=\"12000\"/></layer></zeelgroup></spread></album></root>");
    file.close();

    ResidentMemoryWatch opening;
    FolvaneProject project(path, true);
    ASSERT_EQ(project.Spreads.size(), 1);
    Spread& s = *project.Spreads[0];
    const QImage shown = getPicture(s, 800, 800, true, -1, 0, false);
    const qint64 openGrowth = opening.stop();
    ASSERT_EQ(shown.size(), QSize(800, 800));
    EXPECT_EQ(at(shown, 400, 400), QColor(10, 120, 200));

    ResidentMemoryWatch printing;
    const QImage print = getPicture(s, 2000, 2000, true, -1, 0, false);
    const qint64 printGrowth = printing.stop();
    ASSERT_EQ(print.size(), QSize(2000, 2000));
    EXPECT_EQ(at(print, 1999, 1999), QColor(10, 120, 200));
    if (ResidentMemoryWatch::kMeaningful) {
        EXPECT_LT(openGrowth, 40 * 1024) << "kB of peak memory growth on open";
        // The spread and the group, 16 MB each.
        EXPECT_LT(printGrowth, 48 * 1024) << "kB of peak memory growth at print";
    }
}
