// The ICC profile: header fields, the bounded tag walk, tag names and value
// texts; real profiles embedded by cjpeg beside exiv2 and exiftool.
#include "ExternalTools.h"
#include "metadata/ExposedMetaData.h"
#include "metadata/MetadataFixtures.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace MetadataFixtures;

namespace {

// The names and texts are protected hooks; the tests reach them this way.
class Profile : public ColorProfileObject {
public:
    using ColorProfileObject::handleStringValue;
};

struct Tag {
    QByteArray signature;
    QByteArray data;
};

// A profile header (RGB, version 4.3, "mntr", "APPL") followed by a tag
// table of the given tags, their data after the table.
QByteArray profileWith(const QList<Tag>& tags, int declaredCount = -1)
{
    QByteArray profile = iccProfile("RGB", 132);
    profile.replace(128, 4, be32(quint32(declaredCount < 0 ? tags.size() : declaredCount)));
    qint64 offset = 132 + 12 * tags.size();
    QByteArray data;
    for (const Tag& tag : tags) {
        profile += tag.signature + be32(quint32(offset + data.size())) + be32(quint32(tag.data.size()));
        data += tag.data;
    }
    profile += data;
    profile.replace(0, 4, be32(quint32(profile.size())));
    return profile;
}

QByteArray textDescription(const QByteArray& text)
{
    return QByteArray("desc") + be32(0) + be32(quint32(text.size() + 1)) + text + QByteArray(1, '\0');
}

QByteArray multiLocalized(const QByteArray& utf16)
{
    return QByteArray("mluc") + be32(0) + be32(1) + be32(12) + QByteArray("enUS") + be32(quint32(utf16.size())) + be32(28)
        + utf16;
}

} // namespace

TEST(ColorProfileObject, DecodesTheHeader)
{
    {
        LogCapture log;
        Profile p;
        p.RawData = iccProfile("RGB", 132).left(128);
        p.ProcessColorProfile();
        EXPECT_EQ(p.ColorSpace, "");
        EXPECT_EQ(p.Count(), 0);
        EXPECT_TRUE(log.lines.isEmpty()) << "128 bytes are no more than a header";
    }
    LogCapture log;
    Profile p;
    QByteArray raw = iccProfile("RGB", 200);
    raw.replace(8, 2, QByteArray("\x02\x10", 2));
    raw.replace(24, 12, QByteArray::fromHex("07CE000C0009000600310000"));
    raw.replace(48, 8, "EPSOnode");
    p.RawData = raw;
    p.ProcessColorProfile();
    EXPECT_EQ(p.ColorSpace, "RGB ");
    EXPECT_EQ(p.PCS, "XYZ ");
    EXPECT_EQ(p.PreferredCMMType, "lcms");
    EXPECT_EQ(p.ProfileDevice, "Display Device profile");
    EXPECT_EQ(p.PrimaryPlatform, "Apple Computer, Inc.");
    EXPECT_DOUBLE_EQ(p.ProfileVersion, 2.1);
    EXPECT_EQ(p.CreatedDate, QDateTime(QDate(1998, 12, 9), QTime(6, 49, 0)));
    EXPECT_EQ(p.Values("dmnd"), MetaValueList{MetaValue::bytes("EPSO")});
    EXPECT_EQ(p.Values("dmdd"), MetaValueList{MetaValue::bytes("node")});
    EXPECT_EQ(p.Count(), 2) << "a tag count of 0";
    for (const char* line : {"ICC Color Profile", "    Color Space: RGB ", "    Created Date: 1998-12-09 06:49:00",
                             "    Profile Device: Display Device profile", "    Profile Version: 2.1",
                             "    Primary Platform: Apple Computer, Inc."})
        EXPECT_TRUE(log.has(line)) << line;

    struct Case {
        const char* device;
        const char* platform;
        QByteArray version;
        const char* deviceName;
        const char* platformName;
        double number;
    } cases[] = {
        {"MNTR", "MSFT", "\x04\x30", "Display Device profile", "Microsoft Corporation", 4.3},
        {"nmcl", "SGI ", "\x04\x3F", "Named color profile", "Silicon Graphics, Inc.", 4.3},
        {"xxxx", "\0\0\0\0", QByteArray("\x02\x00", 2), "", "", 2.0},
    };
    for (const Case& c : cases) {
        Profile q;
        QByteArray bytes = iccProfile("CMYK", 140);
        bytes.replace(12, 4, QByteArray(c.device, 4));
        bytes.replace(40, 4, QByteArray(c.platform, 4));
        bytes.replace(8, 2, c.version);
        q.RawData = bytes;
        q.ProcessColorProfile();
        EXPECT_EQ(q.ProfileDevice, c.deviceName) << c.device;
        EXPECT_EQ(q.PrimaryPlatform, c.platformName) << c.device;
        EXPECT_DOUBLE_EQ(q.ProfileVersion, c.number) << c.device;
        EXPECT_EQ(q.ColorSpace, "CMYK");
    }
}

