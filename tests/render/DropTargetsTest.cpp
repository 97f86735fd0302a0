// Drop targets: which pages are free, the drop-zone marks over them, and
// the REPLACE / ADD captions over the image under the pointer.
#include "RenderFixtures.h"

#include "render/DesignTimePicture.h"
#include "render/DisplayFlags.h"
#include "render/DropTargetMarks.h"
#include "render/DropZonePictures.h"
#include "render/EditorLink.h"

#include <gtest/gtest.h>

using namespace RenderFixtures;
using SpreadRender::shouldDrawLeftTarget;
using SpreadRender::shouldDrawRightTarget;

namespace {
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kLine(0xB3, 0xB3, 0xB3); // the centre line

bool anyDrawnIn(const QImage& picture, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixelColor(x, y) != kWhite && picture.pixelColor(x, y) != kLine)
                return true;
    return false;
}

// The pointer and canvas of an editor, for the life of the object.
class EditorScope {
public:
    EditorScope(int x, int y, bool canvas = true)
    {
        EditorLink::install({[] { return std::optional<bool>(false); }, [canvas] { return canvas; },
                             [x] { return x; }, [y] { return y; }});
    }
    ~EditorScope() { EditorLink::install({}); }
};
} // namespace

TEST(DropTargets, PagesFreeOfGroups)
{
    auto project = album(7201, 2000);
    SpreadPtr s = spread(*project);
    s->txt << textBox(0, 0, 7000, 100); // text boxes do not count
    EXPECT_TRUE(shouldDrawLeftTarget(*s));
    EXPECT_TRUE(shouldDrawRightTarget(*s));

    struct Case {
        double left, width;
        bool leftFree, rightFree;
    };
    // the gutter lies at 3600.5
    const Case cases[] = {
        {3600, 100, false, false},  {3601, 100, true, false}, {3600.5, 100, true, false},
        {3500.5, 100, false, true}, {3000, 1000, false, false}, {0, 500, false, true},
        {5000, 500, true, false},
    };
    for (const Case& c : cases) {
        s->ZeelGroups = {solidGroup(c.left, 0, c.width, 100, kRed)};
        EXPECT_EQ(shouldDrawLeftTarget(*s), c.leftFree) << c.left << "+" << c.width;
        EXPECT_EQ(shouldDrawRightTarget(*s), c.rightFree) << c.left << "+" << c.width;
    }

    // without groups the album is never read
    SpreadPtr orphan = Spread::create();
    EXPECT_TRUE(shouldDrawLeftTarget(*orphan));
    orphan->ZeelGroups << solidGroup(0, 0, 10, 10, kRed);
    EXPECT_THROW(shouldDrawLeftTarget(*orphan), NilObjectException);
}

TEST(DropTargets, ZoneMarksOverFreePagesOnly)
{
    PrefsScope prefs;
    auto project = album(1200, 600);
    const QRect leftMark(100, 200, 200, 200);   // around (W/4, H/2)
    const QRect rightMark(800, 200, 200, 200);  // around (3W/4, H/2)
    const QRect upperMiddle(540, 20, 120, 260);
    const QRect lowerMiddle(540, 320, 120, 260);
    struct Case {
        const char* zone;
        bool groupOnRight;
        bool left, right, upper, lower;
    };
    const Case cases[] = {
        {"west coast", false, true, false, false, false},
        {"EAST COAST", false, false, true, false, false},
        {"north prairies", false, false, false, true, true},
        {"prairies", false, false, false, true, true},
        {"somewhere", false, false, false, false, false},
        {"west coast", true, true, false, false, false},
        {"east coast", true, false, false, false, false},
        {"north prairies", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SpreadPtr s = spread(*project);
        if (c.groupOnRight) {
            ZeelGroupPtr g = solidGroup(1150, 590, 10, 10, kRed);
            s->ZeelGroups << g;
        }
        s->dropZone = QString::fromLatin1(c.zone);
        const QImage picture = SpreadRender::getDesignTimePicture(*s, 1200, 600, true, -1);
        EXPECT_EQ(anyDrawnIn(picture, leftMark), c.left) << c.zone;
        EXPECT_EQ(anyDrawnIn(picture, rightMark), c.right) << c.zone;
        EXPECT_EQ(anyDrawnIn(picture, upperMiddle), c.upper) << c.zone;
        EXPECT_EQ(anyDrawnIn(picture, lowerMiddle), c.lower) << c.zone;
    }
}

TEST(DropTargets, MarkIsShrunkToASixthOfTheWidthButNeverEnlarged)
{
    PrefsScope prefs;
    auto project = album(1200, 600);
    SpreadPtr s = spread(*project);
    s->dropZone = QStringLiteral("west coast");
    const QImage mark = DropZonePictures::named(QStringLiteral("dropzoneindicator"));
    ASSERT_FALSE(mark.isNull());
    ASSERT_LE(mark.width(), 200);
    QImage picture = SpreadRender::getDesignTimePicture(*s, 1200, 600, true, -1);
    const int left = int(300 - mark.width() / 2.0);
    EXPECT_FALSE(anyDrawnIn(picture, QRect(left - 3, 200, 2, 200)));
    EXPECT_TRUE(anyDrawnIn(picture, QRect(left, 200, mark.width(), 200)));

    // at 600 wide the limit is 100, below the mark's own size
    picture = SpreadRender::getDesignTimePicture(*s, 600, 300, true, -1);
    EXPECT_TRUE(anyDrawnIn(picture, QRect(100, 100, 100, 100)));
    EXPECT_FALSE(anyDrawnIn(picture, QRect(95, 60, 3, 180)));
    EXPECT_FALSE(anyDrawnIn(picture, QRect(202, 60, 3, 180)));
}

TEST(DropTargets, ReplaceAndAddOverTheImageUnderThePointer)
{
    PrefsScope prefs;
    auto project = album(1000, 500);
    SpreadPtr s = spread(*project, QColor(0, 0, 255));
    ZeelGroupPtr g = solidGroup(100, 100, 200, 200, kRed);
    g->dragHoverAddImage = true;
    s->ZeelGroups << g;

    {
        EditorScope pointer(600, 400); // not over the image
        const QImage picture = SpreadRender::getDesignTimePicture(*s, 1000, 500, true, -1);
        EXPECT_EQ(at(picture, 150, 150), kRed);
    }
    {
        EditorScope pointer(300, 300); // on the image's corner: inside
        const QImage picture = SpreadRender::getDesignTimePicture(*s, 1000, 500, true, -1);
        const QColor darkened = at(picture, 105, 105);
        EXPECT_LT(darkened.red(), 255);
        EXPECT_GT(darkened.red(), 50);
        EXPECT_EQ(darkened.green(), 0);
        // the frame one pixel inside the image, in near-white
        EXPECT_GT(at(picture, 101, 150).green(), 150);
        // the divider across the middle three fifths at y = 200
        EXPECT_GT(at(picture, 200, 200).green(), 150);
        EXPECT_EQ(at(picture, 130, 200), darkened);
        EXPECT_GT(at(picture, 140, 200).green(), 150);
        EXPECT_EQ(at(picture, 261, 200), darkened);
    }
    {
        EditorScope pointer(150, 150, false); // no canvas: the marks stop
        g->selected = true;
        const QImage picture = SpreadRender::getDesignTimePicture(*s, 1000, 500, true, -1);
        EXPECT_EQ(at(picture, 150, 150), kRed);
        EXPECT_EQ(at(picture, 100, 150), kRed); // no selection outline either
    }
}
