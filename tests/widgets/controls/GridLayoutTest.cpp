// The grid's layout pass and the painting of its positions.
#include "GridTestSupport.h"
#include "widgets/WidgetEnvironment.h"

#include <gtest/gtest.h>

using namespace gridtest;

namespace {

const QColor kBrand(0x00, 0x94, 0xAE);
const QColor kSelectedDesign(0xEA, 0xEA, 0xEA);

QColor pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

QImage paintedGrid(WQGridListbox& grid)
{
    return grid.viewport()->grab().toImage();
}

// A grid with one cell holding the picture, painted into an image.
struct OneCell {
    std::unique_ptr<WQGridListbox> grid;
    WQCellRef cell;
    OneCell(int width, int maxThumbnail, const QImage& picture, bool designs = false)
    {
        grid = shownGrid(width, 3 * maxThumbnail);
        grid->maxThumbnail = maxThumbnail;
        grid->forDesignLayouts = designs;
        cell = WQCell::create();
        cell->setThumbnail(picture);
        grid->SetCurrentCells({cell});
    }
};

// Checks that the picture's colour fills exactly the box (x, y, w, h).
void expectBox(const QImage& painted, int x, int y, int w, int h, const QColor& inside)
{
    SCOPED_TRACE(::testing::Message() << "box " << x << "," << y << " " << w << "x" << h);
    QRect found;
    for (int yy = 0; yy < painted.height(); ++yy)
        for (int xx = 0; xx < painted.width(); ++xx)
            if (painted.pixelColor(xx, yy) == inside)
                found |= QRect(xx, yy, 1, 1);
    EXPECT_EQ(found, QRect(x, y, w, h));
    EXPECT_EQ(pixel(painted, x, y), inside) << x << "," << y;
    EXPECT_EQ(pixel(painted, x + w - 1, y + h - 1), inside);
    EXPECT_NE(pixel(painted, x - 1, y + h / 2), inside);
    EXPECT_NE(pixel(painted, x + w, y + h / 2), inside);
    EXPECT_NE(pixel(painted, x + w / 2, y - 1), inside);
    EXPECT_NE(pixel(painted, x + w / 2, y + h), inside);
}

} // namespace

TEST(GridLayoutPass, ColumnsFollowTheWidth)
{
    auto grid = shownGrid(350, 300);
    grid->RedrawSizing();
    EXPECT_EQ(grid->ColumnCount(), 3);
    const QStringList widths = grid->ColumnWidths().split(QLatin1Char(','));
    ASSERT_EQ(widths.size(), 3);
    for (const QString& width : widths)
        EXPECT_NEAR(width.toDouble(), 350.0 / 3.0, 1e-9);
    EXPECT_EQ(grid->DefaultRowHeight(), 100);
    EXPECT_EQ(rowsOf(*grid), QStringList({"- - -"}));
    EXPECT_FALSE(grid->loading);
}

TEST(GridLayoutPass, RowShapeForCellCounts)
{
    struct Case {
        int cells;
        bool designs;
        QStringList rows;
    };
    const QList<Case> cases = {
        {3, false, {"c1 c2 c3", "- - -"}},
        {4, false, {"c1 c2 c3", "c4 - -"}},
        {2, true, {"c1", "c2", "-"}},
    };
    for (const Case& c : cases) {
        auto grid = shownGrid(600, 300);
        QStringList names;
        for (int i = 1; i <= c.cells; ++i)
            names << QStringLiteral("c%1").arg(i);
        grid->SetCurrentCells(namedCells(names));
        grid->forDesignLayouts = c.designs;
        grid->resize(350, 300);
        grid->RedrawSizing();
        EXPECT_EQ(rowsOf(*grid), c.rows) << c.cells;
    }
}