TEST(ColorProfileObject, WalksTheTagTableNoFurtherThanTheProfile)
{
    const QList<Tag> tags = {{"desc", textDescription("sRGB IEC61966-2.1")}, {"wtpt", QByteArray(20, '\1')}};
    {
        LogCapture log;
        Profile p;
        QByteArray raw = profileWith(tags);
        raw.replace(132 + 12 + 4, 4, be32(quint32(raw.size() + 10))); // the second entry's offset
        p.RawData = raw;
        p.ProcessColorProfile();
        EXPECT_TRUE(p.hasKey("desc"));
        EXPECT_FALSE(p.hasKey("wtpt"));
        EXPECT_EQ(log.lines.filter("; len: ").size(), 2);
        EXPECT_EQ(log.lines.filter(" = ").size(), 1);
        EXPECT_TRUE(log.has("    profileDescription = sRGB IEC61966-2.1"));
    }
    {
        Profile p;
        p.RawData = profileWith(tags, 100000); // a count the table cannot hold
        p.ProcessColorProfile();
        EXPECT_GE(p.Count(), 4) << "the data read as further entries until one does not fit";
        EXPECT_EQ(p.handleStringValue("desc", p.Value("desc", 1)), "sRGB IEC61966-2.1");
        EXPECT_EQ(p.Value("wtpt", 1).toBytes(), QByteArray(20, '\1'));
    }
    {
        // Data ending on the byte past the profile, and a size past it.
        Profile p;
        QByteArray raw = profileWith({{"bkpt", "abcd"}});
        raw.chop(1);
        p.RawData = raw;
        p.ProcessColorProfile();
        EXPECT_EQ(p.Value("bkpt", 1).toBytes(), QByteArray("abc\0", 4));
        Profile q;
        raw.replace(132 + 8, 4, be32(6));
        q.RawData = raw;
        q.ProcessColorProfile();
        EXPECT_FALSE(q.hasKey("bkpt"));
    }
    for (const int size : {129, 130, 131}) {
        Profile p;
        p.RawData = iccProfile("RGB", 132).left(size);
        p.ProcessColorProfile();
        EXPECT_EQ(p.ColorSpace, "RGB ") << size;
        EXPECT_EQ(p.Count(), 2) << "no tags from a table that is not there";
    }
    {
        // Read twice, every tag holds its values twice.
        Profile p;
        QByteArray raw = profileWith({{"dmnd", textDescription("Maker")}});
        raw.replace(48, 4, "APPL");
        p.RawData = raw;
        p.ProcessColorProfile();
        EXPECT_EQ(p.StringValue("dmnd"), "[APPL, Maker]") << "the header's value first";
        EXPECT_EQ(p.ValueCount("dmnd"), 2);
        p.ProcessColorProfile();
        EXPECT_EQ(p.ValueCount("dmnd"), 4);
    }
}

