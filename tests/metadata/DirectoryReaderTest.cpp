#include "metadata/ByteCursor.h"
#include "metadata/ExposedMetaData.h"
#include "metadata/MetadataFixtures.h"

#include <gtest/gtest.h>
#include <cstring>

using namespace MetadataFixtures;

namespace {
// Reads the TIFF structure of `bytes` (header at 0) the way the walk does;
// returns ReadBlock's result.
bool readTiff(ExposedMetaData& meta, const QByteArray& bytes)
{
    ByteCursor stream(bytes);
    stream.setLittleEndian(bytes.startsWith("II"));
    stream.seek(4);
    stream.seek(stream.u32());
    meta.TIFFHeaderOffSet = 0;
    return meta.ReadBlock(stream, 0);
}

quint32 floatBits(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}
} // namespace

class DirectoryReader : public ::testing::TestWithParam<bool> {};

TEST_P(DirectoryReader, DecodesEveryFieldTypeInlineOrAtItsOffset)
{
    const bool little = GetParam();
    TiffWriter t(little);
    const quint32 ifd = t.addDirectory({
        t.asciiEntry(0x0001, "abc"),                        // count 4, in the entry
        {0x0002, 2, 4, QByteArray("ab\0\0", 4)},            // one NUL removed
        {0x0003, 2, 0, {}},                                  // one empty text
        {0x0004, 3, 2, t.shorts({7, 8})},                    // in the entry
        {0x0005, 3, 3, t.shorts({1, 2, 3})},                 // at an offset
        {0x0006, 4, 1, t.u32(70000)},
        {0x0007, 4, 2, t.longs({4000000000u, 5})},
        {0x0008, 5, 1, t.rational(72, 1)},                   // always at an offset
        {0x0009, 8, 1, t.u16(0xFFFE)},                       // SSHORT -2
        {0x000A, 9, 1, t.u32(0xFFFFFFF6)},                   // SLONG -10
        {0x000B, 10, 1, t.u32(0xFFFFFFFF) + t.u32(3)},       // SRATIONAL -1/3
        {0x000C, 11, 2, t.longs({floatBits(1.0f), floatBits(-2.5f)})},
        {0x000D, 1, 0, {}},                                  // one empty byte string
        {0x000E, 3, 0, {}},                                  // no values
        {0x000F, 12, 0, {}},                                 // type kept, no values
        {0x0010, 7, 6, QByteArray("\x01\x02\x03\x04\x05\x06", 6)},
    });
    t.setFirstDirectory(ifd);
    ExposedMetaData meta;
    EXPECT_FALSE(readTiff(meta, t.bytes()));
    ASSERT_TRUE(meta.TIFFData);
    TIFFDataObject& s = *meta.TIFFData;
    EXPECT_EQ(s.Value("0001", 1).toBytes(), "abc");
    EXPECT_EQ(s.Value("0001", 1).encoding(), TextEncoding::ASCII);
    EXPECT_EQ(s.Value("0002", 1).toBytes(), QByteArray("ab\0", 3));
    EXPECT_EQ(s.ValueCount("0003"), 1);
    EXPECT_EQ(s.Value("0003", 1).toBytes(), "");
    EXPECT_EQ(s.Values("0004"), (MetaValueList{7, 8}));
    EXPECT_EQ(s.Values("0005"), (MetaValueList{1, 2, 3}));
    EXPECT_EQ(s.Value("0006", 1).toInteger(), 70000);
    EXPECT_EQ(s.Values("0007"), (MetaValueList{qint64(4000000000u), 5}));
    EXPECT_EQ(s.Value("0008", 1).rational()->Value(), 72.0);
    EXPECT_FALSE(s.Value("0008", 1).rational()->isSigned);
    EXPECT_EQ(s.Value("0009", 1).toInteger(), -2);
    EXPECT_EQ(s.Value("000A", 1).toInteger(), -10);
    EXPECT_TRUE(s.Value("000B", 1).rational()->isSigned);
    EXPECT_EQ(s.Value("000B", 1).rational()->numerator, -1.0);
    EXPECT_EQ(s.Values("000C"), (MetaValueList{qint64(floatBits(1.0f)), qint64(floatBits(-2.5f))}));
    EXPECT_EQ(s.ValueCount("000D"), 1);
    EXPECT_EQ(s.ValueCount("000E"), 0);
    EXPECT_TRUE(s.hasKey("000E"));
    EXPECT_EQ(s.TagType("000F"), 12);
    EXPECT_EQ(s.Value("0010", 1).toBytes(), QByteArray("\x01\x02\x03\x04\x05\x06", 6));
    for (int i = 0; i < s.Count(); ++i)
        EXPECT_EQ(s.Key(i), QStringLiteral("%1").arg(i + 1, 4, 16, QLatin1Char('0')).toUpper()) << "file order";
}

