// The built-in catalogue: its table against the maker's listing and its
// counts, the sizes derived from their names, and the first start that
// writes it to "suppliers.txt" and reads it back.
#include "suppliers/ShippedCatalogue.h"
#include "suppliers/SupplierAlbum.h"
#include "suppliers/SupplierPreferences.h"
#include "support/TempHome.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const ShippedSize* find(const QString& supplier, const QString& name)
{
    for (const ShippedSize& row : ShippedCatalogue::sizes())
        if (row.supplier == supplier && row.name == name)
            return &row;
    return nullptr;
}

TEST(ShippedCatalogueTest, TableHoldsTheListingsSuppliersSizesAndResolutions)
{
    const QList<ShippedSize>& rows = ShippedCatalogue::sizes();
    ASSERT_EQ(rows.size(), 1773);
    const QList<Supplier> suppliers = ShippedCatalogue::suppliers();
    ASSERT_EQ(suppliers.size(), 67);
    EXPECT_EQ(suppliers.first().Name, "AG Photography Lab");
    EXPECT_EQ(suppliers.last().Name, "Zno");

    QMap<qint64, int> byDpi;
    for (const ShippedSize& row : rows)
        ++byDpi[row.dpi];
    EXPECT_EQ(byDpi, (QMap<qint64, int>{{300, 1543}, {254, 156}, {200, 40}, {250, 33}, {0, 1}}));

    // Each supplier stands in one block, with sizes unique ignoring case.
    QMap<QString, int> sizeCount;
    for (const Supplier& s : suppliers) {
        EXPECT_FALSE(sizeCount.contains(s.Name)) << s.Name.toStdString();
        sizeCount[s.Name] = int(s.AlbumSizes.size());
        QStringList names;
        for (const auto& size : s.AlbumSizes) {
            EXPECT_FALSE(names.contains(size->Name, Qt::CaseInsensitive)) << size->Name.toStdString();
            names << size->Name;
        }
    }
    EXPECT_EQ(sizeCount["Azura Albums"], 124);
    EXPECT_EQ(sizeCount["Artsy Couture"], 2);
    EXPECT_EQ(sizeCount["PQ Albums"], 2);
    EXPECT_EQ(sizeCount["Leather Craftsmen"], 100);
}

TEST(ShippedCatalogueTest, EveryPixelPairTheListingStatesIsExact)
{
    QFile listing(QStringLiteral(FOLVANE_CATALOGUE_LISTING));
    ASSERT_TRUE(listing.open(QIODevice::ReadOnly | QIODevice::Text));
    const QRegularExpression entry(QStringLiteral(
        "^- \"([^\"]*)\" — (\\d+) sizes, (\\d+) DPI, trim ([\\d.]+) mm[^;]*; \"([^\"]*)\" is ([\\d.]+) × ([\\d.]+) px\\."));
    int entries = 0;
    while (!listing.atEnd()) {
        const QString line = QString::fromUtf8(listing.readLine());
        const QRegularExpressionMatch m = entry.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.left(60).toStdString();
        ++entries;
        const ShippedSize* first = find(m.captured(1), m.captured(5));
        ASSERT_NE(first, nullptr) << m.captured(5).toStdString();
        EXPECT_TRUE(first->stated);
        // Compared as text: the table keeps the listing's digits.
        EXPECT_EQ(first->width, m.captured(6).toDouble()) << first->name.toStdString();
        EXPECT_EQ(first->height, m.captured(7).toDouble()) << first->name.toStdString();
        EXPECT_EQ(ShippedCatalogue::supplier(m.captured(1)).AlbumSizes.size(), m.captured(2).toInt());
        EXPECT_EQ(ShippedCatalogue::supplier(m.captured(1)).AlbumSizes.first()->Name, m.captured(5))
            << "the first size leads its supplier";
    }
    EXPECT_EQ(entries, 67);

    // Pixels stated elsewhere: the same name under another supplier, and the
    // Leather Craftsmen rule (inches x 300).
    const ShippedSize* epoca = find("AlbumEpoca", "Album 15x20");
    ASSERT_NE(epoca, nullptr);
    EXPECT_EQ(std::pair(epoca->width, epoca->height), std::pair(1500.0, 2000.0));
    EXPECT_EQ(epoca->dpi, 254);
    const ShippedSize* ag = find("AG Photography Lab", "Album 15x20");
    EXPECT_EQ(std::pair(ag->width, ag->height), std::pair(1525.0, 2030.0));
    const ShippedSize* lc = find("Leather Craftsmen", "3500 Flush Series 18x12 Horizontal");
    ASSERT_NE(lc, nullptr);
    EXPECT_EQ(std::pair(lc->width, lc->height), std::pair(5400.0, 3600.0));
    EXPECT_TRUE(lc->stated);
    const ShippedSize* artbook = find("Amber Concept", "Artbook 8x12");
    ASSERT_NE(artbook, nullptr);
    EXPECT_EQ(artbook->width + artbook->height + artbook->trim + double(artbook->dpi), 0.0)
        << "stated as all zeros and kept so";
}

