// Supplier records built from the catalogue's keys, and the album document
// finding its supplier and album size in them.
#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "model/FolvaneProject.h"
#include "suppliers/SupplierAlbum.h"
#include "suppliers/SupplierPreferences.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SupplierCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = std::make_unique<SupplierPreferences>(dir.filePath(QStringLiteral("suppliers.txt")));
        // "Leather Craftsmen" with two sizes, one with requirements; a second
        // supplier whose name starts like nothing else here.
        const QString s = QStringLiteral("Leather Craftsmen");
        store->setValue(s + "suppliername", s);
        const QString a = QStringLiteral("Album 15x20");
        store->setValue(s + a + "albumname", a);
        store->setValue(s + a + "width", "1525");
        store->setValue(s + a + "height", "2030");
        store->setValue(s + a + "trim", "7.5");
        store->setValue(s + a + "dpi", "254");
        store->setValue(s + a + "minSpreadCount", "0");
        store->setValue(s + a + "maxSpreadCount", "0");
        const QString b = QStringLiteral("Flush 10x10");
        store->setValue(s + b + "albumname", b);
        store->setValue(s + b + "width", "3000");
        store->setValue(s + b + "dpi", "300");
        store->setValue(s + b + "colorProfile", "Adobe RGB (1998)");
        store->setValue(s + b + "zeelAs", "pages");
        store->setValue(s + b + "minSpreadCount", "10");
        store->setValue(s + b + "maxSpreadCount", "40 spreads"); // edited by hand
        store->setValue(QStringLiteral("Graphistudiosuppliername"), QStringLiteral("Graphistudio"));
        m_saved = appContext().supplierPrefs;
        appContext().supplierPrefs = store.get();
    }
    void TearDown() override { appContext().supplierPrefs = m_saved; }

    QTemporaryDir dir;
    std::unique_ptr<SupplierPreferences> store;

private:
    SupplierCatalogue* m_saved = nullptr;
};

TEST_F(SupplierCatalogueTest, BuildsTheSupplierWithItsSizesInKeyOrder)
{
    const auto supplier = store->getSupplier(QStringLiteral("LEATHER craftsmen"));
    ASSERT_TRUE(supplier);
    EXPECT_EQ(supplier->Name, QStringLiteral("Leather Craftsmen"));
    ASSERT_EQ(supplier->AlbumSizes.size(), 2);
    const auto& first = *supplier->AlbumSizes[0];
    EXPECT_EQ(first.Name, QStringLiteral("Album 15x20"));
    EXPECT_EQ(first.Width, 1525);
    EXPECT_EQ(first.Height, 2030);
    EXPECT_EQ(first.Trim, 7.5);
    EXPECT_EQ(first.DPI, 254);
    EXPECT_EQ(first.getRequirement(QStringLiteral("ColorProfile")).toString(), QString());
    const auto& second = *supplier->AlbumSizes[1];
    EXPECT_EQ(second.Height, 0) << "a key not stored reads as 0";
    EXPECT_EQ(second.getRequirement(QStringLiteral("colorProfile")).toString(), QStringLiteral("Adobe RGB (1998)"));
    EXPECT_EQ(second.getRequirement(QStringLiteral("ZEELAS")).toString(), QStringLiteral("pages"));
    EXPECT_EQ(second.minSpreadCount, 10);
    EXPECT_EQ(second.maxSpreadCount, 40);
    EXPECT_FALSE(second.getRequirement(QStringLiteral("Width")).isValid());

    EXPECT_EQ(supplier->getSupplierAlbum(QStringLiteral("flush 10X10")), supplier->AlbumSizes[1]);
    EXPECT_EQ(supplier->getSupplierAlbum(QStringLiteral("Flush 12x12")), nullptr);

    const auto empty = store->getSupplier(QStringLiteral("Nobody"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Name.isEmpty());
    EXPECT_TRUE(empty->AlbumSizes.isEmpty());
    EXPECT_TRUE(store->getSupplier(QStringLiteral("Graphistudio"))->AlbumSizes.isEmpty());
}

TEST_F(SupplierCatalogueTest, AlbumFindsItsSupplierAndSize)
{
    struct Case {
        const char* company;
        const char* size;
        const char* supplierName; // "" for the empty record
        const char* sizeName;     // nullptr for none
    } cases[] = {
        {"Leather Craftsmen", "Flush 10x10", "Leather Craftsmen", "Flush 10x10"},
        {"leather CRAFTSMEN", "album 15X20", "Leather Craftsmen", "Album 15x20"},
        {"Leather Craftsmen", "Flush 12x12", "Leather Craftsmen", nullptr},
        {"Custom", "", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company);
        FolvaneProject album;
        album.AlbumCompany = QString::fromUtf8(c.company);
        album.AlbumCompanySize = QString::fromUtf8(c.size);
        album.DPI = 300;
        album.minSpreadCount = 3;
        album.loadSupplierAndSupplierAlbum();
        ASSERT_TRUE(album.currentSupplier);
        EXPECT_EQ(album.currentSupplier->Name, QString::fromUtf8(c.supplierName));
        if (c.sizeName) {
            ASSERT_TRUE(album.currentSupplierAlbum);
            EXPECT_EQ(album.currentSupplierAlbum->Name, QString::fromUtf8(c.sizeName));
        } else {
            EXPECT_FALSE(album.currentSupplierAlbum);
        }
        EXPECT_EQ(album.minSpreadCount, 3) << "limits are copied later, not here";
        EXPECT_EQ(album.DPI, 300);
    }
}

TEST_F(SupplierCatalogueTest, WithoutACatalogueTheLookupFails)
{
    appContext().supplierPrefs = nullptr;
    FolvaneProject album;
    EXPECT_THROW(album.loadSupplierAndSupplierAlbum(), NilObjectException);
}

} // namespace
