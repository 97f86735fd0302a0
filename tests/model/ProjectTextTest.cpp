// Whatever text an album holds (typed or pasted into a text box, a file
// name, a catalogue's names) its project file saves, opens again and saves
// again to the same bytes; the characters XML cannot hold are left out, and
// every other text is written and read back as it is.
#include "ProjectFixtures.h"
#include "app/AppContext.h"
#include "prefs/Preferences.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace ProjectFixtures;

namespace {

// Every free text of the album holds `text`: the album's catalogue names and
// client, a photo's path in the album's list, in a group and as a
// background, a group's id, and a text box's font, justification and text.
void putEverywhere(FolvaneProject& album, const QString& text)
{
    album.AlbumCompany = QStringLiteral("Graphi") + text + QStringLiteral("studio");
    album.AlbumCompanySize = QStringLiteral("10x10") + text;
    album.clientemail = QStringLiteral("bride") + text + QStringLiteral("@example.com");
    album.Images[0] = QStringLiteral("/photos/b") + text + QStringLiteral(".jpg");
    Spread& spread = *album.Spreads[0];
    ZeelGroup& group = *spread.ZeelGroups[0];
    group.UniqueId = QStringLiteral("g-") + text;
    group.baseLayer->sublayers[1]->ImagePath = album.Images[0];
    spread.BGimage->ImagePath = QStringLiteral("/photos/back") + text + QStringLiteral(".jpg");
    TextPicture& box = *spread.txt[0];
    box.fontName = QStringLiteral("Helvetica") + text;
    box.justification = QStringLiteral("Le") + text + QStringLiteral("ft");
    box.textString = QStringLiteral("First dance") + text + QStringLiteral("and cake");
}

// Each of these reads back as putEverywhere put `text`.
void expectEverywhere(const FolvaneProject& album, const QString& text, const QString& boxText)
{
    EXPECT_EQ(album.AlbumCompany, QStringLiteral("Graphi") + text + QStringLiteral("studio"));
    EXPECT_EQ(album.AlbumCompanySize, QStringLiteral("10x10") + text);
    EXPECT_EQ(album.clientemail, QStringLiteral("bride") + text + QStringLiteral("@example.com"));
    const QString photo = QStringLiteral("/photos/b") + text + QStringLiteral(".jpg");
    EXPECT_TRUE(album.Images.contains(photo));
    ASSERT_FALSE(album.Spreads.isEmpty());
    const Spread& spread = *album.Spreads[0];
    ASSERT_FALSE(spread.ZeelGroups.isEmpty());
    const ZeelGroup& group = *spread.ZeelGroups[0];
    EXPECT_EQ(group.UniqueId, QStringLiteral("g-") + text);
    ASSERT_EQ(group.baseLayer->sublayers.size(), 3);
    EXPECT_EQ(group.baseLayer->sublayers[1]->ImagePath, photo);
    ASSERT_TRUE(spread.BGimage);
    EXPECT_EQ(spread.BGimage->ImagePath, QStringLiteral("/photos/back") + text + QStringLiteral(".jpg"));
    ASSERT_FALSE(spread.txt.isEmpty());
    const TextPicture& box = *spread.txt[0];
    EXPECT_EQ(box.fontName, QStringLiteral("Helvetica") + text);
    EXPECT_EQ(box.justification, QStringLiteral("Le") + text + QStringLiteral("ft"));
    EXPECT_EQ(box.textString, QStringLiteral("First dance") + boxText + QStringLiteral("and cake"));
}

class ProjectText : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = appContext().prefs;
        appContext().prefs = &prefs;
    }
    void TearDown() override { appContext().prefs = m_saved; }

    // Saves the album to path through the save the menus use, as nothing
    // but a save: no question, no notice.
    void saveTo(FolvaneProject& album, const QString& path)
    {
        album.vqp = path;
        album.Name = QFileInfo(path).completeBaseName();
        ASSERT_TRUE(album.save(false, QString())) << answers.askedTexts().join(u'|').toStdString();
        EXPECT_EQ(album.lastSaveResult, SaveResult::Saved);
    }

    // The album saved, opened again and saved again over its file: the
    // album read back, after checking the second save changed no byte and
    // told nothing. `told`: what the first save told.
    std::unique_ptr<FolvaneProject> saveOpenAndSaveAgain(FolvaneProject& album, QStringList* told = nullptr)
    {
        const QString path = dir.filePath(QStringLiteral("Album.Folvane"));
        answers.clear();
        saveTo(album, path);
        if (told)
            *told = answers.askedTexts();
        answers.clear();
        const QByteArray first = readFile(path);
        auto read = std::make_unique<FolvaneProject>(path, true);
        EXPECT_TRUE(read->lastReadError.isEmpty()) << read->lastReadError.toStdString();
        saveTo(*read, path);
        EXPECT_EQ(QString::fromUtf8(readFile(path)).toStdString(), QString::fromUtf8(first).toStdString());
        EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join(u'|').toStdString();
        return read;
    }

    QTemporaryDir dir;
    ScriptedAnswers answers;
    Preferences prefs;

private:
    Preferences* m_saved = nullptr;
};