TEST(ShippedCatalogueTest, OddValuesAndNamesStayAsListed)
{
    int twoMillionth = 0, two = 0;
    for (const ShippedSize& row : ShippedCatalogue::sizes()) {
        if (row.supplier != "Loxley Colour")
            continue;
        twoMillionth += row.trim == 2.000001;
        two += row.trim == 2.0;
    }
    EXPECT_EQ(twoMillionth, 10);
    EXPECT_EQ(two, 11);
    EXPECT_EQ(find("Loxley Colour", "Classic Coffee Table Book 14x10 U")->trim, 2.000001);
    EXPECT_EQ(find("Folio Albums", "A4")->trim, 4.995333);
    EXPECT_EQ(find("Antal Photo Books", "10 x 13")->width, 1204.724);
    EXPECT_NE(find("Azura Albums", "Newport  6x6"), nullptr) << "two blanks kept";
    EXPECT_NE(find("Black River Imaging", "Glacier  8x10 pano page"), nullptr);
    EXPECT_NE(find("Black River Imaging", "Tuscnay 5x5 pano page"), nullptr) << "misspelling kept";
    EXPECT_NE(find("Dekora", "Edwin/Ella Album 12x12"), nullptr);
    EXPECT_EQ(find("Koy Lab", "Mini Book 18x24")->dpi, 300);
    EXPECT_EQ(find("Koy Lab", "Book 20x20")->dpi, 200);
}

