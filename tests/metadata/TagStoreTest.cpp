#include "metadata/ByteCursor.h"
#include "metadata/MetadataErrors.h"
#include "metadata/NumberPattern.h"
#include "metadata/TIFFDataObject.h"
#include "metadata/TiffDataCoreClass.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {
// A store whose values show as their plain text.
class PlainStore : public TiffDataCoreClass {
protected:
    QString handleStringValue(const QString&, const MetaValue& value) override { return plainText(value); }
};

MetaValueList texts(std::initializer_list<const char*> items)
{
    MetaValueList list;
    for (const char* item : items)
        list.append(MetaValue::text(QByteArray(item), TextEncoding::ASCII));
    return list;
}
} // namespace

TEST(TagStore, CollectsValuesInOrderUnderOneCaseInsensitiveKey)
{
    PlainStore store;
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.TIFFBlockSize(), 0);
    EXPECT_EQ(store.StringValue("0110"), "");
    EXPECT_EQ(store.asRawData(), QByteArray());

    store.AddData("83bb", 2, texts({"a"}));
    store.AddData("0110", 3, MetaValueList{});
    store.AddData("83BB", 7, texts({"b", "c"}));
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(store.Key(0), "83bb") << "the first spelling stays";
    EXPECT_EQ(store.Key(1), "0110");
    EXPECT_EQ(store.ValueCount("83Bb"), 3);
    EXPECT_EQ(store.Value("83BB", 3).toBytes(), "c");
    EXPECT_EQ(store.TagType("83bb"), 7) << "the later type wins";
    EXPECT_TRUE(store.hasKey("0110"));
    EXPECT_EQ(store.ValueCount("0110"), 0);
    EXPECT_THROW(store.Key(2), OutOfBoundsException);
    EXPECT_THROW(store.Value("FFFF", 1), KeyNotFoundException);
    EXPECT_THROW(store.Value("83bb", 4), OutOfBoundsException);
    EXPECT_EQ(store.Lookup("FFFF", 9).toInteger(), 9);
}

TEST(TagStore, ValueSetterAppendsAndRemoveDropsTheEmptiedTag)
{
    PlainStore store;
    store.AddData("0001", 2, texts({"a", "b"}));
    store.setValue("0001", 1, MetaValue::text(QByteArray("x"), TextEncoding::ASCII));
    EXPECT_EQ(store.StringValue("0001"), "[b, x]");
    EXPECT_THROW(store.setValue("0001", 3, MetaValue(1)), OutOfBoundsException);
    EXPECT_EQ(store.StringValue("0001"), "[b, x]");

    store.AddData("0002", 3, MetaValue(5));
    store.Remove("0002", 1);
    EXPECT_FALSE(store.hasKey("0002"));
    EXPECT_EQ(store.Count(), 1);
    EXPECT_EQ(store.TagType("0002"), 3) << "the recorded type outlives the tag";
    EXPECT_THROW(store.Remove("0002", 1), KeyNotFoundException);

    store.setValue("0003", 1, MetaValue(7));
    EXPECT_EQ(store.Value("0003", 1).toInteger(), 7);
    EXPECT_EQ(store.Key(1), "0003");
}

TEST(TagStore, StringValueBracketsLists)
{
    PlainStore store;
    store.AddData("0001", 3, MetaValue(1));
    store.AddData("0002", 3, MetaValueList{1, 2});
    store.AddData("0006", 3, MetaValueList{1, 2, 3, 4, 5, 6});
    store.AddData("0007", 3, MetaValueList{1, 2, 3, 4, 5, 6, 7});
    store.AddData("0000", 3, MetaValueList{});
    EXPECT_EQ(store.StringValue("0001"), "1");
    EXPECT_EQ(store.StringValue("0002"), "[1, 2]");
    EXPECT_EQ(store.StringValue("0006"), "[1, 2, 3, 4, 5, 6]");
    EXPECT_EQ(store.StringValue("0007"), "[1, 2, 3, 4, 5, 6...]");
    EXPECT_EQ(store.StringValue("0000"), "[]");
    EXPECT_EQ(store.StringValue("0009", MetaValue(3)), "") << "absent tag";

    TiffDataCoreClass bare; // no display handler
    bare.AddData("0001", 3, MetaValueList{1, 2, 3});
    EXPECT_EQ(bare.StringValue("0001"), "[, , ]");
    EXPECT_EQ(bare.TagName("ABCD"), "unknown TagID: \"ABCD\"");
    EXPECT_EQ(bare.TagType("ABCD"), 0);
}

