// The TIFF/DNG tag store: its table, names, types, value texts and the typed
// properties in their seven accessor variants; the maker-note holder.
#include "metadata/ExifStores.h"
#include "metadata/MetadataErrors.h"
#include "metadata/TIFFDataObject.h"
#include "metadata/TiffTagTable.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString utf8(const char* text) { return QString::fromUtf8(text); }

// A read result of any kind as comparable text.
QString describe(qint64 value) { return QStringLiteral("i:%1").arg(value); }
QString describe(double value) { return QStringLiteral("d:%1").arg(value); }
QString describe(const QString& value) { return QStringLiteral("t:") + value; }
QString describe(const RationalPtr& value)
{
    return value ? QStringLiteral("r:%1/%2").arg(value->numerator).arg(value->denominator) : QStringLiteral("r:none");
}
QString describe(const QDateTime& value)
{
    return value.isValid() ? value.toString(QStringLiteral("'D:'yyyy-MM-dd HH:mm:ss")) : QStringLiteral("D:none");
}

// One written sample per kind, and how it reads back.
const QDateTime kDate(QDate(2019, 5, 4), QTime(10, 20, 30));
qint64 sample(TiffKind::Integer) { return 7; }
double sample(TiffKind::Double) { return 7.5; }
MetaValue sample(TiffKind::Text) { return MetaValue::text(QStringLiteral("abc")); }
RationalPtr sample(TiffKind::Rational) { return std::make_shared<const Rational>(3, 2, false); }
QDateTime sample(TiffKind::Date) { return kDate; }
const QHash<QString, QString> kReadBack = {
    {"Integer", "i:7"}, {"Double", "d:7.5"}, {"Text", "t:abc"}, {"Rational", "r:3/2"}, {"Date", "D:2019-05-04 10:20:30"}};

// What an absent tag reads as, by variant and kind.
QString absentReading(const QString& variant, const QString& kind)
{
    if (variant == "Resolution")
        return "r:1/1";
    if (variant == "Date")
        return "D:none";
    if (kind == "Integer")
        return "i:0";
    if (kind == "Double")
        return "d:0";
    if (kind == "Text")
        return "t:";
    return variant == "Plain" ? "r:none" : "r:0/0";
}

struct Property {
    const char* name;
    quint16 id;
    const char* kind;
    const char* variant;
    std::function<QString(TIFFDataObject&)> read;
    std::function<void(TIFFDataObject&)> write;
};