TEST(ShippedCatalogueTest, SizesWithoutStatedPixelsAreDerivedFromTheirNames)
{
    struct Case {
        const char* supplier;
        const char* name;
        double width, height;
        const char* why;
    };
    const Case cases[] = {
        {"Amber Concept", "Album 10x10", 3037.5, 3075, "inches x DPI + the first size's bleed (37.5, 75)"},
        {"AG Photography Lab", "Album 20x20", 2030, 2030, "each edge takes the bleed of the first size's edge as long"},
        {"AG Photography Lab", "Album 20x15", 2030, 1525, "a size turned from the first one is the first one turned"},
        {"AG Photography Lab", "Album 40x40", 4030, 4030, "a longer edge takes the nearest edge's bleed"},
        {"Amber Concept", "Album 12x8", 3675, 2437.5, "the first size (8x12) turned"},
        {"Loktah", "Flush Mount Albums - 12x12", 3675, 3750, "a square first size keeps its bleed per direction"},
        {"Extremaalbum Photoever", "Flushmount 30x30", 3543.307, 3543.307, "centimetres like the first size"},
        {"Seldex", "Boutique Books 10x8 Vertical", 2400, 3000, "vertical puts the smaller number across"},
        {"Azura Albums", "Bel Air 5x7(h)", 2100, 1500, "horizontal puts the larger number across"},
        {"Loxley Colour", "Bellissimo Tartan", 3000, 4200, "no numbers: the first size"},
        {"Dutch Ink Albums", "Landscape albums", 4807.087, 3602.362, "no numbers: the first size, turned"},
        {"Koy Lab", "Mini Book 10x10", 1228.346, 1228.346, "the bleed scales with the size's own DPI"},
        {"Queensberry", "Q Book - A3h", 4133.858, 2923.228, "a paper size, in millimetres"},
        {"Momento Pro", "Photo Book: Regular Landscape (297 x 210mm)", 3507.874, 2480.315, "a unit in the name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ShippedSize* row = find(c.supplier, c.name);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_FALSE(row->stated);
        EXPECT_DOUBLE_EQ(row->width, c.width);
        EXPECT_DOUBLE_EQ(row->height, c.height);
    }
}

TEST(ShippedCatalogueTest, MalformedTableIsReportedNotGuessed)
{
    EXPECT_EQ(ShippedCatalogue::parse("# comment\nA\tB\t1\t2\t3\t300\tstated\r\n").size(), 1);
    EXPECT_ANY_THROW(ShippedCatalogue::parse("A\tB\t1\t2\t3\t300\n"));
    EXPECT_ANY_THROW(ShippedCatalogue::parse("A\tB\twide\t2\t3\t300\tstated\n"));
    EXPECT_ANY_THROW(ShippedCatalogue::parse("A\tB\t1\t2\t3\t300\tguessed\n"));
}

TEST(ShippedCatalogueTest, FirstStartWritesTheWholeCatalogueAndReadsItBack)
{
    TempHome home;
    std::unique_ptr<SupplierPreferences> application;
    SupplierPreferences::setApplicationStoreReplacer(
        [&](std::unique_ptr<SupplierPreferences> fresh) { application = std::move(fresh); });
    SupplierPreferences first;
    ASSERT_TRUE(first.prefrencesisblank());
    first.PopulateShippedSuppliers();
    SupplierPreferences::setApplicationStoreReplacer({});

    QFile file(first.preferencesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 12481 + 1) << "every line ends with a line end";
    EXPECT_EQ(lines[0], "<PreferenceItem>MajorVersion<PreferenceValue>2");
    EXPECT_EQ(lines[1], "<PreferenceItem>MinorVersion<PreferenceValue>53");
    EXPECT_EQ(lines[2], "<PreferenceItem>AG Photography Labsuppliername<PreferenceValue>AG Photography Lab");
    EXPECT_EQ(lines[12480], "<PreferenceItem>This is the End");
    EXPECT_TRUE(lines.contains("<PreferenceItem>Loxley ColourClassic Coffee Table Book 14x10 Utrim<PreferenceValue>2.000001"));
    EXPECT_TRUE(lines.contains("<PreferenceItem>Antal Photo Books10 x 13width<PreferenceValue>1204.724"));

    // The application now works on a store read from that file, equal to
    // the table size for size.
    ASSERT_TRUE(application);
    EXPECT_EQ(application->MajorVersion, 2);
    EXPECT_EQ(application->MinorVersion, 53);
    const QList<Supplier> shipped = ShippedCatalogue::suppliers();
    QStringList names;
    for (const Supplier& s : shipped)
        names << s.Name;
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    ASSERT_EQ(application->getSavedSupplierNames(), names);
    for (const Supplier& s : shipped) {
        const auto read = application->getSupplier(s.Name);
        ASSERT_EQ(read->AlbumSizes.size(), s.AlbumSizes.size()) << s.Name.toStdString();
        for (qsizetype i = 0; i < s.AlbumSizes.size(); ++i) {
            const SupplierAlbum& want = *s.AlbumSizes[i];
            const SupplierAlbum& got = *read->AlbumSizes[i];
            ASSERT_EQ(got.Name, want.Name);
            EXPECT_EQ(got.Width, want.Width) << want.Name.toStdString();
            EXPECT_EQ(got.Height, want.Height) << want.Name.toStdString();
            EXPECT_EQ(got.Trim, want.Trim) << want.Name.toStdString();
            EXPECT_EQ(got.DPI, want.DPI);
            EXPECT_EQ(got.minSpreadCount + got.maxSpreadCount, 0);
            EXPECT_TRUE(got.ColorProfile.isEmpty() && got.zeelas.isEmpty());
        }
    }

    // A later start finds the file and leaves it alone.
    SupplierPreferences later;
    EXPECT_FALSE(later.prefrencesisblank());
}

} // namespace
