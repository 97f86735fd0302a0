// The IPTC store: the dataset walk, the block it builds, UpdateValue and
// the dataset properties.
#include "metadata/ExposedMetaData.h"
#include "metadata/IPTCDataObject.h"
#include "metadata/MetadataFixtures.h"

#include <gtest/gtest.h>

using namespace MetadataFixtures;

namespace {
QByteArray header(int record, int dataset, const QByteArray& length)
{
    return QByteArray(1, '\x1C') + char(record) + char(dataset) + length;
}

QStringList textsOf(const IPTCDataObject& store, const QString& key)
{
    QStringList out;
    for (int i = 1; i <= store.ValueCount(key); ++i)
        out << store.Value(key, i).toString();
    return out;
}

// Every (dataset, text) of a block, in order, walked by the standard's
// rules independently of the store.
QList<QPair<int, QByteArray>> datasetsOf(const QByteArray& block)
{
    QList<QPair<int, QByteArray>> out;
    qsizetype at = 0;
    while (at + 5 <= block.size()) {
        const int length = (uchar(block.at(at + 3)) << 8) | uchar(block.at(at + 4));
        out.append({uchar(block.at(at + 2)), block.mid(at + 5, length)});
        at += 5 + length;
    }
    return out;
}
} // namespace

TEST(IptcWalk, BlocksOfEveryShape)
{
    struct Row {
        const char* what;
        QByteArray block;
        QStringList keys;       // keys held afterwards, in order
        QList<QStringList> values;
        QStringList logLines;   // lines that must be logged
    };
    const Row rows[] = {
        {"a caption", header(2, 120, be16(5)) + "Hello" + QByteArray(1, '\0'), {"120"}, {{"Hello"}},
         {"    IPTC Data", "        Caption: Hello"}},
        {"two keywords", iptcRecord(25, "sea") + iptcRecord(25, "sky"), {"25"}, {{"sea", "sky"}}, {}},
        {"record version only", header(2, 0, be16(2)) + QByteArray("\x00\x04", 2), {}, {},
         {"        Record Version: 4"}},
        {"record 1 skipped", header(1, 90, be16(3)) + "\x1B%G" + iptcRecord(5, "Title"), {"5"}, {{"Title"}},
         {"        !Unknown TagType:7169, ID:90, Len:3, Value:\x1B%G"}},
        {"extended length counts as 0", header(2, 120, QByteArray("\x80\x04", 2)) + be32(3) + "abc", {"120"}, {{""}},
         {"        Caption: "}},
        {"a dataset past the end is cut there", iptcRecord(5, "Title") + header(2, 120, be16(400)) + "short", {"5", "120"},
         {{"Title"}, {"short"}}, {}},
        {"an unnamed dataset", iptcRecord(221, "x") + QByteArray(1, '\0'), {"221"}, {{"x"}},
         {"        unknown TagID: \"221\": x"}},
        {"five bytes or fewer read nothing", header(2, 5, be16(0)), {}, {}, {"    IPTC Data"}},
        {"garbage in front", QByteArray("\x00\x00\x00\x00\x00", 5) + iptcRecord(5, "T"), {"5"}, {{"T"}},
         {"        !Unknown TagType:0, ID:0, Len:0, Value:"}},
        {"UTF-8 kept with its label", iptcRecord(90, "Z\xC3\xBCrich"), {"90"}, {{QString::fromUtf8("Z\u00FCrich")}}, {}},
        {"Latin-1 bytes kept unlabelled", iptcRecord(90, "Z\xFCrich"), {"90"}, {{QString::fromLatin1("Z\xFCrich")}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LogCapture log;
        IPTCDataObject store;
        store.ReadRawData(row.block);
        QStringList keys;
        for (int i = 0; i < store.Count(); ++i)
            keys << store.Key(i);
        EXPECT_EQ(keys, row.keys);
        for (qsizetype i = 0; i < row.values.size() && i < keys.size(); ++i)
            EXPECT_EQ(textsOf(store, keys.at(i)), row.values.at(i));
        for (const QString& line : row.logLines)
            EXPECT_TRUE(log.has(line)) << line.toStdString() << "\n" << log.lines.join('\n').toStdString();
    }
}

TEST(IptcWalk, NoBlockAndASecondBlockAddToTheStore)
{
    LogCapture log;
    IPTCDataObject store;
    store.ReadRawData(QByteArray());
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(log.lines.size(), 1);
    store.ReadRawData(iptcRecord(25, "one") + iptcRecord(120, "c"));
    store.ReadRawData(iptcRecord(25, "two"));
    EXPECT_EQ(textsOf(store, "25"), QStringList({"one", "two"}));
    EXPECT_EQ(store.TagName("25"), "Keywords");
    EXPECT_EQ(store.TagName("232"), "EXIf Camera Info");
    EXPECT_EQ(store.TagType("25"), 2);
}

TEST(IptcBuild, RecordVersionFirstThenEveryValueInStoreOrder)
{
    IPTCDataObject empty;
    EXPECT_EQ(empty.asRawData(), QByteArray("\x1C\x02\x00\x00\x02\x00\x02", 7));

    IPTCDataObject store;
    const QByteArray source = header(2, 0, be16(2)) + QByteArray("\x00\x04", 2) + iptcRecord(25, "sea")
                              + header(1, 90, be16(3)) + "\x1B%G" + iptcRecord(120, "Caption") + iptcRecord(25, "sky");
    store.ReadRawData(source);
    const QByteArray built = store.asRawData();
    EXPECT_EQ(datasetsOf(built), (QList<QPair<int, QByteArray>>{{0, QByteArray("\x00\x02", 2)},
                                                                {25, "sea"}, {25, "sky"}, {120, "Caption"}}));
    IPTCDataObject again;
    again.ReadRawData(built);
    EXPECT_EQ(again.asRawData(), built) << "a rebuilt block reads back the same";

    IPTCDataObject sizes;
    sizes.setCaption(QString(300, QLatin1Char('x')));
    EXPECT_EQ(sizes.asRawData().mid(7 + 3, 2), QByteArray("\x01\x2C", 2));
}

TEST(IptcBuild, Encodings)
{
    struct Row {
        qint64 encoding;
        MetaValue value;
        QByteArray written;
    };
    const Row rows[] = {
        {0, MetaValue::text(QString::fromUtf8("Z\u00FCrich")), "Z?rich"},
        {1, MetaValue::text(QString::fromUtf8("Z\u00FCrich")), "Z\xC3\xBCrich"},
        {1, MetaValue::bytes("Z\xFCrich"), "Z\xC3\xBCrich"},
        {2, MetaValue::bytes("Z\xFCrich"), "Z\xFCrich"},
        {0, MetaValue::bytes("plain"), "plain"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.written.toStdString());
        IPTCDataObject store;
        store.useEncoding = row.encoding;
        store.setCity(row.value);
        const auto datasets = datasetsOf(store.asRawData());
        ASSERT_EQ(datasets.size(), 2);
        EXPECT_EQ(datasets.at(1).second, row.written);
    }
}

TEST(IptcProperties, UpdateValueRulesAndTheTextProperties)
{
    IPTCDataObject store;
    store.ReadRawData(iptcRecord(80, "Ann") + iptcRecord(80, "Bob") + iptcRecord(105, "Head"));
    EXPECT_EQ(store.Byline(), "Ann");
    store.setByline(QStringLiteral("Eve"));
    EXPECT_EQ(textsOf(store, "80"), QStringList({"Bob", "Eve"}));
    EXPECT_EQ(store.Byline(), "Bob");
    store.setByline(QString());
    EXPECT_EQ(textsOf(store, "80"), QStringList({"Eve"}));

    store.setHeadline(QString());
    EXPECT_FALSE(store.hasKey("105"));
    store.setHeadline(QString());
    EXPECT_TRUE(store.hasKey("105")) << "an empty text on an absent dataset is stored";
    EXPECT_EQ(store.Headline(), "");
    EXPECT_EQ(datasetsOf(store.asRawData()).last(), (QPair<int, QByteArray>{105, QByteArray()}));

    store.setContact(QStringLiteral("c"));
    EXPECT_FALSE(store.hasKey("188"));
    store.setOwnerID(QStringLiteral("o"));
    EXPECT_EQ(store.Contact(), "c");
    store.setObjectName(QStringLiteral("Name"));
    EXPECT_TRUE(store.hasKey("5"));
    EXPECT_EQ(store.Caption(), "");
    EXPECT_EQ(store.Keywords(), nullptr) << "no list, not an empty one";
}

TEST(IptcProperties, ListPropertiesHandOutTheStoresOwnList)
{
    IPTCDataObject store;
    store.setKeywords({MetaValue::text(QStringLiteral("sea"))});
    MetaValueList* keywords = store.Keywords();
    ASSERT_NE(keywords, nullptr);
    keywords->append(MetaValue::text(QStringLiteral("sky")));
    EXPECT_EQ(textsOf(store, "25"), QStringList({"sea", "sky"}));
    EXPECT_EQ(datasetsOf(store.asRawData()).size(), 3);
    store.setKeywords({});
    EXPECT_TRUE(store.hasKey("25"));
    ASSERT_NE(store.Keywords(), nullptr);
    EXPECT_TRUE(store.Keywords()->isEmpty());
    store.setSupplimentalCategories({MetaValue::text(QStringLiteral("a")), MetaValue::text(QStringLiteral("b"))});
    EXPECT_EQ(textsOf(store, "20"), QStringList({"a", "b"}));
}

TEST(IptcProperties, XmpPropertiesReachTheirDatasets)
{
    struct Row {
        const char* prefix;
        const char* name;
        const char* key;
    };
    const Row rows[] = {{"dc", "title", "5"}, {"photoshop", "Urgency", "10"}, {"xapMM", "DocumentID", "187"},
                        {"photoshop", "State", "95"}, {"dc", "subject", "25"},
                        {"photoshop", "SupplementalCategories", "20"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IPTCDataObject store;
        EXPECT_TRUE(store.setFromXmp(row.prefix, row.name, {MetaValue::text(QStringLiteral("v1")),
                                                            MetaValue::text(QStringLiteral("v2"))}));
        const QStringList expected = QString::fromLatin1(row.key) == "25" || QString::fromLatin1(row.key) == "20"
                                         ? QStringList({"v1", "v2"})
                                         : QStringList({"v1"});
        EXPECT_EQ(textsOf(store, row.key), expected);
    }
    IPTCDataObject store;
    EXPECT_FALSE(store.setFromXmp("dc", "rights", {MetaValue::text(QStringLiteral("x"))}));
    EXPECT_FALSE(IPTCDataObject::mapsXmp("xap", "CreatorTool"));
}