std::vector<Property> allProperties()
{
    std::vector<Property> list;
#define TIFF_TAG(id, name, type, property, kind, variant)                                                      \
    list.push_back({#property, id, #kind, #variant, [](TIFFDataObject& s) { return describe(s.property()); }, \
                    [](TIFFDataObject& s) { s.set##property(sample(TiffKind::kind{})); }});
#include "metadata/tables/TiffTagTable.inc"
    return list;
}

} // namespace

TEST(TiffTagTable, HoldsTheRowsIdsTypesAndPropertiesOfTheTable)
{
    const auto rows = TiffTagTable::rows();
    EXPECT_EQ(rows.size(), 208u);
    QSet<quint16> ids, typed;
    QHash<QString, int> variants;
    int properties = 0;
    for (const TiffTagRow& row : rows) {
        ids.insert(row.id);
        if (row.type != 0)
            typed.insert(row.id);
        if (*row.property) {
            ++properties;
            ++variants[QString::fromLatin1(row.variant)];
        }
    }
    EXPECT_EQ(ids.size(), 207);
    EXPECT_EQ(typed.size(), 132);
    EXPECT_EQ(properties, 128);
    const QHash<QString, int> expected = {{"Plain", 51},   {"Defaulted", 64}, {"AlwaysStored", 4}, {"Resolution", 2},
                                          {"Software", 1}, {"Date", 1},       {"WindowsText", 5}};
    EXPECT_EQ(variants, expected);
    EXPECT_EQ(TiffTagTable::valueTexts().size(), 66u);
}

TEST(TIFFDataObject, NamesAndTypesEveryRowInAnyLetterCase)
{
    TIFFDataObject store;
    EXPECT_EQ(store.Count(), 0);
    for (const TiffTagRow& row : TiffTagTable::rows()) {
        const QString key = TiffTagTable::key(row.id);
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(store.TagName(key), utf8(row.name));
        EXPECT_EQ(store.TagName(key.toLower()), utf8(row.name));
        EXPECT_EQ(store.TagType(key), row.type);
    }
    // Spellings as the table has them, checked by hand.
    const std::pair<const char*, const char*> names[] = {
        {"0112", "Orientation"},       {"80ba", "Region Track Point"}, {"920D", "Noise"},
        {"920F", "Focal Plane Y Resolution"}, {"C61A", "BlackLevel"},   {"C620", "DefaultCropSize"},
        {"0101", "Image Height"},      {"C618", "LinerizationTable"},  {"4746", "Windows\u00AE Rating"},
        {"8769", "ExIf IFD Pointer"},  {"0111", "Strip OffSets"},      {"FFFF", "DCS Hue Shift Values"}};
    for (const auto& [tag, name] : names)
        EXPECT_EQ(store.TagName(tag), utf8(name)) << tag;
    EXPECT_EQ(store.TagName("ABCD"), "unknown TagID: \"ABCD\"");
    EXPECT_EQ(store.TagName("0x12"), "unknown TagID: \"0x12\"");
    EXPECT_EQ(store.TagType("ABCD"), 0);
    EXPECT_EQ(store.TagType("927C"), 0);
    EXPECT_EQ(store.TagType("0152"), 1) << "the table's deliberate type";
    EXPECT_EQ(store.TagType("0214"), 4);
    store.AddData("0112", 4, MetaValue(6));
    EXPECT_EQ(store.TagType("0112"), 4) << "the file's type wins";
}

TEST(TIFFDataObject, ShowsValueTexts)
{
    TIFFDataObject store;
    for (const TiffValueTextRow& row : TiffTagTable::valueTexts()) {
        const QString key = TiffTagTable::key(row.id);
        store.AddData(key, 3, MetaValue(row.code));
        EXPECT_EQ(store.StringValue(key, MetaValue(row.code)), utf8(row.text)) << key.toStdString() << " " << row.code;
    }
    const QByteArray forty(40, '\x5A');
    struct Case {
        const char* tag;
        int type;
        MetaValueList values;
        QString text;
    } cases[] = {
        {"0103", 3, {MetaValue(99)}, "Unknown compression (99)"},
        {"0103", 3, {MetaValue(7)}, "JPEG"},
        {"0112", 3, {MetaValue(6)}, "90 deg CCW"},
        {"0112", 3, {MetaValue(8)}, "90 deg CW"},
        {"0112", 3, {MetaValue(9)}, "Unknown 39"},
        {"0106", 3, {MetaValue(2)}, "RGB"},
        {"0106", 3, {MetaValue(32803)}, "CFA (Color Filter Array)."},
        {"0128", 3, {MetaValue::rational(5, 2, false)}, "Inch"},
        {"02BC", 7, {MetaValue::bytes("<x:xmpmeta/>")}, "True"},
        {"828E", 1, {MetaValue::bytes(QByteArray("\0\1\1\2\7", 5))}, "RGGB"},
        {"828E", 1, {MetaValue::bytes(QByteArray("\7", 1))}, "Unknown 07"},
        {"011A", 5, {MetaValue::rational(72, 1, false)}, "72"},
        {"0102", 3, {MetaValue(8)}, "8"},
        {"0102", 3, {MetaValue(8), MetaValue(8), MetaValue(8)}, "[8, 8, 8]"},
        {"C634", 1, {MetaValue::bytes(forty)}, QString::fromLatin1(forty.left(30).toHex().toUpper())},
        {"9999", 7, {MetaValue::bytes(QByteArray())}, "Unknown "},
        {"010F", 2, {MetaValue::text(QByteArray("Maker"), TextEncoding::ASCII)}, "Maker"},
        {"9C9B", 1, {MetaValue::bytes(QByteArray("T\0i\0", 4))}, "Ti"},
        {"4747", 1, {MetaValue::bytes(QByteArray("\xE9\0", 2))}, utf8("\u00E9")},
        {"0000", 0, {MetaValue(12)}, "12"},
    };
    for (const Case& c : cases) {
        TIFFDataObject fresh;
        fresh.AddData(c.tag, c.type, c.values);
        EXPECT_EQ(fresh.StringValue(c.tag), c.text) << c.tag;
    }
}

TEST(TIFFDataObject, EveryPropertyReadsAndWritesTheFirstValueOfItsOwnTag)
{
    const std::vector<Property> properties = allProperties();
    ASSERT_EQ(properties.size(), 128u);
    for (const Property& p : properties) {
        SCOPED_TRACE(p.name);
        const QString key = TiffTagTable::key(p.id);
        TIFFDataObject store;
        EXPECT_EQ(p.read(store), absentReading(p.variant, p.kind)) << "absent";
        EXPECT_EQ(store.Count(), 0) << "a read stores nothing";
        p.write(store);
        EXPECT_EQ(store.Count(), 1);
        EXPECT_EQ(store.ValueCount(key), 1) << "the property's own tag";
        EXPECT_EQ(p.read(store), kReadBack.value(p.kind));
        p.write(store);
        EXPECT_EQ(store.ValueCount(key), 1) << "a second write replaces";

        // Several values: the property sees and replaces the first.
        TIFFDataObject many;
        p.write(many);
        many.AddData(key, 0, MetaValue::text(QByteArray("2019:01:01 00:00:00"), TextEncoding::ASCII));
        EXPECT_EQ(p.read(many), kReadBack.value(p.kind));
        p.write(many);
        EXPECT_EQ(many.ValueCount(key), 2);
        EXPECT_EQ(many.Value(key, 1).toBytes(), "2019:01:01 00:00:00") << "value 1 removed, the new one appended";
    }
}

TEST(TIFFDataObject, VariantsOnAbsentAndPresentTags)
{
    TIFFDataObject s;
    // Defaulted.
    s.setOrientation(6);
    EXPECT_EQ(s.Values("0112"), MetaValueList{MetaValue(6)});
    s.setOrientation(0);
    EXPECT_FALSE(s.hasKey("0112"));
    s.setOrientation(0);
    EXPECT_EQ(s.Values("0112"), MetaValueList{MetaValue(0)}) << "the empty value on an absent tag is stored";
    s.setCopyright(MetaValue::text(QByteArray(), TextEncoding::UTF8));
    EXPECT_TRUE(s.hasKey("8298"));
    s.setCopyright(MetaValue::text(QByteArray("(c) Me"), TextEncoding::UTF8));
    s.setCopyright(MetaValue::text(QByteArray(), TextEncoding::UTF8));
    EXPECT_FALSE(s.hasKey("8298"));
    s.AddData("0102", 3, MetaValueList{MetaValue(8), MetaValue(8), MetaValue(8)});
    s.setBitsPerSample(16);
    EXPECT_EQ(s.Values("0102"), (MetaValueList{MetaValue(8), MetaValue(8), MetaValue(16)}));

    // Always-stored; one tag under two properties.
    s.setDescription(MetaValue::text(QByteArray(), TextEncoding::UTF8));
    s.setDescription(MetaValue::text(QByteArray(), TextEncoding::UTF8));
    EXPECT_EQ(s.ValueCount("010E"), 1);
    s.setImageDescription(MetaValue::text(QByteArray("A lake"), TextEncoding::UTF8));
    EXPECT_EQ(s.Description(), "A lake");
    s.setPageNumber(0);
    s.setPageNumber(0);
    EXPECT_EQ(s.Values("0129"), MetaValueList{MetaValue(0)});

    // Plain: no object removes value 1 and fails on an absent tag.
    s.setBlackLevelDeltaH(std::make_shared<const Rational>(-1, 2, true));
    s.setBlackLevelDeltaH(nullptr);
    EXPECT_FALSE(s.hasKey("C61B"));
    const int before = s.Count();
    EXPECT_THROW(s.setBlackLevelDeltaH(nullptr), KeyNotFoundException);
    EXPECT_EQ(s.Count(), before);
    s.setWindowsRating(0);
    EXPECT_EQ(s.Values("4746"), MetaValueList{MetaValue(0)}) << "a plain 0 is stored like any value";
    s.AddData("C61E", 3, MetaValue(2));
    EXPECT_THROW(s.DefaultScale(), TypeMismatchException);

    // Numbers over a stored rational give its quotient.
    s.AddData("C61A", 5, MetaValue::rational(7, 2, false));
    EXPECT_EQ(s.BlackLevel(), 3);
    s.AddData("013E", 5, MetaValue::rational(7, 2, false));
    EXPECT_DOUBLE_EQ(s.WhitePoint(), 3.5);
    s.AddData("0100", 4, MetaValue(4000));
    EXPECT_DOUBLE_EQ(s.ImageWidth(), 4000.0);

    // Resolution.
    EXPECT_EQ(describe(s.XResolution()), "r:1/1");
    s.AddData("011A", 4, MetaValue(300));
    EXPECT_EQ(describe(s.XResolution()), "r:300/1");
    TIFFDataObject r;
    const MetaValue stored = MetaValue::rational(72, 1, false);
    r.AddData("011A", 5, stored);
    EXPECT_EQ(r.XResolution(), stored.rational()) << "the stored object itself";
    EXPECT_EQ(describe(r.XPosition()), "r:0/0");
    EXPECT_FALSE(r.hasKey("011E"));
    r.setXResolution(nullptr);
    EXPECT_FALSE(r.hasKey("011A"));

    // Date.
    TIFFDataObject d;
    d.setDateTime(QDateTime());
    EXPECT_FALSE(d.hasKey("0132")) << "no date on an absent tag changes nothing";
    d.AddData("0132", 2, MetaValue::text(QByteArray("2019:05:04 10:20:30"), TextEncoding::ASCII));
    EXPECT_EQ(d.DateTime(), kDate);
    d.setDateTime(d.DateTime());
    EXPECT_EQ(d.Value("0132", 1).toBytes(), "2019:05:04 10:20:30");
    d.setDateTime(QDateTime());
    EXPECT_FALSE(d.hasKey("0132"));

    // Software keeps its bytes and is labelled ASCII.
    d.setSoftware(MetaValue::text(QByteArray("Caf\xC3\xA9"), TextEncoding::UTF8));
    EXPECT_EQ(d.Value("0131", 1).encoding(), TextEncoding::ASCII);
    EXPECT_EQ(d.Value("0131", 1).toBytes(), "Caf\xC3\xA9");
    d.setSoftware(MetaValue::bytes("raw"));
    EXPECT_EQ(d.Value("0131", 1).encoding(), TextEncoding::None);
}

TEST(TIFFDataObject, WindowsTextsAreLittleEndianUtf16)
{
    TIFFDataObject s;
    s.AddData("9C9B", 1, MetaValue::bytes(QByteArray("T\0i\0", 4)));
    EXPECT_EQ(s.WindowsTitle(), "Ti");
    s.AddData("9C9C", 1, MetaValue::bytes(QByteArray("T\0i\0\0\0", 6)));
    EXPECT_EQ(s.WindowsComment(), QString("Ti") + QChar(0)) << "the terminating zero stays";
    s.setWindowsAuthor(MetaValue::text(utf8("J\u00F6rg")));
    EXPECT_EQ(s.Value("9C9D", 1).toBytes(), QByteArray("J\0\xF6\0r\0g\0", 8));
    EXPECT_EQ(s.WindowsAuthor(), utf8("J\u00F6rg"));
    EXPECT_EQ(s.StringValue("9C9D"), utf8("J\u00F6rg"));
    s.setWindowsSubject(MetaValue::bytes(QByteArray("A\0", 2)));
    EXPECT_EQ(s.Value("9C9F", 1).toBytes(), QByteArray("A\0", 2)) << "bytes without an encoding are stored as they are";
    EXPECT_EQ(s.WindowsKeywords(), "");
}

TEST(MakerNoteObject, KeepsTheLastNoteUndecoded)
{
    MakerNoteObject note;
    note.ProcessMakerNote("first");
    note.ProcessMakerNote(QByteArray("Nikon\0\2", 7));
    EXPECT_EQ(note.storedRawData, QByteArray("Nikon\0\2", 7));
    EXPECT_EQ(note.Count(), 0);
}
