// The album document's own rules: initial state, rounded sizes, safe names,
// the image list, output settings, layout code repair and used images.
#include "ProjectFixtures.h"
#include "app/AppContext.h"
#include "prefs/Preferences.h"
#include "suppliers/SupplierAlbum.h"

#include <gtest/gtest.h>

using namespace ProjectFixtures;

namespace {

TEST(ProjectDocument, NewAlbumStartsEmpty)
{
    FolvaneProject album;
    EXPECT_EQ(album.Name, QStringLiteral("New Project"));
    EXPECT_EQ(album.DPI, 300);
    EXPECT_EQ(album.GalvoAlbID, -1);
    EXPECT_EQ(album.SpreadSynchIndex, -1);
    EXPECT_EQ(album.Width(), 0);
    EXPECT_TRUE(album.Spreads.isEmpty());
    EXPECT_TRUE(album.vqp.isEmpty());
    EXPECT_FALSE(album.openedAsAutoSave || album.needsGalvoSynch || album.needsVQPuploaded || album.wasReordered);
}

TEST(ProjectDocument, SizesRoundHalvesAwayFromZero)
{
    FolvaneProject album;
    album.setWidth(5399.5);
    EXPECT_EQ(album.Width(), 5400);
    EXPECT_EQ(album.storedWidth(), 5399.5);
    album.setWidth(5399.4);
    EXPECT_EQ(album.Width(), 5399);
    album.setHeight(-2.5);
    EXPECT_EQ(album.Height(), -3);
}

TEST(ProjectDocument, ProofingIdAsText)
{
    FolvaneProject album;
    EXPECT_EQ(QString(album.galvoAlbumId), QStringLiteral("-1"));
    album.galvoAlbumId = QStringLiteral("77");
    EXPECT_EQ(album.GalvoAlbID, 77);
    album.galvoAlbumId = QString();
    EXPECT_EQ(album.GalvoAlbID, -1);
}

TEST(ProjectDocument, SafeProjectName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Smith/Jones: Wedding, 2023?", "Smith-Jones- Wedding- 2023-"},
        {"a\\b*c\"d<e>f|g", "a-b-c-d-e-f-g"},
        {"Plain name. Here", "Plain name. Here"},
        {"tab\there\nnew", "tab-here-new"},
        {"..", "-."},
        {".", "-"},
        {".hidden", "-hidden"},
        {"", "Untitled"},
        {"   ", "Untitled"},
    };
    for (const auto& [name, safe] : cases) {
        FolvaneProject album;
        album.Name = QString::fromUtf8(name);
        EXPECT_EQ(album.getSafeProjectName(), QString::fromUtf8(safe)) << name;
        EXPECT_EQ(album.Name, QString::fromUtf8(name));
    }
}

TEST(ProjectDocument, RemoveDuplicateStringsSortsAndKeepsPathsThatDifferInCase)
{
    QStringList list{"b.jpg", "A.jpg", "c.jpg", "a.JPG", "B.jpg", "b.jpg", "A.jpg"};
    QStringList& result = FolvaneProject::removeDuplicateStrings(list);
    EXPECT_EQ(&result, &list);
    EXPECT_EQ(list, (QStringList{"A.jpg", "a.JPG", "B.jpg", "b.jpg", "c.jpg"}));
    QStringList empty;
    EXPECT_TRUE(FolvaneProject::removeDuplicateStrings(empty).isEmpty());
    // Lists that are nearly as sorting leaves them: in order already, in
    // order but for a name twice side by side, in order but for the last.
    const struct {
        QStringList given, expected;
    } nearlySorted[] = {
        {{"A.jpg", "a.JPG", "B.jpg", "c.jpg"}, {"A.jpg", "a.JPG", "B.jpg", "c.jpg"}},
        {{"A.jpg", "a.JPG", "a.JPG", "c.jpg"}, {"A.jpg", "a.JPG", "c.jpg"}},
        {{"A.jpg", "B.jpg", "c.jpg", "a.JPG"}, {"A.jpg", "a.JPG", "B.jpg", "c.jpg"}},
        {{"only.jpg"}, {"only.jpg"}},
    };
    for (const auto& c : nearlySorted) {
        QStringList list = c.given;
        EXPECT_EQ(FolvaneProject::removeDuplicateStrings(list), c.expected) << c.given.join(u',').toStdString();
    }
}

TEST(ProjectDocument, OutputSettingsComeFromThePreferencesAndLimitsFromTheAlbumSize)
{
    Preferences prefs;
    Preferences* saved = appContext().prefs;
    appContext().prefs = &prefs;
    prefs.setValue(QStringLiteral("centerToTrim"), QStringLiteral("true"));
    prefs.setValue(QStringLiteral("colorProfile"), QStringLiteral("Adobe RGB (1998)"));
    FolvaneProject album;
    album.minSpreadCount = 4;
    album.applyPrefsThenSupplierRequirements();
    EXPECT_EQ(album.rtcenterToTrim(), QStringLiteral("true"));
    EXPECT_EQ(album.rtColorProfile(), QStringLiteral("Adobe RGB (1998)"));
    EXPECT_TRUE(album.rtgutterTrimValue().isEmpty());
    EXPECT_FALSE(album.settingRTs);
    EXPECT_EQ(album.minSpreadCount, 4); // no album size: kept

    album.currentSupplierAlbum = std::make_shared<SupplierAlbum>();
    album.currentSupplierAlbum->minSpreadCount = 10;
    album.currentSupplierAlbum->maxSpreadCount = 60;
    album.applyPrefsThenSupplierRequirements();
    EXPECT_EQ(album.minSpreadCount, 10);
    EXPECT_EQ(album.maxSpreadCount, 60);
    // Not part of the file.
    EXPECT_FALSE(album.MapProjectToXML().contains("Adobe"));
    appContext().prefs = saved;
}

