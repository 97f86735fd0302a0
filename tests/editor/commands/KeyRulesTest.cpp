// The key handler's rules that need no panel: the key texts made from key
// events, the pointer bands, the page "m" and "c" choose, and the grid walk
// of the arrow keys in a metric and an inch album.
#include "../../model/GroupFixtures.h"

#include "editor/commands/EditorKeys.h"
#include "editor/commands/GridWalk.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace EditorKeys;

TEST(EditorKeyText, SpecialKeysBecomeTheirCodesAndLettersStayAsTyped)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString typed;
        QString expected;
    };
    const Case cases[] = {
        {Qt::Key_Escape, {}, QStringLiteral("\x1b"), QString(QChar(27))},
        {Qt::Key_Return, {}, QStringLiteral("\r"), QString(QChar(13))},
        {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), QString(QChar(13))},
        {Qt::Key_Backspace, {}, QStringLiteral("\b"), QString(QChar(8))},
        {Qt::Key_Delete, {}, QString(), QString(QChar(127))},
        {Qt::Key_Left, {}, QString(), QString(QChar(28))},
        {Qt::Key_Right, Qt::ShiftModifier, QString(), QString(QChar(29))},
        {Qt::Key_Up, {}, QString(), QString(QChar(30))},
        {Qt::Key_Down, {}, QString(), QString(QChar(31))},
        {Qt::Key_S, Qt::ShiftModifier, QStringLiteral("S"), QStringLiteral("S")},
        {Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+"), QStringLiteral("+")},
        {Qt::Key_Space, {}, QStringLiteral(" "), QStringLiteral(" ")},
        // A desktop types Control + A as character 1.
        {Qt::Key_A, Qt::ControlModifier, QString(QChar(1)), QStringLiteral("a")},
        {Qt::Key_A, Qt::MetaModifier, QStringLiteral("a"), QStringLiteral("a")},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(1)), QStringLiteral("A")},
        {Qt::Key_Shift, Qt::ShiftModifier, QString(), QString()},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.typed);
        EXPECT_EQ(keyText(event), c.expected) << std::hex << c.key;
    }
    EXPECT_EQ(keyCode(QString()), 0);
    EXPECT_EQ(keyCode(QStringLiteral("ab")), 'a');
}

TEST(EditorKeyBands, EveryEdgeIsOutsideAndTheCanvasBandWins)
{
    // Panel 1000 wide, canvas 400 high, strip from 450 to 550.
    struct Case {
        QPoint p;
        PointerBand band;
    };
    const Case cases[] = {
        {{500, 200}, PointerBand::Canvas}, {{1, 1}, PointerBand::Canvas},     {{999, 399}, PointerBand::Canvas},
        {{0, 200}, PointerBand::None},     {{1000, 200}, PointerBand::None},  {{500, 0}, PointerBand::None},
        {{500, 400}, PointerBand::None},   {{500, 401}, PointerBand::Strip},  {{500, 549}, PointerBand::Strip},
        {{500, 550}, PointerBand::None},   {{-5, 500}, PointerBand::None},    {{500, 420}, PointerBand::Strip},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointerBand(c.p, 1000, 400, 450, 100), c.band) << c.p.x() << "," << c.p.y();
}

TEST(EditorKeyRules, MaximiseGoesToTheSpreadWhenWiderThanAPageCentredOrKeptThere)
{
    const GroupFixtures::AlbumScope album(6000, 3000);
    struct Case {
        double left, width;
        bool persist;
        bool spread;
    };
    const Case cases[] = {
        {100, 3000, false, false},   // exactly half: its page
        {100, 3000.01, false, true}, // a hundredth wider
        {1500, 3000, false, true},   // centred on the spread
        {100, 1000, true, true},     // kept spread-wide
        {4000, 1000, false, false},
    };
    for (const Case& c : cases) {
        ZeelGroupPtr g = GroupFixtures::group({{400, 400}}, QStringLiteral("1/0"), c.width);
        g->setHeight(c.width);
        g->setWidth(c.width);
        g->left = c.left;
        g->top = (3000 - g->height()) / 2;
        g->persistMaxSpread = c.persist;
        EXPECT_EQ(maximisesToSpread(*g, 6000), c.spread) << c.left << " " << c.width;
    }
}

