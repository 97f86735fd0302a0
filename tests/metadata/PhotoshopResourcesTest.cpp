// The Photoshop image resources: names, display texts, the 8BIM writer and
// the four typed properties; a written segment read back by exiftool.
#include "ExternalTools.h"
#include "metadata/ExposedMetaData.h"
#include "metadata/MetadataErrors.h"
#include "metadata/MetadataFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace MetadataFixtures;

namespace {
MetaValue bytes(const char* hex) { return MetaValue::bytes(QByteArray::fromHex(hex)); }
}

TEST(PhotoshopDataObject, NamesEveryListedResource)
{
    PhotoshopDataObject store;
    int rows = 0;
#define PHOTOSHOP_RESOURCE(id, name)                                                                             \
    ++rows;                                                                                                      \
    EXPECT_EQ(store.TagName(QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')).toUpper()), QStringLiteral(name));
#include "metadata/tables/PhotoshopResourceNames.inc"
    EXPECT_EQ(rows, 55);
    const std::pair<const char*, const char*> names[] = {{"0406", "JPEG quality"},      {"0409", "Thumbnail resource"},
                                                         {"040c", "Thumbnail resource"}, {"03FF", "Obsolete"},
                                                         {"0417", "Tansparent Index"},  {"0BB7", "Name of clipping path"},
                                                         {"2710", "Print flags information"}};
    for (const auto& [key, name] : names)
        EXPECT_EQ(store.TagName(key), name);
    for (const char* key : {"0407", "0422", "07D0", "03EC"})
        EXPECT_EQ(store.TagName(key), QStringLiteral("unknown TagID: \"%1\"").arg(key));
    EXPECT_EQ(store.TagType("0406"), 0);
}

TEST(PhotoshopDataObject, ShowsFlagsQualityUrlAndHex)
{
    struct Case {
        const char* key;
        MetaValue value;
        QString text;
    } cases[] = {
        {"040A", bytes("00"), "False"},
        {"040A", bytes("01"), "True"},
        {"0410", bytes(""), "True"},
        {"0411", bytes("0000"), "True"},
        {"040B", MetaValue::bytes("http://example.org/a"), "http://example.org/a"},
        {"0406", bytes("0000"), "4 (Low)"},
        {"0406", bytes("0003000001"), "7 (Medium)"},
        {"0406", bytes("0005"), "9 (High)"},
        {"0406", bytes("0006"), "10 (Maximum)"},
        {"0406", bytes("FFFD"), "1 (Low)"},
        {"0406", bytes("FFFC"), "0"},
        {"0406", bytes("0009"), "0"},
        {"0406", bytes("00"), "0"},
        {"03EA", MetaValue::bytes("<plist/>"), "plist data"},
        {"03ED", MetaValue::bytes(QByteArray(100, '\xAB')), QStringLiteral("AB").repeated(30)},
    };
    for (const Case& c : cases) {
        PhotoshopDataObject store;
        store.AddData(c.key, 0, c.value);
        EXPECT_EQ(store.StringValue(c.key), c.text) << c.key;
    }
    PhotoshopDataObject twice;
    twice.AddData("040A", 0, bytes("01"));
    twice.AddData("040A", 0, bytes("00"));
    EXPECT_EQ(twice.StringValue("040A"), "[True, False]");
}

TEST(PhotoshopDataObject, WritesOneBlockPerResource)
{
    PhotoshopDataObject store;
    EXPECT_EQ(store.asRawData(), "");
    store.AddData("0404", 0, bytes(""));
    store.AddData("040A", 0, bytes("01"));
    store.AddData("040A", 0, bytes("00"));
    store.AddData("0BB7", 0, bytes("4142"));
    store.AddData("2710", 0, bytes("0102030405"));
    EXPECT_EQ(store.asRawData().toHex(), QByteArray("3842494d040400000000000"
                                                    "0"
                                                    "3842494d040a0000000000010100"
                                                    "3842494d0bb7000000000002"
                                                    "4142"
                                                    "3842494d2710000000000005"
                                                    "010203040500"));
}

TEST(PhotoshopDataObject, TypedPropertiesReadAndWriteTheirResources)
{
    PhotoshopDataObject store;
    EXPECT_FALSE(store.Copyright());
    EXPECT_FALSE(store.Watermark());
    EXPECT_EQ(store.JPEGQuality(), 0);
    EXPECT_EQ(store.URL(), "");
    EXPECT_EQ(store.Count(), 0) << "reads store nothing";

    store.setCopyright(true);
    EXPECT_EQ(store.Value("040A", 1), bytes("01"));
    EXPECT_TRUE(store.Copyright());
    EXPECT_EQ(store.StringValue("040A"), "True");
    store.setCopyright(false);
    EXPECT_EQ(store.Value("040A", 1), bytes("00"));
    EXPECT_FALSE(store.Copyright());
    EXPECT_EQ(store.StringValue("040A"), "False");
    store.setWatermark(true);
    EXPECT_TRUE(store.Watermark());
    PhotoshopDataObject emptyFlag;
    emptyFlag.AddData("040A", 0, bytes(""));
    EXPECT_TRUE(emptyFlag.Copyright());

    store.setJPEGQuality(12);
    EXPECT_EQ(store.Value("0406", 1), bytes("0008000001"));
    EXPECT_EQ(store.JPEGQuality(), 12);
    EXPECT_EQ(store.StringValue("0406"), "12 (Maximum)");
    PhotoshopDataObject existing;
    existing.AddData("0406", 0, bytes("000500000001"));
    existing.setJPEGQuality(1);
    EXPECT_EQ(existing.Value("0406", 1), bytes("FFFD000001"));
    EXPECT_EQ(existing.StringValue("0406"), "1 (Low)");
    const std::pair<qint64, const char*> clamped[] = {{0, "FFFD"}, {-40, "FFFD"}, {13, "0008"}, {99999, "0008"}, {7, "0003"}};
    for (const auto& [quality, code] : clamped) {
        existing.setJPEGQuality(quality);
        EXPECT_EQ(existing.Value("0406", 1).toBytes().left(2).toHex().toUpper(), code) << quality;
    }

    store.setURL(MetaValue::text(QStringLiteral("https://example.org/")));
    EXPECT_EQ(store.URL(), "https://example.org/");
    store.setURL(MetaValue());
    EXPECT_FALSE(store.hasKey("040B"));
    EXPECT_THROW(store.setURL(MetaValue()), KeyNotFoundException);
}

TEST(PhotoshopDataObject, AWrittenSegmentReadsBackHereAndInExiftool)
{
    PhotoshopDataObject store;
    store.setJPEGQuality(10);
    store.setCopyright(true);
    store.setURL(MetaValue::text(QStringLiteral("https://example.org/")));
    store.AddData("03ED", 0, bytes("012C000000010001012C000000010001"));
    const QByteArray payload = QByteArray("Photoshop 3.0\0", 14) + store.asRawData();
    QTemporaryDir dir;
    const QString file = dir.filePath("ps.jpg");
    ASSERT_TRUE(writeFile(file, jpeg({segment(0xED, payload)})));

    ExposedMetaData meta;
    meta.ReadFile(file, false);
    ASSERT_TRUE(meta.Photoshop);
    EXPECT_EQ(meta.Photoshop->asRawData(), store.asRawData());
    EXPECT_EQ(meta.Photoshop->JPEGQuality(), 10);
    EXPECT_EQ(meta.Photoshop->URL(), "https://example.org/");

    const QString absent = ExternalTools::missing({"exiftool"});
    if (!absent.isEmpty())
        GTEST_SKIP() << "not installed: " << absent.toStdString();
    const QJsonObject oracle =
        QJsonDocument::fromJson(ExternalTools::run("exiftool", {"-j", "-n", "-G1", file})).array().first().toObject();
    EXPECT_EQ(oracle["Photoshop:PhotoshopQuality"].toInt() + 4, 10) << "exiftool's raw number is the signed code";
    EXPECT_EQ(oracle["Photoshop:CopyrightFlag"].toInt(), 1);
    EXPECT_EQ(oracle["Photoshop:URL"].toString(), "https://example.org/");
    EXPECT_EQ(oracle["Photoshop:XResolution"].toInt(), 300);
    EXPECT_FALSE(oracle.contains("ExifTool:Warning")) << oracle["ExifTool:Warning"].toString().toStdString();
}
