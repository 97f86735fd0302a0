#include "metadata/ExposedMetaData.h"
#include "metadata/MetadataFixtures.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace MetadataFixtures;

TEST(DirectorySerialiser, WritesBigEndianDirectoriesWithTheirValues)
{
    TIFFDataObject empty;
    EXPECT_EQ(ExposedMetaData::BlockAsString(empty, 1, 8, 0x01020304), QByteArray::fromHex("000001020304"));

    TIFFDataObject orientation;
    orientation.AddData("0112", 3, MetaValue(6));
    const QByteArray one = ExposedMetaData::BlockAsString(orientation, 1, 8, 0);
    EXPECT_EQ(one, QByteArray::fromHex("0001" "011200030000000100060000" "00000000"));

    TIFFDataObject store;
    store.AddData("0110", 2, MetaValue::text(QByteArray("Camera"), TextEncoding::ASCII));
    store.AddData("0102", 3, MetaValueList{8, 8, 8});
    store.AddData("010F", 2, MetaValue::text(QByteArray("abc"), TextEncoding::ASCII));
    store.AddData("011A", 5, MetaValue::rational(72, 1, false));
    store.AddData("0201", 12, MetaValueList{1, 2});
    store.AddData("0300", 0, MetaValue::bytes("xy"));
    const qint64 at = 8;
    const QByteArray bytes = ExposedMetaData::BlockAsString(store, 1, at, 0);
    EXPECT_EQ(bytes.size(), ExposedMetaData::BlockSize(store, 1));
    const auto entry = [&bytes](int i) { return bytes.mid(2 + 12 * i, 12); };
    const qint64 firstFree = at + 2 + 12 * 6;
    // Entries in ascending tag order.
    EXPECT_EQ(entry(0), QByteArray::fromHex("010200030000000300000056")); // 3 shorts out of line at 86
    EXPECT_EQ(entry(1), QByteArray::fromHex("010F000200000004616263" "00"));
    EXPECT_EQ(entry(2).left(8), QByteArray::fromHex("0110000200000007"));
    EXPECT_EQ(entry(3).left(8), QByteArray::fromHex("011A000500000001"));
    EXPECT_EQ(entry(4), QByteArray::fromHex("0201000C0000000200000000")) << "no bytes for a DOUBLE";
    EXPECT_EQ(entry(5), QByteArray::fromHex("030000070000000278790000")) << "type 0 written as UNDEFINED";
    const auto valueAt = [&](int i, int length) {
        const QByteArray field = entry(i).mid(8, 4);
        const qint64 offset = (qint64(uchar(field[0])) << 24) | (uchar(field[1]) << 16) | (uchar(field[2]) << 8) | uchar(field[3]);
        EXPECT_GE(offset, firstFree + 4);
        return bytes.mid(offset - at, length);
    };
    EXPECT_EQ(valueAt(0, 6), QByteArray::fromHex("000800080008"));
    EXPECT_EQ(valueAt(2, 8), QByteArray("Camera\0\0", 8));
    EXPECT_EQ(valueAt(3, 8), QByteArray::fromHex("0000004800000001"));
    EXPECT_EQ(ExposedMetaData::BlockSize(store, 1), ExposedMetaData::BlockAsString(store, 1, 1000, 0).size());

    EXPECT_EQ(ExposedMetaData::writeAsHex("FFD8"), QByteArray("\xFF\xD8"));
    EXPECT_EQ(ExposedMetaData::writeAsHex("ABC"), QByteArray("\xAB\x0C"));
}

