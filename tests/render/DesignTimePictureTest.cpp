// The editor's picture of a spread: trim and gutter bands, centre line,
// selection outlines and handles, the thumbnail it leaves, captions when the
// editor shows file names.
#include "RenderFixtures.h"

#include "render/DesignTimePicture.h"
#include "render/DisplayFlags.h"
#include "render/EditorLink.h"
#include "render/MarkDrawing.h"
#include "support/SharedPoolHeld.h"

#include <gtest/gtest.h>

using namespace RenderFixtures;
using SpreadRender::getDesignTimePicture;

namespace {
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kLine(0xB3, 0xB3, 0xB3);

// Trim band over white: #EAEAEA at 119/255 opacity.
bool isBand(const QColor& c)
{
    return c.red() < 255 && c.red() > 0xEA && c.red() == c.green() && c.green() == c.blue();
}

class RetinaScope {
public:
    explicit RetinaScope(double value) : m_saved(ModuleImage::Retina) { ModuleImage::Retina = value; }
    ~RetinaScope() { ModuleImage::Retina = m_saved; }

private:
    double m_saved;
};
} // namespace

TEST(DesignTimePicture, TrimBandGutterBandAndCentreLine)
{
    PrefsScope prefs;
    auto project = album(2000, 1000, 26, 300);
    SpreadPtr s = spread(*project);
    QImage picture = getDesignTimePicture(*s, 1000, 500, true, -1);
    ASSERT_EQ(picture.size(), QSize(1000, 500));
    // strips (0,0,1000,13), (0,487,1000,13), (0,13,13,474), (987,13,13,474)
    EXPECT_TRUE(isBand(at(picture, 400, 12)));
    EXPECT_EQ(at(picture, 400, 13), kWhite);
    EXPECT_TRUE(isBand(at(picture, 400, 487)));
    EXPECT_EQ(at(picture, 400, 486), kWhite);
    EXPECT_TRUE(isBand(at(picture, 12, 200)));
    EXPECT_EQ(at(picture, 13, 200), kWhite);
    EXPECT_TRUE(isBand(at(picture, 987, 200)));
    // corners are covered once, so they match the strips
    EXPECT_EQ(at(picture, 0, 0), at(picture, 400, 5));
    EXPECT_EQ(at(picture, 500, 250), kLine);
    EXPECT_EQ(at(picture, 500, 0), kLine);
    EXPECT_EQ(at(picture, 499, 250), kWhite); // no gutter band by default

    for (const auto& [value, units] : {std::pair{"0.2", "in"}, std::pair{"5.08", "MM"}}) {
        prefs.set("gutterTrimOn", "TRUE");
        prefs.set("gutterTrimValue", value);
        prefs.set("gutterTrimUnits", units);
        picture = getDesignTimePicture(*s, 1000, 500, false, -1);
        // band (470, 13, 60, 474)
        EXPECT_TRUE(isBand(at(picture, 470, 100))) << units;
        EXPECT_EQ(at(picture, 469, 100), kWhite) << units;
        EXPECT_TRUE(isBand(at(picture, 529, 100))) << units;
        EXPECT_EQ(at(picture, 530, 100), kWhite) << units;
        EXPECT_EQ(at(picture, 500, 100), kLine) << units; // the line lies over the band
    }

    project->Trim = 0; // the gutter band runs the full height
    picture = getDesignTimePicture(*s, 1000, 500, false, -1);
    EXPECT_TRUE(isBand(at(picture, 480, 0)));
    EXPECT_EQ(at(picture, 5, 5), kWhite);
}

// The marks over the picture's height (the trim and gutter bands, a
// selection's outline) go to no pool: with every thread of Qt's shared pool
// held, the picture is made all the same, pixel for pixel.
TEST(DesignTimePicture, TheMarksAreDrawnWithoutQtsSharedPool)
{
    PrefsScope prefs;
    prefs.set("gutterTrimOn", "TRUE");
    prefs.set("gutterTrimValue", "0.2");
    prefs.set("gutterTrimUnits", "in");
    auto project = album(2000, 1000, 26, 300);
    SpreadPtr s = spread(*project);
    ZeelGroupPtr g = solidGroup(100, 50, 201, 301, kRed);
    g->selected = true;
    s->ZeelGroups << g;
    const QImage free = getDesignTimePicture(*s, 1000, 500, true, -1).copy();
    QImage whilePoolHeld;
    {
        SharedPoolHeld pool;
        EXPECT_TRUE(pool.ranWithoutThePool([&] { whilePoolHeld = getDesignTimePicture(*s, 1000, 500, true, -1).copy(); }));
    }
    EXPECT_TRUE(isBand(at(whilePoolHeld, 12, 200)));
    EXPECT_TRUE(isBand(at(whilePoolHeld, 470, 100)));
    EXPECT_EQ(whilePoolHeld, free);
}

TEST(DesignTimePicture, SmallPictureGetsOnlyTheCentreLine)
{
    PrefsScope prefs;
    auto project = album(2000, 1000, 100, 300);
    SpreadPtr s = spread(*project);
    ZeelGroupPtr g = solidGroup(100, 100, 200, 200, kRed);
    g->selected = true;
    s->ZeelGroups << g;

    QImage small = getDesignTimePicture(*s, 349, 500, true, -1);
    ASSERT_EQ(small.width(), 349);
    EXPECT_EQ(at(small, 1, 1), kWhite);            // no trim band
    EXPECT_EQ(at(small, 175, 80), kLine);           // round(174.5) = 175
    EXPECT_EQ(at(small, int(g->runTimeLeft()), int(g->runTimeTop()) + 5), kRed); // no outline
    EXPECT_EQ(s->bufferThumbnail.size(), QSize(100, 50));

    QImage wide = getDesignTimePicture(*s, 350, 500, true, -1);
    EXPECT_TRUE(isBand(at(wide, 1, 1)));
    EXPECT_EQ(at(wide, int(g->runTimeLeft()), int(g->runTimeTop()) + 5), MarkDrawing::brandColour());
}