TEST(ColorProfileObject, NamesTagsAndShowsTheirTexts)
{
    Profile p;
    const std::pair<const char*, const char*> names[] = {
        {"wtpt", "mediaWhitePoint"}, {"rXYZ", "redmatrixColumn"}, {"view", "ViewingConditions"},
        {"RXYZ", "redmatrixColumn"}, {"A2B0", "AToB0"},           {"kTRC", "grayTRC"}};
    for (const auto& [signature, name] : names)
        EXPECT_EQ(p.TagName(signature), name);
    EXPECT_EQ(p.TagName("zzzz"), "unknown TagID: \"zzzz\"");
    EXPECT_EQ(p.TagType("desc"), 0) << "no type table";
    int rows = 0;
#define ICC_TAG_NAME(signature, name) ++rows; EXPECT_EQ(p.TagName(signature), name);
#include "metadata/tables/IccTables.inc"
    EXPECT_EQ(rows, 38);

    const QByteArray utf16("\0s\0R\0G\0B", 8);
    struct Case {
        const char* tag;
        MetaValue value;
        QString text;
    } cases[] = {
        {"desc", MetaValue::bytes(textDescription("A seventeen-char.")), "A seventeen-char."},
        {"desc", MetaValue::bytes(QByteArray("desc") + be32(0) + be32(0)), ""},
        {"desc", MetaValue::bytes(QByteArray("desc") + be32(0) + be32(500) + "short"), ""},
        {"desc", MetaValue::bytes("desc"), ""},
        {"cprt", MetaValue::bytes(QByteArray("text") + be32(0) + QByteArray("Words", 6)), "Words"},
        {"cprt", MetaValue::bytes(QByteArray("text") + be32(0) + "W"), ""},
        {"tech", MetaValue::bytes(QByteArray("sig ") + be32(0) + "CRT "), "Cathode Ray Tube Television"},
        {"tech", MetaValue::bytes(QByteArray("sig ") + be32(0) + "dcam"), "Digital Camera"},
        {"tech", MetaValue::bytes(QByteArray("sig ") + be32(0) + "none"), ""},
        {"tech", MetaValue::bytes("sig "), ""},
        {"desc", MetaValue::bytes(multiLocalized(utf16)), QString::fromLatin1(utf16)},
        {"desc", MetaValue::bytes(multiLocalized(utf16).left(30)), ""},
        {"0000", MetaValue::bytes(QByteArray("\2\2\0\0", 4)), "2.2.0.0"},
        {"lumi", MetaValue::rational(5, 2, false), "2.5"},
        {"wtpt", MetaValue::bytes(QByteArray("XYZ ") + QByteArray(40, 'x')), QString::fromLatin1(QByteArray("XYZ ") + QByteArray(26, 'x'))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.handleStringValue(c.tag, c.value), c.text) << c.tag << " " << c.value.toBytes().toHex().toStdString();
    p.AddData("wtpt", 7, MetaValue::bytes(QByteArray("\0\x0A\xFF", 3)));
    EXPECT_EQ(p.StringValue("wtpt"), "000AFF") << "a value stored as UNDEFINED shows as hex";
}

// Profiles of the colord and icc-profiles-free packages, versions 2 and 4,
// embedded by cjpeg in one and in several APP2 segments.
TEST(ColorProfileObject, ReadsEmbeddedProfilesAsExiv2AndExiftoolDo)
{
    const QString absent = ExternalTools::missing({"cjpeg", "exiv2", "exiftool"});
    if (!absent.isEmpty())
        GTEST_SKIP() << "not installed: " << absent.toStdString();
    const QStringList profiles = {"/usr/share/color/icc/colord/sRGB.icc", "/usr/share/color/icc/colord/AdobeRGB1998.icc",
                                  "/usr/share/color/icc/sRGB.icc", "/usr/share/color/icc/ITULab.icc",
                                  "/usr/share/color/icc/LCMSLABI.ICM", "/usr/share/color/icc/Gray.icc"};
    QTemporaryDir dir;
    const QString picture = dir.filePath("in.ppm");
    ASSERT_TRUE(writeFile(picture, QByteArray("P6\n4 4\n255\n") + QByteArray(48, '\x80')));
    int compared = 0, chunked = 0;
    for (const QString& path : profiles) {
        if (!QFileInfo::exists(path))
            continue;
        SCOPED_TRACE(path.toStdString());
        const QString jpegFile = dir.filePath(QFileInfo(path).baseName() + ".jpg");
        const QByteArray jpegBytes = ExternalTools::run("cjpeg", {"-icc", path, picture});
        ASSERT_TRUE(writeFile(jpegFile, jpegBytes));
        ExposedMetaData meta;
        meta.ReadFile(jpegFile, false);
        ASSERT_TRUE(meta.ColorProfile);
        const ColorProfileObject& profile = *meta.ColorProfile;
        EXPECT_EQ(profile.RawData, ExternalTools::run("exiv2", {"-pC", jpegFile}));
        EXPECT_EQ(profile.RawData, readFile(path));
        EXPECT_EQ(profile.Stored, "In FFE2 marker");
        if (profile.MaxParts > 1)
            ++chunked;

        const QJsonObject oracle =
            QJsonDocument::fromJson(ExternalTools::run("exiftool", {"-j", "-G1", "-ICC_Profile:all", jpegFile})).array().first().toObject();
        const QJsonObject raw =
            QJsonDocument::fromJson(ExternalTools::run("exiftool", {"-j", "-n", "-G1", "-ICC_Profile:all", jpegFile})).array().first().toObject();
        EXPECT_EQ(profile.ColorSpace, raw["ICC-header:ColorSpaceData"].toString());
        EXPECT_EQ(profile.PCS, raw["ICC-header:ProfileConnectionSpace"].toString());
        EXPECT_EQ(profile.PreferredCMMType, raw["ICC-header:ProfileCMMType"].toString().leftJustified(4, QLatin1Char(' ')));
        EXPECT_EQ(profile.ProfileDevice.isEmpty(), false);
        EXPECT_EQ(QString::number(profile.ProfileVersion, 'f', 1), oracle["ICC-header:ProfileVersion"].toString().left(3));
        EXPECT_EQ(profile.CreatedDate.toString("yyyy:MM:dd HH:mm:ss"), oracle["ICC-header:ProfileDateTime"].toString());
        // exiftool lists every language of a multi-localised text in record
        // order; ours is the first record's, its bytes unconverted.
        const QString description = QString::fromUtf8(
            ExternalTools::run("exiftool", {"-a", "-s3", "-ICC_Profile:ProfileDescription", jpegFile})).section('\n', 0, 0);
        QString ours = meta.ColorProfile->StringValue("desc");
        if (profile.Value("desc", 1).toBytes().startsWith("mluc")) {
            QStringDecoder utf16(QStringDecoder::Utf16BE);
            ours = utf16.decode(ours.toLatin1());
        }
        EXPECT_EQ(ours, description);
        ++compared;
    }
    EXPECT_GE(compared, 4);
    EXPECT_GE(chunked, 1) << "a profile longer than one segment";
}
