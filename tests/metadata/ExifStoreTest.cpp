// The Exif store: its tag table, the value texts and the typed properties.
#include "metadata/EXIFDataObject.h"
#include "metadata/GPSDataObject.h"
#include "metadata/InteroperabilityDataObject.h"
#include "metadata/TagValueHelpers.h"

#include "app/Exceptions.h"

#include <QLocale>
#include <QStringList>
#include <gtest/gtest.h>
#include <cmath>

using namespace TagValueHelpers;

namespace {
class OpenExif : public EXIFDataObject {
public:
    int typeTableSize() const { return TagTypeCache ? int(TagTypeCache->size()) : -1; }
    int nameTableSize() const { return TagNameCache ? int(TagNameCache->size()) : -1; }
};

// The value text of one value added to a new store under the tag, with
// the field type the file gave it.
QString textOf(const char* tag, int type, const MetaValue& value)
{
    EXIFDataObject store;
    store.AddData(QString::fromLatin1(tag), type, value);
    return store.StringValue(QString::fromLatin1(tag));
}
} // namespace

TEST(ExifTable, NamesAndTypesOfListedAndUnlistedIds)
{
    struct Row {
        const char* id;
        const char* name;
        int type;
    };
    const Row rows[] = {
        {"829A", "Exposure Time", 5},
        {"9000", "ExIf Version", 7},
        {"9101", "Components Confirguration", 7},
        {"A002", "Width", 4},
        {"A003", "Height", 4},
        {"A407", "Gain Control", 3},
        {"9201", "Shutter Speed", 10},
        {"9202", "Aperture", 5},
        {"A005", "Interoperability Offset", 4},
        {"A420", "Image Unique ID", 2},
        {"829a", "Exposure Time", 5},
        {"a40b", "Device Setting Description", 7},
        {"8769", "unknown TagID: \"8769\"", 0},
        {"", "unknown TagID: \"\"", 0},
        {"0x829A", "unknown TagID: \"0x829A\"", 0},
        {"829", "unknown TagID: \"829\"", 0},
    };
    EXIFDataObject store;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(store.TagName(row.id), QString::fromUtf8(row.name));
        EXPECT_EQ(store.TagType(row.id), row.type);
    }
}

TEST(ExifTable, TypeTableLoadedAtConstructionNamesOnFirstAskAndFileTypesWin)
{
    OpenExif store;
    EXPECT_EQ(store.typeTableSize(), 57);
    EXPECT_EQ(store.nameTableSize(), -1);
    EXPECT_EQ(store.Count(), 0);
    store.AddData("A002", 3, MetaValue(640));
    EXPECT_EQ(store.TagType("A002"), 3) << "the file's type replaces the table's";
    EXPECT_EQ(store.TagType("A003"), 4);
    (void)store.TagName("9000");
    EXPECT_EQ(store.nameTableSize(), 57);
}

