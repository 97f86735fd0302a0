// The texts of the album card and list.
#include "albums/AlbumDetails.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(AlbumDetails, SizeTextIsCutTowardZeroInTheAlbumsUnits)
{
    struct Case {
        double width, height, dpi;
        const char* units;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {5100, 3300, 300, "inches", "8 x 11 inches"},
        {5100, 3300, 300, "INCHES", "8 x 11 INCHES"},
        {7087, 3543, 300, "mm", "300 x 299 mm"},   // 300.016 and 299.974, cut
        {7087, 3543, 300, "cm", "300 x 299 cm"},   // any other unit counts as millimetres
        {7087, 3543, 300, "", "300 x 299 "},
        {7087, 3543, 0, "mm", ""},                 // no resolution: no size line
        {7087, 3543, -300, "mm", ""},
        {7087, 3543, nan, "mm", ""},
        {nan, 3543, 300, "mm", ""},
        // sizes beyond every whole number (from a file) are held at the nearest end
        {1e300, 3300, 300, "inches", "9223372036854775807 x 11 inches"},
        {5100, -1e300, 300, "inches", "8 x -9223372036854775808 inches"},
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
