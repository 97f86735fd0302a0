#include "metadata/ExposedMetaData.h"
#include "metadata/MetadataFixtures.h"
#include "support/TempHome.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace MetadataFixtures;

namespace {
QByteArray cameraTiff(bool little, int orientation)
{
    TiffWriter t(little);
    const quint32 exif = t.addDirectory({t.asciiEntry(0x9003, "2022:08:09 10:11:12")});
    const quint32 ifd0 = t.addDirectory({t.asciiEntry(0x010F, "Camera"), t.shortEntry(0x0112, quint32(orientation)),
                                         t.longEntry(0x8769, exif), t.longEntry(0x0100, 640)});
    t.setFirstDirectory(ifd0);
    return t.bytes();
}

const QByteArray kGoodXmp = xmpPacket("   <dc:creator><rdf:Seq><rdf:li>Ann Example</rdf:li></rdf:Seq></dc:creator>");
} // namespace

TEST(FileWalk, ReadsTheSegmentsOfAJpeg)
{
    const QByteArray profile = iccProfile("RGB", 300);
    struct Case {
        const char* name;
        QList<QByteArray> segments;
        std::function<void(ExposedMetaData&)> check;
    };
    const Case cases[] = {
        {"JFIF, density unit 2", {jfifSegment(2, 118, 72)},
         [](ExposedMetaData& m) {
             ASSERT_TRUE(m.JFIFData);
             EXPECT_EQ(m.JFIFData->Version, 1);
             EXPECT_EQ(m.JFIFData->units, 2);
             EXPECT_EQ(m.ImageSummary->DPI, 118);
         }},
        {"JFXX extension is skipped", {segment(0xE0, QByteArray("JFXX\0\x10", 6) + QByteArray(20, 'x'))},
         [](ExposedMetaData& m) { EXPECT_FALSE(m.JFIFData); EXPECT_EQ(m.ImageSummary->Width, 16); }},
        {"Exif little-endian", {exifSegment(cameraTiff(true, 6))},
         [](ExposedMetaData& m) {
             ASSERT_TRUE(m.TIFFData && m.ExifData);
             EXPECT_EQ(m.TIFFData->Orientation(), 6);
             EXPECT_EQ(m.TIFFHeaderOffSet, 12.0);
             EXPECT_EQ(m.ImageSummary->Width, 16) << "the frame header after the EXIF block wins";
         }},
        {"Exif big-endian", {exifSegment(cameraTiff(false, 8))},
         [](ExposedMetaData& m) { ASSERT_TRUE(m.TIFFData); EXPECT_EQ(m.TIFFData->Orientation(), 8); }},
        {"XMP packet with white space before it", {xmpSegment("\xEF\xBB\xBF  \n" + kGoodXmp)},
         [](ExposedMetaData& m) {
             ASSERT_TRUE(m.XMP && m.TIFFData && m.IPTCData);
             EXPECT_EQ(m.TIFFData->Value("013B", 1).toBytes(), "Ann Example");
             EXPECT_EQ(m.IPTCData->Value("80", 1).toBytes(), "Ann Example");
         }},
        {"malformed XMP", {xmpSegment("<x:xmpmeta><unclosed>"), segment(0xFE, "after")},
         [](ExposedMetaData& m) { EXPECT_FALSE(m.XMP); EXPECT_EQ(m.JPEGComment, "after"); }},
        {"XMP with a document type", {xmpSegment("<!DOCTYPE x [<!ENTITY a \"aaaa\">]>" + kGoodXmp)},
         [](ExposedMetaData& m) { EXPECT_FALSE(m.XMP); }},
        {"other APP1 identifier", {segment(0xE1, QByteArray("http://ns.adobe.com/xmp/extension/\0xyz", 38))},
         [](ExposedMetaData& m) { EXPECT_FALSE(m.XMP); EXPECT_TRUE(m.OtherMarker.isEmpty()); }},
        {"ICC profile in one chunk", {iccSegment(1, 1, profile)},
         [&profile](ExposedMetaData& m) {
             ASSERT_TRUE(m.ColorProfile);
             EXPECT_EQ(m.ColorProfile->RawData, profile);
             EXPECT_EQ(m.ColorProfile->Stored, "In FFE2 marker");
             EXPECT_EQ(m.ColorProfile->ColorSpace, "RGB ");
             EXPECT_TRUE(m.OtherMarker.isEmpty());
         }},
        {"ICC profile in three chunks out of order",
         {iccSegment(2, 3, profile.mid(100, 100)), iccSegment(3, 3, profile.mid(200)), iccSegment(1, 3, profile.left(100))},
         [&profile](ExposedMetaData& m) {
             ASSERT_TRUE(m.ColorProfile);
             EXPECT_EQ(m.ColorProfile->RawData, profile) << "joined by sequence number";
             EXPECT_EQ(m.ColorProfile->MaxParts, 3);
         }},
        {"ICC chunks replace a TIFF profile",
         [&profile] {
             TiffWriter t(true);
             t.setFirstDirectory(t.addDirectory({t.bytesEntry(0x8773, 7, iccProfile("CMYK"))}));
             return QList<QByteArray>{exifSegment(t.bytes()), iccSegment(1, 1, profile)};
         }(),
         [&profile](ExposedMetaData& m) {
             ASSERT_TRUE(m.ColorProfile);
             EXPECT_EQ(m.ColorProfile->RawData, profile);
             EXPECT_EQ(m.ColorProfile->ColorSpace, "RGB ");
         }},
        {"incomplete ICC profile", {iccSegment(1, 2, profile.left(100))},
         [](ExposedMetaData& m) { EXPECT_FALSE(m.ColorProfile); }},
        {"APP13 with IPTC, a second one skipped",
         {segment(0xED, QByteArray("Photoshop 3.0\0", 14) + photoshopResource(0x0404, iptcRecord(120, "Caption"))),
          segment(0xED, QByteArray("Photoshop 3.0\0", 14) + photoshopResource(0x0404, iptcRecord(120, "Other")))},
         [](ExposedMetaData& m) {
             ASSERT_TRUE(m.Photoshop && m.IPTCData);
             ASSERT_EQ(m.IPTCData->ValueCount("120"), 1);
             EXPECT_EQ(m.IPTCData->Value("120", 1).toBytes(), "Caption");
         }},
        {"APP13 of length zero", {QByteArray("\xFF\xED\x00\x00", 4)},
         [](ExposedMetaData& m) { EXPECT_FALSE(m.Photoshop); EXPECT_EQ(m.ImageSummary->Width, 16); }},
        {"APP14 Adobe", {segment(0xEE, QByteArray("Adobe\x00\x64\x80\x00\x00\x00\x02", 12))},
         [](ExposedMetaData& m) {
             ASSERT_TRUE(m.DCT);
             EXPECT_EQ(m.DCT->Kind, "Adobe");
             EXPECT_EQ(m.DCT->Version, 100);
             EXPECT_EQ(m.DCT->EncoderUsed, -32768) << "a signed word";
             EXPECT_EQ(m.DCT->ColorTransformationCode, 2);
         }},
        {"two comments in Mac OS Roman", {segment(0xFE, "first"), segment(0xFE, "Caf\x8E \xA5")},
         [](ExposedMetaData& m) { EXPECT_EQ(m.JPEGComment, QString::fromUtf8("Caf\xC3\xA9 \xE2\x80\xA2")); }},
        {"other segments kept raw", {segment(0xE2, QByteArray("FPXR\0abc", 8)), segment(0xEC, "Ducky12345"), segment(0xEF, {})},
         [](ExposedMetaData& m) {
             ASSERT_EQ(m.OtherMarker.size(), 2);
             EXPECT_EQ(m.OtherMarker.at(0), QByteArray("\xFF\xE2\0FPXR\0abc\0", 12));
             EXPECT_EQ(m.OtherMarker.at(1).size(), 14);
             EXPECT_EQ(m.OtherMarker.at(1).left(2), QByteArray("\xFF\xEC"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExposedMetaData meta;
        meta.ReadBuffer(jpeg(c.segments));
        ASSERT_TRUE(meta.ImageSummary);
        EXPECT_EQ(meta.ImageSummary->FileFormat, "JPEG");
        EXPECT_EQ(meta.ImageSummary->Height, 8);
        EXPECT_EQ(meta.ImageSummary->ColorSpace, "RGB");
        c.check(meta);
    }
}

// The TIFF data of a JPEG's EXIF segment is read within that segment: a
// directory that claims more entries than the segment holds, or that lies
// past its end, is read as the damage it is, never from the bytes of the
// segments after it (here comments holding what reads as orientation
// entries, enough of them for every claimed entry to fit in the file). The
// reader says why it stopped; the same structure whole reads as before.
TEST(FileWalk, AnExifSegmentsDirectoriesAreReadWithinTheSegment)
{
    TiffWriter t(true);
    const quint32 ifd0 = t.addDirectory({t.shortEntry(0x0112, 6), t.asciiEntry(0x0110, "Cam")});
    t.setFirstDirectory(ifd0);
    const QByteArray whole = t.bytes();
    QByteArray claimsMore = whole;
    claimsMore.replace(int(ifd0), 2, t.u16(0x7FFF));
    QByteArray liesPast = whole;
    liesPast.replace(4, 4, t.u32(0x10000));
    // Orientation 3 entries, 12 bytes each, filling comment segments.
    QByteArray entries;
    while (entries.size() < 65520)
        entries += t.u16(0x0112) + t.u16(3) + t.u32(1) + t.u16(3) + t.u16(0);
    QList<QByteArray> after;
    for (int i = 0; i < 8; ++i)
        after << segment(0xFE, QByteArray(4, '\0') + entries);
    const struct {
        const char* what;
        QByteArray tiff;
        int orientation; // 0: no first directory read
        QString stop;
    } cases[] = {
        {"read whole", whole, 6, QString()},
        {"32767 entries claimed", claimsMore, 0,
         QStringLiteral("the first image directory claims 32767 entries where there is room for 2")},
        {"the first directory past the segment's end", liesPast, 0,
         QStringLiteral("the first image directory lies past the end of the data")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExposedMetaData meta;
        const QByteArray file = jpeg(QList<QByteArray>{exifSegment(c.tiff)} + after);
        ASSERT_GT(file.size(), 12 * 0x7FFF + 100);
        meta.ReadBuffer(file);
        EXPECT_EQ(bool(meta.TIFFData), c.orientation != 0);
        if (meta.TIFFData)
            EXPECT_EQ(meta.TIFFData->Orientation(), c.orientation);
        EXPECT_EQ(meta.directoryStop(), c.stop);

        ExposedMetaData block;
        EXPECT_EQ(block.ReadExifBlock(QByteArray("Exif\0\0", 6) + c.tiff), c.orientation != 0);
        EXPECT_EQ(block.directoryStop(), c.stop);
    }
    ExposedMetaData noHeader;
    EXPECT_FALSE(noHeader.ReadExifBlock(QByteArray("Exif\0\0XX\0*", 10)));
    EXPECT_EQ(noHeader.directoryStop(), QStringLiteral("no TIFF header"));
}

TEST(FileWalk, FrameHeadersNameTheirColourSpace)
{
    const std::pair<int, const char*> cases[] = {{1, "Grayscale"}, {3, "RGB"}, {4, "CMYK"}, {2, "Unknown value in FFC0: 2"}};
    for (const auto& [components, space] : cases) {
        ExposedMetaData meta;
        meta.ReadBuffer(jpeg({}, 40000, 9, components));
        EXPECT_EQ(meta.ImageSummary->ColorSpace, space);
        EXPECT_EQ(meta.ImageSummary->Width, 40000);
    }
}

TEST(FileWalk, ReadsTiffDngAndCr2Files)
{
    struct Case {
        const char* name;
        bool little;
        const char* fileName;
        bool dng;
        const char* format;
    };
    const Case cases[] = {
        {"little-endian TIFF", true, "a.tif", false, "TIFF"},
        {"big-endian TIFF", false, "a.TIFF", false, "TIFF"},
        {"DNG", true, "a.dng", true, "Adobe DNG"},
        {"CR2 by its name", true, "IMG_0001.cr2", true, "Canon CR2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffWriter t(c.little);
        const quint32 sub = t.addDirectory({t.longEntry(0x00FE, 0), t.longEntry(0x0100, 6000), t.longEntry(0x0101, 4000),
                                            t.shortEntry(0x0102, 16), t.shortEntry(0x0106, 32892)});
        QList<Entry> main = {t.longEntry(0x00FE, c.dng ? 1 : 0), t.longEntry(0x0100, 256), t.longEntry(0x0101, 171),
                             t.shortEntry(0x0102, 8), t.shortEntry(0x0106, 2), {0x011A, 5, 1, t.rational(118, 1)},
                             t.shortEntry(0x0128, 3), t.longEntry(0x014A, sub)};
        if (c.dng)
            main.append({0xC612, 1, 4, QByteArray("\1\4\0\0", 4)});
        t.setFirstDirectory(t.addDirectory(main));
        QTemporaryDir dir;
        const QString path = dir.filePath(c.fileName);
        ASSERT_TRUE(writeFile(path, t.bytes()));
        ExposedMetaData meta;
        meta.ReadFile(path, false);
        ASSERT_TRUE(meta.ImageSummary && meta.TIFFData);
        EXPECT_EQ(meta.ImageSummary->FileFormat, c.format);
        if (c.dng) {
            EXPECT_EQ(meta.ImageSummary->Width, 6000) << "the full-size sub-directory";
            EXPECT_EQ(meta.ImageSummary->Depth, 16);
        } else {
            EXPECT_EQ(meta.ImageSummary->Width, 256);
            EXPECT_EQ(meta.ImageSummary->ColorSpace, "RGB");
            EXPECT_EQ(meta.ImageSummary->DPI, 299) << "118 per cm";
        }
        EXPECT_EQ(meta.MyFile, path);
    }
}

TEST(FileWalk, TiffHeadersWithOtherMagicNumbers)
{
    for (const auto& [magic, error] : {std::pair{42, 0}, std::pair{85, 0}, std::pair{43, 2}}) {
        TiffWriter t(true, quint16(magic));
        t.setFirstDirectory(t.addDirectory({t.shortEntry(0x0112, 1)}));
        ExposedMetaData meta;
        meta.ReadBuffer(t.bytes());
        EXPECT_EQ(meta.ErrorID, error);
        EXPECT_EQ(bool(meta.TIFFData), error == 0);
        if (error) {
            EXPECT_EQ(meta.ErrorMessage, "A non standard TIFF header");
        }
    }
}

TEST(FileWalk, ReadsPngHeaderAndXmpChunk)
{
    QByteArray header = be32(640) + be32(480);
    header.append(char(8));
    header.append(char(6));
    header += QByteArray(3, '\0');
    const QByteArray itxt = QByteArray("XML:com.adobe.xmp\0\0\0\0\0", 22) + kGoodXmp;
    ExposedMetaData meta;
    meta.ReadBuffer(png({pngChunk("IHDR", header), pngChunk("tEXt", "Comment\0x"), pngChunk("iTXt", itxt)}));
    EXPECT_EQ(meta.ImageSummary->FileFormat, "PNG");
    EXPECT_EQ(meta.ImageSummary->Width, 640);
    EXPECT_EQ(meta.ImageSummary->ColorSpace, "RGB");
    ASSERT_TRUE(meta.TIFFData);
    EXPECT_EQ(meta.TIFFData->Value("013B", 1).toBytes(), "Ann Example");

    ExposedMetaData cut; // a chunk running past the end ends the reading
    cut.ReadBuffer(png({pngChunk("IHDR", header)}).left(20) + be32(0x7FFFFFFF) + "iTXt");
    EXPECT_EQ(cut.ImageSummary->FileFormat, "PNG");
}

TEST(FileWalk, ReadsPhotoshopFiles)
{
    const QByteArray profile = iccProfile("CMYK");
    QByteArray thumbnail(28, 't');
    thumbnail += "JPEGBYTES";
    const QByteArray resources = photoshopResource(0x040F, profile) + photoshopResource(0x0409, thumbnail, "name")
        + photoshopResource(0x0421, "12345") + photoshopResource(0x0404, iptcRecord(5, "Object"));
    ExposedMetaData meta;
    meta.ReadBuffer(psd(resources, 4, 1, QByteArray(768, 'c')));
    EXPECT_EQ(meta.ImageSummary->FileFormat, "Photoshop");
    EXPECT_EQ(meta.ImageSummary->ColorSpace, "CMYK");
    EXPECT_EQ(meta.ImageSummary->Width, 640);
    EXPECT_EQ(meta.ImageSummary->Height, 480);
    ASSERT_TRUE(meta.ColorProfile && meta.Thumbnail && meta.Photoshop && meta.IPTCData);
    EXPECT_EQ(meta.ColorProfile->Stored, "In PSD");
    EXPECT_EQ(meta.ColorProfile->RawData, profile);
    EXPECT_TRUE(meta.Thumbnail->PhotoShop4Thumbnail);
    EXPECT_EQ(meta.Thumbnail->PictureData(), "JPEGBYTES");
    EXPECT_EQ(meta.Photoshop->Value("0421", 1).toBytes(), "12345");
    EXPECT_EQ(meta.IPTCData->Value("5", 1).toBytes(), "Object");

    ExposedMetaData mode;
    mode.ReadBuffer(psd({}, 6));
    EXPECT_EQ(mode.ImageSummary->ColorSpace, "Unknown");

    ExposedMetaData large; // version 2: no summary, no error
    large.ReadBuffer(psd(resources, 3, 2));
    EXPECT_EQ(large.ImageSummary->FileFormat, "");
    EXPECT_EQ(large.ErrorID, 0);
    EXPECT_FALSE(large.Photoshop);
}

TEST(FileWalk, ErrorsMissingFilesAndTheDesktopLog)
{
    TempHome home;
    QTemporaryDir dir;
    ExposedMetaData meta;
    meta.ReadFile(dir.filePath("missing.jpg"), false);
    EXPECT_EQ(meta.ErrorID, 0);
    EXPECT_FALSE(meta.ImageSummary);

    const QString empty = dir.filePath("empty.jpg");
    ASSERT_TRUE(writeFile(empty, {}));
    std::vector<std::pair<qint64, QString>> reported;
    meta.onError = [&reported](qint64 code, const QString& message) { reported.emplace_back(code, message); };
    meta.ReadFile(empty, false);
    EXPECT_EQ(meta.ErrorID, 1);
    EXPECT_EQ(meta.ErrorMessage, "File is empty.");
    ASSERT_EQ(reported.size(), 1u);

    const QString logPath = QDir(home.desktopDir()).filePath("ImageMetaData.log");
    const QString photo = dir.filePath("photo.jpg");
    ASSERT_TRUE(writeFile(photo, jpeg({exifSegment(cameraTiff(true, 6))})));
    meta.ReadFile(photo, false);
    EXPECT_FALSE(QFile::exists(logPath)) << "nothing is written while logging is off";

    ImageMetaData::setEnableLogging(true);
    meta.ReadFile(photo, false);
    meta.ErrorOccured(9, "Unknown File format.");
    ImageMetaData second;
    second.ReadFile(photo, false);
    ImageMetaData::setEnableLogging(false);
    const QStringList lines = QString::fromUtf8(readFile(logPath)).split('\n');
    EXPECT_TRUE(lines.contains("Reading file: " + photo));
    EXPECT_FALSE(lines.filter(QRegularExpression("^TIFF Data \\(4 tags\\) at \\d+$")).isEmpty());
    EXPECT_TRUE(lines.contains("ERROR: 9 Unknown File format."));
    EXPECT_EQ(lines.filter(QRegularExpression("^Completed in \\d+ Microseconds$")).size(), 2) << "appended across objects";
}
