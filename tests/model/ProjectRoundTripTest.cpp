// Writing an album and reading it back gives the same design, and writing
// that again gives the same bytes.
#include "ProjectFixtures.h"
#include "model/DesignAsRead.h"
#include "model/OpenAlbum.h"
#include "prefs/PreferenceValues.h"
#include "model/PictureOps.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace ProjectFixtures;

namespace {

class ProjectRoundTrip : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedAnswers answers;
};

TEST_F(ProjectRoundTrip, WriteReadWriteGivesIdenticalBytesAndDesign)
{
    auto album = richAlbum();
    const QByteArray first = album->MapProjectToXML();
    auto read = readXml(dir, first);
    ASSERT_TRUE(read->lastReadError.isEmpty()) << read->lastReadError.toStdString();
    const QByteArray second = read->MapProjectToXML();
    EXPECT_EQ(QString::fromUtf8(first).toStdString(), QString::fromUtf8(second).toStdString());
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join(u'|').toStdString();

    // The album's own values.
    EXPECT_EQ(read->Width(), 6000);
    EXPECT_EQ(read->storedWidth(), 6000); // the file holds the rounded width
    EXPECT_EQ(read->Height(), 3000);
    EXPECT_EQ(read->Trim, 37.5);
    EXPECT_EQ(read->AlbumCompanySize, QStringLiteral("10x10 \"Flush\""));
    EXPECT_EQ(read->minSpreadCount, 10);
    EXPECT_EQ(read->maxSpreadCount, 40);
    EXPECT_EQ(read->GalvoAlbID, 77);
    EXPECT_EQ(read->clientemail, QStringLiteral("bride@example.com"));
    // Paths are case-sensitive: A.jpg and a.jpg are two images.
    EXPECT_EQ(read->Images, (QStringList{QStringLiteral("/photos/A.jpg"), QStringLiteral("/photos/a.jpg"),
                                         QStringLiteral("/photos/b.jpg")}));

    ASSERT_EQ(read->Spreads.size(), 3);
    const Spread& s0 = *read->Spreads[0];
    EXPECT_EQ(s0.vqp, read.get());
    EXPECT_EQ(s0.GalvoSpreadNumber(), 501);
    ASSERT_EQ(s0.ZeelGroups.size(), 1); // the group without items is not kept
    const ZeelGroup& columns = *s0.ZeelGroups[0];
    EXPECT_EQ(columns.UniqueId, QStringLiteral("g-columns"));
    EXPECT_EQ(columns.LayoutCode, QStringLiteral("1|2"));
    EXPECT_EQ(columns.left, 150.5);
    EXPECT_EQ(columns.top, 0.1);
    EXPECT_EQ(columns.width(), 2700.75);
    EXPECT_EQ(columns.overallTransparency, 12.5);
    EXPECT_FALSE(columns.transparentMargin);
    EXPECT_FALSE(columns.t->marginTransparency);
    EXPECT_TRUE(columns.persistMaxPage);
    EXPECT_EQ(columns.marginColor, Color::rgb(1, 2, 3));
    EXPECT_EQ(columns.t->borderColor, Color::rgb(1, 2, 3));
    ASSERT_EQ(columns.baseLayer->sublayers.size(), 3);
    EXPECT_EQ(columns.baseLayer->sublayers[1]->pictureCropTop, 33.333333333333336);
    EXPECT_EQ(columns.baseLayer->sublayers[0]->pictureCropLeft, 10.25);
    ASSERT_EQ(s0.txt.size(), 1);
    EXPECT_EQ(s0.txt[0]->textString, QStringLiteral("First dance\nand <cake> & \"toasts\""));
    EXPECT_EQ(s0.txt[0]->linespacing, 1.15);
    ASSERT_TRUE(s0.BGimage);
    EXPECT_EQ(s0.BGimage->opaqueness, 35);
    EXPECT_EQ(s0.BGimage->pictureCropHeight, 640);

    const Spread& s1 = *read->Spreads[1];
    ASSERT_EQ(s1.ZeelGroups.size(), 2);
    EXPECT_TRUE(s1.ZeelGroups[0]->drawMaxVert());
    EXPECT_TRUE(s1.ZeelGroups[0]->persistMaxSpread);
    const LayerPtr colour = s1.ZeelGroups[0]->baseLayer->sublayers[2];
    ASSERT_TRUE(colour->colorpic);
    EXPECT_EQ(colour->colorpic->bgCol, Color::rgb(90, 80, 70));
    EXPECT_EQ(colour->colorpic->width, 300);
    EXPECT_EQ(s1.ZeelGroups[1]->top, 1e-7);
    EXPECT_EQ(s1.ZeelGroups[1]->width(), 1e6);
    ASSERT_EQ(s1.txt.size(), 1);
    EXPECT_TRUE(s1.txt[0]->isBold);
    EXPECT_TRUE(s1.txt[0]->isUnderlined);
    EXPECT_FALSE(s1.txt[0]->isItalic);
    EXPECT_FALSE(s1.txt[0]->isAutoSized); // kept, so the box does not change size on reopening
    EXPECT_FALSE(s1.BGimage);
    EXPECT_EQ(read->Spreads[2]->bgColor, Color::rgb(12, 34, 56));
}