TEST(ExifValueText, EachRuleCodeAndFallback)
{
    LocaleScope c(QLocale::c());
    struct Row {
        const char* tag;
        int type;
        MetaValue value;
        QString expected;
    };
    const QString dash = QString::fromUtf8("White fluorescent (WW 3200 \u2013 3700K)");
    const Row rows[] = {
        {"829A", 5, r(1, 250), ".004 (1/250)"},
        {"829A", 5, r(10, 1250), ".008 (10/1250)"},
        {"829A", 5, r(30, 1), "30. (30/1)"},
        {"829A", 3, MetaValue(5), "Unknown 35"},
        {"9000", 7, b("0220"), "2.2"},
        {"9000", 7, b("0221"), "2.21"},
        {"9000", 7, b("0230"), "2.3"},
        {"A000", 7, b("0100"), "1."},
        {"9000", 7, b("abcd"), "."},
        {"A001", 3, MetaValue(1), "sRGB"},
        {"A001", 3, MetaValue(65535), "Uncalibrated"},
        {"A001", 3, MetaValue(2), "Other (2)"},
        {"A001", 2, a("1"), "Unknown 31"},
        {"9101", 7, b(QByteArray("\x01\x02\x03\x00", 4)), "YCbCr"},
        {"9101", 7, b(QByteArray("\x04\x05\x06\x00", 4)), "RGB"},
        {"9101", 7, b(QByteArray(4, '\0')), "Unknown 00000000"},
        {"9286", 7, b(QByteArray("ASCII\0\0\0Hello", 13)), "Hello"},
        {"9286", 7, b(QByteArray("UNICODE\0", 8) + "Z\xC3\xBCrich"), QString::fromUtf8("Z\u00FCrich")},
        {"9286", 7, b(QByteArray(8, '\0') + "plain  "), "plain  "},
        {"9286", 7, b("ABCDEFGH"), "4142434445464748"},
        {"9286", 7, b("ABC"), "414243"},
        {"9286", 7, b(QByteArray("ASCII\0\0\0", 8)), "Unknown 4153434949000000"},
        {"9286", 3, MetaValue(7), "Unknown 37"},
        {"8822", 3, MetaValue(2), "Normal Program"},
        {"8822", 3, MetaValue(9), "reserved"},
        {"9206", 5, r(37, 10), "3.7 meters"},
        {"9206", 5, r(0, 1), " meters"},
        {"9207", 3, MetaValue(255), "Other"},
        {"9207", 3, MetaValue(7), "Unknown 37"},
        {"9208", 3, MetaValue(15), dash},
        {"9208", 3, MetaValue(16), "Unknown 3136"},
        {"9208", 3, MetaValue(12), "Daylight Fluorescent (D 5700 - 7100K)"},
        {"9209", 3, MetaValue(0x19), "Flash Fired, Auto Mode"},
        {"9209", 3, MetaValue(0x10), "Compulsory flash suppression"},
        {"9209", 3, MetaValue(0x1F), "Flash Fired, Strobe return light detected, Auto Mode"},
        {"9209", 3, MetaValue(0x5F), "Flash Fired, Strobe return light detected, Auto Mode, Red-eye reduction supported"},
        {"9209", 3, MetaValue(0x20), "No flash function"},
        {"9209", 3, MetaValue(0x0D), "Flash Fired, Strobe return light not detected, Compulsory flash firing"},
        {"9209", 3, MetaValue(0), "Unknown 30"},
        {"9209", 3, MetaValue(0x80), "Unknown 313238"},
        {"920A", 5, r(50, 1), "50 mm"},
        {"920A", 3, MetaValue(50), "Unknown 3530"},
        {"A210", 3, MetaValue(2), "Inch"},
        {"A210", 3, MetaValue(1), "cm"},
        {"A210", 3, MetaValue(3), "cm"},
        {"A217", 3, MetaValue(7), "Trilinear Sensor"},
        {"A217", 3, MetaValue(6), "Unknown 36"},
        {"A300", 7, b("\x03"), "DSC"},
        {"A300", 7, b("\x01"), "Unknown 01"},
        {"A301", 7, b("\x01\x02"), "Directly photographed image"},
        {"A301", 7, b("\x02"), "Unknown 02"},
        {"A401", 3, MetaValue(0), "Normal Process"},
        {"A401", 3, MetaValue(1), "Custom process"},
        {"A402", 3, MetaValue(2), "Auto bracket"},
        {"A403", 3, MetaValue(1), "Manual white balance"},
        {"A406", 3, MetaValue(3), "Night Scene"},
        {"A407", 3, MetaValue(0), "none"},
        {"A407", 3, MetaValue(4), "High gain down"},
        {"A407", 3, MetaValue(5), "Unknown 35"},
        {"A408", 3, MetaValue(2), "Hard"},
        {"A409", 3, MetaValue(1), "Low saturation"},
        {"A40A", 3, MetaValue(1), "Soft"},
        {"A40C", 3, MetaValue(0), "unknown"},
        {"A40C", 3, MetaValue(3), "Distant View"},
        {"a001", 3, MetaValue(1), "sRGB"},
        {"829D", 5, r(28, 10), "2.8"},
        {"8827", 3, MetaValue(200), "200"},
        {"9003", 2, a("2019:02:15 08:05:09"), "2019:02:15 08:05:09"},
        {"A420", 2, a("abc123"), "abc123"},
        {"A420", 2, a(""), "Unknown "},
        {"9204", 10, r(0, 1, true), "Unknown 302F31"},
        {"9204", 10, r(-1, 3, true), "-.33"},
        {"8828", 7, b(QByteArray(40, '\x11')), QString(60, QLatin1Char('1'))},
        {"8828", 2, a("readable"), "readable"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.tag) + " " + row.expected.toStdString());
        EXPECT_EQ(textOf(row.tag, row.type, row.value), row.expected);
    }
}

