// TIFF directories as we read them beside exiv2 (-pv) and tiffdump: TIFFs
// from GraphicsMagick in both byte orders, given DNG, Windows text, rating
// and orientation tags by exiftool, and goexif's camera JPEGs.
#include "ExternalTools.h"
#include "metadata/ExposedMetaData.h"
#include "metadata/MetadataFixtures.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace MetadataFixtures;

namespace {

struct OracleTag {
    int type = 0;
    qint64 count = 0;
    QString values;
};

int typeCode(const QString& name)
{
    static const QStringList names = {"",      "Byte",   "Ascii",     "Short", "Long",  "Rational", "SByte",
                                      "Undefined", "SShort", "SLong", "SRational", "Float", "Double"};
    return int(names.indexOf(name));
}

// exiv2's lines of one group: "0x0112 Image  Orientation  Short  1  6".
QHash<QString, OracleTag> exiv2Group(const QByteArray& output, const QString& group)
{
    QHash<QString, OracleTag> tags;
    static const QRegularExpression line(R"(^0x([0-9a-f]{4})\s+(\S+)\s+\S+\s+(\S+)\s+(\d+)\s*(.*)$)");
    for (const QByteArray& raw : output.split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(raw));
        if (m.hasMatch() && m.captured(2) == group)
            tags.insert(m.captured(1).toUpper(), {typeCode(m.captured(3)), m.captured(4).toLongLong(), m.captured(5)});
    }
    return tags;
}

// tiffdump's entries of the first directory: "Name (274) SHORT (3) 1<6>".
QHash<QString, OracleTag> tiffdumpFirstDirectory(const QByteArray& output)
{
    QHash<QString, OracleTag> tags;
    static const QRegularExpression line(R"(^\S+ \((\d+|0x[0-9a-f]+)\) \S+ \((\d+)\) (\d+)<)");
    int directories = 0;
    for (const QByteArray& raw : output.split('\n')) {
        if (raw.startsWith("Directory "))
            ++directories;
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(raw));
        if (directories == 1 && m.hasMatch())
            tags.insert(QStringLiteral("%1").arg(m.captured(1).toUInt(nullptr, 0), 4, 16, QLatin1Char('0')).toUpper(),
                        {m.captured(2).toInt(), m.captured(3).toLongLong(), {}});
    }
    return tags;
}

// Our values as exiv2 prints them.
QString exiv2Text(const MetaValueList& values, int type)
{
    QStringList parts;
    for (const MetaValue& value : values) {
        if (value.isRational())
            parts.append(QStringLiteral("%1/%2").arg(qint64(value.rational()->numerator)).arg(qint64(value.rational()->denominator)));
        else if (value.isText() && type == 2)
            parts.append(QString::fromLatin1(value.toBytes()).section(QChar(0), 0, 0)); // exiv2 ends a text at NUL
        else if (value.isText())
            for (const char byte : value.toBytes())
                parts.append(QString::number(type == 6 ? int(qint8(byte)) : int(uchar(byte))));
        else
            parts.append(QString::number(value.toInteger()));
    }
    return parts.join(QLatin1Char(' '));
}

// The tags the reader follows or hands elsewhere instead of storing.
const QStringList kNotStored = {"8769", "8825", "A005", "8773", "83BB", "927C", "8649", "014A"};

void compareWithExiv2(TIFFDataObject& store, const QHash<QString, OracleTag>& oracle, const QString& what)
{
    SCOPED_TRACE(what.toStdString());
    for (auto it = oracle.begin(); it != oracle.end(); ++it) {
        if (kNotStored.contains(it.key()))
            continue;
        const QString& key = it.key();
        ASSERT_TRUE(store.hasKey(key)) << key.toStdString();
        EXPECT_EQ(store.TagType(key), it->type) << key.toStdString();
        const MetaValueList& values = store.Values(key);
        const bool oneString = it->type == 1 || it->type == 2 || it->type == 6 || it->type == 7;
        EXPECT_EQ(values.size(), oneString ? 1 : it->count) << key.toStdString();
        if (it->type == 2) {
            EXPECT_EQ(exiv2Text(values, 2).trimmed(), it->values.trimmed()) << key.toStdString();
        } else if (it->type != 11 && it->type != 12) {
            EXPECT_EQ(exiv2Text(values, it->type), it->values) << key.toStdString();
        }
    }
}

} // namespace

