// The catalogue code file and the CSV export, line by line from small
// stores, and suppliers whose names begin alike.
#include "MakerFixture.h"
#include "maker/CatalogueCodeFile.h"
#include "maker/CatalogueCsvExport.h"

#include <QBuffer>

namespace {
QStringList written(bool (*write)(QIODevice&, const SupplierPreferences&), const SupplierPreferences& store)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(write(buffer, store));
    return QString::fromUtf8(buffer.data()).split('\n');
}

const QStringList kCodeHeader = {"",
                                 "me.MajorVersion = 3",
                                 "me.MinorVersion = 0",
                                 "",
                                 "setValue(\"MajorVersion\", me.MajorVersion)",
                                 "setValue(\"MinorVersion\", me.MinorVersion)",
                                 "",
                                 "Dim tempAlbum As SupplierAlbum",
                                 ""};
} // namespace

using CatalogueFilesTest = MakerTest;

TEST_F(CatalogueFilesTest, CodeFileOfAnEmptyStoreIsHeaderAndSave)
{
    setLocalVersion(3, 0);
    EXPECT_EQ(written(&CatalogueCodeFile::write, *store), (kCodeHeader + QStringList{"save", "", ""}));
}

TEST_F(CatalogueFilesTest, CodeFileWritesEverySupplierInOrderWithItsAlbumBlocks)
{
    auto full = size("Flush \"Pro\" 10x10", 3000, 3000.5, 6.35, 300);
    full->ColorProfile = "Adobe RGB (1998)";
    full->centerToTrim = "No";  // stored as "false": any text counts as set
    full->gutterTrimOn = "Yes"; // value empty: the line ends in its blank
    full->safeGuidesUnits = "Inches";
    full->zeelas = "Spreads";
    full->minSpreadCount = 10;
    full->maxSpreadCount = 60;
    addStored("Zeta", {size("Plain", 1525, 2030, 7, 254)});
    addStored("ABC Albums", {full, size("Second", 1, 2, 0, 0)});
    addStored("-. /", {});
    setLocalVersion(3, 0);

    const QStringList expected = kCodeHeader + QStringList{
        "Dim  as new Supplier", ".Name = \"-. /\"", "", "setValueSupplier()", "",
        "Dim abcalbums as new Supplier", "abcalbums.Name = \"ABC Albums\"", "",
        "tempAlbum = New SupplierAlbum",
        "tempAlbum.Name = \"Flush \"\"Pro\"\" 10x10\"",
        "tempAlbum.Width = 3000",
        "tempAlbum.Height = 3000.5",
        "tempAlbum.trim = 6.35",
        "tempAlbum.DPI = 300",
        "tempAlbum.colorProfile = Adobe RGB (1998)",
        "tempAlbum.centerToTrim = false",
        "tempAlbum.gutterTrimOn = true",
        "tempAlbum.gutterTrimValue = ",
        "tempAlbum.safeGuidesUnits = inches",
        "tempAlbum.zeelAs = spreads",
        "tempAlbum.minSpreadCount = 10",
        "tempAlbum.maxSpreadCount = 60",
        "",
        "abcalbums.AlbumSizes.Append tempAlbum", "",
        "tempAlbum = New SupplierAlbum", "tempAlbum.Name = \"Second\"", "tempAlbum.Width = 1",
        "tempAlbum.Height = 2", "tempAlbum.trim = 0", "tempAlbum.DPI = 0", "tempAlbum.minSpreadCount = 0",
        "tempAlbum.maxSpreadCount = 0", "",
        "abcalbums.AlbumSizes.Append tempAlbum", "",
        "setValueSupplier(abcalbums)", "",
        "Dim zeta as new Supplier", "zeta.Name = \"Zeta\"", "",
        "tempAlbum = New SupplierAlbum", "tempAlbum.Name = \"Plain\"", "tempAlbum.Width = 1525",
        "tempAlbum.Height = 2030", "tempAlbum.trim = 7", "tempAlbum.DPI = 254", "tempAlbum.minSpreadCount = 0",
        "tempAlbum.maxSpreadCount = 0", "",
        "zeta.AlbumSizes.Append tempAlbum", "",
        "setValueSupplier(zeta)", "",
        "save", "", ""};
    const QStringList got = written(&CatalogueCodeFile::write, *store);
    EXPECT_EQ(got.join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_EQ(CatalogueCodeFile::supplierVariable("Smith & Sons Photo-Books Ltd."), "smith&sonsphotobooksltd");
    EXPECT_EQ(CatalogueCodeFile::supplierVariable("1 O'Brien+Co/\\\"X\""), "1obrienco\"x\"");
}

TEST_F(CatalogueFilesTest, AlbumBlockWritesOnlySetRequirementsBare)
{
    SupplierAlbum a;
    a.Name = "";
    a.gutterTrimValue = "3"; // without gutterTrimOn it never shows
    a.gutterTrimUnits = "mm";
    a.safeGuidesOn = "-";
    a.zeelasFormat = "pdf \"x\"";
    a.minSpreadCount = -4;
    a.maxSpreadCount = 9000000000;
    EXPECT_EQ(CatalogueCodeFile::albumBlock(a).split('\n'),
              (QStringList{"tempAlbum = New SupplierAlbum", "tempAlbum.Name = \"\"", "tempAlbum.Width = 0",
                           "tempAlbum.Height = 0", "tempAlbum.trim = 0", "tempAlbum.DPI = 0",
                           "tempAlbum.gutterTrimUnits = mm", "tempAlbum.safeGuidesOn = -",
                           "tempAlbum.safeGuidesValue = ", "tempAlbum.zeelAsFormat = pdf \"x\"",
                           "tempAlbum.minSpreadCount = -4", "tempAlbum.maxSpreadCount = 9000000000", "", ""}));
}

TEST_F(CatalogueFilesTest, CsvExportListsVersionHeaderSuppliersAndRows)
{
    setLocalVersion(2, 53);
    EXPECT_EQ(written(&CatalogueCsvExport::write, *store).size(), 11); // ten lines and the final break

    auto s = size("Album, 20x20", 2030, 2030, 3, 254);
    s->ColorProfile = "sRGB"; // requirement columns stay empty
    s->maxSpreadCount = 40;
    addStored("Zeta \"Q\"", {s});
    addStored("Alpha", {});
    const QStringList got = written(&CatalogueCsvExport::write, *store);
    EXPECT_EQ(got.mid(0, 8),
              (QStringList{"", "MajorVersion = 2", "MinorVersion = 53", "", "setValue(\"MajorVersion\", me.MajorVersion)",
                           "setValue(\"MinorVersion\", me.MinorVersion)", "",
                           "Supplier,Album Name,Width,Height,Trim,DPI,Color Profile,Center to Trim,Gutter Trim,"
                           "Center to Gutter,Gutter Trim Units,Gutter Trim Value,Safe Guides,Safe Guides Units,"
                           "Safe Guides Value,Start Right End Left,Zeel as,Zeel as Format,Minimum Spreads,"
                           "Maximum Spreads"}));
    EXPECT_EQ(got.mid(8), (QStringList{"Alpha", "Zeta \"Q\"", "Zeta \"Q\",Album, 20x20,2030,2030,3,254,,,,,,,,,,,,,0,40",
                                       "save", "", ""}));
}

TEST_F(CatalogueFilesTest, SuppliersWhoseNamesBeginAlikeKeepTheirOwnSizes)
{
    addStored("Acme", {size("8x8", 1, 1, 0, 300)});
    addStored("Acme Books", {size("8x8", 2, 2, 0, 300), size("Big", 3, 3, 0, 300)});
    const auto names = [](const Supplier& s) {
        QStringList n;
        for (const auto& a : s.AlbumSizes)
            n << a->Name + "=" + QString::number(a->Width);
        return n;
    };
    // Read back from the file (the save replaced the store).
    EXPECT_EQ(names(*store->getSupplier("Acme")), QStringList{"8x8=1"});
    EXPECT_EQ(names(*store->getSupplier("Acme Books")), (QStringList{"8x8=2", "Big=3"}));

    // Replacing the shorter one leaves the longer one whole, and back.
    store->DeleteValueSupplier(*store->getSupplier("Acme"));
    store->save();
    addStored("Acme", {size("10x10", 4, 4, 0, 300)});
    EXPECT_EQ(names(*store->getSupplier("Acme")), QStringList{"10x10=4"});
    EXPECT_EQ(names(*store->getSupplier("Acme Books")), (QStringList{"8x8=2", "Big=3"}));
    store->DeleteValueSupplier(*store->getSupplier("Acme Books"));
    store->save();
    EXPECT_EQ(store->getSavedSupplierNames(), QStringList{"Acme"});
    EXPECT_EQ(names(*store->getSupplier("Acme")), QStringList{"10x10=4"});
}