TEST(ProjectDocument, VerifyLayoutCode)
{
    struct Case {
        const char* code;
        int items;
        const char* after;
    };
    const Case cases[] = {
        {"3|1|2", 6, "3|1|2"}, {"3|1|2", 5, "2|1|2"}, {"1/0", 1, "1/0"},     {"1/0", 3, "1|2"},
        {"2/0", 2, "2/0"},     {"4", 2, "4"},         {"", 2, ""},           {"0|0", 2, "0|0"},
        {"a|b", 2, "a|b"},     {"2|1/3", 5, "2|1/3"}, {"2|1/3", 6, "3|1|2"}, {"1.5|1.5", 2, "1.5|1.5"},
        {"1.5|1.5", 3, "1|2"},
    };
    FolvaneProject album;
    for (const Case& c : cases) {
        ScriptedAnswers answers;
        QList<LayerPtr> items;
        for (int i = 0; i < c.items; ++i)
            items << imageItem(QStringLiteral("/p%1.jpg").arg(i));
        auto g = group(QString::fromLatin1(c.code), items, QStringLiteral("id"));
        EXPECT_EQ(album.VerifyLayoutCode(g, QStringLiteral("Spread 4")), g);
        EXPECT_EQ(g->LayoutCode, QString::fromLatin1(c.after)) << c.code << " / " << c.items;
        const bool repaired = qstrcmp(c.code, c.after) != 0;
        EXPECT_EQ(answers.askedTexts(), repaired ? QStringList{QStringLiteral(
            "We had to repair Spread 4. Please check this spread since the layout may have changed :)")} : QStringList{})
            << c.code;
    }
    auto bare = std::make_shared<ZeelGroup>();
    bare->LayoutCode = QStringLiteral("1|2");
    EXPECT_EQ(album.VerifyLayoutCode(bare, QStringLiteral("Spread 1"))->LayoutCode, QStringLiteral("1|2"));
    EXPECT_EQ(album.VerifyLayoutCode(nullptr, QStringLiteral("Spread 1")), nullptr);
}

TEST(ProjectDocument, ReadingRepairsAGroupWhoseCodeDoesNotFit)
{
    QTemporaryDir dir;
    ScriptedAnswers answers;
    auto album = readXml(dir, "<root><album appVersion=\"214\"><spread order=\"3\"><zeelgroup layoutCode=\"3|1|2\">"
                              "<layer/><layer/><layer/><layer/><layer/></zeelgroup></spread></album></root>", false);
    EXPECT_EQ(album->Spreads[0]->ZeelGroups[0]->LayoutCode, QStringLiteral("2|1|2"));
    EXPECT_EQ(answers.askedTexts(), QStringList{QStringLiteral(
        "We had to repair Spread 4. Please check this spread since the layout may have changed :)")});
}

TEST(ProjectDocument, UsedImageInDesign)
{
    auto album = richAlbum();
    // Twice on the third spread, once on the first.
    album->Spreads[2]->ZeelGroups << group(QStringLiteral("1/0"), {imageItem(QStringLiteral("/photos/f1.jpg"))}, QStringLiteral("x"));
    album->Spreads[0]->ZeelGroups << group(QStringLiteral("1/0"), {imageItem(QStringLiteral("/photos/f1.jpg"))}, QStringLiteral("y"));
    EXPECT_EQ(album->usedImageInDesign(QStringLiteral("/photos/f1.jpg")),
              (QStringList{QStringLiteral("Spread 1"), QStringLiteral("Spread 3")}));
    EXPECT_EQ(album->usedImageInDesign(QStringLiteral("/photos/A.jpg")), QStringList{QStringLiteral("Spread 1")});
    EXPECT_EQ(album->usedImageInDesign(QStringLiteral("/photos/F1.jpg")), QStringList{}); // case-sensitive
    EXPECT_TRUE(album->usedImageInDesign(QStringLiteral("/photos/back.jpg")).isEmpty()); // background only
    EXPECT_TRUE(album->usedImageInDesign(QString()).isEmpty());
    EXPECT_TRUE(FolvaneProject().usedImageInDesign(QStringLiteral("/photos/A.jpg")).isEmpty());

    // The editor's open spread is looked at in place of the stored one.
    auto open = std::make_shared<Spread>();
    open->Order = 2;
    open->ZeelGroups << group(QStringLiteral("1/0"), {imageItem(QStringLiteral("/photos/new.jpg"))}, QStringLiteral("z"));
    FolvaneProject::editorCurrentSpread = [open] { return open; };
    EXPECT_EQ(album->usedImageInDesign(QStringLiteral("/photos/new.jpg")), QStringList{QStringLiteral("Spread 3")});
    EXPECT_EQ(album->usedImageInDesign(QStringLiteral("/photos/f1.jpg")), QStringList{QStringLiteral("Spread 1")});
    FolvaneProject::editorCurrentSpread = {};
}

} // namespace
