// The Exif, GPS, interoperability and IPTC stores beside exiv2 and exiftool
// on real files (skipped when the tools or the goexif samples are missing).
// Every entry exiv2 lists under the Exif, GPS and interoperability
// directories must be in our store with the same id, field type, count and
// raw value; IPTC blocks we build must read back in exiftool unchanged.
#include "metadata/ExposedMetaData.h"
#include "metadata/MetadataFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace MetadataFixtures;

namespace {
QByteArray run(const char* tool, const QStringList& arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), arguments);
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

bool haveTools()
{
    return !QStandardPaths::findExecutable("exiv2").isEmpty() && !QStandardPaths::findExecutable("exiftool").isEmpty();
}

int typeCode(const QString& name)
{
    static const QStringList names = {"", "Byte", "Ascii", "Short", "Long", "Rational", "SByte",
                                      "Undefined", "SShort", "SLong", "SRational", "Float", "Double"};
    return int(names.indexOf(name));
}

// Our values of a tag as exiv2 writes them: numbers and rationals separated
// by blanks, bytes as decimal numbers, a text as it is.
QString asExiv2(const TiffDataCoreClass& store, const QString& key, int type)
{
    QStringList parts;
    for (const MetaValue& value : store.Values(key)) {
        if (value.isRational()) {
            const RationalPtr r = value.rational();
            parts << QString::number(qint64(r->numerator)) + "/" + QString::number(qint64(r->denominator));
        } else if (value.isText() && type != 2) {
            for (const char byte : value.toBytes())
                parts << QString::number(uchar(byte));
        } else if (value.isText()) {
            const QByteArray bytes = value.toBytes();
            const qsizetype end = bytes.indexOf('\0');
            parts << QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
        } else {
            parts << QString::number(value.toInteger());
        }
    }
    return parts.join(' ');
}

int valueCountOf(const TiffDataCoreClass& store, const QString& key, int type)
{
    if (type == 1 || type == 2 || type == 6 || type == 7)
        return int(store.Value(key, 1).toBytes().size());
    return store.ValueCount(key);
}

// Compares one file's Exif, GPS and interoperability entries; returns the
// number compared.
int compareWithExiv2(const QString& file)
{
    ExposedMetaData meta;
    meta.ReadFile(file, false);
    static const QRegularExpression line(R"(^0x([0-9a-f]{4}) (\w+)\s+(\S+)\s+(\w+)\s+(\d+)\s*(.*)$)");
    int compared = 0;
    for (const QString& text : QString::fromLatin1(run("exiv2", {"-pv", file})).split('\n')) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        const QString key = m.captured(1).toUpper(), group = m.captured(2);
        TiffDataCoreClass* store = group == "Photo" ? static_cast<TiffDataCoreClass*>(meta.ExifData.get())
                                   : group == "GPSInfo" ? static_cast<TiffDataCoreClass*>(meta.GPSData.get())
                                   : group == "Iop"     ? static_cast<TiffDataCoreClass*>(meta.Interoperability.get())
                                                        : nullptr;
        // The pointers and the maker note are followed or kept apart.
        if (group != "Photo" && group != "GPSInfo" && group != "Iop")
            continue;
        if (key == "A005" || key == "927C")
            continue;
        SCOPED_TRACE((group + " " + key).toStdString());
        if (!store || !store->hasKey(key)) {
            ADD_FAILURE() << "missing from our store";
            continue;
        }
        const int type = typeCode(m.captured(4));
        const int count = m.captured(5).toInt();
        EXPECT_EQ(store->TagType(key), type);
        const int ours = valueCountOf(*store, key, type);
        if (type == 2)
            EXPECT_TRUE(ours == count || ours + 1 == count) << ours << " of " << count;
        else
            EXPECT_EQ(ours, count);
        QString expected = m.captured(6);
        QString actual = asExiv2(*store, key, type);
        if (expected.startsWith("charset=")) {
            // exiv2 decodes comments: compare the text after the code.
            expected = expected.section(' ', 1);
            actual = QString::fromLatin1(store->Value(key, 1).toBytes().mid(8));
        }
        if (type == 2) {
            expected = expected.trimmed();
            actual = actual.trimmed();
        }
        EXPECT_EQ(actual.toStdString(), expected.toStdString());
        EXPECT_NO_THROW((void)store->StringValue(key));
        ++compared;
    }
    return compared;
}
} // namespace

