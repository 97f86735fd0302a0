// The bounds checked before a project file's tree is built: tags are
// counted, what only looks like a tag is not, and overlong values are cut
// where the text stays well-formed.
#include "model/XmlBounds.h"

#include <QByteArray>
#include <QDomDocument>
#include <gtest/gtest.h>

TEST(XmlBounds, CountsTagsAndNothingThatOnlyLooksLikeOne)
{
    struct Case {
        const char* what;
        QByteArray xml;
        int limit;
        bool beyond;
    };
    const QByteArray four = "<a><b><c><d/><d></d></c></b></a>";
    const Case cases[] = {
        {"four deep within four", four, 4, false},
        {"four deep beyond three", four, 3, true},
        {"empty elements add no depth", "<a><b/><b /><b x='1'/></a>", 1, false},
        {"a closed element gives its depth back", "<a><b></b><b></b><b></b></a>", 2, false},
        {"quoted '>' and '/>'", "<a x=\"1>2\" y='/>'><b z=\"<\"/></a>", 1, false},
        {"quoted values hold no tags", "<a t=\"<b><c><d>\"></a>", 1, false},
        {"comments", "<a><!-- <b><c><d> --></a>", 1, false},
        {"CDATA", "<a><![CDATA[<b><c><d>]]></a>", 1, false},
        {"processing instructions", "<?xml version=\"1.0\"?><a><?pi <b><c> ?></a>", 1, false},
        {"text with '>'", "<a>1 > 0</a>", 1, false},
        {"cut off in a tag", "<a><b x=\"", 2, false},
        {"no XML at all", "JFIF\xff\xd8 binary", 1, false},
        {"deep after siblings", "<a><b/><b><c><d></d></c></b></a>", 3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bool(XmlBounds::beyond(c.xml, c.limit, 1000)), c.beyond) << c.what;
}

TEST(XmlBounds, CountsTheChildrenOfTheRootsFirstElementByName)
{
    struct Case {
        const char* what;
        QByteArray xml;
        qsizetype count;
    };
    const Case cases[] = {
        {"empty and full elements, any case", "<r><a><s/><S></S><s x='1'/><sp/></a></r>", 3},
        {"only the first child of the root", "<r><a><s/></a><a><s/><s/></a></r>", 1},
        {"not deeper down", "<r><a><g><s/></g><s><s/></s></a></r>", 1},
        {"an empty first child has none", "<r><a/><a><s/></a></r>", 0},
        {"what only looks like a tag", "<?xml version=\"1.0\"?><!-- <s/> --><r><a t=\"<s/>\"><![CDATA[<s/>]]><s/></a></r>", 1},
        {"the root alone", "<r/>", 0},
        {"cut off", "<r><a><s/><s", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlBounds::countInFirstChild(c.xml, "s"), c.count) << c.what;
}

TEST(XmlBounds, TellsWhereTheNestingWentTooDeep)
{
    const QByteArray xml = "<root>\n  <album>\n    <spread><a><b>";
    const XmlBounds::Excess excess = XmlBounds::beyond(xml, 4, 1000);
    ASSERT_EQ(excess.kind, XmlBounds::Excess::Kind::Nesting);
    EXPECT_EQ(excess.line, 3);
    EXPECT_EQ(excess.column, 16); // the fifth start tag, "<b>"
    // 200,000 levels are refused at the first one too many, in one pass.
    const QByteArray deep = QByteArray("<a>").repeated(200000) + QByteArray("</a>").repeated(200000);
    const XmlBounds::Excess far = XmlBounds::beyond(deep, 64, 1000);
    ASSERT_EQ(far.kind, XmlBounds::Excess::Kind::Nesting);
    EXPECT_EQ(far.column, 64 * 3 + 1);
}

TEST(XmlBounds, OverlongValuesAreCutWhereTheTextStaysWellFormed)
{
    struct Case {
        const char* what;
        QByteArray xml;
        QByteArray cut; // empty: nothing to cut
    };
    const Case cases[] = {
        {"short values stay", "<a x=\"12345678\" y='abc'/>", ""},
        {"a long value", "<a x=\"1234567890123\" y='ab'><b/></a>", "<a x=\"1234567890\" y='ab'><b/></a>"},
        {"single quotes", "<a y='1234567890123'/>", "<a y='1234567890'/>"},
        {"two long values", "<r><a x=\"aaaaaaaaaaaa\"/><b y=\"bbbbbbbbbbbbbbb\"/></r>",
         "<r><a x=\"aaaaaaaaaa\"/><b y=\"bbbbbbbbbb\"/></r>"},
        {"not inside a reference", "<a x=\"12345678&amp;9\"/>", "<a x=\"12345678\"/>"},
        {"after a whole reference", "<a x=\"12&amp;67890123\"/>", "<a x=\"12&amp;678\"/>"},
        {"not inside a UTF-8 character", "<a x=\"123456789\xC3\xA9xx\"/>", "<a x=\"123456789\"/>"},
        {"text and comments are kept", "<!-- \"1234567890123\" --><a>\"1234567890123\"</a>", ""},
    };
    for (const Case& c : cases) {
        const QByteArray cut = XmlBounds::withValuesCut(c.xml, 10);
        EXPECT_EQ(cut, c.cut) << c.what;
        if (!cut.isEmpty()) {
            QDomDocument doc;
            EXPECT_TRUE(doc.setContent(cut)) << c.what;
        }
    }
}

TEST(XmlBounds, CountsTheNodesATreeWouldHold)
{
    struct Case {
        const char* what;
        QByteArray xml;
        qsizetype nodes;
    };
    const Case cases[] = {
        {"elements", "<a><b/><b></b></a>", 3},
        {"attributes, '=' and '>' in values not counted", "<a x='1=2' y=\"a>b\"><b z='='/></a>", 5},
        {"white space between elements is no node", "<a>\n  <b/>\t\r\n</a>", 2},
        {"text runs", "<a>one<b/>two</a>", 4},
        {"comments, CDATA and processing instructions", "<?xml version=\"1.0\"?><a><!-- c --><![CDATA[d]]><?p q?></a>", 5},
        {"an attribute-like text is text", "<a>x=1</a>", 2},
        {"text before a comment and after it", "<a>x<!---->y</a>", 4},
        {"nothing", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlBounds::countNodes(c.xml).total(), c.nodes) << c.what;

    // The count is the tree's: as many nodes as the parser builds.
    const QByteArray album = "<root><album a=\"1\" b=\"2\"><spread order=\"0\">t<g/></spread></album></root>";
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(album));
    qsizetype built = 0;
    std::function<void(const QDomNode&)> walk = [&](const QDomNode& n) {
        ++built;
        if (n.isElement())
            built += n.attributes().count();
        for (QDomNode c = n.firstChild(); !c.isNull(); c = c.nextSibling())
            walk(c);
    };
    walk(doc.documentElement());
    const XmlBounds::Nodes counted = XmlBounds::countNodes(album);
    EXPECT_EQ(counted.total(), built);
    EXPECT_EQ(counted.elements, 4);
    EXPECT_EQ(counted.attributes, 3);
}

TEST(XmlBounds, CountsTheAttributesOfEachElementAsTheParserDoes)
{
    struct Case {
        const char* what;
        QByteArray xml;
        int most;
        qsizetype found; // 0: within
        qint64 column;
    };
    const Case cases[] = {
        {"at the limit, empty or not", "<a x='1' y='2'><b p=\"1\" q=\"2\"/></a>", 2, 0, 0},
        {"one more on a start tag", "<a x='1' y='2' z='3'></a>", 2, 3, 1},
        {"one more on an empty tag", "<a><b x='1' y='2' z='3'/></a>", 2, 3, 4},
        {"'=' in a value is no attribute", "<a x='1=2=3' y=\"=\"/>", 2, 0, 0},
        {"white space about '='", "<a x = '1'\n y\t=\"2\" z\n=\n'3'/>", 2, 3, 1},
        {"comments and instructions hold none", "<?p a=1 b=2 c=3?><a><!-- x=1 y=2 z=3 --></a>", 2, 0, 0},
    };
    for (const Case& c : cases) {
        const XmlBounds::Excess excess = XmlBounds::beyond(c.xml, 64, c.most);
        EXPECT_EQ(excess.kind == XmlBounds::Excess::Kind::Attributes, c.found > 0) << c.what;
        EXPECT_EQ(excess.attributes, c.found) << c.what;
        EXPECT_EQ(excess.column, c.column) << c.what;
        if (c.found == 0) {
            QDomDocument doc;
            EXPECT_TRUE(doc.setContent(c.xml)) << c.what;
        }
    }
}

TEST(XmlBounds, TellsAnEncodingOtherThanUtf8AndADocumentTypeWherePlaced)
{
    using Kind = XmlBounds::Encoding::Kind;
    struct Case {
        const char* what;
        QByteArray xml;
        Kind kind;
        QByteArray name;
        qsizetype at;
    };
    const QByteArray utf16 = QByteArray("<\0r\0/\0>\0", 8);
    const Case cases[] = {
        {"plain", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>", Kind::Utf8, "", 0},
        {"UTF-8's own mark, a name in any case", "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?><r/>", Kind::Utf8, "", 0},
        {"no declaration", "<r a=\"encoding='latin1'\"/>", Kind::Utf8, "", 0},
        {"UTF-16 little-endian mark", "\xFF\xFE" + utf16, Kind::ByteOrderMark, "UTF-16LE", 0},
        {"UTF-16 big-endian mark", "\xFE\xFF" + utf16, Kind::ByteOrderMark, "UTF-16BE", 0},
        {"UTF-32 little-endian mark", QByteArray("\xFF\xFE\0\0<\0\0\0", 8), Kind::ByteOrderMark, "UTF-32LE", 0},
        {"UTF-32 big-endian mark", QByteArray("\0\0\xFE\xFF\0\0\0<", 8), Kind::ByteOrderMark, "UTF-32BE", 0},
        {"UTF-16 without a mark", utf16, Kind::ZeroByte, "", 1},
        {"a zero byte in a value", QByteArray("<r a='x\0'/>", 11), Kind::ZeroByte, "", 7},
        {"a declared encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", Kind::Declared, "ISO-8859-1", 0},
        {"declared in single quotes, spaced", "<?xml version='1.0' encoding = 'UTF-16'?><r/>", Kind::Declared, "UTF-16", 0},
        {"a second declaration further on", "<?xml version='1.0'?><r/><?XML encoding='latin1'?>", Kind::Declared, "latin1", 25},
        {"a second encoding in one declaration", "<?xml version='1.0' encoding='UTF-8' encoding='UTF-7'?><r/>",
         Kind::Declared, "UTF-7", 0},
        {"an empty encoding", "<?xml version='1.0' encoding=\"\"?><r/>", Kind::DeclaredEmpty, "", 0},
        {"a blank encoding in a later declaration", "<r/><?xml encoding=' '?>", Kind::DeclaredEmpty, "", 4},
        {"US-ASCII, a subset of UTF-8", "<?xml version='1.0' encoding='us-ascii'?><r/>", Kind::Utf8, "", 0},
        {"UTF-8 without its hyphen", "<?xml version=\"1.0\" encoding=\"UTF8\"?><r/>", Kind::Utf8, "", 0},
        {"a processing instruction that is no declaration", "<?xml-stylesheet encoding='latin1'?><r/>", Kind::Utf8, "", 0},
        {"a byte that is no UTF-8", "<r a='caf\xE9'/>", Kind::NotUtf8, "", 9},
        {"an overlong form", "<r a='\xC0\xBC'/>", Kind::NotUtf8, "", 6},
        {"a surrogate", "<r a='\xED\xA0\x80'/>", Kind::NotUtf8, "", 6},
        {"a character cut at the end", "<r/>\xE2\x82", Kind::NotUtf8, "", 4},
        {"four bytes well formed", "<r a='\xF0\x9F\x98\x80'/>", Kind::Utf8, "", 0},
    };
    for (const Case& c : cases) {
        const XmlBounds::Encoding encoding = XmlBounds::encodingOf(c.xml);
        EXPECT_EQ(encoding.kind, c.kind) << c.what;
        EXPECT_EQ(encoding.name, c.name) << c.what;
        EXPECT_EQ(encoding.at, c.at) << c.what;
    }

    // A declaration anywhere, in any case: inside a comment or behind a
    // processing instruction as well, where no scan of tags would look.
    EXPECT_TRUE(XmlBounds::hasDocumentType("<!DOCTYPE r [<!ENTITY e \"<g/>\">]><r>&e;</r>"));
    EXPECT_TRUE(XmlBounds::hasDocumentType("<?xml version=\"1.0\"?>\n<!doctype r><r/>"));
    EXPECT_TRUE(XmlBounds::hasDocumentType("<!-- --><?x ]> ?><!DOCTYPE r [<?x ]> ?><!ENTITY e 'x'>]><r/>"));
    EXPECT_FALSE(XmlBounds::hasDocumentType("<r a=\"&lt;!DOCTYPE\"><!-- DOCTYPE --><b>!DOCTYPE</b></r>"));
    EXPECT_FALSE(XmlBounds::hasDocumentType("<r/><!"));
}

TEST(XmlBounds, HandsOnEachElementWithItsDepth)
{
    QList<QPair<int, QByteArray>> seen;
    XmlBounds::forEachElement("<?xml version='1.0'?><r><a x='<b>'/><!-- <c> --><b><c></c><d/></b></r>",
                              [&](int depth, QByteArrayView name) { seen.append({depth, name.toByteArray()}); });
    const QList<QPair<int, QByteArray>> expected = {{1, "r"}, {2, "a"}, {2, "b"}, {3, "c"}, {3, "d"}};
    EXPECT_EQ(seen, expected);
}