TEST(EditorKeyRules, CentringChoosesAPageByTheWholePixelExtentOfTheSelection)
{
    const GroupFixtures::AlbumScope album(6000, 3000);
    // A sixth of 6000 is 1000, five sixths 5000, half 3000.
    struct Box {
        double left, width;
        bool selected = true;
    };
    struct Case {
        std::vector<Box> boxes;
        Centring expected;
    };
    const Case cases[] = {
        {{{10.9, 500}}, Centring::LeftPage},
        {{{1000, 500}}, Centring::Spread},               // L equal to the sixth: not the left page
        {{{999.9, 500}}, Centring::LeftPage},           // cut to 999
        {{{4600, 500}}, Centring::RightPage},           // R 5100
        {{{4500, 500}}, Centring::Spread},              // R exactly 5000
        {{{100, 3000}}, Centring::LeftPage},            // exactly half wide still fits a page
        {{{100, 3001}}, Centring::Spread},
        {{{100, 500}, {2000, 1100}}, Centring::LeftPage},  // L 100, R 3100, W 3000
        {{{100, 500}, {2000, 1200}}, Centring::Spread},     // W 3100
        {{{100, 500, false}, {4800, 500}}, Centring::RightPage},
        {{{100, 500, false}}, Centring::LeftPage},      // nothing selected: L = R = 0
    };
    for (const Case& c : cases) {
        QList<ZeelGroupPtr> groups;
        for (const Box& b : c.boxes) {
            ZeelGroupPtr g = GroupFixtures::group({{400, 400}}, QStringLiteral("1/0"), b.width);
            g->setWidth(b.width);
            g->left = b.left;
            g->selected = b.selected;
            groups << g;
        }
        EXPECT_EQ(centringFor(groups, 6000), c.expected) << c.boxes.front().left << " " << c.boxes.size();
    }
}

TEST(GridWalkTest, MetricAlbumWalksCentimetreLinesBothWays)
{
    // 300 DPI, millimetre album 6000 px wide: lines at 118, 236, 354 ... px.
    const double E = 6000;
    const GridWalk::Grid grid{E, GridWalk::rulerUnits(E, 300, true), 1};
    double left = 300;
    std::vector<double> stops;
    for (int i = 0; i < 4; ++i) {
        left = GridWalk::backward(grid, left).value();
        stops.push_back(left);
    }
    EXPECT_EQ(stops, (std::vector<double>{236, 118, 0, 0}));
    EXPECT_EQ(GridWalk::backward(grid, 0.4), 0.0) << "rounds to 0";
    EXPECT_EQ(GridWalk::forward(grid, 300), 54.0) << "right edge onto 354";
    // The last line lies at or past the extent: the edge goes onto the extent.
    EXPECT_DOUBLE_EQ(GridWalk::forward(grid, 5990.5).value(), E - 5990.5);
    EXPECT_EQ(GridWalk::forward(grid, 6000), 0.0) << "on the edge it stays";
    EXPECT_EQ(GridWalk::forward(grid, 6030), std::nullopt) << "no line after it";
    EXPECT_EQ(GridWalk::backward(grid, 6100), std::nullopt) << "no line at or after it";
}

TEST(GridWalkTest, InchAlbumCountsLinesFromWholeStepsWithoutDrift)
{
    // 300 DPI inches, 0.125-inch step: a line every 37.5 px, rounded each.
    const double E = 3600; // 12 inches
    const GridWalk::Grid grid{E, GridWalk::rulerUnits(E, 300, false), 0.125};
    EXPECT_EQ(GridWalk::backward(grid, 100), 75.0);
    EXPECT_EQ(GridWalk::forward(grid, 100), 13.0) << "to 113 (112.5 rounded up)";
    // The last line lies exactly on the extent after 96 steps.
    EXPECT_DOUBLE_EQ(GridWalk::forward(grid, 3590).value(), 10);
    EXPECT_EQ(GridWalk::backward(grid, 3600), 3563.0);
    // A step of 0.1 sums to less than its multiples; the walk counts steps.
    const GridWalk::Grid tenths{3000, 10, 0.1};
    EXPECT_DOUBLE_EQ(GridWalk::forward(tenths, 2950).value(), 20) << "to 2970";
    EXPECT_DOUBLE_EQ(GridWalk::forward(tenths, 2985).value(), 15) << "the hundredth step ends on the edge";
    EXPECT_EQ(GridWalk::backward(tenths, 3000), 2970.0);
}

TEST(GridWalkTest, NoWalkWithoutAPositiveStepOrLength)
{
    for (const GridWalk::Grid g : {GridWalk::Grid{6000, 50, 0}, GridWalk::Grid{6000, 50, -1},
                                   GridWalk::Grid{6000, 0, 1}, GridWalk::Grid{6000, INFINITY, 1}}) {
        EXPECT_FALSE(g.usable());
        EXPECT_EQ(GridWalk::backward(g, 300), std::nullopt);
        EXPECT_EQ(GridWalk::forward(g, 300), std::nullopt);
    }
}
