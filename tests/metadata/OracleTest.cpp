// Our reader beside exiftool on the same fixtures (skipped without exiftool).
// Intended differences: exiftool names tags and converts values; the
// comparison is on raw numbers (-n) and bytes.
#include "metadata/ExposedMetaData.h"
#include "metadata/MetadataFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace MetadataFixtures;

namespace {
QByteArray run(const QStringList& arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable("exiftool"), arguments);
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

QJsonObject tagsOf(const QString& file)
{
    const QJsonArray all = QJsonDocument::fromJson(run({"-j", "-n", "-G1", "-a", file})).array();
    return all.isEmpty() ? QJsonObject() : all.first().toObject();
}
} // namespace

TEST(Oracle, ExiftoolReadsTheSameTagsValuesProfileAndFrame)
{
    if (QStandardPaths::findExecutable("exiftool").isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    QTemporaryDir dir;
    const QByteArray profile = iccProfile("RGB", 70000);
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "II" : "MM");
        TiffWriter t(little);
        const quint32 exif = t.addDirectory({t.asciiEntry(0x9003, "2022:08:09 10:11:12"), {0x829A, 5, 1, t.rational(1, 250)},
                                             {0x9201, 10, 1, t.u32(quint32(-8)) + t.u32(1)}, {0x8827, 3, 1, t.u16(400)}});
        t.setFirstDirectory(t.addDirectory({t.asciiEntry(0x010F, "Maker"), t.shortEntry(0x0112, 8), t.longEntry(0x8769, exif),
                                            {0x011A, 5, 1, t.rational(300, 1)}}));
        const QString file = dir.filePath(little ? "ii.jpg" : "mm.jpg");
        ASSERT_TRUE(writeFile(file, jpeg({exifSegment(t.bytes()), iccSegment(1, 2, profile.left(40000)),
                                          iccSegment(2, 2, profile.mid(40000)),
                                          xmpSegment(xmpPacket("<dc:creator><rdf:Seq><rdf:li>Ann</rdf:li></rdf:Seq></dc:creator>")),
                                          segment(0xED, QByteArray("Photoshop 3.0\0", 14)
                                                            + photoshopResource(0x0404, iptcRecord(5, "Object")))},
                                         1234, 567)));
        ExposedMetaData meta;
        meta.ReadFile(file, false);
        const QJsonObject oracle = tagsOf(file);
        ASSERT_TRUE(meta.TIFFData && meta.ExifData && meta.ColorProfile && meta.IPTCData);
        EXPECT_EQ(oracle["IFD0:Orientation"].toInt(), meta.TIFFData->Orientation());
        EXPECT_EQ(oracle["IFD0:Make"].toString(), meta.TIFFData->Value("010F", 1).toString());
        EXPECT_EQ(oracle["IFD0:XResolution"].toDouble(), meta.TIFFData->XResolution()->Value());
        EXPECT_EQ(oracle["ExifIFD:DateTimeOriginal"].toString(), meta.ExifData->Value("9003", 1).toString());
        EXPECT_DOUBLE_EQ(oracle["ExifIFD:ExposureTime"].toDouble(), meta.ExifData->Value("829A", 1).rational()->Value());
        EXPECT_EQ(meta.ExifData->Value("9201", 1).rational()->Value(), -8.0);
        EXPECT_EQ(oracle["ExifIFD:ISO"].toInt(), meta.ExifData->Value("8827", 1).toInteger());
        EXPECT_EQ(oracle["File:ImageWidth"].toInt(), meta.ImageSummary->Width);
        EXPECT_EQ(oracle["File:ImageHeight"].toInt(), meta.ImageSummary->Height);
        EXPECT_EQ(oracle["XMP-dc:Creator"].toString(), meta.TIFFData->Value("013B", 1).toString());
        EXPECT_EQ(oracle["IPTC:ObjectName"].toString(), meta.IPTCData->Value("5", 1).toString());
        EXPECT_EQ(run({"-b", "-ICC_Profile", file}), meta.ColorProfile->RawData) << "the joined profile, byte for byte";
    }

    // TIFF, PNG and Photoshop files.
    TiffWriter t(false);
    t.setFirstDirectory(t.addDirectory({t.longEntry(0x0100, 300), t.longEntry(0x0101, 200), t.shortEntry(0x0102, 8),
                                        t.shortEntry(0x0106, 2), t.shortEntry(0x0112, 3)}));
    const QString tiff = dir.filePath("a.tif");
    ASSERT_TRUE(writeFile(tiff, t.bytes()));
    ExposedMetaData tiffMeta;
    tiffMeta.ReadFile(tiff, false);
    const QJsonObject tiffOracle = tagsOf(tiff);
    EXPECT_EQ(tiffOracle["IFD0:ImageWidth"].toInt(), tiffMeta.ImageSummary->Width);
    EXPECT_EQ(tiffOracle["IFD0:ImageHeight"].toInt(), tiffMeta.ImageSummary->Height);
    EXPECT_EQ(tiffOracle["IFD0:Orientation"].toInt(), tiffMeta.TIFFData->Orientation());

    const QString psdFile = dir.filePath("a.psd");
    ASSERT_TRUE(writeFile(psdFile, psd(photoshopResource(0x040F, iccProfile("CMYK")), 4)));
    ExposedMetaData psdMeta;
    psdMeta.ReadFile(psdFile, false);
    const QJsonObject psdOracle = tagsOf(psdFile);
    EXPECT_EQ(psdOracle["Photoshop:ImageWidth"].toInt(), psdMeta.ImageSummary->Width);
    EXPECT_EQ(psdOracle["Photoshop:ImageHeight"].toInt(), psdMeta.ImageSummary->Height);
    EXPECT_EQ(run({"-b", "-ICC_Profile", psdFile}), psdMeta.ColorProfile->RawData);
}