TEST(DesignTimePicture, ThumbnailShowsThePlainRenderingAndIsKeptOnFailure)
{
    PrefsScope prefs;
    auto project = album(2000, 1000, 100, 300);
    SpreadPtr s = spread(*project, QColor(0, 0, 255));
    ASSERT_FALSE(getDesignTimePicture(*s, 1000, 500, true, -1).isNull());
    ASSERT_EQ(s->bufferThumbnail.size(), QSize(100, 50));
    EXPECT_EQ(at(s->bufferThumbnail, 0, 0), QColor(0, 0, 255)); // before the trim band
    const QImage kept = s->bufferThumbnail;
    EXPECT_TRUE(getDesignTimePicture(*s, 0, 0, true, -1).isNull());
    EXPECT_EQ(s->bufferThumbnail.cacheKey(), kept.cacheKey());
}

TEST(DesignTimePicture, SelectionOutlineAndHandles)
{
    PrefsScope prefs;
    struct Case {
        double retina;
        double left, top, width, height;
        int s;
        int xs[3], ys[3];
        int pen;
    };
    const Case cases[] = {
        {1.0, 100, 50, 201, 101, 5, {98, 298, 198}, {48, 148, 98}, 1},
        {2.0, 100, 50, 200, 100, 10, {95, 295, 195}, {45, 145, 95}, 2},
        {1.5, 100, 50, 200, 100, 7, {97, 296, 197}, {47, 146, 97}, 1},
    };
    for (const Case& c : cases) {
        RetinaScope retina(c.retina);
        auto project = album(1000, 500);
        SpreadPtr s = spread(*project, QColor(0, 255, 0));
        ZeelGroupPtr g = solidGroup(c.left, c.top, c.width, c.height, kRed);
        g->selected = true;
        s->ZeelGroups << g;
        const QImage picture = getDesignTimePicture(*s, 1000, 500, true, -1);
        ASSERT_EQ(g->runTimeWidth(), c.width);
        const QColor brand = MarkDrawing::brandColour();
        // outline inside the group's rectangle, pen pixels thick
        EXPECT_EQ(at(picture, int(c.left) + c.pen - 1, int(c.top) + 30), brand) << c.retina;
        EXPECT_EQ(at(picture, int(c.left) + c.pen, int(c.top) + 30), kRed) << c.retina;
        for (int x : c.xs) {
            for (int y : c.ys) {
                if (x == c.xs[2] && y == c.ys[2])
                    continue; // no handle in the middle of the group
                EXPECT_EQ(at(picture, x, y), brand) << c.retina << " " << x << "," << y;
                EXPECT_EQ(at(picture, x + c.s - 1, y + c.s - 1), brand) << c.retina << " " << x << "," << y;
                if (c.s > 2 * c.pen) {
                    EXPECT_EQ(at(picture, x + c.pen, y + c.pen), QColor(0, 255, 0)) << c.retina << " " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(at(picture, c.xs[2] + 2, c.ys[2] + 2), kRed) << c.retina;
    }
}

TEST(DesignTimePicture, TextGroupsGetAnOutlineButNoHandles)
{
    PrefsScope prefs;
    auto project = album(1000, 500);
    SpreadPtr s = spread(*project, QColor(0, 255, 0));
    ZeelGroupPtr g = solidGroup(100, 50, 201, 101, kRed);
    g->baseLayer->sublayers[0]->ImagePath = QStringLiteral("THISISATEXTLAYER=hello");
    g->selected = true;
    s->ZeelGroups << g;
    const QImage picture = getDesignTimePicture(*s, 1000, 500, true, -1);
    EXPECT_EQ(at(picture, 100, 80), MarkDrawing::brandColour());
    EXPECT_EQ(at(picture, 98, 48), QColor(0, 255, 0));
}

TEST(DesignTimePicture, CaptionsWhenTheEditorShowsFileNames)
{
    PrefsScope prefs;
    auto project = album(1000, 500);
    SpreadPtr s = spread(*project);
    s->ZeelGroups << solidGroup(100, 50, 300, 400, kRed);
    EXPECT_EQ(at(getDesignTimePicture(*s, 1000, 500, true, -1), 103, 425), kRed);

    EditorLink::install({[] { return std::optional<bool>(true); }, {}, {}, {}});
    const QColor captioned = at(getDesignTimePicture(*s, 1000, 500, true, -1), 103, 425);
    EditorLink::install({});
    EXPECT_NE(captioned, kRed);
}

TEST(DesignTimePicture, ResultIsTheWorkingPicture)
{
    PrefsScope prefs;
    auto project = album(1000, 500, 20);
    SpreadPtr s = spread(*project);
    const QImage picture = getDesignTimePicture(*s, 1000, 500, true, -1);
    EXPECT_EQ(picture.constBits(), s->buffer.constBits());
    EXPECT_TRUE(isBand(at(s->buffer, 2, 2)));
}
