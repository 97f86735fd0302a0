// The texts of the album card and list.
#include "albums/AlbumDetails.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// The size as the photographer gave it, whole, though the album keeps whole
// pixels that convert back to other numbers (7087 x 2362 pixels at 300 dpi
// are 300.0162 x 199.9826 mm).
TEST(AlbumDetails, SizeTextShowsTheSizeAsGivenInTheAlbumsUnits)
{
    struct Case {
        double width, height, dpi;
        const char* units;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {7087, 2362, 300, "mm", "300 x 200 mm"},     // 300 x 200 mm, typed
        {5100, 3300, 300, "inches", "8.5 x 11 inches"},
        {5100, 3300, 300, "INCHES", "8.5 x 11 INCHES"},
        {7098, 2362, 300, "mm", "300.5 x 200 mm"},   // a half millimetre shows
        {2480, 3508, 300, "mm", "105 x 297 mm"},     // A6 wide, A4 high
        {7087, 3543, 300, "cm", "300 x 300 cm"},     // any other unit counts as millimetres
        {7087, 3543, 300, "", "300 x 300 "},
        {7087, 3543, 0, "mm", ""},                   // no resolution: no size line
        {7087, 3543, -300, "mm", ""},
        {7087, 3543, nan, "mm", ""},
        {nan, 3543, 300, "mm", ""},
        {1e300, 3300, 300, "inches", ""},            // beyond any album (from a file)
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlbumDetails::sizeText(c.width, c.height, c.dpi, QString::fromLatin1(c.units)), QString::fromLatin1(c.text))
            << c.width << " " << c.dpi << " " << c.units;
}

TEST(AlbumDetails, NamesLinesAndCaptions)
{
    EXPECT_EQ(AlbumDetails::displayName("Trip.FOLVANE"), "Trip");
    EXPECT_EQ(AlbumDetails::displayName("a.folvane.b.folvane"), "a.b");
    EXPECT_EQ(AlbumDetails::displayName("Trip autosave.folvane"), "Trip autosave");
    EXPECT_EQ(AlbumDetails::spreadCountText(1), "1 spreads");
    EXPECT_EQ(AlbumDetails::savedLine(QDateTime(QDate(2023, 5, 4), QTime(12, 0))), "Last saved 4 May, 2023");
    EXPECT_EQ(AlbumDetails::savedLine(QDateTime(QDate(2024, 1, 9), QTime(0, 1))), "Last saved 9 Jan, 2024");
    EXPECT_EQ(AlbumDetails::toCaption("Smith & Jones"), "Smith && Jones");
    EXPECT_EQ(AlbumDetails::fromCaption("Smith && Jones"), "Smith & Jones");

    EXPECT_EQ(AlbumDetails::cardLines("Custom", "", "12 x 12 inches", "3 spreads", "saved"),
              QStringList({"Custom", "12 x 12 inches", "3 spreads", "saved"}));
    EXPECT_EQ(AlbumDetails::cardLines("Acme", "Flush 10x10", "10 x 10 inches", "3 spreads", "saved"),
              QStringList({"Acme", "Flush 10x10", "3 spreads", "saved"}));
    EXPECT_EQ(AlbumDetails::cardLines("", "Flush 10x10", "10 x 10 inches", "3 spreads", "saved"),
              QStringList({"10 x 10 inches", "3 spreads", "saved", ""}));
    EXPECT_EQ(AlbumDetails::cardLines("", "", "", "3 spreads", "saved"), QStringList({"3 spreads", "saved", "", ""}));
}

} // namespace
