#include "widgets/grid/WQCell.h"

#include <gtest/gtest.h>

namespace {

WQCellRef cellWithThumbnail(int width)
{
    WQCellRef cell = WQCell::create();
    cell->setThumbnail(QImage(width, 10, QImage::Format_RGB32));
    return cell;
}

} // namespace

TEST(WQCell, NewCellHasItsIdentityAndInitialValues)
{
    WQCellRef cell = WQCell::create();
    WQCellRef other = WQCell::create();
    EXPECT_FALSE(cell->uniqueID.isEmpty());
    EXPECT_NE(cell->uniqueID, other->uniqueID);
    EXPECT_FALSE(cell->dateCreated.has_value());
    EXPECT_TRUE(cell->similarFiles.isEmpty());
    EXPECT_TRUE(cell->winner);
    EXPECT_FALSE(cell->selected);
    EXPECT_FALSE(cell->hover);
    EXPECT_EQ(cell->mouseX, -1);
    EXPECT_EQ(cell->mouseY, -1);
    EXPECT_TRUE(cell->thumbnail().isNull());
    EXPECT_TRUE(cell->getWinnerThumbnail().isNull());
}

TEST(WQCell, WinnerOfAMoment)
{
    // A lone cell is its own winner even when it is not marked as one.
    WQCellRef lone = WQCell::create();
    lone->winner = false;
    EXPECT_EQ(lone->getWinnerCell(), lone);

    WQCellRef folded = cellWithThumbnail(5);
    folded->winner = false;
    WQCellRef second = cellWithThumbnail(6);
    WQCellRef third = cellWithThumbnail(7);
    WQCellRef first = cellWithThumbnail(8);
    first->winner = false;
    folded->similarFiles = {first, second, third};
    EXPECT_EQ(folded->getWinnerCell(), second);
    EXPECT_EQ(folded->getWinnerThumbnail().width(), 6);

    second->winner = false;
    third->winner = false;
    EXPECT_EQ(folded->getWinnerCell(), nullptr);
    EXPECT_TRUE(folded->getWinnerThumbnail().isNull());

    // A winner with similar files answers for itself.
    folded->winner = true;
    EXPECT_EQ(folded->getWinnerCell(), folded);
    EXPECT_EQ(folded->getWinnerThumbnail().width(), 5);
}

TEST(WQCell, ThumbnailKeepsTheLastPictureWritten)
{
    WQCellRef cell = WQCell::create();
    QImage a(3, 3, QImage::Format_RGB32);
    QImage b(4, 4, QImage::Format_RGB32);
    cell->setThumbnail(a);
    cell->setThumbnail(b);
    EXPECT_EQ(cell->thumbnail().cacheKey(), b.cacheKey());
}

TEST(WQCell, CustomCellIgnoresCase)
{
    WQCellRef cell = WQCell::create();
    cell->layoutString = QStringLiteral("CuStOm");
    EXPECT_TRUE(cell->isCustomCell());
    cell->layoutString = QStringLiteral("2|1");
    EXPECT_FALSE(cell->isCustomCell());
}
