// The GPS and interoperability stores: tables, value texts, properties.
#include "metadata/GPSDataObject.h"
#include "metadata/InteroperabilityDataObject.h"
#include "metadata/TagValueHelpers.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace TagValueHelpers;

namespace {
template <typename Store>
QString textOf(const char* tag, int type, const MetaValueList& values)
{
    Store store;
    store.AddData(QString::fromLatin1(tag), type, values);
    return store.StringValue(QString::fromLatin1(tag));
}
} // namespace

TEST(GpsTable, NamesAndTypes)
{
    struct Row {
        const char* id;
        const char* name;
        int type;
    };
    const Row rows[] = {
        {"0000", "GPS Tag Version", 1},
        {"0002", "Latitude", 5},
        {"0007", "GPS time (atomic clock)", 5},
        {"0008", "GPS satelites used for measurement", 2},
        {"001b", "Name of GPS processing method", 7},
        {"001E", "GPS differential correction", 3},
        {"001F", "unknown TagID: \"001F\"", 0},
        {"8825", "unknown TagID: \"8825\"", 0},
    };
    GPSDataObject store;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(store.TagName(row.id), row.name);
        EXPECT_EQ(store.TagType(row.id), row.type);
    }
    store.AddData("001F", 4, MetaValue(9));
    EXPECT_EQ(store.TagType("001F"), 4) << "an unlisted tag keeps the file's type";
    EXPECT_EQ(store.StringValue("001F"), "9");
}

TEST(GpsValueText, CodedNumbersHexAndAsStored)
{
    LocaleScope c(QLocale::c());
    struct Row {
        const char* tag;
        int type;
        MetaValueList values;
        QString expected;
    };
    const Row rows[] = {
        {"0000", 1, {b(QByteArray("\x02\x02\x00\x00", 4))}, "2.2.0.0"},
        {"0000", 1, {b("\x02\x03")}, "2.3"},
        {"0005", 1, {b("\x01")}, "Sea level reference (negative value)"},
        {"0005", 1, {b(QByteArray(1, '\0'))}, "Sea level"},
        {"0005", 1, {b("\x02")}, ""},
        {"0009", 2, {a("V")}, "Measurement Interoperability"},
        {"0009", 2, {a(" a ")}, "Measurement in progress"},
        {"000A", 2, {a("3")}, "3-dimensional measurement"},
        {"000A", 2, {a("4")}, ""},
        {"000C", 2, {a("k")}, "Kilometers per hour"},
        {"000E", 2, {a("T")}, "True direction"},
        {"0010", 2, {a("M")}, "Magnetic direction"},
        {"0017", 2, {a("T")}, "True Direction"},
        {"0019", 2, {a("N")}, "Knots"},
        {"0019", 2, {a("X")}, ""},
        {"001E", 3, {MetaValue(1)}, "Differential correction applied"},
        {"001E", 3, {MetaValue(2)}, ""},
        {"0001", 2, {a("N")}, "N"},
        {"0002", 5, {r(49, 1), r(30, 1), r(1234, 100)}, "[49, 30, 12.34]"},
        {"0006", 5, {r(12345, 100)}, "123.45"},
        {"001B", 7, {b(QByteArray("ASCII\0\0\0GPS", 11))}, "4153434949000000475053"},
        {"001B", 2, {a("GPS")}, "GPS"},
        {"001D", 2, {a("2020:01:02")}, "2020:01:02"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.tag) + " " + row.expected.toStdString());
        EXPECT_EQ(textOf<GPSDataObject>(row.tag, row.type, row.values), row.expected);
    }
}

TEST(InteropStore, TableTextsAndProperties)
{
    LocaleScope c(QLocale::c());
    InteroperabilityDataObject store;
    EXPECT_EQ(store.TagType("0002"), 7);
    EXPECT_EQ(store.TagType("1001"), 4);
    EXPECT_EQ(store.TagName("1000"), "Image File Format");
    EXPECT_EQ(store.TagName("0001"), "Index");
    store.AddData("1001", 3, MetaValue(640));
    EXPECT_EQ(store.TagType("1001"), 3);

    struct Row {
        const char* tag;
        int type;
        MetaValue value;
        QString expected;
    };
    const Row rows[] = {
        {"0002", 7, b("0100"), "1.00"},
        {"0002", 7, b("0210"), "2.10"},
        {"0002", 7, b(""), "0.00"},
        {"0001", 2, a("R98"), "R98"},
        {"0001", 2, a(""), "Unknown "},
        {"ABCD", 7, b("\x01\xAB"), "01AB"},
        {"1002", 4, MetaValue(480), "480"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        EXPECT_EQ(textOf<InteroperabilityDataObject>(row.tag, row.type, {row.value}), row.expected);
    }

    EXPECT_EQ(store.InteroperabilityIndex(), QByteArray());
    EXPECT_EQ(store.RelatedImageWidth(), 640);
    EXPECT_EQ(store.RelatedImageLength(), 0);
    store.setRelatedImageWidth(0);
    EXPECT_FALSE(store.hasKey("1001"));
    store.setRelatedImageWidth(0);
    EXPECT_TRUE(store.hasKey("1001")) << "a blank value on an absent tag is stored";
    store.AddData("0001", 2, a("R98"));
    EXPECT_EQ(store.InteroperabilityIndex(), "R98");
    store.setInteroperabilityIndex({});
    EXPECT_FALSE(store.hasKey("0001"));
    store.setInteroperabilityVersion("0100");
    EXPECT_EQ(store.InteroperabilityVersion(), "0100") << "raw bytes, not the display text";
}

#include "metadata/EXIFDataObject.h"
#include "metadata/IPTCDataObject.h"
#include "metadata/TagTableRows.h"

// Every row of every table answers under its id in either letter case.
TEST(TagTables, EveryIdOfEveryTableInEitherCase)
{
    const TagTableRow exif[] = {
#include "metadata/ExifTagTable.inc"
    };
    const TagTableRow gps[] = {
#include "metadata/GpsTagTable.inc"
    };
    const TagTableRow interop[] = {
#include "metadata/InteropTagTable.inc"
    };
    const auto check = [](TiffDataCoreClass&& store, const auto& rows, int expectedRows) {
        int seen = 0;
        for (const TagTableRow& row : rows) {
            const QString id = QString::fromLatin1(row.id);
            SCOPED_TRACE(row.id);
            for (const QString& spelling : {id, id.toLower()}) {
                EXPECT_EQ(store.TagName(spelling), QString::fromUtf8(row.name));
                EXPECT_EQ(store.TagType(spelling), row.type);
            }
            EXPECT_FALSE(QString::fromUtf8(row.name).isEmpty());
            ++seen;
        }
        EXPECT_EQ(seen, expectedRows);
    };
    check(EXIFDataObject(), exif, 57);
    check(GPSDataObject(), gps, 31);
    check(InteroperabilityDataObject(), interop, 5);

    struct NameRow {
        int dataset;
        const char* name;
    };
    const NameRow iptc[] = {
#include "metadata/IptcDatasetNames.inc"
    };
    IPTCDataObject store;
    for (const NameRow& row : iptc)
        EXPECT_EQ(store.TagName(QString::number(row.dataset)), QString::fromUtf8(row.name));
    EXPECT_EQ(std::size(iptc), 68u);
    EXPECT_EQ(store.TagType("25"), 0) << "no type table of its own";
}