TEST_P(DirectoryReader, FollowsThumbnailExifInteropGpsAndTheFirstSubIfd)
{
    const bool little = GetParam();
    TiffWriter t(little);
    const quint32 interop = t.addDirectory({t.asciiEntry(0x0001, "R98")});
    const quint32 exif = t.addDirectory({t.asciiEntry(0x9003, "2021:03:04 05:06:07"), t.longEntry(0xA005, interop)});
    const quint32 gps = t.addDirectory({t.bytesEntry(0x0000, 1, QByteArray("\2\3\0\0", 4))});
    const quint32 sub = t.addDirectory({t.longEntry(0x00FE, 0), t.longEntry(0x0100, 4000)});
    const quint32 other = t.addDirectory({t.longEntry(0x0100, 1)});
    const quint32 spare = t.addDirectory({t.longEntry(0x0100, 2)});
    const quint32 thumb = t.addDirectory({t.longEntry(0x0201, 0), t.longEntry(0x0202, 0)}, spare);
    const quint32 ifd0 = t.addDirectory({t.shortEntry(0x0112, 6), t.longEntry(0x8769, exif), t.longEntry(0x8825, gps),
                                         {0x014A, 4, 3, t.longs({sub, other, other})}},
                                        thumb);
    t.setFirstDirectory(ifd0);
    ExposedMetaData meta;
    EXPECT_FALSE(readTiff(meta, t.bytes()));
    ASSERT_TRUE(meta.TIFFData && meta.ExifData && meta.GPSData && meta.Interoperability && meta.SubIFD && meta.Thumbnail);
    EXPECT_EQ(meta.TIFFData->Orientation(), 6);
    EXPECT_FALSE(meta.TIFFData->hasKey("8769")) << "pointers are followed, not stored";
    EXPECT_EQ(meta.ExifData->DateTimeOriginal(), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::LocalTime));
    EXPECT_EQ(meta.Interoperability->Value("0001", 1).toBytes(), "R98");
    EXPECT_EQ(meta.GPSData->Value("0000", 1).toBytes(), QByteArray("\2\3\0\0", 4));
    EXPECT_EQ(meta.SubIFD->ImageWidth(), 4000) << "only the first sub-directory";
    EXPECT_TRUE(meta.Thumbnail->TIFFData->hasKey("0201"));
    EXPECT_FALSE(meta.Thumbnail->TIFFData->hasKey("0100")) << "the thumbnail's own link is never followed";
}

INSTANTIATE_TEST_SUITE_P(BothByteOrders, DirectoryReader, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "LittleEndian" : "BigEndian"; });