TEST(GridLayoutPass, KeepsCellsSelectionAndCountWithoutEvents)
{
    auto grid = shownGrid(600, 300);
    QList<WQCellRef> cells = namedCells({"a", "b", "c", "d", "e", "f", "g"});
    grid->SetCurrentCells(cells);
    grid->SelectCell(0, 1, false);
    grid->SelectCell(1, 0, false);
    EventLog log(*grid);
    grid->resize(350, 300);
    grid->RedrawSizing();
    EXPECT_EQ(rowsOf(*grid), QStringList({"a b c", "d e f", "g - -"}));
    EXPECT_EQ(grid->CellTag(0, 1), cells.at(1));
    EXPECT_EQ(grid->getSelectedCount(), 2);
    EXPECT_TRUE(cells.at(1)->selected);
    EXPECT_TRUE(cells.at(6)->selected);
    EXPECT_EQ(grid->gridCount(), 7);
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST(GridLayoutPass, WaitsWhileResizingIsSuppressed)
{
    auto grid = shownGrid(600, 300);
    grid->SetCurrentCells(namedCells({"a", "b", "c", "d"}));
    grid->suppressResizing = true;
    grid->resize(350, 300);
    grid->RedrawSizing();
    EXPECT_TRUE(grid->needResize);
    EXPECT_FALSE(grid->loading);
    EXPECT_EQ(grid->ColumnCount(), 6);
    EXPECT_EQ(rowsOf(*grid), QStringList({"a b c d - -"}));
}

TEST(GridLayoutPass, NarrowGridKeepsOneColumn)
{
    auto grid = shownGrid(60, 300);
    grid->SetCurrentCells(namedCells({"a", "b"}));
    EXPECT_EQ(grid->ColumnCount(), 1);
    EXPECT_EQ(rowsOf(*grid), QStringList({"a", "b", "-"}));
    EXPECT_EQ(grid->gridCount(), 2);
    grid->RedrawSizing();
    EXPECT_EQ(rowsOf(*grid), QStringList({"a", "b", "-"}));
}

TEST(GridPaint, ThumbnailBoxByShape)
{
    struct Case {
        int width;
        int maxThumbnail;
        QSize picture;
        QRect box;
        bool designs = false;
    };
    const QList<Case> cases = {
        {120, 100, {300, 200}, {14, 15, 92, 61}},
        {120, 100, {200, 300}, {39, 19, 41, 62}},
        {120, 100, {100, 100}, {29, 19, 62, 62}},
        {281, 118, {400, 200}, {85, 27, 110, 55}, true},
        {281, 118, {200, 300}, {114, 19, 53, 80}, true},
    };
    const QColor colour(30, 120, 200);
    for (const Case& c : cases) {
        OneCell one(c.width, c.maxThumbnail, picture(c.picture.width(), c.picture.height(), colour), c.designs);
        const QImage painted = paintedGrid(*one.grid);
        expectBox(painted, c.box.x(), c.box.y(), c.box.width(), c.box.height(), colour);
    }
}

TEST(GridPaint, SelectionOutlinesAndDesignBackground)
{
    const QColor colour(30, 120, 200);
    // Landscape 300 x 200 in a 120-wide position: box (14, 15, 92, 61).
    OneCell design(120, 100, picture(300, 200, colour), true);
    design.cell->selected = true;
    QImage painted = paintedGrid(*design.grid);
    EXPECT_EQ(pixel(painted, 2, 2), kSelectedDesign);
    EXPECT_EQ(pixel(painted, 14 - 3, 40), kBrand);
    EXPECT_EQ(pixel(painted, 14 - 4, 40), kBrand);
    EXPECT_EQ(pixel(painted, 14 - 5, 40), kSelectedDesign);
    EXPECT_EQ(pixel(painted, 14 - 2, 40), kSelectedDesign);

    OneCell plain(120, 100, picture(300, 200, colour), false);
    plain.cell->selected = true;
    painted = paintedGrid(*plain.grid);
    EXPECT_EQ(pixel(painted, 2, 2), plain.grid->bgcol);
    EXPECT_EQ(pixel(painted, 14 - 3, 40), kBrand);

    // The chosen custom design fills its position and has no outlines.
    OneCell custom(120, 100, picture(300, 200, colour), true);
    custom.cell->layoutString = QStringLiteral("custom");
    custom.cell->selected = true;
    painted = paintedGrid(*custom.grid);
    EXPECT_EQ(pixel(painted, 0, 0), colour);
    EXPECT_EQ(pixel(painted, 119, 99), colour);
    EXPECT_EQ(pixel(painted, 14 - 3, 40), colour);
}

TEST(GridPaint, HoverFrameIsPaintedOnceAndWidensTheOutlines)
{
    const QColor colour(30, 120, 200);
    OneCell design(120, 100, picture(300, 200, colour), true);
    design.cell->selected = true;
    design.cell->hover = true;
    QImage painted = paintedGrid(*design.grid);
    EXPECT_EQ(pixel(painted, 2, 50), design.grid->bgcol);
    EXPECT_EQ(pixel(painted, 3, 50), kSelectedDesign);
    EXPECT_EQ(pixel(painted, 14 - 2, 40), kBrand);
    EXPECT_FALSE(design.cell->hover);

    painted = paintedGrid(*design.grid);
    EXPECT_EQ(pixel(painted, 2, 50), kSelectedDesign);
    EXPECT_EQ(pixel(painted, 14 - 2, 40), kSelectedDesign);
}

TEST(GridPaint, EmptyDesignsGridShowsItsHintInTheSecondBand)
{
    auto grid = shownGrid(281, 354);
    grid->maxThumbnail = 118;
    grid->forDesignLayouts = true;
    grid->bgcol = QColor(0xF2, 0xF2, 0xF2);
    grid->SetCurrentCells({});
    auto bandHasInk = [&](const QImage& painted, int band) {
        for (int y = band * 118; y < (band + 1) * 118; ++y)
            for (int x = 0; x < painted.width(); ++x)
                if (pixel(painted, x, y) != grid->bgcol)
                    return true;
        return false;
    };
    QImage painted = paintedGrid(*grid);
    EXPECT_FALSE(bandHasInk(painted, 0));
    EXPECT_TRUE(bandHasInk(painted, 1));
    EXPECT_FALSE(bandHasInk(painted, 2));

    grid->SetCurrentCells(namedCells({"one"}));
    painted = paintedGrid(*grid);
    EXPECT_FALSE(bandHasInk(painted, 1));

    grid->forDesignLayouts = false;
    grid->SetCurrentCells({});
    painted = paintedGrid(*grid);
    EXPECT_FALSE(bandHasInk(painted, 1));
}

TEST(GridPaint, LabelDropsEveryJpgEnding)
{
    EXPECT_EQ(WQGridListbox::cellLabel("Beach.JPG"), QString("Beach"));
    EXPECT_EQ(WQGridListbox::cellLabel("a.jpg.b.Jpg"), QString("a.b"));
    EXPECT_EQ(WQGridListbox::cellLabel("photo.jpeg"), QString("photo.jpeg"));
}

TEST(GridPaint, LongLabelStaysInsideItsPosition)
{
    const QColor colour(30, 120, 200);
    OneCell one(120, 100, picture(300, 200, colour));
    one.cell->fileName = QString(80, QLatin1Char('W'));
    one.grid->bgcol = Qt::white;
    const QImage painted = paintedGrid(*one.grid);
    // The ellipsis keeps the text off the position's last pixel column and
    // off the next position.
    for (int y = 80; y < 100; ++y) {
        EXPECT_EQ(pixel(painted, 119, y), QColor(Qt::white)) << y;
        EXPECT_EQ(pixel(painted, 0, y), QColor(Qt::white)) << y;
    }
}

TEST(GridQueries, PositionsWithoutCells)
{
    auto grid = shownGrid(300, 300);
    grid->SetCurrentCells(namedCells({"a", "b", "c", "d"}));
    EXPECT_FALSE(grid->isCellSelected(5, 0));
    EXPECT_FALSE(grid->isCellSelected(1, 2));
    EXPECT_FALSE(grid->isCellHovered(1, 2));
    EXPECT_EQ(grid->getCellFromXY(150, 50)->fileName, QString("b"));
    EXPECT_EQ(grid->getCellFromXY(250, 150), nullptr);
    EXPECT_EQ(grid->getCellFromXY(50, 250), nullptr);
    grid->setGridCount(42);
    EXPECT_EQ(grid->gridCount(), 42);
}
