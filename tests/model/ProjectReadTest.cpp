// Reading project files: damaged files, lenient values, the forms older
// files use, and the file name rules.
#include "ProjectFixtures.h"

#include "app/ImageFileSizes.h"
#include "model/LayoutStrings.h"
#include "model/ProjectFileParts.h"
#include "model/ProjectLimits.h"
#include "model/XmlBounds.h"
#include "support/NoAccessOverride.h"
#include "support/PipeInPlace.h"
#include "support/ResidentMemory.h"

#include <QFile>
#include <QImage>
#include <cstdio>
#include <sys/resource.h>
#include <QLocale>
#include <gtest/gtest.h>
#include <limits>

using namespace ProjectFixtures;

namespace {

QByteArray albumXml(const QString& albumAttributes, const QString& children = QString())
{
    return (QStringLiteral("<?xml version=\"1.0\"?><root><album ") + albumAttributes + QStringLiteral(">") + children
            + QStringLiteral("</album></root>"))
        .toUtf8();
}

const QString kCurrent = QStringLiteral("appVersion=\"214\" kestrixId=\"5\" dpi=\"300\"");

class ProjectRead : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedAnswers answers;
};

TEST_F(ProjectRead, DamagedFilesGiveAClearMessageAndNoSpreads)
{
    const QByteArray whole = richAlbum()->MapProjectToXML();
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty file", QByteArray(), "This does not appear to be an XML file.  Error: "},
        {"not XML", QByteArray("JFIF\xff\xd8 binary"), "This does not appear to be an XML file.  Error: "},
        // A picture is no album, whatever limit its zero bytes would pass.
        {"a picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "This does not appear to be an XML file.  Error: "},
        {"truncated", whole.left(whole.size() * 2 / 3), "This does not appear to be an XML file.  Error: "},
        {"cut in a tag", whole.left(whole.indexOf("<zeelgroup") + 7), "This does not appear to be an XML file.  Error: "},
        {"no album", QByteArray("<root/>"), "This project file holds no album."},
        {"nested too deep", QByteArray("<root><album><spread>") + QByteArray("<a>").repeated(5000)
             + QByteArray("</a>").repeated(5000) + QByteArray("</spread></album></root>"),
         "This project file has elements nested more than 64 deep (line 1, column"},
    };
    for (const Case& c : cases) {
        answers.clear();
        auto album = readXml(dir, c.bytes, false);
        EXPECT_TRUE(album->Spreads.isEmpty()) << c.what;
        EXPECT_TRUE(album->lastReadError.startsWith(QLatin1String(c.message))) << c.what << ": " << album->lastReadError.toStdString();
        ASSERT_EQ(answers.askedTexts().size(), 1) << c.what;
        EXPECT_EQ(answers.askedTexts()[0], album->lastReadError) << c.what;
    }
    // A file larger than a project file can be is refused before it is
    // read, by the limit alone (the file is sparse: it takes no room).
    {
        answers.clear();
        const QString path = dir.filePath(QStringLiteral("Huge.Folvane"));
        writeFile(path, QByteArray("<root><album>"));
        QFile huge(path);
        ASSERT_TRUE(huge.open(QIODevice::ReadWrite) && huge.resize((qint64(256) << 20) + 1));
        huge.close();
        ResidentMemoryWatch watch;
        FolvaneProject album(path, false);
        if (ResidentMemoryWatch::kMeaningful) {
            EXPECT_LT(watch.stop(), 64 * 1024) << "the file was not read";
        }
        EXPECT_EQ(album.lastReadError, QStringLiteral("This project file has 256.0 MB, more than the 256 MB a project "
                                                      "file can have, so it was not opened."));
        EXPECT_EQ(answers.askedTexts(), QStringList{album.lastReadError});
    }
    FolvaneProject missing;
    EXPECT_FALSE(missing.LoadProjectFromFile(dir.filePath(QStringLiteral("none.Folvane")), true));
    EXPECT_FALSE(missing.lastReadError.isEmpty());
}

TEST_F(ProjectRead, AnAlbumOfMoreSpreadsThanAnAlbumCanHaveIsRefusedWhole)
{
    const qsizetype most = FolvaneProject::kMostSpreads;
    auto album = readXml(dir, albumXml(kCurrent, QStringLiteral("<spread/>").repeated(most)), false);
    EXPECT_EQ(album->Spreads.size(), most);
    EXPECT_TRUE(album->lastReadError.isEmpty());

    answers.clear();
    // Spread elements in any letter case count; those outside the album do not.
    const QString more = QStringLiteral("<spread/>").repeated(most) + QStringLiteral("<SPREAD></SPREAD>");
    album = readXml(dir, albumXml(kCurrent, more), false);
    EXPECT_TRUE(album->Spreads.isEmpty());
    EXPECT_EQ(album->lastReadError, QStringLiteral("This album has 10001 spreads, more than the 10000 spreads an "
                                                   "album can have, so it was not opened."));
    EXPECT_EQ(answers.askedTexts(), QStringList{album->lastReadError});

    const QByteArray outside = QByteArray("<root><album>") + QByteArray("<spread/>").repeated(most)
                               + QByteArray("<group><spread/></group></album><album><spread/></album></root>");
    album = readXml(dir, outside, true);
    EXPECT_EQ(album->Spreads.size(), most);
}

// An earlier version let a photographer drop any number of photos into one
// group: an album of ten spreads, the first of one group of 260 photos (in
// any letter case, under any name of a group), opens whole, every photo in
// its group, and saves to a file that reads back to the same album.
TEST_F(ProjectRead, AGroupOfHundredsOfPhotosAsAnEarlierVersionSavedItOpensWholeAndSavesAgain)
{
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(QColor(120, 90, 200));
    QString layers;
    for (int i = 0; i < 260; ++i) {
        const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        ASSERT_TRUE(picture.save(path, "JPEG"));
        layers += QStringLiteral("<LAYER pictureImagePath=\"%1\" pictureCropLeft=\"0\" pictureCropTop=\"0\" "
                                 "pictureCropWidth=\"1280\" pictureCropHeight=\"853\"/>")
                      .arg(path);
    }
    QString spreads = QStringLiteral("<SPREAD order=\"0\"><box left=\"100\" top=\"100\" width=\"3400\" "
                                     "height=\"3400\" layoutCode=\"%1\" UniqueId=\"big\">%2</box></SPREAD>")
                          .arg(ModuleImage::getDefaultLayoutString(260), layers);
    for (int s = 1; s < 10; ++s)
        spreads += QStringLiteral("<spread order=\"%1\"><zeelgroup layoutCode=\"1/0\" width=\"900\" height=\"600\">"
                                  "<layer pictureImagePath=\"%2\"/></zeelgroup></spread>")
                       .arg(s)
                       .arg(dir.filePath(QStringLiteral("p%1.jpg").arg(s)));
    const auto album = readXml(dir, albumXml(kCurrent, spreads), false);
    EXPECT_TRUE(album->lastReadError.isEmpty()) << album->lastReadError.toStdString();
    EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(album->Spreads.size(), 10);
    ASSERT_EQ(album->Spreads.first()->ZeelGroups.size(), 1);
    EXPECT_EQ(album->Spreads.first()->ZeelGroups.first()->itemCount(), 260);

    const QByteArray saved = album->MapProjectToXML();
    EXPECT_FALSE(ProjectLimits::of(saved));
    const auto again = readXml(dir, saved, true, QStringLiteral("Again.Folvane"));
    EXPECT_TRUE(again->lastReadError.isEmpty()) << again->lastReadError.toStdString();
    ASSERT_EQ(again->Spreads.size(), 10);
    EXPECT_EQ(again->Spreads.first()->ZeelGroups.first()->itemCount(), 260);
    EXPECT_EQ(again->MapProjectToXML(), saved);
}