TEST(DirectoryReaderStops, AbortCasesGiveTheirResultAndKeepWhatWasRead)
{
    // Room test: 3 entries announced, fewer bytes follow.
    {
        TiffWriter t(false);
        t.setFirstDirectory(8);
        QByteArray bytes = t.bytes() + be16(3) + QByteArray(20, '\0');
        ExposedMetaData meta;
        meta.TIFFData = std::make_shared<TIFFDataObject>();
        meta.TIFFData->AddData("0001", 3, MetaValue(1));
        LogCapture log;
        EXPECT_TRUE(readTiff(meta, bytes));
        EXPECT_TRUE(meta.TIFFData->hasKey("0001")) << "the earlier store remains";
        EXPECT_TRUE(log.has("### ABORTING ### Not Enough data to read 3 Tags in Block Type 0 at position 10"));
    }
    // A DOUBLE entry: entries before it stay, no pointer of it is followed.
    {
        TiffWriter t(true);
        const quint32 exif = t.addDirectory({t.shortEntry(0x0001, 1)});
        const quint32 ifd0 = t.addDirectory({t.shortEntry(0x0112, 3), t.longEntry(0x8769, exif),
                                             {0x0200, 12, 1, QByteArray(8, '\0')}, t.shortEntry(0x0300, 1)});
        t.setFirstDirectory(ifd0);
        ExposedMetaData meta;
        LogCapture log;
        EXPECT_TRUE(readTiff(meta, t.bytes()));
        EXPECT_EQ(meta.TIFFData->Orientation(), 3);
        EXPECT_FALSE(meta.TIFFData->hasKey("0300"));
        EXPECT_FALSE(meta.ExifData);
        EXPECT_TRUE(log.has("### ABORTING ### Unknown Tag Type(12) for Tag 0200"));
    }
    // A negative offset ends the entries; the links seen before are followed.
    {
        TiffWriter t(false);
        const quint32 exif = t.addDirectory({t.shortEntry(0x0001, 1)});
        const quint32 thumb = t.addDirectory({t.longEntry(0x0201, 0)});
        const quint32 ifd0 = t.addDirectory({t.longEntry(0x8769, exif), fieldEntry(0x0110, 2, 20, 0x80000000u),
                                             t.shortEntry(0x0112, 1)},
                                            thumb);
        t.setFirstDirectory(ifd0);
        ExposedMetaData meta;
        LogCapture log;
        EXPECT_TRUE(readTiff(meta, t.bytes()));
        EXPECT_TRUE(meta.ExifData && meta.Thumbnail);
        EXPECT_FALSE(meta.TIFFData->hasKey("0112"));
        EXPECT_TRUE(log.has("### ABORTING ### Tag Offset is negative(-2147483648) for Tag 0110"));
    }
    // An EXIF pointer inside the EXIF directory: refused, the interop pointer
    // seen before it is followed, and the result is false.
    {
        TiffWriter t(true);
        const quint32 interop = t.addDirectory({t.asciiEntry(0x0001, "R98")});
        const quint32 exif = t.addDirectory({t.longEntry(0xA005, interop), t.longEntry(0x8769, 8), t.shortEntry(0x9000, 1)});
        const quint32 ifd0 = t.addDirectory({t.longEntry(0x8769, exif)});
        t.setFirstDirectory(ifd0);
        ExposedMetaData meta;
        LogCapture log;
        EXPECT_FALSE(readTiff(meta, t.bytes()));
        EXPECT_TRUE(meta.Interoperability);
        EXPECT_FALSE(meta.ExifData->hasKey("9000"));
        EXPECT_TRUE(log.has("### ABORTING ### EXIf Tag has been specified in the EXIf Block."));
    }
    // An EXIF directory that does not fit: true after the thumbnail, GPS not read.
    {
        TiffWriter t(false);
        const quint32 gps = t.addDirectory({t.shortEntry(0x0001, 1)});
        const quint32 thumb = t.addDirectory({t.longEntry(0x0201, 0)});
        const quint32 ifd0 = t.addDirectory({t.longEntry(0x8769, 0xFFF0), t.longEntry(0x8825, gps)}, thumb);
        t.setFirstDirectory(ifd0);
        ExposedMetaData meta;
        EXPECT_TRUE(readTiff(meta, t.bytes()));
        EXPECT_TRUE(meta.Thumbnail);
        EXPECT_FALSE(meta.GPSData);
    }
}

TEST(DirectoryReaderPayloads, IptcIccMakerNoteAndRepeatedTags)
{
    TiffWriter t(true);
    QByteArray iptc = iptcRecord(5, "Title") + iptcRecord(25, "one") + iptcRecord(25, "two");
    iptc.append(QByteArray(100 - iptc.size(), '\0'));
    const QByteArray profile = iccProfile("RGB", 3144);
    const quint32 ifd0 = t.addDirectory({
        {0x83BB, 4, 100, iptc},                  // LONG count 100: 100 bytes, not 400
        t.bytesEntry(0x8773, 7, profile),
        t.bytesEntry(0x927C, 7, QByteArray("MAKERNOTE")),
        t.shortEntry(0x0102, 8),
        {0x0102, 4, 1, t.u32(16)},
        {0x8773, 7, 0, {}},                      // no bytes: absent, the first stays
        {0x8769, 4, 0, {}},                      // a pointer without a value is absent
    });
    t.setFirstDirectory(ifd0);
    ExposedMetaData meta;
    EXPECT_FALSE(readTiff(meta, t.bytes()));
    ASSERT_TRUE(meta.IPTCData && meta.ColorProfile && meta.Makernote);
    EXPECT_EQ(meta.IPTCData->rawData().size(), 101);
    EXPECT_EQ(meta.IPTCData->Value("5", 1).toBytes(), "Title");
    EXPECT_EQ(meta.IPTCData->ValueCount("25"), 2);
    EXPECT_EQ(meta.ColorProfile->RawData, profile);
    EXPECT_EQ(meta.ColorProfile->Stored, "In TIFF Header");
    EXPECT_EQ(meta.ColorProfile->ColorSpace, "RGB ");
    EXPECT_EQ(meta.Makernote->storedRawData, "MAKERNOTE");
    EXPECT_FALSE(meta.TIFFData->hasKey("927C"));
    EXPECT_EQ(meta.TIFFData->Values("0102"), (MetaValueList{8, 16}));
    EXPECT_EQ(meta.TIFFData->TagType("0102"), 4);
    EXPECT_FALSE(meta.ExifData);
}

