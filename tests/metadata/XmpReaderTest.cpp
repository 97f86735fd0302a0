#include "metadata/ExposedMetaData.h"
#include "metadata/MetadataFixtures.h"

#include <gtest/gtest.h>

using namespace MetadataFixtures;

namespace {
MetaValueList bytesList(std::initializer_list<const char*> items)
{
    MetaValueList list;
    for (const char* item : items)
        list.append(MetaValue::text(QByteArray(item), TextEncoding::UTF8));
    return list;
}
} // namespace

TEST(XmpReader, CopiesTheWellKnownPropertiesInDocumentOrder)
{
    const QByteArray properties = R"(
   <dc:title><rdf:Alt><rdf:li xml:lang="fr">Titre</rdf:li><rdf:li xml:lang="x-default">Title</rdf:li></rdf:Alt></dc:title>
   <dc:description><rdf:Alt><rdf:li>About it</rdf:li></rdf:Alt></dc:description>
   <dc:rights><rdf:Alt><rdf:li>(c) Ann</rdf:li></rdf:Alt></dc:rights>
   <dc:subject><rdf:Bag><rdf:li>one</rdf:li><rdf:li>two</rdf:li><rdf:li>three</rdf:li></rdf:Bag></dc:subject>
   <DC:creator><rdf:Seq><rdf:li>Ann</rdf:li></rdf:Seq></DC:creator>
   <xap:CreatorTool>Folvane Test</xap:CreatorTool>
   <xmp:CreatorTool>Other prefix</xmp:CreatorTool>
   <xapMM:DocumentID>uuid:1</xapMM:DocumentID>
   <photoshop:City>Ghent</photoshop:City>
   <photoshop:City>Bruges</photoshop:City>
   <photoshop:DateCreated>2020-01-02T03:04:05</photoshop:DateCreated>
   <photoshop:SupplementalCategories><rdf:Bag><rdf:li>a</rdf:li><rdf:li/></rdf:Bag></photoshop:SupplementalCategories>
   <photoshop:Urgency></photoshop:Urgency>
   <dc:format><rdf:Bag/></dc:format>)";
    ExposedMetaData meta;
    LogCapture log;
    meta.ProcessXMPData(xmpPacket(properties));
    ASSERT_TRUE(meta.TIFFData && meta.IPTCData && meta.XMP);
    TIFFDataObject& tiff = *meta.TIFFData;
    IPTCDataObject& iptc = *meta.IPTCData;
    EXPECT_EQ(tiff.Value("010D", 1).toBytes(), "Titre") << "first item, whatever its language";
    EXPECT_EQ(tiff.Value("010D", 1).encoding(), TextEncoding::UTF8);
    EXPECT_EQ(iptc.Value("5", 1).toBytes(), "Titre");
    EXPECT_EQ(tiff.Value("010E", 1).toBytes(), "About it");
    EXPECT_EQ(iptc.Value("120", 1).toBytes(), "About it");
    EXPECT_EQ(tiff.Value("8298", 1).toBytes(), "(c) Ann");
    EXPECT_EQ(iptc.Values("25"), bytesList({"one", "two", "three"}));
    EXPECT_EQ(tiff.Value("013B", 1).toBytes(), "Ann");
    EXPECT_EQ(iptc.Value("80", 1).toBytes(), "Ann");
    EXPECT_EQ(tiff.Value("0131", 1).toBytes(), "Folvane Test") << "xmp:CreatorTool is not xap";
    EXPECT_EQ(tiff.Value("0131", 1).encoding(), TextEncoding::ASCII);
    EXPECT_EQ(iptc.Value("187", 1).toBytes(), "uuid:1");
    EXPECT_EQ(iptc.Values("90"), bytesList({"Bruges"})) << "the later value stands";
    EXPECT_EQ(iptc.Value("55", 1).toBytes(), "2020-01-02T03:04:05");
    EXPECT_EQ(iptc.Values("20"), bytesList({"a", ""}));
    EXPECT_FALSE(iptc.hasKey("10")) << "an empty element is skipped";
    EXPECT_TRUE(log.has("    dc:format 0 item(s)"));
    EXPECT_TRUE(log.has("    dc:subject 3 item(s); first=one"));

    // Walking the held document again writes the same values again.
    tiff.setDocumentName(MetaValue::text(QByteArray("changed"), TextEncoding::UTF8));
    meta.ProcessXMPData({});
    EXPECT_EQ(meta.TIFFData->Value("010D", 1).toBytes(), "Titre");
}

TEST(XmpReader, WrapperEncodingAndFailures)
{
    const QByteArray creator = "<dc:creator><rdf:Seq><rdf:li>Ann</rdf:li></rdf:Seq></dc:creator>";
    struct Case {
        const char* name;
        QByteArray packet;
        bool copies;
        const char* logLine;
        TextEncoding encoding;
    };
    const Case cases[] = {
        {"UTF-8 mark", xmpPacket(creator), true, "Processing XMP Data", TextEncoding::UTF8},
        {"empty begin", xmpPacket(creator, ""), true, "Processing XMP Data", TextEncoding::None},
        {"no xpacket", xmpPacket(creator).mid(xmpPacket(creator).indexOf("<x:xmpmeta")), false,
         "XMP: Incorrect header: ", TextEncoding::None},
        {"no meta element", "<?xpacket begin=\"\"?><other/>", false, "XMP: Unable to find XMP Meta Data Stream",
         TextEncoding::None},
        {"meta without RDF", "<?xpacket begin=\"\"?><x:xmpmeta><x:other/></x:xmpmeta>", false,
         "XMP: RDF header incorrect: x:other", TextEncoding::None},
        {"malformed", "<?xpacket begin=\"\"?><x:xmpmeta>", false, "Failed to decode XML", TextEncoding::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExposedMetaData meta;
        LogCapture log;
        meta.ProcessXMPData(c.packet);
        EXPECT_TRUE(log.hasStart(c.logLine));
        EXPECT_EQ(bool(meta.IPTCData), c.copies);
        if (c.copies) {
            EXPECT_EQ(meta.IPTCData->Value("80", 1).encoding(), c.encoding);
        }
    }
}

TEST(XmpReader, TakesATiffPacketFromTag02BCOrDoesNothing)
{
    ExposedMetaData none;
    LogCapture log;
    none.ProcessXMPData({});
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_FALSE(none.XMP);

    TiffWriter t(true);
    const QByteArray packet = xmpPacket("<photoshop:Credit>Agency</photoshop:Credit>");
    t.setFirstDirectory(t.addDirectory({t.bytesEntry(0x02BC, 7, packet)}));
    ExposedMetaData meta;
    meta.ReadBuffer(t.bytes());
    ASSERT_TRUE(meta.IPTCData && meta.XMP);
    EXPECT_EQ(meta.IPTCData->Value("110", 1).toBytes(), "Agency");
}