TEST_F(ProjectRoundTrip, AttributesStandInTheirFixedOrder)
{
    auto album = richAlbum();
    const QString xml = QString::fromUtf8(album->MapProjectToXML());
    EXPECT_TRUE(xml.contains(QStringLiteral(
        "<album width=\"6000\" height=\"3000\" trim=\"37.5\" units=\"Inches\" albumCompany=\"Graphistudio &amp; Sons\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<spread name=\"Spread 2\" order=\"1\" bgColor=\"0,0,0\" galvoSpreadNumber=\"-1\"")));
    // Both maximise flags held: only the page one is written as set.
    auto both = richAlbum();
    both->Spreads[0]->ZeelGroups[0]->persistMaxSpread = true;
    const QString xml2 = QString::fromUtf8(both->MapProjectToXML());
    EXPECT_TRUE(xml2.contains(QStringLiteral("persistMaxPage=\"true\" persistMaxSpread=\"false\"")));
}

TEST_F(ProjectRoundTrip, TheFileHasNoWhitespaceBetweenElementsAndIndentedFilesReadTheSame)
{
    auto album = richAlbum();
    const QByteArray compact = album->MapProjectToXML();
    EXPECT_TRUE(compact.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><album "))
        << compact.left(80).toStdString();
    EXPECT_TRUE(compact.endsWith("</album></root>\n")) << compact.right(40).toStdString();
    // Line breaks inside texts are character references, so the whole file
    // is one line with no whitespace between tags.
    for (const char c : {'\n', '\r', '\t'})
        EXPECT_FALSE(compact.chopped(1).contains(c)) << int(c);
    EXPECT_FALSE(QString::fromUtf8(compact).contains(QRegularExpression(QStringLiteral(">\\s+<"))));

    // Files written with indentation (earlier versions, other tools) read
    // to the same design.
    QDomDocument document;
    ASSERT_TRUE(document.setContent(compact));
    const QByteArray indented = document.toByteArray(2);
    ASSERT_TRUE(indented.contains("\n  <album"));
    auto read = readXml(dir, indented);
    ASSERT_TRUE(read->lastReadError.isEmpty()) << read->lastReadError.toStdString();
    EXPECT_EQ(QString::fromUtf8(read->MapProjectToXML()).toStdString(), QString::fromUtf8(compact).toStdString());
}

TEST_F(ProjectRoundTrip, ValuesXmlCannotCarryAreLeftOutSoTheFileReadsBack)
{
    auto album = richAlbum();
    album->Spreads[0]->txt[0]->textString = QStringLiteral("bell\x07 tab\tline\r\nend");
    auto read = readXml(dir, album->MapProjectToXML());
    ASSERT_TRUE(read->lastReadError.isEmpty()) << read->lastReadError.toStdString();
    EXPECT_EQ(read->Spreads[0]->txt[0]->textString, QStringLiteral("bell tab\tline\r\nend"));
}

// A colour box larger than any picture it needs holds a smaller picture of
// its shape; its crop, kept on that picture while the album is open, is
// written back in the box's own pixels exactly as it was read, and it cuts
// the same part of the box.
TEST_F(ProjectRoundTrip, AColourBoxKeepsItsCropWhateverItsSize)
{
    struct Case {
        qint64 width, height;
        QString cropLeft, cropTop, cropWidth, cropHeight;
    };
    const Case cases[] = {
        {1000, 1000, "12.5", "0.3", "977.25", "651.5"},
        {12000, 9000, "1000.75", "3", "10001.3", "6667.123456789"},
        {32000, 100, "7", "0", "31900.5", "99.9"},
    };
    for (const Case& c : cases) {
        const QString layer = QStringLiteral("<layer pictureCropHeight=\"%1\" pictureCropLeft=\"%2\" pictureCropTop=\"%3\""
                                             " pictureCropWidth=\"%4\" pictureImagePath=\"THISISACOLORLAYER=color\">"
                                             "<colorPicture bgCol=\"1,2,3\" colorHeight=\"%5\" colorWidth=\"%6\"/></layer>")
                                  .arg(c.cropHeight, c.cropLeft, c.cropTop, c.cropWidth)
                                  .arg(c.height)
                                  .arg(c.width);
        const QByteArray xml = (QStringLiteral("<root><album width=\"6000\" height=\"3000\" dpi=\"300\"><spread>"
                                               "<zeelgroup width=\"3000\" height=\"2000\" layoutCode=\"1/0\">")
                                + layer + QStringLiteral("</zeelgroup></spread></album></root>"))
                                   .toUtf8();
        auto read = readXml(dir, xml);
        ASSERT_EQ(read->Spreads.size(), 1);
        Layer& box = *read->Spreads[0]->ZeelGroups[0]->baseLayer->sublayers[0];
        const QImage cut = box.p();
        const QImage held = box.origPicture();
        EXPECT_LE(qint64(held.width()) * held.height(), PictureOps::kMostColourBoxPixels) << c.width;
        // The same part of the box: its fractions of the picture are those of the box.
        EXPECT_NEAR(box.pictureCropWidth / held.width(), c.cropWidth.toDouble() / c.width, 1e-3) << c.width;
        EXPECT_NEAR(box.pictureCropLeft / held.width(), c.cropLeft.toDouble() / c.width, 1e-3) << c.width;
        const double shape = c.cropWidth.toDouble() / c.cropHeight.toDouble();
        EXPECT_NEAR(double(cut.width()) / cut.height() / shape, 1.0, 0.01) << c.width;

        QDomDocument written;
        ASSERT_TRUE(written.setContent(read->MapProjectToXML()));
        const QDomElement saved = written.elementsByTagName(QStringLiteral("layer")).at(0).toElement();
        EXPECT_EQ(saved.attribute(QStringLiteral("pictureCropLeft")), c.cropLeft) << c.width;
        EXPECT_EQ(saved.attribute(QStringLiteral("pictureCropTop")), c.cropTop) << c.width;
        EXPECT_EQ(saved.attribute(QStringLiteral("pictureCropWidth")), c.cropWidth) << c.width;
        EXPECT_EQ(saved.attribute(QStringLiteral("pictureCropHeight")), c.cropHeight) << c.width;
    }
}

TEST_F(ProjectRoundTrip, CentringFlagsAreMeasuredOnTheOpenAlbum)
{
    OpenAlbum::install([] { return std::optional<OpenAlbum::Size>(OpenAlbum::Size{6000, 3000, 0, 300}); });
    auto album = richAlbum();
    ZeelGroup& g = *album->Spreads[2]->ZeelGroups[0]; // 2000 x 1000
    g.top = 1000;
    g.left = 500; // (3000 - 2000) / 2 on the left page
    EXPECT_TRUE(QString::fromUtf8(album->MapProjectToXML()).contains(QStringLiteral("isCentered=\"true\"")));
    g.left = 500.5;
    EXPECT_TRUE(QString::fromUtf8(album->MapProjectToXML()).contains(QStringLiteral("isCentered=\"true\"")));
    g.left = 501;
    EXPECT_FALSE(QString::fromUtf8(album->MapProjectToXML()).contains(QStringLiteral("isCentered=\"true\"")));
    OpenAlbum::install({});

    g.left = 500;
    auto read = readXml(dir, QString::fromUtf8(album->MapProjectToXML()).replace(QStringLiteral("isCentered=\"false\""), QStringLiteral("isCentered=\"TRUE\"")).toUtf8());
    EXPECT_TRUE(read->Spreads[2]->ZeelGroups[0]->shouldCenterAfterPositioning);
}

// A file from another tool asks for centred groups but leaves them where it
// put them. Writing the album, and with it every digest of it, moves
// nothing: the requests stay requests in the file. The album read to be
// opened carries them out once, and a group that already stands centred to
// within half a pixel (a file's 2500.5 for 2500) stays where it is.
TEST_F(ProjectRoundTrip, TheWriterMovesNoGroupAndTheAlbumOpenedIsCentredOnce)
{
    OpenAlbum::install([] { return std::optional<OpenAlbum::Size>(OpenAlbum::Size{6000, 3000, 0, 300}); });
    auto album = richAlbum();
    ZeelGroup& onPage = *album->Spreads[2]->ZeelGroups[0]; // 2000 x 1000
    onPage.left = 3100;
    onPage.top = 20;
    onPage.shouldCenterAfterPositioning = true;
    ZeelGroup& onSpread = *album->Spreads[1]->ZeelGroups[1];
    onSpread.setWidth(1000);
    onSpread.setHeight(1000);
    onSpread.left = 2500.5; // (6000 - 1000) / 2 and half a pixel
    onSpread.top = 1000;
    onSpread.shouldCenterToSpreadAfterPositioning = true;

    const QByteArray written = album->MapProjectToXML();
    EXPECT_EQ(album->MapProjectToXML(), written);
    EXPECT_EQ(onPage.left, 3100);
    EXPECT_EQ(onPage.top, 20);
    EXPECT_TRUE(onPage.shouldCenterAfterPositioning);

    auto read = readXml(dir, written);
    OpenAlbum::install({});
    const ZeelGroup& pageAgain = *read->Spreads[2]->ZeelGroups[0];
    const ZeelGroup& spreadAgain = *read->Spreads[1]->ZeelGroups[1];
    EXPECT_TRUE(pageAgain.shouldCenterAfterPositioning);
    EXPECT_EQ(pageAgain.left, 3100); // as the file holds it
    EXPECT_EQ(read->documentBytes(true), written);
    EXPECT_FALSE(read->hasUnsavedChanges());

    DesignAsRead::workOut(*read, PreferenceValues());
    EXPECT_EQ(pageAgain.left, 3500); // centred on the right page
    EXPECT_EQ(pageAgain.top, 1000);
    EXPECT_TRUE(pageAgain.shouldCenterAfterPositioning);
    EXPECT_TRUE(spreadAgain.shouldCenterToSpreadAfterPositioning);
    EXPECT_EQ(spreadAgain.left, 2500.5);
    EXPECT_EQ(spreadAgain.top, 1000);
    EXPECT_FALSE(read->hasUnsavedChanges());
    const QByteArray opened = read->documentBytes(true);
    EXPECT_TRUE(opened.contains("left=\"2500.5\""));
    // Worked out once: a second time changes nothing.
    DesignAsRead::workOut(*read, PreferenceValues());
    EXPECT_EQ(read->documentBytes(true), opened);
}

} // namespace