TEST(DirectoryReaderPayloads, PhotoshopExifKeepsTheOuterHeaderBase)
{
    // An outer TIFF whose directory holds Photoshop resources with an EXIF
    // block of their own, then an entry whose value lies at an offset.
    TiffWriter inner(false);
    const quint32 innerIfd = inner.addDirectory({inner.shortEntry(0x0112, 8)});
    inner.setFirstDirectory(innerIfd);
    const QByteArray resources = photoshopResource(0x0422, inner.bytes()) + photoshopResource(0x0421, "ver");

    TiffWriter t(true);
    const quint32 ifd0 = t.addDirectory({t.bytesEntry(0x8649, 7, resources), t.asciiEntry(0x010F, "Outer camera make")});
    t.setFirstDirectory(ifd0);
    ExposedMetaData meta;
    ByteCursor stream(t.bytes());
    stream.setLittleEndian(true);
    stream.seek(ifd0);
    EXPECT_FALSE(meta.ReadBlock(stream, 0));
    EXPECT_TRUE(stream.littleEndian()) << "the byte order comes back";
    EXPECT_EQ(meta.TIFFHeaderOffSet, 0.0);
    ASSERT_TRUE(meta.Photoshop);
    EXPECT_EQ(meta.Photoshop->Value("0421", 1).toBytes(), "ver");
    // The EXIF block replaced the store; the outer entry after it still read
    // from the outer header.
    ASSERT_TRUE(meta.TIFFData);
    EXPECT_EQ(meta.TIFFData->Value("010F", 1).toBytes(), "Outer camera make");
}