TEST(ExifValueText, ListsAbsentTagsAndOddValuesNeverThrow)
{
    LocaleScope c(QLocale::c());
    EXIFDataObject store;
    EXPECT_EQ(store.StringValue("A001", MetaValue(1)), "") << "a tag the store lacks has no text";
    store.AddData("8827", 3, MetaValueList{MetaValue(100), MetaValue(200)});
    EXPECT_EQ(store.StringValue("8827"), "[100, 200]");
    MetaValueList seven;
    for (int i = 1; i <= 7; ++i)
        seven.append(MetaValue(i));
    store.AddData("9214", 3, seven);
    EXPECT_EQ(store.StringValue("9214"), "[1, 2, 3, 4, 5, 6...]");
    // Odd values of every tag give a text and never an error.
    const MetaValue odd[] = {MetaValue(), r(1, 0), r(0, 0), r(-5, 0, true), MetaValue(-1), MetaValue(1e300),
                             MetaValue(std::nan("")), b(""), a("\xFF\xFE")};
    const QStringList tags{"829A", "9000", "A001", "9101", "9286", "8822", "9206", "9207", "9208", "9209",
                           "920A", "A210", "A217", "A300", "A301", "A401", "A40C", "9204", "8828", "FFFF"};
    for (const QString& tag : tags) {
        for (const MetaValue& value : odd) {
            EXIFDataObject one;
            one.AddData(tag, 7, value);
            EXPECT_NO_THROW(EXPECT_FALSE(one.StringValue(tag).isEmpty()) << tag.toStdString());
        }
    }
}

TEST(ExifValueText, NumbersFollowTheUsersDecimalSeparator)
{
    LocaleScope comma(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(textOf("829A", 5, r(1, 3)), ",33333 (1/3)");
    EXPECT_EQ(textOf("A000", 7, b("0100")), "1,");
    EXPECT_EQ(textOf("9000", 7, b("0221")), "2,21");
    EXPECT_EQ(textOf("9206", 5, r(37, 10)), "3,7 meters");
    InteroperabilityDataObject interop;
    interop.AddData("0002", 7, b("0100"));
    EXPECT_EQ(interop.StringValue("0002"), "1,00");
    GPSDataObject gps;
    gps.AddData("0006", 5, r(12345, 100));
    EXPECT_EQ(gps.StringValue("0006"), "123,45");
}

TEST(ExifProperties, DefaultsOnANewStore)
{
    EXIFDataObject store;
    const RationalPtr first = store.ApertureValue();
    const RationalPtr second = store.ApertureValue();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second) << "a new default on every call";
    EXPECT_EQ(first->numerator, 0);
    EXPECT_EQ(first->denominator, 0);
    EXPECT_FALSE(store.ExposureBiasValue()->isSigned);
    EXPECT_FALSE(store.ShutterSpeedValue()->isSigned);
    EXPECT_EQ(store.ColorSpace(), 0);
    EXPECT_EQ(store.WhiteBalance(), 0);
    EXPECT_EQ(store.PixelXDimension(), 0.0);
    EXPECT_EQ(store.CFAPattern(), QByteArray());
    EXPECT_EQ(store.SubsecTime(), QByteArray());
    EXPECT_FALSE(store.DateTimeOriginal().isValid());
    EXPECT_EQ(store.Count(), 0) << "reading stores nothing";
}

TEST(ExifProperties, ReadTheFirstValueInTheFormTheFileGave)
{
    EXIFDataObject store;
    const MetaValue bias = r(-1, 3, true);
    store.AddData("9204", 10, bias);
    store.AddData("920A", 5, MetaValueList{r(50, 1), r(85, 1)});
    store.AddData("A002", 3, MetaValue(640));
    store.AddData("A003", 4, MetaValue(quint32(4000000000u)));
    store.AddData("8827", 3, MetaValueList{MetaValue(100), MetaValue(200)});
    store.AddData("A301", 7, b("\x01"));
    store.AddData("9286", 7, b(QByteArray("ASCII\0\0\0Hi", 10)));
    store.AddData("829D", 5, r(28, 0));
    EXPECT_EQ(store.ExposureBiasValue(), bias.rational()) << "the stored object itself";
    EXPECT_TRUE(store.ExposureBiasValue()->isSigned);
    EXPECT_EQ(store.FocalLength()->numerator, 50);
    EXPECT_EQ(store.PixelXDimension(), 640.0);
    EXPECT_EQ(store.PixelYDimension(), 4000000000.0);
    EXPECT_EQ(store.ISOSpeedRatings(), 100);
    EXPECT_EQ(store.SceneType(), QByteArray("\x01"));
    EXPECT_EQ(store.UserComment(), QByteArray("ASCII\0\0\0Hi", 10)) << "undecoded, code included";
    EXPECT_EQ(store.FNumber()->denominator, 0) << "handed back unchanged";
}

