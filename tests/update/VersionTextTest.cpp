#include "app/VersionText.h"
#include "update/SoftwareUpdate.h"

#include <gtest/gtest.h>

using SoftwareUpdate::getSupplierFile;
using SoftwareUpdate::getVersionOnline;

TEST(VersionFile, KeyLookups)
{
    const QString plain = QStringLiteral("majorversion=2<newItem>minorversion=5<newItem>bugversion=3");
    struct Case { QString key; QString text; int number; QString value; };
    const Case cases[] = {
        {"minorversion", plain, 5, "5"},
        {"MINORVERSION", plain, 5, "5"},
        {"build", plain, 0, ""},
        {"bugversion", plain, 3, "3"},
        // The first item that holds the key, even inside a longer key.
        {"majorversion", "majorversionforreal=3<newItem>majorversion=2", 3, "3"},
        // An item with two "=" is skipped.
        {"majorversion", "majorversion=2=1<newItem>majorversion=4", 4, "4"},
        {"a", "a=abc", 0, "abc"},
        {"a", "a=2.9", 2, "2.9"},
        {"a", "a=3\n", 3, "3\n"},
        {"file", "majorversion=2<newItem>file=suppliers_254.txt\n", 0, "suppliers_254.txt\n"},
        {"file", "", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getVersionOnline(c.key, c.text), c.number) << c.key.toStdString() << " in " << c.text.toStdString();
        EXPECT_EQ(getSupplierFile(c.key, c.text), c.value) << c.key.toStdString() << " in " << c.text.toStdString();
    }
}

TEST(VersionFile, VersionTextsCompareAsText)
{
    using SoftwareUpdate::sortsBefore;
    EXPECT_TRUE(sortsBefore("253", "260"));
    EXPECT_FALSE(sortsBefore("253", "253"));
    EXPECT_FALSE(sortsBefore("260", "253"));
    EXPECT_TRUE(sortsBefore("2100", "290")) << "2.10.0 sorts before 2.9.0";
    EXPECT_TRUE(sortsBefore("", "1"));
    EXPECT_TRUE(sortsBefore("26", "260")) << "a beginning sorts first";
    EXPECT_FALSE(sortsBefore("NOTES", "notes")) << "case is ignored";
}