TEST(TagStore, HexRawDataDatesAndBlockSize)
{
    EXPECT_EQ(TiffDataCoreClass::AsHex(QByteArray("\x00\x0A\xFF", 3)), "000AFF");
    EXPECT_EQ(TiffDataCoreClass::AsHex({}), "");

    PlainStore raw;
    raw.ReadRawData(QByteArray(10, 'r'));
    EXPECT_EQ(raw.asRawData(), QByteArray(10, 'r'));

    const QDateTime expected(QDate(2005, 7, 14), QTime(16, 3, 9), Qt::LocalTime);
    EXPECT_EQ(TiffDataCoreClass::stringToDate("2005:07:14 16:03:09"), expected);
    EXPECT_EQ(TiffDataCoreClass::stringToDate("2005-07-14T16:03:09+02:00"), expected);
    EXPECT_EQ(TiffDataCoreClass::stringToDate("2005:07:14"), QDateTime(QDate(2005, 7, 14), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(TiffDataCoreClass::stringToDate("2008:5:14"), QDateTime(QDate(2008, 5, 4), QTime(0, 0), Qt::LocalTime));
    EXPECT_TRUE(TiffDataCoreClass::stringToDate("").isValid()) << "never an empty result";

    struct SizeCase {
        int type;
        MetaValue value;
        double size;
    };
    const SizeCase cases[] = {
        {3, MetaValue(1), 12},
        {2, MetaValue::text(QByteArray("abcde"), TextEncoding::ASCII), 13},
        {4, MetaValue(1), 16},
        {5, MetaValue::rational(1, 1, false), 24},
        {7, MetaValue::bytes("ab"), 12},
    };
    for (const SizeCase& c : cases) {
        PlainStore store;
        store.AddData("0001", c.type, c.value);
        EXPECT_EQ(store.TIFFBlockSize(), c.size) << "type " << c.type;
    }
}

TEST(Rational, ValueIntegerAndShortText)
{
    const Rational whole(72, 1, false);
    EXPECT_EQ(whole.Value(), 72.0);
    EXPECT_EQ(whole.toInteger(), 72);
    EXPECT_EQ(whole.StringValue(), "72");
    EXPECT_EQ(Rational(28, 10, false).StringValue(), "2.8");
    EXPECT_TRUE(Rational(1, 3, false).StringValue().endsWith("33"));
    EXPECT_TRUE(Rational(2, 3, false).StringValue().endsWith("67"));
    const Rational half(-1, 2, true);
    EXPECT_EQ(half.toInteger(), 0);
    EXPECT_TRUE(half.StringValue().startsWith('-'));
    EXPECT_EQ(Rational(-7, 2, true).toInteger(), -3);
    EXPECT_TRUE(std::isinf(Rational(1, 0, false).Value()));
    EXPECT_EQ(Rational(1, 0, false).toInteger(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(Rational(0, 0, false).toInteger(), std::numeric_limits<qint64>::min());
}

TEST(NumberPattern, FollowsItsDigitsSectionsAndLocale)
{
    const QLocale c = QLocale::c();
    const QLocale german(QLocale::German);
    struct Case {
        double value;
        const char* pattern;
        const QLocale& locale;
        const char* text;
    };
    const Case cases[] = {
        {2.5, "-#.##", c, "2.5"},
        {2.5, "-#.##", german, "2,5"},
        {72, "-#.##", c, "72."},
        {-3.14159, "-#.##", c, "-3.14"},
        {1234, "-0.00", c, "1234.00"},
        {-2, "-0.00", c, "-2.00"},
        {0.25, "0.0", c, "0.3"},
        {0.35, "0.0", c, "0.4"},
        {5, "0;0;\\1", c, "5"},
        {0, "0;0;\\1", c, "1"},
        {-5, "0;0;\\1", c, "5"},
        {1234567, "#,##0", c, "1,234,567"},
        {7, "0", c, "7"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(NumberPattern::format(k.value, k.pattern, k.locale), k.text) << k.value << " " << k.pattern;
}

TEST(ByteCursor, ReadsHexCStringsAndZerosPastTheEnd)
{
    ByteCursor big(QByteArray("\x4D\x4D\x00", 3));
    EXPECT_EQ(big.readAsHex(2), "4D4D");
    EXPECT_EQ(big.readAsHex(2), "0000") << "one byte left, then the end";

    ByteCursor little(QByteArray("\x2A\x00\x12\x01", 4));
    little.setLittleEndian(true);
    EXPECT_EQ(little.readAsHex(2), "002A");
    EXPECT_EQ(little.readAsHex(2), "0112");
    EXPECT_EQ(little.u32(), 0u);
    EXPECT_EQ(little.position(), 8);

    ByteCursor text(QByteArray("AB\0C", 4));
    EXPECT_EQ(text.cString(), "AB");
    EXPECT_EQ(text.position(), 3);
    ByteCursor unterminated(QByteArray("AB"));
    EXPECT_EQ(unterminated.cString(), "AB");

    ByteCursor huge(QByteArray("abc"));
    huge.seek(1);
    EXPECT_EQ(huge.read(qint64(1) << 40), "bc") << "a length past the end reads what exists";
    EXPECT_EQ(huge.position(), 1 + (qint64(1) << 40));
    huge.seek(-5);
    EXPECT_EQ(huge.position(), 0);
}
