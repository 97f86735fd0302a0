// The parts a project file is held to: a file is counted as its save would
// write it, so that whatever opens saves and opens again, and an album of as
// many full spreads as an album can have fits the limits.
#include "ProjectFixtures.h"
#include "app/AppContext.h"
#include "model/ProjectFileParts.h"
#include "model/XmlBounds.h"
#include "prefs/Preferences.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace ProjectFixtures;

namespace {

class ProjectParts : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = appContext().prefs;
        appContext().prefs = &prefs;
    }
    void TearDown() override { appContext().prefs = m_saved; }

    QTemporaryDir dir;
    ScriptedAnswers answers;
    Preferences prefs;

private:
    Preferences* m_saved = nullptr;
};

// A spread as a photographer fills one: four groups of a photo each, a text
// box and a background image, every photo in the album's list.
std::shared_ptr<Spread> fullSpread(FolvaneProject& album, int number)
{
    auto spread = std::make_shared<Spread>();
    spread->Order = number;
    spread->setName(QStringLiteral("Spread %1").arg(number + 1));
    const QString folder = QStringLiteral("/Volumes/Shoots/2024-06-01 Smith Wedding/Selects/");
    for (int g = 0; g < 4; ++g) {
        const QString photo = folder + QStringLiteral("DSC_%1.jpg").arg(number * 4 + g, 5, 10, QLatin1Char('0'));
        album.Images << photo;
        auto made = group(QStringLiteral("1/0"), {imageItem(photo, 12.5, 8.25, 1280, 853.333)},
                          QStringLiteral("g%1-%2").arg(number).arg(g));
        made->left = 100 + g * 1700;
        made->top = 100;
        made->setWidth(1500);
        made->setHeight(1500);
        made->spreadIndex = g;
        spread->ZeelGroups << made;
    }
    spread->txt << textBox(QStringLiteral("Spread %1: the first dance").arg(number + 1));
    const QString back = folder + QStringLiteral("Back_%1.jpg").arg(number);
    album.Images << back;
    spread->BGimage = imageItem(back, 0, 0, 1280, 640);
    return spread;
}

} // namespace