TEST(TiffOracle, GraphicsMagickAndExiftoolTiffsReadAsExiv2AndTiffdumpShowThem)
{
    const QString absent = ExternalTools::missing({"gm", "exiftool", "exiv2", "tiffdump"});
    if (!absent.isEmpty())
        GTEST_SKIP() << "not installed: " << absent.toStdString();
    QTemporaryDir dir;
    for (const char* endian : {"LSB", "MSB"}) {
        const QString file = dir.filePath(QStringLiteral("%1.tif").arg(endian));
        ExternalTools::run("gm", {"convert", "-size", "96x64", "gradient:red-blue", "-type", "TrueColor", "-depth", "8",
                                  "-endian", endian, "-units", "PixelsPerInch", "-density", "300x300", file});
        ExternalTools::run("exiftool", {"-q", "-overwrite_original", "-DNGVersion=1.4.0.0", "-XPTitle=T\u00EFtle",
                                        "-XPComment=A comment", "-XPAuthor=Ann", "-IFD0:Rating=4", "-Orientation#=6",
                                        "-Make=Maker", "-ModifyDate=2019:05:04 10:20:30", file});
        ExposedMetaData meta;
        meta.ReadFile(file, false);
        ASSERT_TRUE(meta.TIFFData) << endian;
        TIFFDataObject& tiff = *meta.TIFFData;
        compareWithExiv2(tiff, exiv2Group(ExternalTools::run("exiv2", {"-pv", file}), "Image"), file);

        const QHash<QString, OracleTag> dumped = tiffdumpFirstDirectory(ExternalTools::run("tiffdump", {file}));
        ASSERT_FALSE(dumped.isEmpty());
        for (auto it = dumped.begin(); it != dumped.end(); ++it) {
            EXPECT_TRUE(tiff.hasKey(it.key())) << it.key().toStdString();
            EXPECT_EQ(tiff.TagType(it.key()), it->type) << it.key().toStdString();
        }
        EXPECT_EQ(tiff.Count(), dumped.size());

        // The typed properties over what the tools wrote.
        EXPECT_EQ(meta.ImageSummary->FileFormat, "Adobe DNG") << "a DNG version makes the file a DNG";
        EXPECT_EQ(tiff.DNGVersion().toLatin1(), QByteArray("\1\4\0\0", 4));
        EXPECT_EQ(tiff.WindowsTitle(), QString::fromUtf8("T\u00EFtle") + QChar(0));
        EXPECT_EQ(tiff.StringValue("9C9D"), QString("Ann") + QChar(0));
        EXPECT_EQ(tiff.WindowsRating(), 4);
        EXPECT_EQ(tiff.Orientation(), 6);
        EXPECT_EQ(tiff.StringValue("0112"), "90 deg CCW");
        EXPECT_EQ(tiff.Make(), "Maker");
        EXPECT_EQ(tiff.DateTime(), QDateTime(QDate(2019, 5, 4), QTime(10, 20, 30)));
        EXPECT_EQ(tiff.XResolution()->Value(), 300.0);
        EXPECT_EQ(tiff.ImageWidth(), 96.0);
        EXPECT_EQ(tiff.SamplesPerPixel(), 3);
        EXPECT_EQ(tiff.StringValue("0106"), "RGB");
        EXPECT_EQ(tiff.StringValue("0102"), "[8, 8, 8]");
        EXPECT_EQ(tiff.StringValue("0128"), "Inch");
    }
}

TEST(TiffOracle, CameraJpegDirectoriesReadAsExiv2ShowsThem)
{
    const QDir samples("/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples");
    const QString absent = ExternalTools::missing({"exiv2"});
    if (!absent.isEmpty() || !samples.exists())
        GTEST_SKIP() << "not installed: exiv2 or golang-github-rwcarlsen-goexif-dev";
    int compared = 0;
    for (const QString& name : samples.entryList({"*.jpg"}, QDir::Files)) {
        const QString file = samples.filePath(name);
        const QByteArray output = ExternalTools::run("exiv2", {"-pv", file});
        const QHash<QString, OracleTag> image = exiv2Group(output, "Image");
        if (image.isEmpty())
            continue; // exiv2 refuses the file (most samples are cut short)
        ExposedMetaData meta;
        meta.ReadFile(file, false);
        ASSERT_TRUE(meta.TIFFData) << name.toStdString();
        compareWithExiv2(*meta.TIFFData, image, name + " IFD0");
        const QHash<QString, OracleTag> thumbnail = exiv2Group(output, "Thumbnail");
        if (!thumbnail.isEmpty()) {
            ASSERT_TRUE(meta.Thumbnail && meta.Thumbnail->TIFFData) << name.toStdString();
            compareWithExiv2(*meta.Thumbnail->TIFFData, thumbnail, name + " IFD1");
        }
        ++compared;
    }
    EXPECT_GT(compared, 0);
}