TEST(ExifProperties, OtherStoredFormsConvertOnlyWhereExact)
{
    EXIFDataObject store;
    store.AddData("A001", 5, r(6, 2));
    store.AddData("A408", 5, r(7, 2));
    store.AddData("A409", 2, a("1"));
    store.AddData("A002", 5, r(1, 4));
    store.AddData("829A", 3, MetaValue(5));
    store.AddData("A302", 3, MetaValue(5));
    store.AddData("9003", 3, MetaValue(5));
    store.AddData("A40A", 3, MetaValueList{});
    EXPECT_EQ(store.ColorSpace(), 3);
    EXPECT_THROW(store.Contrast(), TypeMismatchException);
    EXPECT_THROW(store.Saturation(), TypeMismatchException);
    EXPECT_EQ(store.PixelXDimension(), 0.25);
    EXPECT_THROW(store.ExposureTime(), TypeMismatchException);
    EXPECT_THROW(store.CFAPattern(), TypeMismatchException);
    EXPECT_THROW(store.DateTimeOriginal(), TypeMismatchException);
    EXPECT_EQ(store.Sharpness(), 0) << "a tag without values reads as absent";
}

TEST(ExifProperties, SettersReplaceOrRemoveTheFirstValue)
{
    EXIFDataObject store;
    store.AddData("920A", 5, MetaValueList{r(50, 1), r(85, 1)});
    const RationalPtr mine = std::make_shared<const Rational>(35, 1, true);
    store.setFocalLength(mine);
    EXPECT_EQ(store.ValueCount("920A"), 2);
    EXPECT_EQ(store.Value("920A", 2).rational(), mine) << "the caller's object, kept";
    EXPECT_EQ(store.Value("920A", 1).rational()->numerator, 85) << "the second value stays";
    store.setFocalLength(nullptr);
    EXPECT_EQ(store.FocalLength(), mine);
    store.setFocalLength(nullptr);
    EXPECT_FALSE(store.hasKey("920A"));

    struct Row {
        const char* what;
        std::function<void(EXIFDataObject&)> setBlank;
        const char* tag;
        bool storedWhenAbsent;
    };
    const Row rows[] = {
        {"integer, first group", [](EXIFDataObject& s) { s.setContrast(0); }, "A408", false},
        {"text, first group", [](EXIFDataObject& s) { s.setFlashpixVersion({}); }, "A000", false},
        {"rational, first group", [](EXIFDataObject& s) { s.setApertureValue(nullptr); }, "9202", false},
        {"date, first group", [](EXIFDataObject& s) { s.setDateTimeOriginal({}); }, "9003", false},
        {"integer, second group", [](EXIFDataObject& s) { s.setWhiteBalance(0); }, "A403", true},
        {"double, second group", [](EXIFDataObject& s) { s.setPixelXDimension(-0.0); }, "A002", true},
        {"text, second group", [](EXIFDataObject& s) { s.setSubsecTime({}); }, "9290", true},
        {"rational, second group", [](EXIFDataObject& s) { s.setMaxApertureValue(nullptr); }, "9205", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXIFDataObject present;
        present.AddData(row.tag, 3, MetaValue(1));
        row.setBlank(present);
        EXPECT_FALSE(present.hasKey(row.tag)) << "a blank value removes the only value";
        EXIFDataObject absent;
        row.setBlank(absent);
        EXPECT_EQ(absent.hasKey(row.tag), row.storedWhenAbsent);
    }
    EXIFDataObject s;
    s.setMaxApertureValue(nullptr);
    EXPECT_EQ(s.MaxApertureValue(), nullptr) << "the stored nothing, not the default";
    s.setPixelXDimension(std::nan(""));
    EXPECT_TRUE(std::isnan(s.PixelXDimension()));
    s.setFlashpixVersion("0100");
    EXPECT_EQ(s.FlashpixVersion(), "0100");
    s.setISOSpeedRatings(-5);
    EXPECT_EQ(s.ISOSpeedRatings(), -5);
}

TEST(ExifProperties, DatesBothWays)
{
    EXIFDataObject store;
    const QDateTime moment(QDate(2019, 2, 15), QTime(8, 5, 9));
    store.setDateTimeOriginal(moment);
    EXPECT_EQ(store.Value("9003", 1).toBytes(), "2019:02:15 08:05:09");
    EXPECT_EQ(store.DateTimeOriginal(), moment);
    store.AddData("9004", 2, a("2019-02-15T08.05.09"));
    EXPECT_EQ(store.DateTimeDigitized(), moment) << "the separators are not examined";
    store.setDateTimeOriginal(QDateTime());
    EXPECT_FALSE(store.hasKey("9003"));
    store.AddData("9003", 2, a("    :  :     :  :  "));
    EXPECT_NO_THROW((void)store.DateTimeOriginal()) << "a date of some kind, never an error";
}