TEST_F(ProjectParts, EachObjectCountsWhatTheWriterWritesForItWithEveryAttribute)
{
    // Every object with every attribute the writer may give it: counted as
    // written, exactly. The album holds each kind the writer writes.
    auto full = richAlbum();
    for (const auto& spread : std::as_const(full->Spreads))
        for (const TextPicturePtr& box : std::as_const(spread->txt)) {
            box->isBold = box->isItalic = box->isUnderlined = true;
            box->isAutoSized = false;
        }
    const QByteArray written = full->MapProjectToXML();
    for (const char* kind : {"<album ", "<image ", "<spread ", "<zeelgroup ", "<layer ", "<colorPicture ",
                             "<textPicture ", "<BGimage>"})
        ASSERT_TRUE(written.contains(kind)) << kind;
    EXPECT_EQ(ProjectFileParts::savedAtMost(written), ProjectFileParts::inTree(written));

    // Fewer attributes written: counted as the most a save may write.
    const QByteArray plain = richAlbum()->MapProjectToXML();
    EXPECT_EQ(ProjectFileParts::savedAtMost(plain), ProjectFileParts::savedAtMost(written));
    EXPECT_LT(ProjectFileParts::inTree(plain), ProjectFileParts::inTree(written));

    // What the reader makes no object of is not written again; a layer of an
    // older file's text becomes a text box and a colour box.
    const struct {
        const char* what;
        QByteArray xml;
        qsizetype saved;
    } cases[] = {
        {"outside the album", "<r><a/><x><spread/><textPicture/></x></r>", 1 + 5 + 19},
        {"a spread's children", "<r><a><spread><textPicture/><BGimage/><anything/></spread></a></r>",
         1 + 5 + 19 + 9 + 20 + 16 + 26},
        {"a group's layers", "<r><a><spread><g><layer><colorPicture/><textPicture/></layer><image/></g></spread></a></r>",
         1 + 5 + 19 + 9 + 26 + 11 + 8 + (20 + 8)},
        {"the album's images", "<r><a><image/><image/><spread/></a></r>", 1 + 5 + 19 + 6 + 6 + 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectFileParts::savedAtMost(c.xml), c.saved) << c.what;
}

TEST_F(ProjectParts, AFileOpensOnlyWhenWhatItsSaveWritesIsWithinTheLimitSoItSavesAndOpensAgain)
{
    // Text boxes and groups of no attributes, as a damaged or foreign file
    // may hold them: each becomes an object whose save writes them all.
    const QByteArray xml = "<?xml version=\"1.0\"?><root><album><spread>" + QByteArray("<textPicture/>").repeated(40)
                           + QByteArray("<zeelgroup><layer/></zeelgroup>").repeated(10) + "</spread></album></root>";
    const qsizetype saved = ProjectFileParts::savedAtMost(xml);
    ASSERT_GT(saved, 3 * ProjectFileParts::inTree(xml));
    const QString path = dir.filePath(QStringLiteral("Foreign.Folvane"));
    {
        const LoweredLimits at(qint64(1) << 20, saved);
        auto album = readXml(dir, xml, false, QStringLiteral("Foreign.Folvane"));
        ASSERT_TRUE(album->lastReadError.isEmpty()) << album->lastReadError.toStdString();
        ASSERT_EQ(album->Spreads.size(), 1);
        EXPECT_EQ(album->Spreads[0]->txt.size(), 40);
        EXPECT_EQ(album->Spreads[0]->ZeelGroups.size(), 10);
        answers.clear();
        album->vqp = path;
        EXPECT_TRUE(album->save(false, QString()));
        EXPECT_EQ(answers.askedTexts(), QStringList());
        const QByteArray again = readFile(path);
        EXPECT_LE(ProjectFileParts::savedAtMost(again), saved);
        FolvaneProject reopened(path, false);
        EXPECT_TRUE(reopened.lastReadError.isEmpty()) << reopened.lastReadError.toStdString();
        ASSERT_EQ(reopened.Spreads.size(), 1);
        EXPECT_EQ(reopened.Spreads[0]->txt.size(), 40);
    }
    {
        const LoweredLimits over(qint64(1) << 20, saved - 1);
        answers.clear();
        auto album = readXml(dir, xml, false);
        const QLocale english(QLocale::English);
        const QString refusal = QStringLiteral("This project file would have up to %1 parts (each element counting 5, "
                                               "each attribute or text one) once saved, more than the %2 a project "
                                               "file can have, so it was not opened.")
                                    .arg(english.toString(qint64(saved)), english.toString(qint64(saved - 1)));
        EXPECT_EQ(album->lastReadError, refusal);
        EXPECT_TRUE(album->Spreads.isEmpty());
        EXPECT_EQ(answers.askedTexts(), QStringList{refusal});
    }
}

TEST_F(ProjectParts, AnAlbumOfAsManyFullSpreadsAsAnAlbumCanHaveFitsTheLimits)
{
    // Counted from an album of one full spread and one of two: the parts and
    // bytes a spread adds, taken to the most spreads an album can have.
    const auto written = [](int spreads) {
        FolvaneProject album;
        album.setWidth(7200);
        album.setHeight(3600);
        album.AlbumCompany = QStringLiteral("Graphistudio");
        album.AlbumCompanySize = QStringLiteral("12x12 Flush");
        album.clientemail = QStringLiteral("bride@example.com");
        for (int i = 0; i < spreads; ++i)
            album.Spreads << fullSpread(album, 100000 + i);
        return album.MapProjectToXML();
    };
    const QByteArray one = written(1);
    const QByteArray two = written(2);
    const qint64 most = FolvaneProject::kMostSpreads;
    const qint64 parts = ProjectFileParts::savedAtMost(one)
                         + (most - 1) * (ProjectFileParts::savedAtMost(two) - ProjectFileParts::savedAtMost(one));
    const qint64 bytes = one.size() + (most - 1) * (two.size() - one.size());
    EXPECT_LE(parts, ProjectLimits::current().mostParts);
    EXPECT_LE(bytes, ProjectLimits::current().largestFile);
    EXPECT_FALSE(ProjectLimits::of(two));
}
