// Reading the maker's internal-use CSV and turning its rows into a supplier.
#include "maker/InternalUseCsv.h"
#include "maker/MakerText.h"
#include "maker/SupplierFromRows.h"

#include <gtest/gtest.h>

TEST(InternalUseCsv, LinesEndAtAnyBreakAndSkipRowsWithoutNameOrComma)
{
    const QString text = "8x10,2400,3000,0.25,300\r\n"
                         ",1,2\n"
                         "no comma here\r"
                         "10x10,3000,3000,0.375,300\n"
                         ",3,4\n"
                         "\"Big, Square\",1,1\n";
    const InternalUseCsv::Import in = InternalUseCsv::read(text);
    EXPECT_TRUE(in.skippedEmptyRows);
    ASSERT_EQ(in.rows.size(), 3);
    EXPECT_EQ(in.rows[0], (QStringList{"8x10", "2400", "3000", "0.25", "300"}));
    EXPECT_EQ(in.rows[1].value(0), "10x10");
    // No quoting: the comma splits, each part keeps its quote.
    EXPECT_EQ(in.rows[2].value(0), "\"Big");
    EXPECT_EQ(in.rows[2].value(1), " Square\"");
    EXPECT_FALSE(InternalUseCsv::read("a,b\n\n").skippedEmptyRows);
}

TEST(InternalUseCsv, AHeadingLineIsARowAndFieldsBeyondTwentyAreDropped)
{
    QStringList fields = InternalUseCsv::headings();
    fields << "extra" << "more";
    const InternalUseCsv::Import in = InternalUseCsv::read(fields.join(','));
    ASSERT_EQ(in.rows.size(), 1);
    EXPECT_EQ(in.rows[0].size(), 20);
    EXPECT_EQ(in.rows[0].last(), "Maximum Spreads");
    EXPECT_EQ(InternalUseCsv::trimText(in.rows[0][3], true), "0");
}

TEST(InternalUseCsv, SupplierNameComesFromTheFileNameConvention)
{
    const struct {
        const char* file;
        const char* name; // nullptr: not derived
    } cases[] = {
        {"VQ - Acme Books - Internal Use.csv", "Acme Books"},
        {"vq - acme books - internal use.CSV", "acme books"},
        {"VQ - Acme Books- Internal Use.csv", "Acme Book"}, // the character before the suffix always goes
        {"Acme Books - Internal Use.csv", nullptr},
        {"VQ - Acme Books.csv", nullptr},
        {"VQ - - Internal Use.csv", ""}, // nothing left between
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString name = InternalUseCsv::supplierNameFromFileName(c.file);
        if (c.name == nullptr)
            EXPECT_TRUE(name.isNull());
        else
            EXPECT_EQ(name, QString(c.name));
    }
}

TEST(InternalUseCsv, TrimSwitchesBetweenMillimetresAndTheFileInches)
{
    const struct {
        const char* inches;
        const char* mm;
        const char* back;
    } cases[] = {
        {"0.25", "6.35", "0.25"},   {"0.375", "9.525", "0.375"}, {"0.0787402", "2.000001", "0.0787402"},
        {"1", "25.4", "1"},         {"-", "0", "0"},             {"", "0", "0"},
        {"2.50", "63.5", "2.5"},    {"12mm", "304.8", "12"},     {"-0.5", "-12.7", "-0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inches);
        EXPECT_EQ(InternalUseCsv::trimText(c.inches, true), c.mm);
        EXPECT_EQ(InternalUseCsv::trimText(c.inches, false), c.back);
    }
    EXPECT_EQ(MakerText::number(3000), "3000");
    EXPECT_EQ(MakerText::shortName("  Light Box\tCo  Ltd."), "lightbox\tcoltd.");
    EXPECT_EQ(MakerText::twoDigits(5), "05");
    EXPECT_EQ(MakerText::twoDigits(123), "123");
}

TEST(SupplierFromRows, RowsBecomeSizesWithDashOnlyUnsettingTextColumns)
{
    QStringList padded = {"  Flush 12x8 ", "3600", "2400", "3.175", "300.9", "px"};
    for (int c = 6; c < 18; ++c)
        padded << "-";
    padded << "10" << "60";
    QStringList mixed = {"Mixed", "-", "", "x", "-2.5", "", "sRGB", " -", "Yes", "", "Inches",
                         "0.5", "-", "mm", "3", "No", "Spreads", "Jpegs", "-", "12.9"};
    const Supplier s = supplierFromRows(" Acme ", {padded, mixed, QStringList{"Short", "1"}});
    EXPECT_EQ(s.Name, " Acme ");
    ASSERT_EQ(s.AlbumSizes.size(), 3);
    const SupplierAlbum& a = *s.AlbumSizes[0];
    EXPECT_EQ(a.Name, "Flush 12x8");
    EXPECT_EQ(a.Width, 3600);
    EXPECT_EQ(a.Height, 2400);
    EXPECT_DOUBLE_EQ(a.Trim, 3.175);
    EXPECT_EQ(a.DPI, 300);
    for (const QString& r : SupplierAlbum::requirementNames())
        EXPECT_TRUE(a.requirementField(r)->isEmpty()) << r.toStdString();
    EXPECT_EQ(a.minSpreadCount, 10);
    EXPECT_EQ(a.maxSpreadCount, 60);

    const SupplierAlbum& b = *s.AlbumSizes[1];
    EXPECT_EQ(b.Width, 0);
    EXPECT_EQ(b.DPI, -2);
    EXPECT_EQ(b.ColorProfile, "sRGB");
    EXPECT_EQ(b.centerToTrim, " -"); // not the marker
    EXPECT_EQ(b.gutterTrimOn, "Yes");
    EXPECT_EQ(b.centerToGutter, "");
    EXPECT_EQ(b.gutterTrimUnits, "Inches");
    EXPECT_EQ(b.gutterTrimValue, "0.5");
    EXPECT_EQ(b.safeGuidesOn, "");
    EXPECT_EQ(b.startrightendleft, "No");
    EXPECT_EQ(b.zeelasFormat, "Jpegs");
    EXPECT_EQ(b.minSpreadCount, 0);
    EXPECT_EQ(b.maxSpreadCount, 12);
    EXPECT_EQ(s.AlbumSizes[2]->Width, 1); // a short row leaves the rest at defaults
    EXPECT_EQ(s.AlbumSizes[2]->maxSpreadCount, 0);

    EXPECT_TRUE(supplierFromRows("Empty", {}).AlbumSizes.isEmpty());
}
