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
        {"a declaration with an internal subset",
         "<!DOCTYPE a [<!ENTITY e \"<b>\"> <!-- ] > --> <!ELEMENT a ANY>]><a/>", 1, false},
        {"text with '>'", "<a>1 > 0</a>", 1, false},
        {"cut off in a tag", "<a><b x=\"", 2, false},
        {"no XML at all", "JFIF\xff\xd8 binary", 1, false},
        {"deep after siblings", "<a><b/><b><c><d></d></c></b></a>", 3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlBounds::beyond(c.xml, c.limit).found, c.beyond) << c.what;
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
    const XmlBounds::Excess excess = XmlBounds::beyond(xml, 4);
    ASSERT_TRUE(excess.found);
    EXPECT_EQ(excess.line, 3);
    EXPECT_EQ(excess.column, 16); // the fifth start tag, "<b>"
    // 200,000 levels are refused at the first one too many, in one pass.
    const QByteArray deep = QByteArray("<a>").repeated(200000) + QByteArray("</a>").repeated(200000);
    const XmlBounds::Excess far = XmlBounds::beyond(deep, 64);
    ASSERT_TRUE(far.found);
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
        EXPECT_EQ(XmlBounds::countNodes(c.xml), c.nodes) << c.what;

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
    EXPECT_EQ(XmlBounds::countNodes(album), built);
}

TEST(XmlBounds, ToldWhetherADeclarationDeclaresEntities)
{
    EXPECT_TRUE(XmlBounds::declaresEntities("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"<g/>\">]><r>&e;</r>"));
    EXPECT_FALSE(XmlBounds::declaresEntities("<!DOCTYPE r [<!ELEMENT r ANY>]><r/>"));
    EXPECT_FALSE(XmlBounds::declaresEntities("<r a=\"<!DOCTYPE [<!ENTITY\"><!-- <!ENTITY --></r>"));
    EXPECT_FALSE(XmlBounds::declaresEntities("<r>&amp;</r>"));
}