TEST_F(ProjectRead, AFileAtTheLimitsOpensAndOneJustPastIsRefusedNamingTheLimit)
{
    // A file is held to the parts its save would write (every attribute a
    // text box or a group may have), which for a file the program wrote
    // are at least its own.
    const QByteArray xml = richAlbum()->MapProjectToXML();
    const qsizetype parts = ProjectFileParts::savedAtMost(xml);
    ASSERT_GE(parts, ProjectFileParts::inTree(xml));
    ASSERT_GT(parts, 50);
    const struct {
        const char* what;
        qint64 largestFile;
        qsizetype mostParts;
        QString refusal; // empty: opens
    } cases[] = {
        {"at both limits", xml.size(), parts, QString()},
        {"one byte too many", xml.size() - 1, parts,
         QStringLiteral("This project file has %1 MB, more than the 0 MB a project file can have, so it was not opened.")
             .arg(QString::number(double(xml.size()) / (1 << 20), 'f', 1))},
        {"one part too many", xml.size(), parts - 1,
         QStringLiteral("This project file would have up to %1 parts (each element counting 5, each attribute or "
                        "text one) once saved, more than the %2 a project file can have, so it was not opened.")
             .arg(QLocale(QLocale::English).toString(qint64(parts)),
                  QLocale(QLocale::English).toString(qint64(parts - 1)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LoweredLimits limits(c.largestFile, c.mostParts);
        answers.clear();
        auto album = readXml(dir, xml, false);
        EXPECT_EQ(album->lastReadError, c.refusal);
        EXPECT_EQ(album->Spreads.size(), c.refusal.isEmpty() ? 3 : 0);
        EXPECT_EQ(answers.askedTexts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
    }
}

TEST_F(ProjectRead, ThePartLimitHoldsAtItsOwnValueWithoutBuildingATree)
{
    // An element counts five parts, an attribute or a text one; the count
    // alone decides.
    const qsizetype most = ProjectLimits::current().mostParts;
    const QByteArray head = "<root><album>"; // ten
    const QByteArray tail = "</album></root>";
    const QByteArray at = head + QByteArray("<g a=\"1\"/>").repeated((most - 10) / 6) + tail;
    ASSERT_EQ(ProjectFileParts::inTree(at), most);
    EXPECT_FALSE(ProjectLimits::of(at));
    const QByteArray past = head + QByteArray("<g a=\"1\"/>").repeated((most - 10) / 6) + "x" + tail;
    const ProjectLimits::Excess excess = ProjectLimits::of(past);
    EXPECT_EQ(excess.kind, ProjectLimits::Excess::Kind::Parts);
    EXPECT_EQ(excess.found, most + 1);

    // Refused before any tree is built: the file costs its bytes, no more.
    answers.clear();
    ResidentMemoryWatch watch;
    auto album = readXml(dir, past, false);
    if (ResidentMemoryWatch::kMeaningful) {
        EXPECT_LT(watch.stop(), 200 * 1024);
    }
    EXPECT_TRUE(album->Spreads.isEmpty());
    EXPECT_EQ(album->lastReadError, QStringLiteral("This project file has 2,500,001 parts (each element counting 5, "
                                                   "each attribute or text one), more than the 2,500,000 a project "
                                                   "file can have, so it was not opened."));
}

// A file whose bytes say less than its tree holds: what a document type
// declaration adds (entities, default attributes) or an encoding other than
// UTF-8 would let a small file build a tree of any size, so each is refused,
// naming why, before the tree is built.
TEST_F(ProjectRead, WhatNoCountOfTheBytesTellsIsRefusedBeforeTheTreeNamingWhy)
{
    // Today's sizes are small; each would grow the tree tenfold a level.
    QByteArray laughs = "<!ENTITY l0 \"<zeelgroup><layer/></zeelgroup>\">";
    for (int level = 1; level <= 3; ++level)
        laughs += "<!ENTITY l" + QByteArray::number(level) + " \""
                  + QByteArray("&l" + QByteArray::number(level - 1) + ";").repeated(10) + "\">";
    const QByteArray album = "<root><album><spread>&l3;</spread></album></root>";
    QByteArray manyDefaults;
    for (int i = 0; i < 300; ++i)
        manyDefaults += " a" + QByteArray::number(i) + " CDATA \"1\"";
    const QByteArray utf8 = "<root><album><spread/></album></root>";
    QByteArray utf16 = "\xFF\xFE";
    for (const char c : utf8)
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    // An album of one group of 300 layers, its "<" and ">" as UTF-7 writes them.
    QByteArray utf7 = "<root><album><spread><zeelgroup layoutCode=\"1/0\">"
                      + QByteArray("<layer pictureImagePath=\"/gone/p.jpg\"/>").repeated(300)
                      + "</zeelgroup></spread></album></root>";
    utf7.replace("<", "+ADw-").replace(">", "+AD4-");

    const QString docType = QStringLiteral("This project file has a document type declaration (<!DOCTYPE …>), which a "
                                           "project file cannot have, so it was not opened.");
    const struct {
        const char* what;
        QByteArray bytes;
        QString refusal;
    } cases[] = {
        {"entities", "<!DOCTYPE root [" + laughs + "]>" + album, docType},
        {"entities behind a processing instruction that holds ']>'",
         "<!DOCTYPE root [ <?x ]> ?> " + laughs + " ]>" + album, docType},
        {"nesting behind one", "<!DOCTYPE root [ <?x ]> ?> <!ENTITY d \"" + QByteArray("<a>").repeated(100)
                                   + QByteArray("</a>").repeated(100) + "\"> ]><root><album>&d;</album></root>",
         docType},
        {"default attributes", "<!DOCTYPE root [<!ATTLIST spread" + manyDefaults + ">]><root><album>"
                                   + QByteArray("<spread/>").repeated(50) + "</album></root>",
         docType},
        {"in lower case, after the declaration", "<?xml version=\"1.0\"?>\n<!doctype root>" + utf8, docType},
        {"UTF-16 with its byte-order mark", utf16,
         QStringLiteral("This project file is in UTF-16LE (as its byte-order mark says), not in the UTF-8 of a "
                        "project file, so it was not opened.")},
        {"UTF-16 without one", utf16.sliced(2),
         QStringLiteral("This project file has a zero byte (byte 2), which the UTF-8 text of a project file cannot "
                        "have (UTF-16 and UTF-32 text has them), so it was not opened.")},
        {"another encoding declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + utf8,
         QStringLiteral("This project file is in ISO-8859-1 (as its XML declaration says), not in the UTF-8 of a "
                        "project file, so it was not opened.")},
        // A parser that honoured the last of two would build the tags of the
        // UTF-7 body, which no scan of the bytes sees.
        {"a second encoding in the declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\" encoding=\"UTF-7\"?>" + utf7,
         QStringLiteral("This project file is in UTF-7 (as its XML declaration says), not in the UTF-8 of a "
                        "project file, so it was not opened.")},
        {"a second declaration naming another", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?xml encoding='UTF-7'?>" + utf7,
         QStringLiteral("This project file is in UTF-7 (as its XML declaration says), not in the UTF-8 of a "
                        "project file, so it was not opened.")},
        {"an empty encoding declared", "<?xml version=\"1.0\" encoding=\"\"?>" + utf8,
         QStringLiteral("This project file has an XML declaration whose encoding is empty (byte 1), which a project "
                        "file cannot have (its text is UTF-8), so it was not opened.")},
        {"a byte that is no UTF-8", "<root><album><spread name=\"Caf\xE9\"/></album></root>",
         QStringLiteral("This project file has a byte that is not UTF-8 (byte 31), which the UTF-8 text of a project "
                        "file cannot have, so it was not opened.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answers.clear();
        auto read = readXml(dir, c.bytes, false);
        EXPECT_EQ(read->lastReadError, c.refusal);
        EXPECT_TRUE(read->Spreads.isEmpty());
        EXPECT_EQ(answers.askedTexts(), QStringList{c.refusal});
    }
    // UTF-8 with its byte-order mark and declared so opens as ever.
    auto read = readXml(dir, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>" + utf8, true);
    EXPECT_TRUE(read->lastReadError.isEmpty()) << read->lastReadError.toStdString();
    EXPECT_EQ(read->Spreads.size(), 1);
}

// Text that is UTF-8 in every byte opens under every name of UTF-8 or of
// US-ASCII (Python's ElementTree writes "us-ascii"), and is read as UTF-8
// whatever its declaration names: the parser is given the text as checked.
TEST_F(ProjectRead, UnderAnyNameOfUtf8OrOfASubsetTheTextOpensAsUtf8)
{
    const QString text = QStringLiteral("Caf\u00e9 \u2014 \U0001F600");
    const QByteArray album = "<root><album dpi=\"300\"><spread><textPicture textString=\"" + text.toUtf8()
                             + "\" textWidth=\"400\" textHeight=\"100\"/></spread></album></root>";
    for (const QByteArray& declaration :
         {QByteArray("<?xml version='1.0' encoding='us-ascii'?>\n"), QByteArray("<?xml version=\"1.0\" encoding=\"UTF8\"?>"),
          QByteArray("<?xml version=\"1.0\" encoding=\"ASCII\"?>"),
          QByteArray("<?xml version=\"1.0\" encoding=\"ANSI_X3.4-1968\" standalone=\"yes\"?>"),
          QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"Utf-8\"?>"),
          QByteArray("<?xml version=\"1.0\"\r\n encoding\n=\n\"us-ascii\"\n?>\n"), QByteArray()}) {
        SCOPED_TRACE(declaration.toStdString());
        answers.clear();
        const auto read = readXml(dir, declaration + album, false);
        EXPECT_TRUE(read->lastReadError.isEmpty()) << read->lastReadError.toStdString();
        EXPECT_TRUE(answers.askedTexts().isEmpty());
        ASSERT_EQ(read->Spreads.size(), 1);
        ASSERT_EQ(read->Spreads.first()->txt.size(), 1);
        EXPECT_EQ(read->Spreads.first()->txt.first()->textString, text);
    }
    // The parser names a fault where it stands, whatever the declaration
    // held across its lines.
    const auto read = readXml(dir, "<?xml version='1.0'\nencoding=\n'us-ascii'?>\n<root><album></root>", false);
    EXPECT_EQ(read->lastReadError.toStdString(), QStringLiteral("This does not appear to be an XML file.  Error: Opening and ending tag "
                                                  "mismatch. (line 4, column 20)").toStdString());
}

// The parser reads "\0<" and "<\0" at a file's start as UTF-16 or UTF-32
// without a byte-order mark, and white space before them not at all: no
// such file, nor one with a zero byte anywhere, reaches it. Each is refused
// by its first zero byte before a tree is built, whatever it would have
// built (entities, nesting the checks would refuse in UTF-8).
TEST_F(ProjectRead, AFileThatTheParserCouldReadInAnotherEncodingIsRefusedByItsFirstZeroByte)
{
    // Each character of the ASCII text in `width` bytes, its own byte last
    // (big-endian) or first.
    const auto wide = [](QByteArrayView ascii, int width, bool bigEndian) {
        QByteArray bytes;
        for (const char c : ascii) {
            const QByteArray zeros(width - 1, '\0');
            bytes += bigEndian ? zeros + c : c + zeros;
        }
        return bytes;
    };
    QByteArray laughs = "<!ENTITY l0 \"<zeelgroup layoutCode='1/0'><layer/></zeelgroup>\">";
    for (int level = 1; level <= 3; ++level)
        laughs += "<!ENTITY l" + QByteArray::number(level) + " \""
                  + QByteArray("&l" + QByteArray::number(level - 1) + ";").repeated(10) + "\">";
    const QByteArray entities = "<!DOCTYPE root [" + laughs + "]><root><album><spread>&l3;</spread></album></root>";
    const QByteArray nested = "<root><album><spread>" + QByteArray("<a>").repeated(5000) + QByteArray("</a>").repeated(5000)
                              + "</spread></album></root>";
    const QByteArray declared = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><root><album><spread/></album></root>";
    const struct {
        const char* what;
        QByteArray bytes;
        int zeroByte; // from 1
    } cases[] = {
        {"UTF-16BE without a mark, entities", wide(entities, 2, true), 1},
        {"UTF-32BE without a mark, entities", wide(entities, 4, true), 1},
        {"UTF-16BE without a mark, nested 5,000 deep", wide(nested, 2, true), 1},
        {"UTF-16BE without a mark, declared so", wide(declared, 2, true), 1},
        {"UTF-16LE without a mark", wide(entities, 2, false), 2},
        {"UTF-32LE without a mark", wide(entities, 4, false), 2},
        {"UTF-16BE after white space", wide(" \r\n" + nested, 2, true), 1},
        {"UTF-16LE after white space", wide(" \r\n" + nested, 2, false), 2},
        {"UTF-16BE behind a UTF-8 byte-order mark", "\xEF\xBB\xBF" + wide(entities, 2, true), 4},
        {"a zero byte after the album", "<root><album><spread/></album></root>" + QByteArray(1, '\0'), 38},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answers.clear();
        auto read = readXml(dir, c.bytes, false);
        const QString refusal = QStringLiteral("This project file has a zero byte (byte %1), which the UTF-8 text of a "
                                               "project file cannot have (UTF-16 and UTF-32 text has them), so it was "
                                               "not opened.")
                                    .arg(c.zeroByte);
        EXPECT_EQ(read->lastReadError, refusal);
        EXPECT_TRUE(read->Spreads.isEmpty());
        EXPECT_FALSE(read->lastReadFoundNoAlbum) << "named by its cause, not as no album";
        EXPECT_EQ(answers.askedTexts(), QStringList{refusal});
    }
}

// A file that cannot begin as markup is no album: it is read no further
// than its head, and the parser, which names the fault, sees no more of it
// than that, up to its first zero byte. A pipe or a device in a project
// file's place is refused at once, not waited on or read without end.
TEST_F(ProjectRead, WhatCannotBeAProjectFileCostsNoMoreThanItsHead)
{
    const QString path = dir.filePath(QStringLiteral("Large.Folvane"));
    // 200 MB, sparse: its zeros take no room on the disk.
    const auto large = [&](const QByteArray& head) {
        writeFile(path, head);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(qint64(200) << 20));
    };
    const QString notXml = QStringLiteral("This does not appear to be an XML file.  Error: ");
    const struct {
        const char* what;
        QByteArray head;
        QString refusal; // its start
        bool noAlbum;
    } cases[] = {
        {"notes", "notes on the album\n", notXml, true},
        {"a picture", "\xFF\xD8\xFF\xE0", notXml, true},
        {"UTF-16BE", QByteArray("\0<\0r\0o\0o\0t\0>", 12),
         QStringLiteral("This project file has a zero byte (byte 1), which"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        large(c.head);
        answers.clear();
        ResidentMemoryWatch watch;
        FolvaneProject album(path, false);
        if (ResidentMemoryWatch::kMeaningful) {
            EXPECT_LT(watch.stop(), 16 * 1024) << "the file was read no further than its head";
        }
        EXPECT_TRUE(album.lastReadError.startsWith(c.refusal)) << album.lastReadError.toStdString();
        EXPECT_EQ(album.lastReadFoundNoAlbum, c.noAlbum);
        EXPECT_EQ(answers.askedTexts(), QStringList{album.lastReadError});
    }

    const QString piped = dir.filePath(QStringLiteral("Piped.Folvane"));
    PipeInPlace pipe(piped);
    ASSERT_TRUE(pipe.ok());
    const QString device = dir.filePath(QStringLiteral("Device.Folvane"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
    for (const QString& file : {piped, device}) {
        SCOPED_TRACE(file.toStdString());
        answers.clear();
        FolvaneProject album(file, false);
        EXPECT_EQ(album.lastReadError, QStringLiteral("The project file could not be opened: it is not a regular file"));
        EXPECT_EQ(answers.askedTexts(), QStringList{album.lastReadError});
    }
    // A file whose reads fail, as a failing disk's do: the fault is named.
    const QString failing = dir.filePath(QStringLiteral("Failing.Folvane"));
    ASSERT_TRUE(QFile::link(failingReadTarget(), failing));
    answers.clear();
    FolvaneProject album(failing, false);
    EXPECT_EQ(album.lastReadError, QStringLiteral("The project file could not be read: Input/output error"));
    EXPECT_EQ(answers.askedTexts(), QStringList{album.lastReadError});
}

// The XML reader compares each attribute of an element with every other:
// an element of many attributes costs their square in time.
TEST_F(ProjectRead, AnElementOfMoreAttributesThanTheLimitIsRefusedAndOneAtItOpens)
{
    const int most = ProjectLimits::current().mostAttributes;
    const auto spreadOf = [](int attributes) {
        QByteArray tag = "<spread";
        for (int i = 0; i < attributes; ++i)
            tag += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
        return tag + "/>";
    };
    auto at = readXml(dir, albumXml(kCurrent, QString::fromLatin1(spreadOf(most))), false);
    EXPECT_TRUE(at->lastReadError.isEmpty()) << at->lastReadError.toStdString();
    EXPECT_EQ(at->Spreads.size(), 1);

    answers.clear();
    auto past = readXml(dir, albumXml(kCurrent, QStringLiteral("<spread/>\n") + QString::fromLatin1(spreadOf(most + 1))), false);
    EXPECT_EQ(past->lastReadError, QStringLiteral("This project file has an element of 65 attributes (line 2, column "
                                                  "1), more than the 64 an element of a project file can have, so it "
                                                  "was not opened."));
    EXPECT_TRUE(past->Spreads.isEmpty());
    EXPECT_EQ(answers.askedTexts(), QStringList{past->lastReadError});
}

// Memory running out while the tree is built ends the reading in one
// message naming the cause, not the program.
TEST_F(ProjectRead, MemoryRunningOutWhileReadingEndsInAMessageNotTheProgram)
{
    if (!ResidentMemoryWatch::kMeaningful)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than a limit on it leaves";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Within every limit, yet a tree of about a gigabyte.
    const QByteArray xml = "<root><album>" + QByteArray("<x a=\"1\"/>").repeated(400000) + "</album></root>";
    ASSERT_FALSE(ProjectLimits::of(xml));
    const QString path = dir.filePath(QStringLiteral("Large.Folvane"));
    writeFile(path, xml);
    const QString expected = QStringLiteral("This project file could not be read: there is not enough memory to read "
                                            "it, which takes about ");
    const auto addressSpaceKb = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return qint64(0);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                return line.mid(7).trimmed().split(' ').value(0).toLongLong();
        return qint64(0);
    };
    // Room for some of the tree, from a little to a fifth of it: the parser
    // once left a half-built tree that could not be let go when memory ran
    // out at some moments a few megabytes in.
    QList<int> roomsKb{200 << 10};
    for (int kb = 4000; kb <= 8000; kb += 160)
        roomsKb.append(kb);
    for (const int roomKb : roomsKb) {
        SCOPED_TRACE(roomKb);
        EXPECT_EXIT(
            {
                rlimit room{};
                room.rlim_cur = room.rlim_max = rlim_t(addressSpaceKb() * 1024 + (qint64(roomKb) << 10));
                if (setrlimit(RLIMIT_AS, &room) != 0)
                    std::_Exit(2);
                FolvaneProject album;
                const bool read = album.LoadProjectFromFile(path, true);
                std::fprintf(stderr, "%s\n", qPrintable(album.lastReadError));
                // The limit it passes is named, with its figures.
                std::_Exit(!read && album.lastReadError.startsWith(expected)
                                   && album.lastReadError.contains(QLatin1String("(its address limit, "))
                               ? 0
                               : 1);
            },
            ::testing::ExitedWithCode(0), "not enough memory");
    }
}

// What the tree of a file will hold is its elements and attributes: the
// characters of a comment, a CDATA section or a text, "<" and "=" among
// them, are no element and no attribute, and a file of many of them opens
// under an address limit, and without one whatever the machine's memory.
TEST_F(ProjectRead, TheRoomToReadAFileFollowsItsElementsNotTheCharactersOfItsTexts)
{
    if (!ResidentMemoryWatch::kMeaningful)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than a limit on it leaves";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto albumWith = [](const QByteArray& inside) {
        return "<root><album appVersion=\"214\">" + inside + "<spread name=\"S\"/></album></root>";
    };
    struct Case {
        const char* what;
        QByteArray inside;
    };
    const qsizetype n = 2000000;
    const Case cases[] = {
        {"a comment of =", "<!--" + QByteArray(n, '=') + "-->"},
        {"a comment of <", "<!--" + QByteArray(n, '<') + "-->"},
        {"a CDATA section of <", "<x><![CDATA[" + QByteArray(n, '<') + "]]></x>"},
        {"a text of =", "<x>" + QByteArray(n, '=') + "</x>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("Texts.Folvane"));
        writeFile(path, albumWith(c.inside));
        // Room for a few times the file, far less than one element for
        // each "<" or one attribute for each "=".
        EXPECT_EXIT(
            {
                rlimit room{};
                room.rlim_cur = room.rlim_max = rlim_t(ResidentMemoryWatch::addressSpaceBytes() + (qint64(256) << 20));
                if (setrlimit(RLIMIT_AS, &room) != 0)
                    std::_Exit(2);
                FolvaneProject album;
                const bool read = album.LoadProjectFromFile(path, true);
                std::fprintf(stderr, "%s\n", qPrintable(album.lastReadError));
                std::_Exit(read && album.Spreads.size() == 1 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
    // Twenty million "<" are no fifty gigabytes of tree.
    const QString path = dir.filePath(QStringLiteral("Comment.Folvane"));
    writeFile(path, albumWith("<!--" + QByteArray(20000000, '<') + "-->"));
    FolvaneProject album;
    EXPECT_TRUE(album.LoadProjectFromFile(path, true)) << album.lastReadError.toStdString();
    EXPECT_EQ(album.Spreads.size(), 1);
}

TEST_F(ProjectRead, SilentReadShowsNothing)
{
    auto album = readXml(dir, "not xml at all", true);
    EXPECT_FALSE(album->lastReadError.isEmpty());
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(ProjectRead, NumbersAreReadLeniently)
{
    struct Case {
        const char* value;
        double number;
        qint64 integer;
    };
    const Case cases[] = {
        {"12px", 12, 12}, {"12.5", 12.5, 12}, {"-1.5", -1.5, -1}, {"abc", 0, 0}, {"", 0, 0},
        {" 7", 7, 7},     {"1e3x", 1000, 1000}, {"2.7", 2.7, 2},  {"+4", 4, 4},
    };
    for (const Case& c : cases) {
        const QString v = QString::fromLatin1(c.value);
        auto album = readXml(dir, albumXml(QStringLiteral("trim=\"%1\" currentSpreadIndex=\"%1\" %2").arg(v, kCurrent),
                                           QStringLiteral("<spread order=\"%1\"/>").arg(v)));
        EXPECT_EQ(album->Trim, c.number) << c.value;
        EXPECT_EQ(album->currentSpreadIndex, c.integer) << c.value;
        ASSERT_EQ(album->Spreads.size(), 1);
        EXPECT_EQ(album->Spreads[0]->Order, c.integer) << c.value;
    }
}

TEST_F(ProjectRead, MissingAndOutOfRangeValuesGetSoundDefaults)
{
    auto album = readXml(dir, albumXml(QString(), QStringLiteral("<spread bgColor=\"255,255\" galvoSpreadNumber=\"9\">"
                                                                  "<textPicture fontSize=\"12.5\"/></spread>")));
    EXPECT_EQ(album->DPI, 300);      // absent
    EXPECT_EQ(album->GalvoAlbID, 0); // absent
    EXPECT_FALSE(album->needsGalvoSynch);
    ASSERT_EQ(album->Spreads.size(), 1);
    const Spread& s = *album->Spreads[0];
    EXPECT_EQ(s.bgColor, Color::rgb(0, 0, 0));
    EXPECT_EQ(s.GalvoSpreadNumber(), -1); // not linked: the number is not taken
    EXPECT_EQ(s.Name(), QStringLiteral("Spread 1"));
    ASSERT_EQ(s.txt.size(), 1);
    EXPECT_EQ(s.txt[0]->fontSize, 12);
    EXPECT_EQ(s.txt[0]->linespacing, 1); // absent
    EXPECT_TRUE(s.txt[0]->isAutoSized);

    for (const char* dpi : {"0", "-300", "nonsense"})
        EXPECT_EQ(readXml(dir, albumXml(QStringLiteral("dpi=\"%1\"").arg(QLatin1String(dpi))))->DPI, 300) << dpi;
    EXPECT_EQ(readXml(dir, albumXml(QStringLiteral("dpi=\"72.5\"")))->DPI, 72.5);

    auto flags = readXml(dir, albumXml(QStringLiteral("needsGalvoSynch=\"TRUE\" kestrixId=\"12\""),
                                       QStringLiteral("<spread galvoSpreadNumber=\"9\"/><SPREAD/><other/><image/>")));
    EXPECT_TRUE(flags->needsGalvoSynch);
    ASSERT_EQ(flags->Spreads.size(), 2);
    EXPECT_EQ(flags->Spreads[0]->GalvoSpreadNumber(), 9);
    EXPECT_EQ(flags->Spreads[1]->GalvoSpreadNumber(), 0);
    EXPECT_EQ(flags->Images, QStringList{QString()});
}

TEST_F(ProjectRead, SpreadsKeepDocumentOrderAndGroupsAnyName)
{
    auto album = readXml(dir, albumXml(kCurrent, QStringLiteral(
        "<spread order=\"1\"><frame layoutCode=\"1/0\"><layer pictureImagePath=\"/a.jpg\"/></frame>"
        "<ZEELGROUP/><bgimage><layer pictureImagePath=\"/bg.jpg\" opacity=\"37.9\" pictureCropWidth=\"640\"/></bgimage></spread>"
        "<spread order=\"0\"/>")));
    ASSERT_EQ(album->Spreads.size(), 2);
    EXPECT_EQ(album->Spreads[0]->Order, 1);
    EXPECT_EQ(album->Spreads[1]->Order, 0);
    const Spread& s = *album->Spreads[0];
    ASSERT_EQ(s.ZeelGroups.size(), 2);
    EXPECT_FALSE(s.ZeelGroups[1]->baseLayer); // no layer children
    ASSERT_TRUE(s.BGimage);
    EXPECT_EQ(s.BGimage->opaqueness, 37);
    EXPECT_EQ(s.BGimage->pictureCropWidth, 640); // kept on the 1280 basis
    EXPECT_EQ(s.ZeelGroups[1]->UniqueId, QString()); // absent: empty, not random
}

TEST_F(ProjectRead, BackgroundElementsOfOtherShapes)
{
    auto album = readXml(dir, albumXml(kCurrent, QStringLiteral(
        "<spread><BGimage/></spread>"
        "<spread><BGimage><other/><layer pictureImagePath=\"/x.jpg\"/></BGimage></spread>"
        "<spread><BGimage><layer pictureImagePath=\"/1.jpg\"/></BGimage><BGimage><layer pictureImagePath=\"/2.jpg\"/></BGimage></spread>")));
    ASSERT_EQ(album->Spreads.size(), 3); // an empty BGimage does not end the read
    EXPECT_FALSE(album->Spreads[0]->BGimage);
    EXPECT_FALSE(album->Spreads[1]->BGimage);
    ASSERT_TRUE(album->Spreads[2]->BGimage);
    EXPECT_EQ(album->Spreads[2]->BGimage->ImagePath, QStringLiteral("/2.jpg"));
    EXPECT_TRUE(album->lastReadError.isEmpty());
}

TEST_F(ProjectRead, GroupFlagsAndStyle)
{
    auto album = readXml(dir, albumXml(kCurrent, QStringLiteral(
        "<spread>"
        "<zeelgroup persistMaxPage=\"true\" persistMaxSpread=\"true\" insideStrokeWidth=\"2.9\" marginColor=\"255,255\""
        " width=\"abc\" transparentMargin=\"FALSE\" overallTransparency=\"40\" margin=\"7.5\"/>"
        "<zeelgroup persistMaxPage=\"false\" persistMaxSpread=\"TRUE\" transparentMargin=\"no\"/>"
        "</spread>")));
    const auto& groups = album->Spreads[0]->ZeelGroups;
    ASSERT_EQ(groups.size(), 2);
    EXPECT_TRUE(groups[0]->persistMaxPage);
    EXPECT_FALSE(groups[0]->persistMaxSpread);
    EXPECT_EQ(groups[0]->insideStrokeWidth, 2);
    EXPECT_EQ(groups[0]->t->insideStrokeWidth, 2.9);
    EXPECT_EQ(groups[0]->marginColor, Color::rgb(0, 0, 0));
    EXPECT_EQ(groups[0]->width(), 0);
    EXPECT_FALSE(groups[0]->transparentMargin);
    EXPECT_FALSE(groups[0]->t->marginTransparency);
    EXPECT_EQ(groups[0]->overallTransparency, 40);
    EXPECT_EQ(groups[0]->t->overallTransparency, 40);
    EXPECT_EQ(groups[0]->t->storedMarginWidth(), 7.5);
    EXPECT_EQ(groups[0]->t->tabHeight, 0);
    EXPECT_FALSE(groups[1]->persistMaxPage);
    EXPECT_TRUE(groups[1]->persistMaxSpread);
    EXPECT_TRUE(groups[1]->transparentMargin);
}

TEST_F(ProjectRead, FilesBeforeVersion128KeepNoGroupTransparency)
{
    // The file's own version decides, whatever the running program's.
    const QString group = QStringLiteral("<spread><zeelgroup transparentMargin=\"true\" overallTransparency=\"40\"/></spread>");
    for (const char* version : {"120", ""}) {
        auto old = readXml(dir, albumXml(QStringLiteral("appVersion=\"%1\"").arg(QLatin1String(version)), group));
        const ZeelGroup& g = *old->Spreads[0]->ZeelGroups[0];
        EXPECT_FALSE(g.transparentMargin) << version;
        EXPECT_EQ(g.overallTransparency, 0) << version;
        EXPECT_FALSE(g.t->marginTransparency) << version;
    }
    auto current = readXml(dir, albumXml(QStringLiteral("appVersion=\"128\""), group));
    EXPECT_TRUE(current->Spreads[0]->ZeelGroups[0]->transparentMargin);
    EXPECT_EQ(current->Spreads[0]->ZeelGroups[0]->overallTransparency, 40);
}

// Reduced from fuzzing: numbers far beyond any whole-number type read as
// defined values (the nearest end of the range), never as undefined ones.
TEST_F(ProjectRead, AbsurdNumbersReadAsTheNearestWholeNumber)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    const QString spread = QStringLiteral(
        "<spread order=\"1e30\">"
        "<zeelgroup left=\"1e19\" top=\"-1e300\" width=\"1e308\" height=\"1e308\" layoutCode=\"1e30|1e30\">"
        "<image/>"
        "<layer pictureImagePath=\"old:THISISATEXTLAYER=1\">"
        "<textPicture textString=\"Hi\" textWidth=\"1e308\" textHeight=\"1e308\"/></layer>"
        "</zeelgroup></spread>");
    auto album = readXml(dir, albumXml(QStringLiteral("appVersion=\"121\""), spread), true);
    ASSERT_EQ(album->Spreads.size(), 1);
    const Spread& s = *album->Spreads[0];
    EXPECT_EQ(s.Order, kMax);
    EXPECT_EQ(s.Name(), QStringLiteral("Spread 9223372036854775808"));
    ASSERT_EQ(s.txt.size(), 1);
    EXPECT_EQ(s.txt[0]->left, kMax);
    EXPECT_EQ(s.txt[0]->top, std::numeric_limits<qint64>::min());
    // An album without a size bounds its text boxes by the largest picture.
    EXPECT_EQ(s.txt[0]->width, TextPicture::kLargestPictureSide);
    EXPECT_EQ(s.txt[0]->height, TextPicture::kLargestPictureSide);
    // Counts that add up past any number do not match the one item: repaired.
    EXPECT_EQ(s.ZeelGroups[0]->LayoutCode, QStringLiteral("1/0"));
}

TEST_F(ProjectRead, TextBoxesAreHeldToTheAlbumWithOneNotice)
{
    const QString huge = QStringLiteral("<textPicture textString=\"%1\" textWidth=\"1e19\" textHeight=\"1e19\""
                                        " fontSize=\"2147483647\" justification=\"Left\"/>")
                             .arg(QString(TextPicture::kLongestText + 1, QLatin1Char('w')));
    const QString usual = QStringLiteral("<textPicture textString=\"Our day\" textWidth=\"900\" textHeight=\"120\"/>");
    const QString oldTextLayer = QStringLiteral(
        "<zeelgroup width=\"1e300\" height=\"1e300\" layoutCode=\"1/0\">"
        "<layer pictureImagePath=\"old:THISISATEXTLAYER=1\">"
        "<textPicture textString=\"Hi\" textWidth=\"1e19\" textHeight=\"50\"/></layer></zeelgroup>");
    const QByteArray xml = albumXml(QStringLiteral("width=\"6000\" height=\"2000\" appVersion=\"3120\""),
                                    QStringLiteral("<spread order=\"0\">") + huge + usual + QStringLiteral("</spread>")
                                        + QStringLiteral("<spread order=\"1\">") + usual + QStringLiteral("</spread>")
                                        + QStringLiteral("<spread order=\"2\">") + oldTextLayer + huge
                                        + QStringLiteral("</spread>"));
    auto album = readXml(dir, xml, false);
    ASSERT_EQ(album->Spreads.size(), 3);
    const TextPicture& cut = *album->Spreads[0]->txt[0];
    EXPECT_EQ(cut.width, 6000);
    EXPECT_EQ(cut.height, 2000);
    EXPECT_EQ(cut.textString.size(), TextPicture::kLongestText);
    EXPECT_EQ(cut.fontSize, 2147483647); // kept as written; the drawing holds the font to the picture
    const TextPicture& kept = *album->Spreads[0]->txt[1];
    EXPECT_EQ(kept.width, 900);
    EXPECT_EQ(kept.textString, QStringLiteral("Our day"));
    ASSERT_EQ(album->Spreads[2]->txt.size(), 2);
    EXPECT_EQ(album->Spreads[2]->txt[0]->width, 6000);
    EXPECT_EQ(answers.askedTexts(),
              QStringList{QStringLiteral("Text boxes on Spread 1, Spread 3 went beyond the album's size or held more "
                                         "than 50000 characters, and had to be cut down. Please check the text "
                                         "before you save.")});

    answers.clear();
    readXml(dir, xml, true);
    EXPECT_TRUE(answers.asked().isEmpty()); // a silent read only looks
}

TEST_F(ProjectRead, LayoutRepairsAreToldOncePerFile)
{
    const QString unfitting = QStringLiteral("<zeelgroup layoutCode=\"3|1|2\"><layer/><layer/></zeelgroup>");
    const QString fitting = QStringLiteral("<zeelgroup layoutCode=\"1|1\"><layer/><layer/></zeelgroup>");
    const QByteArray xml = albumXml(kCurrent, QStringLiteral("<spread order=\"0\">") + unfitting + unfitting
                                                  + QStringLiteral("</spread><spread order=\"1\">") + fitting
                                                  + QStringLiteral("</spread><spread order=\"2\">") + unfitting
                                                  + QStringLiteral("</spread><spread order=\"0\">") + unfitting
                                                  + QStringLiteral("</spread>"));
    auto album = readXml(dir, xml, false);
    EXPECT_EQ(album->Spreads[0]->ZeelGroups[1]->LayoutCode, QStringLiteral("2/0"));
    EXPECT_EQ(album->Spreads[2]->ZeelGroups[0]->LayoutCode, QStringLiteral("2/0"));
    EXPECT_EQ(answers.askedTexts(), QStringList{QStringLiteral(
        "We had to repair Spread 1, Spread 3. Please check these spreads since the layout may have changed :)")});
}

TEST_F(ProjectRead, TextLayersOfOlderFilesBecomeTextBoxes)
{
    const QString spread = QStringLiteral(
        "<spread><textPicture textString=\"first\"/>"
        "<zeelgroup left=\"100.9\" top=\"50.2\" width=\"640.8\" height=\"400\" layoutCode=\"2/0\">"
        "<image/>"
        "<LAYER pictureImagePath=\"old:THISISATEXTLAYER=1\" pictureCropWidth=\"10.25\">"
        "<textPicture textString=\"Hello\" textWidth=\"900\" textHeight=\"300\" bgCol=\"10,20,30\" isBold=\"true\""
        " isAutoSized=\"false\" justification=\"Left\" left=\"5\" fontSize=\"30.7\"/></LAYER>"
        "<layer pictureImagePath=\"thisisatextlayer=\"/>"
        "</zeelgroup></spread>");
    auto album = readXml(dir, albumXml(QStringLiteral("appVersion=\"121\""), spread), false);
    const Spread& s = *album->Spreads[0];
    ASSERT_EQ(s.txt.size(), 2);
    const TextPicture& box = *s.txt[1];
    EXPECT_EQ(box.textString, QStringLiteral("Hello"));
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.top, 50);
    EXPECT_EQ(box.width, 640);  // cut to the group
    EXPECT_EQ(box.height, 300); // smaller than the group: kept
    EXPECT_EQ(box.justification, QStringLiteral("Center"));
    EXPECT_TRUE(box.isAutoSized);
    EXPECT_TRUE(box.isBold);
    EXPECT_EQ(box.fontSize, 30);
    EXPECT_EQ(box.linespacing, 1);
    const auto& items = s.ZeelGroups[0]->baseLayer->sublayers;
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->ImagePath, QStringLiteral("THISISACOLORLAYER="));
    ASSERT_TRUE(items[0]->colorpic);
    EXPECT_EQ(items[0]->colorpic->bgCol, Color::rgb(10, 20, 30));
    EXPECT_EQ(items[0]->colorpic->width, 640);
    EXPECT_FALSE(items[0]->txtpic);
    EXPECT_EQ(items[0]->pictureCropWidth, 10.25);
    EXPECT_EQ(items[1]->ImagePath, QStringLiteral("thisisatextlayer=")); // no textPicture: left as it is
    EXPECT_FALSE(items[1]->colorpic);
    EXPECT_EQ(s.ZeelGroups[0]->LayoutCode, QStringLiteral("2/0"));
    EXPECT_EQ(answers.askedTexts(), QStringList{QStringLiteral(
        "This project was saved with an older version of Folvane.  \n"
        "Your project will be converted, but text will have shifted on your spreads ")});

    answers.clear();
    readXml(dir, albumXml(QStringLiteral("appVersion=\"3120\""), spread), false);
    EXPECT_TRUE(answers.asked().isEmpty()); // a newer file: converted without a word
    readXml(dir, albumXml(QStringLiteral("appVersion=\"121\""), spread), true);
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(ProjectRead, ColourBoxes)
{
    auto album = readXml(dir, albumXml(kCurrent, QStringLiteral(
        "<spread><zeelgroup layoutCode=\"1|1\">"
        "<layer pictureImagePath=\"THISISACOLORLAYER=color\"><colorPicture bgCol=\"255,0\" colorHeight=\"12.9\" colorWidth=\"40\"/></layer>"
        "<layer pictureImagePath=\"THISISACOLORLAYER=\"/>"
        "</zeelgroup></spread>")));
    const auto& items = album->Spreads[0]->ZeelGroups[0]->baseLayer->sublayers;
    ASSERT_EQ(items.size(), 2);
    ASSERT_TRUE(items[0]->colorpic);
    EXPECT_EQ(items[0]->colorpic->bgCol, Color::rgb(0, 0, 0));
    EXPECT_EQ(items[0]->colorpic->height, 12);
    EXPECT_FALSE(items[1]->colorpic);
    EXPECT_TRUE(items[1]->hasChanged);
}

// A crop whose height was taken out of the file by hand, in a group whose
// height is still that of the crop it had: the crop takes the shape its cell
// has in the group as stored (keeping the left, top and width read), so the
// others keep frames of their crops' shape, and the file keeps what it said.
TEST_F(ProjectRead, ACropWithoutHeightTakesTheShapeItsCellHasInTheGroupAsStored)
{
    // Stored 600 x 400 on their side, upright 400 x 600: the basis is
    // 1280 x 853, and 4:3 crops of 60 % of the width are 768 x 256 on it.
    QStringList files;
    for (const char* name : {"turned.jpg", "second.jpg", "third.jpg"}) {
        files << dir.filePath(QLatin1String(name));
        ImageFileSizes::remember(files.last(), ImageFrame{QSize(600, 400), true});
    }
    const QString layer = QStringLiteral("<layer %1pictureCropLeft=\"128\" pictureCropTop=\"300\" "
                                         "pictureCropWidth=\"768\" zoomValue=\"60\" pictureImagePath=\"%2\"/>");
    const QString height = QStringLiteral("pictureCropHeight=\"256\" ");
    // "2|1" of 4:3 cells, 480 wide: 240 high.
    auto album = readXml(dir, albumXml(kCurrent, QStringLiteral("<spread><zeelgroup layoutCode=\"2|1\" width=\"480\" "
                                                                "height=\"240\" left=\"0\" top=\"0\">")
                                                     + layer.arg(QString(), files[0]) + layer.arg(height, files[1])
                                                     + layer.arg(height, files[2])
                                                     + QStringLiteral("</zeelgroup></spread>")));
    ASSERT_EQ(album->Spreads.size(), 1);
    Layer& edited = *album->Spreads[0]->ZeelGroups[0]->baseLayer->sublayers[0];
    const QSizeF shape = edited.cropShape();
    EXPECT_NEAR(shape.width() / shape.height(), 4.0 / 3, 0.01) << "not the whole photo's 2:3";
    EXPECT_NEAR(edited.pictureCropLeft, 128, 1e-9);
    EXPECT_NEAR(edited.pictureCropTop, 300, 1e-9);
    EXPECT_NEAR(edited.pictureCropWidth, 768, 1e-9);
    // As the cell's whole pixels give it: the part it stands for; the crop
    // of record is as read.
    const std::optional<QRectF> part = edited.cropStandsFor();
    ASSERT_TRUE(part);
    EXPECT_NEAR(part->height() * 853, 0.3 * 853, 0.3 * 853 * 0.01);
    EXPECT_EQ(edited.pictureCropHeight, 0) << "written back as read";
    EXPECT_TRUE(album->MapProjectToXML().contains("pictureCropHeight=\"0\""));
}

TEST_F(ProjectRead, NameComesFromTheFile)
{
    struct Case {
        const char* file;
        const char* name;
        bool autosave;
    };
    const Case cases[] = {
        {"Wedding.FOLVANE", "Wedding", false},
        {"Wedding.xml", "Wedding.xml", false},
        {"Wedding.folvane.bak", "Wedding.folvane.bak", false},
        {"Wedding autosave.Folvane", "Wedding", true},
        {"Party AUTOSAVE.FOLVANE", "Party", true},
    };
    writeFile(dir.filePath(QStringLiteral("Wedding.Folvane")), albumXml(kCurrent));
    for (const Case& c : cases) {
        auto album = readXml(dir, albumXml(kCurrent), true, QString::fromLatin1(c.file));
        EXPECT_EQ(album->Name, QString::fromLatin1(c.name)) << c.file;
        EXPECT_EQ(album->openedAsAutoSave, c.autosave) << c.file;
    }
    auto copy = readXml(dir, albumXml(kCurrent), true, QStringLiteral("Wedding autosave.Folvane"));
    EXPECT_EQ(copy->autoSavedParentFilePath, dir.filePath(QStringLiteral("Wedding.Folvane")));
    auto orphan = readXml(dir, albumXml(kCurrent), true, QStringLiteral("Party autosave.Folvane"));
    EXPECT_TRUE(orphan->autoSavedParentFilePath.isEmpty());
}

} // namespace