TEST_F(ProjectText, CharactersXmlCannotHoldAreLeftOutAndTheAlbumOpensAndSavesAgainUnchanged)
{
    // A text box keeps a word processor's manual line break (vertical tab)
    // and page break (form feed) as the line break it draws them as.
    struct Case {
        QString held;
        QString inBox;
    };
    QList<Case> cases;
    for (char16_t c = 0; c < 0x20; ++c) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        const bool lineBreak = c == u'\v' || c == u'\f';
        cases.append({QString(QChar(c)), lineBreak ? QStringLiteral("\n") : QString()});
    }
    for (const char16_t c : {char16_t(0xD800), char16_t(0xDBFF), char16_t(0xDC00), char16_t(0xDFFF), char16_t(0xFFFE),
                             char16_t(0xFFFF)})
        cases.append({QString(QChar(c)), QString()});
    // A pair the wrong way round is two unpaired halves.
    cases.append({QString(QChar(0xDE00)) + QChar(0xD83D), QString()});

    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("U+%1").arg(c.held.at(0).unicode(), 4, 16, QLatin1Char('0')).toStdString());
        auto album = richAlbum();
        putEverywhere(*album, c.held);
        // A layout code is checked when read: left out, the character leaves
        // one that needs no repair.
        album->Spreads[0]->ZeelGroups[0]->LayoutCode = QStringLiteral("1|") + c.held + QStringLiteral("2");
        QStringList told;
        auto read = saveOpenAndSaveAgain(*album, &told);
        expectEverywhere(*read, QString(), c.inBox);
        EXPECT_EQ(read->Spreads[0]->ZeelGroups[0]->LayoutCode, QStringLiteral("1|2"));

        // The photos named without the character are missing at the next
        // opening: the save says so, once, naming them with the character
        // marked; saving again tells nothing more.
        ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("The file names of these photos hold characters"))) << told[0].toStdString();
        const QString marks(c.held.size(), QChar::ReplacementCharacter);
        EXPECT_TRUE(told[0].contains(QStringLiteral("/photos/b%1.jpg, /photos/back%1.jpg").arg(marks)))
            << told[0].toStdString();
        answers.clear();
        ASSERT_TRUE(album->save(false, QString()));
        EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join(u'|').toStdString();
    }
}

TEST_F(ProjectText, EveryTextXmlCanHoldIsWrittenAndReadBackAsItIs)
{
    const QString held[] = {
        QStringLiteral("\t"),
        QStringLiteral("\n"),
        QStringLiteral("\r"),
        QStringLiteral("\r\n"),
        QStringLiteral("  two spaces  "),
        QStringLiteral("&amp; <b>\"quoted\"</b> 'single' ]]> &#1;"),
        QString(QChar(0x85)) + QChar(0xA0) + QChar(0x2028) + QChar(0x2029), // line and paragraph separators
        QString(QChar(0xD7FF)) + QChar(0xE000) + QChar(0xFDD0) + QChar(0xFFFD), // the edges of what XML holds
        QStringLiteral("Hochzeit, 結婚式, свадьба, زفاف"),
        QString::fromUcs4(U"\U0001F470\U0001F3FD\u200D\u2640\uFE0F \U0001FFFE \U0010FFFF"), // pairs
    };
    for (const QString& text : held) {
        SCOPED_TRACE(text.toStdString());
        auto album = richAlbum();
        putEverywhere(*album, text);
        QStringList told;
        auto read = saveOpenAndSaveAgain(*album, &told);
        EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
        expectEverywhere(*read, text, text);
    }
}

// Random texts of every kind of character (those XML cannot hold among
// them) through the writer and the reader: each file opens, holds the text
// less what XML cannot hold, and is written again to the same bytes.
TEST_F(ProjectText, RandomTextsAlwaysSaveAndOpenAgain)
{
    const auto xmlHolds = [](char32_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
               || (c >= 0x10000 && c <= 0x10FFFF);
    };
    QRandomGenerator random(80);
    for (int round = 0; round < 150; ++round) {
        QString text;
        QString expected;
        QString expectedInBox;
        const int length = int(random.bounded(1, 24));
        for (int i = 0; i < length; ++i) {
            char32_t c = 0;
            switch (random.bounded(6)) {
            case 0: c = random.bounded(0x20); break;                       // controls
            case 1: c = U"<>&\"' \t\r\n;#x"[random.bounded(12)]; break;      // markup
            case 2: c = 0xD800 + random.bounded(0x800); break;              // a half of a pair
            case 3: c = 0xFFF0 + random.bounded(0x10); break;               // specials, U+FFFE/F
            case 4: c = 0x10000 + random.bounded(0x100000); break;          // beyond the BMP
            default: c = 0x20 + random.bounded(0xD800 - 0x20); break;       // the BMP
            }
            text += c >= 0x10000 ? QString::fromUcs4(&c, 1) : QString(QChar(char16_t(c)));
        }
        // What is held, from the whole text: two random halves may make a
        // pair, which is held; a half alone is left out.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar u = text[i];
            if (u.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                expected += text.mid(i, 2);
                expectedInBox += text.mid(i, 2);
                ++i;
            } else if (!u.isSurrogate() && xmlHolds(u.unicode())) {
                expected += u;
                expectedInBox += u;
            } else if (u == u'\v' || u == u'\f') {
                expectedInBox += u'\n';
            }
        }
        SCOPED_TRACE(QString::fromLatin1(text.toUtf8().toHex(' ')).toStdString());
        auto album = richAlbum();
        putEverywhere(*album, text);
        auto read = readXml(dir, album->MapProjectToXML());
        ASSERT_TRUE(read->lastReadError.isEmpty()) << read->lastReadError.toStdString();
        expectEverywhere(*read, expected, expectedInBox);
        const QByteArray written = read->MapProjectToXML();
        auto again = readXml(dir, written);
        ASSERT_TRUE(again->lastReadError.isEmpty()) << again->lastReadError.toStdString();
        EXPECT_EQ(again->MapProjectToXML(), written);
    }
}

} // namespace