TEST(TagOracle, CameraPhotographsEntryByEntry)
{
    const QDir samples("/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples");
    if (!samples.exists() || !haveTools())
        GTEST_SKIP() << "golang-github-rwcarlsen-goexif-dev, exiv2 or exiftool is not installed";
    int compared = 0;
    for (const QString& name : samples.entryList({"*.jpg"}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        compared += compareWithExiv2(samples.filePath(name));
    }
    EXPECT_GT(compared, 80);
}

TEST(TagOracle, ValuesWrittenByExiftool)
{
    if (!haveTools())
        GTEST_SKIP() << "exiv2 or exiftool is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath("given.jpg");
    ASSERT_TRUE(writeFile(file, jpeg({jfifSegment(1, 72, 72)}, 32, 16)));
    run("exiftool", {"-q", "-overwrite_original", "-GPSVersionID=2.2.0.0", "-GPSLatitude=49.5034", "-GPSLatitudeRef=N",
                     "-GPSLongitude=5.25", "-GPSLongitudeRef=W", "-GPSAltitude=123.45", "-GPSAltitudeRef#=1",
                     "-GPSTimeStamp=10:11:12", "-GPSSpeedRef#=K", "-GPSDateStamp=2020:01:02", "-GPSMeasureMode#=3",
                     "-GPSProcessingMethod=GPS", "-ExposureTime=1/250", "-FNumber=2.8", "-ISO=200", "-ExifIFD:Flash#=25",
                     "-ExposureCompensation=-0.33", "-ColorSpace#=1", "-UserComment=Hello there",
                     "-DateTimeOriginal=2019:02:15 08:05:09", "-InteropIndex#=R98", "-SubjectArea=10 20 30 40",
                     "-IPTC:Keywords=sea", "-IPTC:Keywords=sky", "-IPTC:Caption-Abstract=A caption",
                     "-IPTC:By-line=Ann", "-IPTC:City=Ghent", file});
    EXPECT_GT(compareWithExiv2(file), 20);

    ExposedMetaData meta;
    meta.ReadFile(file, false);
    ASSERT_TRUE(meta.IPTCData && meta.ExifData && meta.GPSData);
    const QJsonObject oracle = QJsonDocument::fromJson(run("exiftool", {"-j", "-n", "-G1", "-IPTC:all", file})).array().first().toObject();
    EXPECT_EQ(oracle["IPTC:Caption-Abstract"].toString(), meta.IPTCData->Caption());
    EXPECT_EQ(oracle["IPTC:By-line"].toString(), meta.IPTCData->Byline());
    EXPECT_EQ(oracle["IPTC:City"].toString(), meta.IPTCData->City());
    ASSERT_TRUE(meta.IPTCData->Keywords());
    EXPECT_EQ(meta.IPTCData->Keywords()->size(), 2);
    EXPECT_EQ(oracle["IPTC:Keywords"].toArray().size(), 2);
    // A few readable texts of what exiftool wrote.
    EXPECT_EQ(meta.ExifData->StringValue("9209"), "Flash Fired, Auto Mode");
    EXPECT_EQ(meta.ExifData->StringValue("9286"), "Hello there");
    EXPECT_EQ(meta.GPSData->StringValue("0000"), "2.2.0.0");
    EXPECT_EQ(meta.GPSData->StringValue("0005"), "Sea level reference (negative value)");
    EXPECT_EQ(meta.GPSData->StringValue("000C"), "Kilometers per hour");
    EXPECT_EQ(meta.Interoperability ? meta.Interoperability->InteroperabilityIndex() : QByteArray(), "R98");
}

TEST(TagOracle, IptcBlocksWeBuildReadBackInExiftool)
{
    if (QStandardPaths::findExecutable("exiftool").isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    QTemporaryDir dir;
    for (const qint64 encoding : {0, 1}) {
        SCOPED_TRACE(encoding);
        IPTCDataObject store;
        store.useEncoding = encoding;
        store.setObjectName(QStringLiteral("Title"));
        store.setKeywords({MetaValue::text(QStringLiteral("sea")), MetaValue::text(QStringLiteral("sky"))});
        store.setCaption(QString(300, QLatin1Char('c')));
        store.setCity(QString::fromUtf8("Z\u00FCrich"));
        store.setHeadline(QString());
        const QString file = dir.filePath(QStringLiteral("built%1.jpg").arg(encoding));
        ASSERT_TRUE(writeFile(file, jpeg({segment(0xED, QByteArray("Photoshop 3.0\0", 14)
                                                            + photoshopResource(0x0404, store.asRawData()))})));
        const QJsonObject oracle =
            QJsonDocument::fromJson(run("exiftool", {"-j", "-G1", "-charset", "iptc=UTF8", "-IPTC:all", file})).array().first().toObject();
        EXPECT_EQ(oracle["IPTC:ApplicationRecordVersion"].toInt(), 2);
        EXPECT_EQ(oracle["IPTC:ObjectName"].toString(), "Title");
        EXPECT_EQ(oracle["IPTC:Keywords"].toArray(), QJsonArray({"sea", "sky"}));
        EXPECT_EQ(oracle["IPTC:Caption-Abstract"].toString(), QString(300, QLatin1Char('c')));
        EXPECT_EQ(oracle["IPTC:City"].toString(), encoding == 1 ? QString::fromUtf8("Z\u00FCrich") : QStringLiteral("Z?rich"));
        EXPECT_TRUE(oracle.contains("IPTC:Headline"));
        // And our own reader reads it back the same.
        ExposedMetaData meta;
        meta.ReadFile(file, false);
        ASSERT_TRUE(meta.IPTCData);
        meta.IPTCData->useEncoding = encoding;
        EXPECT_EQ(meta.IPTCData->asRawData(), store.asRawData());
    }
}
