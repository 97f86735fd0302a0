// What an album's file leaves to be worked out is worked out once, as the
// album is read to be opened, from the file and its photos' headers alone:
// no photo is decoded for it, and the drawings that follow (which run the
// same rules on the pictures they hold) find nothing left to change.
#include "ProjectFixtures.h"
#include "TestPictures.h"

#include "model/DesignAsRead.h"
#include "model/OpenAlbum.h"
#include "model/TextPicture.h"
#include "model/ZeelGroup.h"
#include "prefs/PreferenceValues.h"
#include "support/GuiThreadLoads.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace ProjectFixtures;

namespace {

class DesignAsReadTest : public ::testing::Test {
protected:
    // An album 6000 x 3000 whose first spread holds a group kept to its
    // page, stored narrower than the page, of two photos on disk, and a
    // text box stored as not auto-sized and far taller than its three
    // lines; the second spread a group centred on the spread half a pixel
    // off its middle.
    QByteArray albumXml()
    {
        const QString landscape = TestPictures::writeImageFile(dir.path(), QStringLiteral("a.png"), 300, 200);
        const QString portrait = TestPictures::writeImageFile(dir.path(), QStringLiteral("b.png"), 200, 300);
        const QString layer = QStringLiteral("<layer pictureCropHeight=\"%1\" pictureCropLeft=\"0\" pictureCropTop=\"0\" "
                                             "pictureCropWidth=\"%2\" zoomValue=\"100\" pictureImagePath=\"%3\"/>");
        const QString group =
            QStringLiteral("<zeelgroup border=\"0\" height=\"900\" isCentered=\"false\" isCenteredOnSpread=\"false\" "
                           "persistMaxPage=\"true\" persistMaxSpread=\"false\" drawMaxVert=\"false\" "
                           "transparentMargin=\"true\" layoutCode=\"1|1\" left=\"100\" margin=\"10\" "
                           "marginColor=\"0,0,0\" roundedCorner=\"0\" spreadIndex=\"0\" top=\"100\" UniqueId=\"page\" "
                           "width=\"2000\" strokeColor=\"0,0,0\" strokeWidth=\"0\" insideStrokeWidth=\"0\" "
                           "overallTransparency=\"0\">")
            + layer.arg(QStringLiteral("853"), QStringLiteral("1280"), landscape)
            + layer.arg(QStringLiteral("1280"), QStringLiteral("853"), portrait) + QStringLiteral("</zeelgroup>");
        const QString centred =
            QStringLiteral("<zeelgroup border=\"0\" height=\"1000\" isCentered=\"false\" isCenteredOnSpread=\"true\" "
                           "persistMaxPage=\"false\" persistMaxSpread=\"false\" drawMaxVert=\"false\" "
                           "transparentMargin=\"true\" layoutCode=\"1/0\" left=\"2500.5\" margin=\"0\" "
                           "marginColor=\"0,0,0\" roundedCorner=\"0\" spreadIndex=\"0\" top=\"1000\" "
                           "UniqueId=\"centred\" width=\"1000\" strokeColor=\"0,0,0\" strokeWidth=\"0\" "
                           "insideStrokeWidth=\"0\" overallTransparency=\"0\">")
            + layer.arg(QStringLiteral("1280"), QStringLiteral("853"), portrait) + QStringLiteral("</zeelgroup>");
        const QString text = QStringLiteral(
            "<textPicture fontName=\"DejaVu Sans\" bgCol=\"0,0,0\" fontSize=\"40\" isAutoSized=\"false\" "
            "textcol=\"0,0,0\" textString=\"The first dance&#10;The cake&#10;The toast\" textHeight=\"432\" "
            "textWidth=\"500\" justification=\"Left\" left=\"3200\" top=\"100\" linespacing=\"1\"/>");
        return QStringLiteral("<?xml version=\"1.0\"?><root><album width=\"6000\" height=\"3000\" trim=\"0\" "
                              "units=\"Inches\" dpi=\"300\" kestrixId=\"-1\"><image path=\"%1\"/><image path=\"%2\"/>"
                              "<spread order=\"0\" bgColor=\"255,255,255\">%3%4</spread>"
                              "<spread order=\"1\" bgColor=\"255,255,255\">%5</spread></album></root>")
            .arg(landscape, portrait, group, text, centred)
            .toUtf8();
    }

    QTemporaryDir dir;
    ScriptedAnswers answers;
};

TEST_F(DesignAsReadTest, WhatTheFileLeavesIsWorkedOutOnceFromItsValuesAndDrawingChangesNothingAfter)
{
    const GuiThreadLoads loads;
    auto album = readXml(dir, albumXml());
    ASSERT_TRUE(album->lastReadError.isEmpty()) << album->lastReadError.toStdString();
    ZeelGroup& page = *album->Spreads[0]->ZeelGroups[0];
    TextPicture& text = *album->Spreads[0]->txt[0];
    const ZeelGroup& centred = *album->Spreads[1]->ZeelGroups[0];
    // The reader stores the file's values as they are.
    EXPECT_EQ(page.width(), 2000);
    EXPECT_EQ(text.height, 432);

    DesignAsRead::workOut(*album, PreferenceValues());
    EXPECT_TRUE(loads.loads().isEmpty()) << loads.loads().join(u' ').toStdString();
    EXPECT_FALSE(album->hasUnsavedChanges());
    // The text box has the height its text asks for, auto-sized or not.
    EXPECT_LT(text.height, 200);
    EXPECT_GT(text.height, 80);
    // The group kept to its page is as wide as the page, its height laid
    // out from its crops, and centred on the page it lies on.
    EXPECT_EQ(page.width(), 3000);
    EXPECT_GT(page.height(), 1000);
    EXPECT_LT(page.height(), 3000);
    EXPECT_NEAR(page.top, (3000 - page.height()) / 2, 0.5);
    // Centred to within half a pixel: it stays where the file has it.
    EXPECT_EQ(centred.left, 2500.5);
    EXPECT_EQ(centred.top, 1000);
    const QByteArray opened = album->documentBytes(false);

    // Drawing: the text laid out again, the kept groups fitted and the
    // groups placed again with their pictures loaded, change nothing.
    const OpenAlbum::StandIn own(OpenAlbum::Size{6000, 3000, 0, 300});
    for (const auto& spread : album->Spreads) {
        for (const TextPicturePtr& box : spread->txt)
            box->DrawTextPicture();
        spread->handleZGPersists();
        for (const ZeelGroupPtr& group : spread->ZeelGroups) {
            group->getOutputSizes(true);
            group->holdWithinAlbum(OpenAlbum::Size{6000, 3000, 0, 300});
            group->centreAsRequested(OpenAlbum::Size{6000, 3000, 0, 300});
        }
    }
    EXPECT_FALSE(loads.loads().isEmpty()) << "the drawing's layout loaded no picture";
    EXPECT_EQ(QString::fromUtf8(album->documentBytes(false)).toStdString(), QString::fromUtf8(opened).toStdString());
    EXPECT_FALSE(album->hasUnsavedChanges());

    // Worked out once: a second time changes nothing either.
    DesignAsRead::workOut(*album, PreferenceValues());
    EXPECT_EQ(album->documentBytes(false), opened);
}

} // namespace