class Writer : public ::testing::Test {
protected:
    QString path(const QString& name) { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(Writer, WritesEveryBlockInOrderAndReadsBackTheSame)
{
    const QByteArray profile = iccProfile("RGB", 70000); // two APP2 chunks
    TiffWriter t(true);
    const quint32 thumbStart = t.addData("\xFF\xD8THUMB\xFF\xD9");
    const quint32 gps = t.addDirectory({{0x0000, 1, 4, QByteArray("\2\3\0\0", 4)}});
    const quint32 interop = t.addDirectory({t.asciiEntry(0x0001, "R98")});
    const quint32 exif = t.addDirectory({t.asciiEntry(0x9003, "2022:08:09 10:11:12"), t.longEntry(0xA005, interop)});
    const quint32 thumb = t.addDirectory({t.longEntry(0x0201, thumbStart), t.longEntry(0x0202, 9), t.shortEntry(0x0112, 3)});
    t.setFirstDirectory(t.addDirectory({t.shortEntry(0x0112, 6), t.longEntry(0x8769, exif), t.longEntry(0x8825, gps),
                                        t.asciiEntry(0x010F, "Maker")},
                                       thumb));
    const QByteArray source = jpeg({jfifSegment(2, 28, 28), exifSegment(t.bytes()), segment(0xFE, "abc"),
                                    xmpSegment(xmpPacket("<photoshop:City>Ghent</photoshop:City>")),
                                    iccSegment(1, 2, profile.left(65519)), iccSegment(2, 2, profile.mid(65519)),
                                    segment(0xEE, QByteArray("Adobe\0\x64\0\0\0\0\1", 12)), segment(0xEC, "Ducky12345"),
                                    segment(0xDD, QByteArray("\0\x10", 2))});
    const QString file = path("photo.jpg");
    ASSERT_TRUE(writeFile(file, source));
    ExposedMetaData meta;
    meta.ReadFile(file, false);
    ASSERT_TRUE(meta.Thumbnail);
    ASSERT_EQ(meta.Thumbnail->PictureData(), QByteArray("\xFF\xD8THUMB\xFF\xD9"));
    meta.WriteTo(file, 0, "ignored");
    EXPECT_EQ(meta.ErrorID, 0) << meta.ErrorMessage.toStdString();

    const QByteArray written = readFile(file);
    // Segment order.
    QStringList markers;
    for (qint64 at = 2; at + 4 <= written.size();) {
        const QString marker = QString::fromLatin1(written.mid(at, 2).toHex().toUpper());
        if (marker == "FFDB")
            break;
        markers << marker;
        at += 2 + ((uchar(written[at + 2]) << 8) | uchar(written[at + 3]));
    }
    EXPECT_EQ(markers, QStringList({"FFE0", "FFE1", "FFED", "FFFE", "FFE1", "FFE2", "FFE2", "FFEE", "FFEC", "FFDD"}));
    EXPECT_TRUE(written.endsWith(source.mid(source.indexOf("\xFF\xDB"))));

    ExposedMetaData back;
    back.ReadFile(file, false);
    ASSERT_TRUE(back.TIFFData && back.ExifData && back.Interoperability && back.GPSData && back.Thumbnail && back.JFIFData);
    EXPECT_EQ(back.TIFFData->Orientation(), 6);
    EXPECT_EQ(back.TIFFData->Value("010F", 1).toBytes(), "Maker");
    EXPECT_EQ(back.ExifData->DateTimeOriginal(), meta.ExifData->DateTimeOriginal());
    EXPECT_EQ(back.Interoperability->Value("0001", 1).toBytes(), "R98");
    EXPECT_EQ(back.GPSData->Value("0000", 1).toBytes(), QByteArray("\2\3\0\0", 4));
    EXPECT_EQ(back.Thumbnail->PictureData(), QByteArray("\xFF\xD8THUMB\xFF\xD9"));
    EXPECT_EQ(back.Thumbnail->TIFFData->Orientation(), 0) << "the thumbnail loses its orientation";
    EXPECT_EQ(back.Thumbnail->TIFFData->Value("0131", 1).toBytes(), QByteArray("Folvane " FOLVANE_VERSION_TEXT));
    EXPECT_EQ(back.JFIFData->units, 1);
    EXPECT_EQ(back.JFIFData->Xdensity, 28);
    EXPECT_EQ(back.JPEGComment, "abc");
    ASSERT_TRUE(back.ColorProfile);
    EXPECT_EQ(back.ColorProfile->RawData, profile);
    ASSERT_TRUE(back.IPTCData && back.Photoshop);
    EXPECT_EQ(back.IPTCData->Value("90", 1).toBytes(), "Ghent");
    ASSERT_TRUE(back.DCT);
    EXPECT_EQ(back.DCT->ColorTransformationCode, 1);
    ASSERT_EQ(back.OtherMarker.size(), 1);
    EXPECT_EQ(back.OtherMarker.first(), meta.OtherMarker.first());
    EXPECT_EQ(back.ImageSummary->Width, 16);
}

TEST_F(Writer, NewFilesKindsAndOversizeSegments)
{
    ExposedMetaData meta;
    meta.WriteTo(path("new.jpg"), 1, "IMAGE");
    EXPECT_EQ(readFile(path("new.jpg")), QByteArray("\xFF\xD8IMAGE"));

    meta.WriteTo(path("new.bin"), 0, "IMAGE");
    EXPECT_EQ(meta.ErrorID, 9);
    EXPECT_EQ(readFile(path("new.bin")), "IMAGE");

    meta.ErrorID = 0;
    meta.JPEGComment = QString(70000, 'x');
    const QByteArray original = jpeg({segment(0xFE, "keep")});
    ASSERT_TRUE(writeFile(path("big.jpg"), original));
    meta.WriteTo(path("big.jpg"), 1, {});
    EXPECT_EQ(meta.ErrorID, 10);
    EXPECT_EQ(readFile(path("big.jpg")), original) << "nothing is written";

    ExposedMetaData none;
    const QByteArray tiff = QByteArray("II*\0\x08\0\0\0", 8) + QByteArray(10, '\0');
    ASSERT_TRUE(writeFile(path("a.tif"), tiff));
    none.WriteTo(path("a.tif"), 2, {});
    EXPECT_EQ(readFile(path("a.tif")), tiff);

    const QByteArray broken("\xFF\xD8\xFF\xE1\xFF\xF0short", 11);
    ASSERT_TRUE(writeFile(path("broken.jpg"), broken));
    none.JPEGComment = "x";
    none.WriteTo(path("broken.jpg"), 1, {});
    EXPECT_EQ(readFile(path("broken.jpg")), broken) << "a walk that cannot reach the image data changes nothing";
}

TEST_F(Writer, ExiftoolValidatesTheOutput)
{
    const QString exiftool = QStandardPaths::findExecutable("exiftool");
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    TiffWriter t(false);
    const quint32 exif = t.addDirectory({t.asciiEntry(0x9003, "2022:08:09 10:11:12"), {0x9000, 7, 4, QByteArray("0230")},
                                         {0x9101, 7, 4, QByteArray("\1\2\3\0", 4)}, {0xA000, 7, 4, QByteArray("0100")},
                                         t.shortEntry(0xA001, 1), t.longEntry(0xA002, 32), t.longEntry(0xA003, 16)});
    t.setFirstDirectory(t.addDirectory({t.shortEntry(0x0112, 6), t.longEntry(0x8769, exif), t.asciiEntry(0x010F, "Maker"),
                                        {0x011A, 5, 1, t.rational(72, 1)}, {0x011B, 5, 1, t.rational(72, 1)},
                                        t.shortEntry(0x0128, 2), t.shortEntry(0x0213, 1)}));
    const QString file = path("valid.jpg");
    // A real JPEG stream, so that its image data validates too.
    QImage picture(32, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "JPEG"));
    ASSERT_TRUE(writeFile(file, encoded.left(2) + exifSegment(t.bytes()) + encoded.mid(2)));
    ExposedMetaData meta;
    meta.ReadFile(file, false);
    meta.WriteTo(file, 1, {});
    QProcess run;
    run.start(exiftool, {"-validate", "-warning", "-a", "-s", file});
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString output = QString::fromUtf8(run.readAllStandardOutput());
    QImage decoded;
    EXPECT_TRUE(decoded.loadFromData(readFile(file)));
    EXPECT_EQ(decoded.size(), QSize(32, 16));
    EXPECT_TRUE(output.contains(QRegularExpression("Validate\\s*: OK"))) << output.toStdString();
}

TEST(PreservedMetadata, KeepsAndRestoresTheRegionOfEachKind)
{
    QTemporaryDir dir;
    const auto file = [&dir](const QString& name, const QByteArray& bytes) {
        const QString p = dir.filePath(name);
        writeFile(p, bytes);
        return p;
    };
    // JPEG: APPn and COM segments, markers included, in file order.
    const QByteArray app0 = jfifSegment(1, 72, 72), app1 = exifSegment("MM\0\x2A\0\0\0\x08\0\0\0\0\0\0"), com = segment(0xFE, "c");
    ExposedMetaData meta;
    meta.PreserveData(file("source.jpg", jpeg({app0, app1, com})));
    EXPECT_EQ(meta.RAWMetaDataType, 1);
    EXPECT_EQ(meta.RAWMetaData, app0 + app1 + com);
    EXPECT_TRUE(meta.PreservedData());

    const QByteArray resaved = jpeg({segment(0xDD, QByteArray("\0\x10", 2)), segment(0xE0, "other")});
    const QString target = file("target.jpg", resaved);
    meta.RestoreData(target);
    const QByteArray restored = readFile(target);
    EXPECT_TRUE(restored.startsWith(QByteArray("\xFF\xD8") + app0 + app1 + com + segment(0xDD, QByteArray("\0\x10", 2))));
    EXPECT_TRUE(restored.endsWith(resaved.mid(resaved.indexOf("\xFF\xDB"))));

    // A JPEG block is not offered to a TIFF.
    const QByteArray tiffBytes = [] {
        TiffWriter t(false);
        t.setFirstDirectory(t.addDirectory({t.shortEntry(0x0100, 1), t.longEntry(0x0111, 64)}));
        QByteArray bytes = t.bytes();
        bytes.append(QByteArray(64 - bytes.size(), 'h'));
        return bytes + "STRIPDATA";
    }();
    const QString tiffTarget = file("target.tif", tiffBytes);
    meta.RestoreData(tiffTarget);
    EXPECT_EQ(readFile(tiffTarget), tiffBytes);

    // TIFF: the head before the strips; restored only where it fits exactly.
    ExposedMetaData tiff;
    tiff.PreserveData(file("source.tif", tiffBytes));
    EXPECT_EQ(tiff.RAWMetaDataType, 2);
    EXPECT_EQ(tiff.RAWMetaData, tiffBytes.left(64));
    QByteArray other = tiffBytes;
    other.replace(40, 4, "XXXX");
    other.replace(64, 9, "OTHERDATA");
    const QString sameHead = file("same.tif", other);
    tiff.RestoreData(sameHead);
    EXPECT_EQ(readFile(sameHead), tiffBytes.left(64) + "OTHERDATA");
    TiffWriter moved(true);
    moved.setFirstDirectory(moved.addDirectory({moved.longEntry(0x0111, 200)}));
    const QByteArray movedBytes = moved.bytes() + QByteArray(300, 'm');
    const QString movedTarget = file("moved.tif", movedBytes);
    tiff.RestoreData(movedTarget);
    EXPECT_EQ(readFile(movedTarget), movedBytes) << "the strips would move";

    // Photoshop: the image resources, without their length field.
    const QByteArray resources = photoshopResource(0x0421, QByteArray(10000, 'r'));
    ExposedMetaData ps;
    ps.PreserveData(file("source.psd", psd(resources, 3, 1, QByteArray(768, 'c'))));
    EXPECT_EQ(ps.RAWMetaDataType, 3);
    EXPECT_EQ(ps.RAWMetaData, resources);
    const QString psTarget = file("target.psd", psd(photoshopResource(0x0421, "x"), 3, 1));
    ps.RestoreData(psTarget);
    EXPECT_EQ(readFile(psTarget), psd(resources, 3, 1));
    ExposedMetaData large;
    large.PreserveData(file("large.psd", psd(resources, 3, 2)));
    EXPECT_FALSE(large.PreservedData());

    // A missing file after a good one leaves nothing preserved.
    ps.PreserveData(dir.filePath("missing.psd"));
    EXPECT_FALSE(ps.PreservedData());
    EXPECT_EQ(ps.RAWMetaDataType, 3);
}