TEST(DirectoryReaderMalformed, CyclesHugeCountsAndNestingEndAtOnce)
{
    struct Case {
        const char* name;
        std::function<QByteArray()> make;
        std::function<void(ExposedMetaData&)> check;
    };
    const Case cases[] = {
        {"thumbnail link back to the first directory",
         [] {
             TiffWriter t(true);
             t.addDirectory({t.shortEntry(0x0112, 6)}, 8);
             t.setFirstDirectory(8);
             return t.bytes();
         },
         [](ExposedMetaData& m) { EXPECT_EQ(m.TIFFData->Orientation(), 6); }},
        {"interop directory pointing back at the EXIF directory",
         [] {
             TiffWriter t(false);
             // EXIF at 8 points to interop, interop points to EXIF at 8.
             const quint32 exifAt = 8;
             const quint32 interopAt = exifAt + 2 + 12 * 2 + 4;
             t.addDirectory({t.longEntry(0xA005, interopAt), t.shortEntry(0x9000, 1)});
             t.addDirectory({t.longEntry(0x8769, exifAt)});
             const quint32 ifd0 = t.addDirectory({t.longEntry(0x8769, exifAt)});
             t.setFirstDirectory(ifd0);
             return t.bytes();
         },
         [](ExposedMetaData& m) { EXPECT_TRUE(m.ExifData && m.Interoperability); }},
        {"a count of four billion shorts",
         [] {
             TiffWriter t(true);
             t.addDirectory({fieldEntry(0x0111, 3, 0xFFFFFFFFu, 8), t.shortEntry(0x0112, 1)});
             t.setFirstDirectory(8);
             return t.bytes();
         },
         [](ExposedMetaData& m) {
             EXPECT_LE(m.TIFFData->ValueCount("0111"), 20) << "only the values that exist";
             EXPECT_EQ(m.TIFFData->Orientation(), 1);
         }},
        {"a byte count of four billion at the end",
         [] {
             TiffWriter t(false);
             t.addDirectory({fieldEntry(0x02BC, 7, 0xFFFFFFF0u, 10)});
             t.setFirstDirectory(8);
             return t.bytes();
         },
         [](ExposedMetaData& m) { EXPECT_LE(m.TIFFData->Value("02BC", 1).toBytes().size(), 20); }},
        {"summary tags stored without values",
         [] {
             TiffWriter t(true);
             t.setFirstDirectory(t.addDirectory({{0x0100, 3, 0, {}}, {0x0112, 3, 0, {}}, {0x011A, 5, 0, {}},
                                                 {0x0128, 3, 0, {}}, {0x0106, 3, 0, {}}}));
             return t.bytes();
         },
         [](ExposedMetaData& m) {
             EXPECT_EQ(m.ImageSummary->Width, 0);
             EXPECT_EQ(m.TIFFData->Orientation(), 0);
         }},
        {"Photoshop resources nesting into themselves",
         [] {
             // The EXIF resource's directory holds the same resources again.
             TiffWriter t(false);
             const quint32 resourcesAt = 8;
             const quint32 length = 12 + 8 + 2 + 12 + 4;
             // 8BIM record: 4 + 2 + 2 + 4 = 12 bytes, then the inner TIFF.
             QByteArray record = QByteArray("8BIM") + be16(0x0422) + QByteArray(2, '\0') + be32(length - 12);
             const quint32 innerHeader = resourcesAt + 12;
             QByteArray inner = QByteArray("MM") + be16(42) + be32(8) + be16(1) + be16(0x8649) + be16(7) + be32(length)
                 + be32(resourcesAt - innerHeader) + be32(0);
             t.addData(record + inner);
             const quint32 ifd0 = t.addDirectory({fieldEntry(0x8649, 7, length, resourcesAt)});
             t.setFirstDirectory(ifd0);
             return t.bytes();
         },
         [](ExposedMetaData& m) { EXPECT_TRUE(m.Photoshop); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExposedMetaData meta;
        meta.ReadBuffer(c.make());
        ASSERT_TRUE(meta.TIFFData);
        c.check(meta);
    }
}

TEST(DirectoryReaderMalformed, ATiffCutAnywhereReadsWhatExists)
{
    TiffWriter t(true);
    const quint32 exif = t.addDirectory({t.asciiEntry(0x9003, "2021:03:04 05:06:07"), {0x920A, 5, 1, t.rational(50, 1)}});
    const quint32 thumb = t.addDirectory({t.longEntry(0x0201, 0)});
    const quint32 ifd0 = t.addDirectory({t.shortEntry(0x0112, 6), t.asciiEntry(0x010F, "Maker of cameras"),
                                         t.longEntry(0x8769, exif)},
                                        thumb);
    t.setFirstDirectory(ifd0);
    const QByteArray whole = t.bytes();
    for (int cut = 0; cut <= whole.size(); ++cut) {
        ExposedMetaData meta;
        meta.ReadBuffer(whole.left(cut));
        if (cut == whole.size()) {
            ASSERT_TRUE(meta.TIFFData && meta.ExifData && meta.Thumbnail);
            EXPECT_EQ(meta.TIFFData->Orientation(), 6);
        }
    }
}

TEST(PhotoshopResources, RecordsNamesPaddingAndTheSectionEnd)
{
    const QByteArray section = photoshopResource(0x0421, "12345") + photoshopResource(0x0406, "", "name")
        + photoshopResource(0x040B, "http://example.invalid/long-address");
    const QByteArray bytes = section + "TRAILING BYTES AFTER THE SECTION";
    ExposedMetaData meta;
    ByteCursor stream(bytes);
    stream.setLittleEndian(true);
    // The section ends inside the last record's data: what lies past the
    // end is not taken.
    meta.ReadPhotoshopBlock(stream, double(section.size() - 10));
    EXPECT_TRUE(stream.littleEndian());
    ASSERT_TRUE(meta.Photoshop);
    EXPECT_EQ(meta.Photoshop->Value("0421", 1).toBytes(), "12345");
    EXPECT_EQ(meta.Photoshop->Value("0406", 1).toBytes(), "");
    EXPECT_EQ(meta.Photoshop->Value("040B", 1).toBytes(), "http://example.invalid/lon");
    EXPECT_EQ(meta.Photoshop->TagName("0421"), "Version Info");
    EXPECT_EQ(meta.Photoshop->TagName("0422"), "unknown TagID: \"0422\"");

    ExposedMetaData none;
    ByteCursor empty(bytes);
    none.ReadPhotoshopBlock(empty, 0);
    EXPECT_TRUE(none.Photoshop) << "the store is made even when no record is read";
    EXPECT_EQ(none.Photoshop->Count(), 0);
}