// The camera photographs and corrupt files that come with Debian's goexif
// package (skipped when it or exiftool is not installed).
TEST(Oracle, CameraPhotographsReadAsExiftoolReadsThem)
{
    const QDir samples("/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples");
    if (!samples.exists() || QStandardPaths::findExecutable("exiftool").isEmpty())
        GTEST_SKIP() << "golang-github-rwcarlsen-goexif-dev or exiftool is not installed";
    // One exiftool run for the whole folder.
    QHash<QString, QJsonObject> oracles;
    const QJsonArray all = QJsonDocument::fromJson(run({"-j", "-n", "-G1", "-a", "-ext", "jpg", samples.path()})).array();
    for (const QJsonValue& entry : all)
        oracles.insert(QFileInfo(entry.toObject()["SourceFile"].toString()).fileName(), entry.toObject());
    const auto text = [](const MetaValue& value) {
        QByteArray bytes = value.toBytes();
        const qsizetype end = bytes.indexOf('\0'); // exiftool ends a text at its first NUL
        return QString::fromLatin1(end < 0 ? bytes : bytes.left(end)).trimmed();
    };
    int compared = 0;
    for (const QString& name : samples.entryList({"*.jpg"}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        const QString file = samples.filePath(name);
        ExposedMetaData meta;
        meta.ReadFile(file, false);
        const QJsonObject oracle = oracles.value(name);
        ASSERT_TRUE(meta.ImageSummary);
        // An intended difference: on a JPEG format error (most of these
        // samples are cut after their EXIF segment) exiftool reports no
        // tags, while the reader keeps the blocks it read before the fault.
        if (oracle["ExifTool:Warning"].toString().contains("JPEG format error")) {
            EXPECT_TRUE(meta.TIFFData);
            continue;
        }
        EXPECT_EQ(oracle["File:ImageWidth"].toInt(), meta.ImageSummary->Width);
        EXPECT_EQ(oracle["File:ImageHeight"].toInt(), meta.ImageSummary->Height);
        if (!meta.TIFFData)
            continue;
        EXPECT_EQ(oracle["IFD0:Orientation"].toInt(), meta.TIFFData->Orientation());
        if (meta.TIFFData->ValueCount("010F")) {
            EXPECT_EQ(oracle["IFD0:Make"].toVariant().toString(), text(meta.TIFFData->Value("010F", 1)));
        }
        if (meta.ExifData && meta.ExifData->ValueCount("9003") && oracle.contains("ExifIFD:DateTimeOriginal")) {
            EXPECT_EQ(oracle["ExifIFD:DateTimeOriginal"].toString(), text(meta.ExifData->Value("9003", 1)));
        }
        ++compared;
    }
    EXPECT_GT(compared, 0);

    QElapsedTimer clock;
    clock.start();
    const QDir corrupt("/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/corrupt");
    for (const QString& name : corrupt.entryList({"*.jpg"}, QDir::Files)) {
        ExposedMetaData meta;
        meta.ReadFile(corrupt.filePath(name), false);
        EXPECT_TRUE(meta.ImageSummary) << name.toStdString();
    }
    EXPECT_LT(clock.elapsed(), 5000) << "corrupt files end at once";
}
