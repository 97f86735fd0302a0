#include "app/TextHelpers.h"
#include "support/ScriptedAnswers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Globals;

TEST(TextHelpersTest, FileSizeTextUsesDecimalUnitsAndRounds)
{
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 bytes"}, {999, "999 bytes"}, {-5, "-5 bytes"}, {1000, "1 KB"}, {1600, "2 KB"},
        {999999, "1000 KB"}, {1240000, "1.2 MB"}, {1260000, "1.3 MB"}, {3000000, "3 MB"},
        {5000000000LL, "5.00 GB"}, {1234567890LL, "1.23 GB"}, {1000000000000LL, ""}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(FileSizeText(bytes), QString::fromLatin1(text)) << bytes;
}

TEST(TextHelpersTest, PixelCountTextCutsBeforeFormatting)
{
    const std::pair<qint64, const char*> cases[] = {
        {999, "999"}, {1000000, "1,000,000"}, {1000001, "1 million"}, {1999999, "1 million"},
        {24000000, "24 million"}, {1000000000, "1000 million"}, {2500000000LL, "2 billion"},
        {1000000000000LL, "1000 billion"}, {3000000000001LL, "3 trillion"}, {0, "0"}};
    for (const auto& [pixels, text] : cases)
        EXPECT_EQ(PixelCountText(pixels), QString::fromLatin1(text)) << pixels;
}

TEST(TextHelpersTest, Base64IsBrokenIntoLinesOf76)
{
    EXPECT_EQ(base64Lines(QByteArray(57, 'a')).size(), 76);
    QString two = base64Lines(QByteArray(58, 'a'));
    const QStringList lines = two.split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 76);
    EXPECT_EQ(lines[1].size(), 4);
    EXPECT_EQ(QByteArray::fromBase64(two.remove('\n').toLatin1()), QByteArray(58, 'a'));
    EXPECT_EQ(base64Lines({}), QString());
}

TEST(TextHelpersTest, FileReadersReturnBytesAndReportReadFailuresOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pic.bin");
    const QByteArray bytes("a\0b\0c", 5);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    ScriptedAnswers answers;
    EXPECT_EQ(imageToBase64RAW(path), bytes);
    EXPECT_EQ(imageToBase64(path), QString::fromLatin1(bytes.toBase64()));
    EXPECT_EQ(imageToBase64(QString()), QString());
    EXPECT_TRUE(answers.asked().isEmpty());

    EXPECT_EQ(imageToBase64(dir.filePath("missing.jpg")), QString());
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_TRUE(answers.askedTexts()[0].startsWith("An error occurred while reading from your drive. "));
    EXPECT_TRUE(imageToBase64RAW(dir.filePath("missing.jpg")).isEmpty());
    EXPECT_EQ(answers.asked().size(), 1); // the raw reader stays silent
}

TEST(TextHelpersTest, SafeFileNameAndFileNameFromPath)
{
    EXPECT_EQ(getSafeFileName("Smith/Jones: Wedding, 2023?"), "Smith-Jones- Wedding- 2023-");
    EXPECT_EQ(getSafeFileName("a\\b*c\"d<e>f|g"), "a-b-c-d-e-f-g");
    EXPECT_EQ(getSafeFileName("Plain name"), "Plain name");

    const std::pair<const char*, const char*> paths[] = {
        {"/Users/anna/IMG_01.JPG", "IMG_01.JPG"}, {"E:\\Photos\\b.jpeg", "b.jpeg"},
        {"/Disk/Photos/scan.tif", ""}, {"/Disk/Photos/", ""}, {"", ""},
        {"a.jpg", "a.jpg"}, {"/Disk/x.jpgz", "x.jpgz"}, {"/p/q.jfif", "q.jfif"}};
    for (const auto& [path, name] : paths)
        EXPECT_EQ(parseFilenameFromPath(path, "mac"), QString::fromLatin1(name)) << path;
}

TEST(TextHelpersTest, NumbersAndLeadingNumbers)
{
    EXPECT_TRUE(isAFreakingNumber(1.5));
    EXPECT_TRUE(isAFreakingNumber(0));
    EXPECT_TRUE(isAFreakingNumber(-2));
    EXPECT_FALSE(isAFreakingNumber(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(isAFreakingNumber(-std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(isAFreakingNumber(std::nan("")));

    EXPECT_EQ(leadingNumber("12.9x"), 12.9);
    EXPECT_EQ(leadingNumber("  -3"), -3);
    EXPECT_EQ(leadingNumber("x12"), 0);
    EXPECT_EQ(leadingNumber("2e3 apples"), 2000);
    EXPECT_EQ(leadingNumber("5e"), 5);
}

// Text of a server reaches a message box only without what could paint the
// terminal, turn the message backwards or fill the screen.
TEST(TextHelpersTest, ServerTextLosesControlAndDirectionCharactersAndIsCut)
{
    struct Case {
        const char* name;
        QString text;
        QString shown;
    } cases[] = {
        {"plain", "Gallery not found", "Gallery not found"},
        {"colour codes", "\x1b[1;31mError\x1b[0m: quota", "Error: quota"},
        {"title and bell", "\x1b]0;pwned\x07Refused", "Refused"},
        {"one-character CSI and C1 controls", QString(QChar(0x9b)) + "2JClear" + QChar(0x85) + "ed", "Cleared"},
        {"two-character escape", "\x1b" "cReset", "Reset"},
        {"direction overrides", QString("Invoice ") + QChar(0x202e) + "fdp.exe" + QChar(0x202c) + QChar(0x2067) + "x"
                                    + QChar(0x2069) + QChar(0x200f),
         "Invoice fdp.exex"},
        {"line ends kept, other controls gone", "one\r\ntwo\rthree\nfour\tfive\x01\x7f", "one\ntwo\nthree\nfour five"},
        {"letters of any script stay", QString::fromUtf8("Caf\u00e9 \u05e9\u05dc\u05d5\u05dd \U0001F600"),
         QString::fromUtf8("Caf\u00e9 \u05e9\u05dc\u05d5\u05dd \U0001F600")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(serverTextShown(c.text), c.shown);
    }
    const QString huge(256 * 1024, QLatin1Char('x'));
    EXPECT_EQ(serverTextShown(huge), QString(kServerTextShown, QLatin1Char('x')));
    // A pair of surrogates at the cut goes whole.
    const QString emoji = QString::fromUtf8("\U0001F600");
    EXPECT_EQ(serverTextShown(QString(kServerTextShown - 1, QLatin1Char('x')) + emoji),
              QString(kServerTextShown - 1, QLatin1Char('x')));
    EXPECT_EQ(serverTextShown(QString(QChar(0xd800)) + "a"), "a") << "half a pair is dropped";
}
