#include "JpegFixtures.h"
#include "support/PipeInPlace.h"
#include "support/ReadDenied.h"
#include "support/ResidentMemory.h"
#include "support/ScriptedAnswers.h"

#include "imaging/pipeline/ExifOrientation.h"
#include "imaging/pipeline/ImageProbes.h"
#include "imaging/pipeline/JpegDecoder.h"
#include "imaging/pipeline/JpegLoader.h"
#include "imaging/pipeline/Placeholders.h"
#include "prefs/WorkerSettings.h"

#include "app/Answers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace JpegFixtures;
using ModuleImage::loadJPEG;

namespace {
class JpegLoaderTest : public ::testing::Test {
protected:
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    QString jpeg(const QString& name, int width, int height, int orientation = 0)
    {
        const QByteArray plain = encodeRgb(quadrants(width, height), 90);
        return file(name, orientation ? withMarkers(plain, exifBlock(orientation), {}) : plain);
    }
    QTemporaryDir dir;
    ScriptedAnswers answers;
};

struct SizeCase {
    int width, height, orientation;
    const char* size;
    int decodedWidth, decodedHeight; // the importer's decode
    int finalWidth, finalHeight;
};

TEST_F(JpegLoaderTest, DecodesReducedAndScalesTheUprightPictureToItsSize)
{
    const SizeCase cases[] = {
        {1200, 800, 0, "Small", 150, 100, 320, 213},
        {1200, 800, 0, "Medium", 300, 200, 1280, 853},
        {1200, 800, 0, "Full", 1200, 800, 1200, 800},
        {800, 600, 6, "Small", 100, 75, 240, 320},
        {800, 600, 6, "Medium", 200, 150, 960, 1280},
        {800, 600, 6, "Full", 800, 600, 600, 800},
        {1000, 3000, 0, "Small", 125, 375, 106, 320},   // 106.67 cut
        {1000, 3000, 0, "Medium", 250, 750, 427, 1280}, // 426.67 rounded
        {640, 640, 0, "small", 80, 80, 320, 320},
        {640, 640, 0, "MEDIUM", 160, 160, 1280, 1280},
        {2000, 1500, 0, "Medium", 500, 375, 1280, 960}, // enlarged
        {1001, 3001, 0, "Full", 1001, 3001, 1001, 3001},
        {1001, 3001, 0, "Small", 126, 376, 107, 320},
        {1200, 800, 0, "Thumbnail", 150, 100, 320, 213}, // any other name acts as Small
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 o%3 %4").arg(c.width).arg(c.height).arg(c.orientation).arg(c.size).toStdString());
        const QString path = jpeg(QStringLiteral("f%1x%2o%3.jpg").arg(c.width).arg(c.height).arg(c.orientation), c.width,
                                  c.height, c.orientation);
        const auto result = loadJPEG(path, QString::fromLatin1(c.size), false);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.importer->Width, c.decodedWidth);
        EXPECT_EQ(result.importer->Height, c.decodedHeight);
        EXPECT_EQ(result.picture().size(), QSize(c.finalWidth, c.finalHeight));
        EXPECT_FALSE(result.picture().hasAlphaChannel());
        EXPECT_EQ(result.importer->File, path);
        EXPECT_TRUE(result.importer->WarningMessage.isEmpty());
    }
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(JpegLoaderTest, EveryOrientationIsTurnedUprightLikeTheReferenceTransform)
{
    const QString plainPath = jpeg(QStringLiteral("plain.jpg"), 64, 32);
    const QImage stored = loadJPEG(plainPath, QStringLiteral("Full"), false).picture();
    ASSERT_FALSE(stored.isNull());
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        for (bool bigEndian : {false, true}) {
            const QString path = file(QStringLiteral("o%1%2.jpg").arg(orientation).arg(bigEndian),
                                      withMarkers(encodeRgb(quadrants(64, 32), 90), exifBlock(orientation, bigEndian), {}));
            const QImage loaded = loadJPEG(path, QStringLiteral("Full"), false).picture();
            EXPECT_EQ(loaded, ModuleImage::adjustForEXIFRotation(orientation, stored));
            EXPECT_EQ(loaded.size(), orientation >= 5 ? QSize(32, 64) : QSize(64, 32));
        }
    }
}

TEST(ExifOrientationTest, TransformsMapPixelsAsTheTagDefines)
{
    // A 3 x 2 picture with a distinct value per pixel: value = row * 3 + column.
    QImage stored(3, 2, QImage::Format_RGB32);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            stored.setPixel(c, r, qRgb(r * 3 + c, 0, 0));
    const auto at = [](const QImage& image, int x, int y) { return qRed(image.pixel(x, y)); };

    const QImage six = ModuleImage::adjustForEXIFRotation(6, stored);
    ASSERT_EQ(six.size(), QSize(2, 3));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(at(six, 1, c), c) << "stored top row becomes the right-hand column";
    const QImage eight = ModuleImage::adjustForEXIFRotation(8, stored);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(at(eight, 0, 2 - c), c) << "stored top row becomes the left-hand column";
    const QImage five = ModuleImage::adjustForEXIFRotation(5, stored);
    const QImage seven = ModuleImage::adjustForEXIFRotation(7, stored);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(at(five, r, c), r * 3 + c) << "transpose";
            EXPECT_EQ(at(seven, 2 - 1 - r, 3 - 1 - c), r * 3 + c) << "transverse";
        }
    EXPECT_EQ(at(ModuleImage::adjustForEXIFRotation(2, stored), 0, 0), 2);
    EXPECT_EQ(at(ModuleImage::adjustForEXIFRotation(3, stored), 0, 0), 5);
    EXPECT_EQ(at(ModuleImage::adjustForEXIFRotation(4, stored), 0, 0), 3);
    for (int value : {0, 1, 9, -1}) {
        const QImage same = ModuleImage::adjustForEXIFRotation(value, stored);
        EXPECT_EQ(same.cacheKey(), stored.cacheKey()) << value;
    }
}

TEST(ExifOrientationTest, ReadsTheTagOnlyFromAWellFormedBlock)
{
    EXPECT_EQ(ExifOrientation::fromExifBlock(exifBlock(6)), 6);
    EXPECT_EQ(ExifOrientation::fromExifBlock(exifBlock(8, true)), 8);
    EXPECT_EQ(ExifOrientation::fromExifBlock(exifBlock(0)), 0);
    EXPECT_EQ(ExifOrientation::fromExifBlock(QByteArray()), 0);
    EXPECT_EQ(ExifOrientation::fromExifBlock(exifBlock(6).left(20)), 0) << "cut inside IFD0";
    QByteArray badOffset = exifBlock(6);
    badOffset[6 + 4] = char(0xF0); // IFD0 offset far past the end
    EXPECT_EQ(ExifOrientation::fromExifBlock(badOffset), 0);
}

namespace {
struct OrientationEntry {
    int type;    // 3 SHORT, 8 SSHORT, 4 LONG
    qint32 value;
};

// An APP1 EXIF block (little endian) whose IFD0 holds the given orientation
// entries, in that order, each with one inline value.
QByteArray exifBlockWithEntries(const QList<OrientationEntry>& entries)
{
    QByteArray tiff("II\x2A\x00\x08\x00\x00\x00", 8);
    const auto u16 = [&tiff](int v) { tiff.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    u16(int(entries.size()));
    for (const OrientationEntry& entry : entries) {
        u16(0x0112);
        u16(entry.type);
        u16(1);
        u16(0);
        const quint32 bits = entry.type == 4 ? quint32(entry.value) : quint32(quint16(entry.value));
        u16(int(bits & 0xFFFF));
        u16(int(bits >> 16));
    }
    tiff.append(4, '\0'); // no next directory
    return QByteArray("Exif\0\0", 6) + tiff;
}
} // namespace

// A tag that occurs twice: type and value come from one entry, and the first
// SHORT entry with a defined orientation wins.
TEST(ExifOrientationTest, RepeatedTagIsReadEntryByEntry)
{
    const struct {
        QList<OrientationEntry> entries;
        int expected;
    } cases[] = {
        {{{8, -2034}, {3, 6}}, 6}, // signed first: passed over
        {{{4, 3}, {3, 8}}, 8},     // LONG first: passed over
        {{{3, 8}, {4, 3}}, 8},     // SHORT first wins over a later LONG
        {{{3, 6}, {3, 8}}, 6},
        {{{3, 9}, {3, 5}}, 5},     // 9 is no orientation
        {{{3, 0}, {8, 6}}, 0},     // no valid entry
        {{{8, 6}}, 0},
        {{{3, 7}}, 7},
    };
    for (const auto& c : cases) {
        const QByteArray block = exifBlockWithEntries(c.entries);
        EXPECT_EQ(ExifOrientation::fromExifBlock(block), c.expected) << block.toHex().toStdString();
    }
}

TEST_F(JpegLoaderTest, MissingFileGivesThePlaceholderBelowFullAndNothingAtFull)
{
    const QString missing = dir.filePath(QStringLiteral("gone.jpg"));
    for (bool collect : {false, true}) {
        const auto small = loadJPEG(missing, QStringLiteral("Small"), collect);
        ASSERT_TRUE(small.ok());
        EXPECT_TRUE(small.isPlaceholder());
        EXPECT_EQ(small.picture().size(), QSize(320, 320));
        EXPECT_TRUE(small.importer->File.isEmpty());
        EXPECT_EQ(loadJPEG(missing, QStringLiteral("Medium"), collect).picture().size(), QSize(1280, 1280));
        EXPECT_TRUE(small.warnings.isEmpty());
    }
    EXPECT_TRUE(answers.asked().isEmpty());

    const auto collected = loadJPEG(missing, QStringLiteral("Full"), true);
    EXPECT_FALSE(collected.ok());
    EXPECT_TRUE(collected.fileGivesNoPicture) << "a print tells a missing photo from a failure of its own";
    EXPECT_EQ(collected.warnings, QStringList{QStringLiteral("File not found: ") + missing});
    EXPECT_TRUE(answers.asked().isEmpty());

    const auto nothing = loadJPEG(QString(), QStringLiteral("Full"), false);
    EXPECT_FALSE(nothing.ok());
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(JpegLoaderTest, MissingFileAtFullIsOfferedForRelocation)
{
    const QString missing = dir.filePath(QStringLiteral("moved.jpg"));
    const auto cancelled = loadJPEG(missing, QStringLiteral("Full"), false);
    EXPECT_FALSE(cancelled.ok());
    ASSERT_EQ(answers.asked().size(), 2);
    EXPECT_EQ(answers.asked()[0].text, QStringLiteral("The following image is missing, can you please relocate it. ") + missing);
    EXPECT_EQ(answers.asked()[1].kind, Question::Kind::OpenFile);
    EXPECT_TRUE(answers.asked()[1].filter.contains(QStringLiteral("*.jpg")));

    answers.clear();
    const QString found = jpeg(QStringLiteral("found.jpg"), 40, 30);
    answers.pushFile(found);
    const auto relocated = loadJPEG(missing, QStringLiteral("Full"), false);
    ASSERT_TRUE(relocated.ok());
    EXPECT_EQ(relocated.importer->File, found);
    EXPECT_EQ(relocated.picture().size(), QSize(40, 30));

    answers.clear();
    answers.pushFile(dir.path()); // a folder is no usable choice
    EXPECT_FALSE(loadJPEG(missing, QStringLiteral("Full"), false).ok());
    EXPECT_EQ(answers.askedTexts().last(), QStringLiteral("Sorry something is wrong with the image you've selected"));
}

TEST_F(JpegLoaderTest, CmykFilesAreRefusedByName)
{
    const QByteArray ink(16 * 8 * 4, char(40));
    const QString path = file(QStringLiteral("print.jpg"), encodeCmyk(ink, 16, 8));
    for (const char* size : {"Small", "Medium", "Full"}) {
        const auto collected = loadJPEG(path, QString::fromLatin1(size), true);
        EXPECT_FALSE(collected.ok());
        EXPECT_EQ(collected.warnings,
                  QStringList{QStringLiteral("Error: print.jpg is a CMYK jpg.  We only support RGB at this time")});
    }
    EXPECT_FALSE(loadJPEG(path, QStringLiteral("Small"), false).ok());
    EXPECT_EQ(answers.askedTexts(), QStringList{QStringLiteral("print.jpg is a CMYK jpg.  We only support RGB at this time")});
}

TEST_F(JpegLoaderTest, GreyFileLoadsAsAnOpaqueGreyPicture)
{
    QImage grey(48, 24, QImage::Format_Grayscale8);
    grey.fill(90);
    const auto result = loadJPEG(file(QStringLiteral("grey.jpg"), encodeGrey(grey)), QStringLiteral("Full"), false);
    ASSERT_TRUE(result.ok());
    const QRgb pixel = result.picture().pixel(10, 10);
    EXPECT_LE(channelDistance(pixel, qRgb(90, 90, 90)), 1);
}

TEST_F(JpegLoaderTest, DamagedDataIsDecodedAsFarAsItGoesWithTheDecodersWarning)
{
    const QByteArray whole = encodeRgb(quadrants(256, 256), 90);
    const QByteArray progressive = encodeCamera(quadrants(256, 256), true);
    QByteArray padded = whole;
    padded.insert(padded.size() - 2, QByteArray(5, '\0')); // bytes before the end marker
    const struct {
        const char* name;
        QByteArray bytes;
        bool damaged; // part of the picture is the decoder's grey
    } files[] = {
        {"cut.jpg", whole.left(whole.size() / 2), true},
        {"cut-progressive.jpg", progressive.left(progressive.size() / 2), true},
        {"whole.jpg", whole, false},
        {"padded.jpg", padded, false},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QString path = file(QString::fromLatin1(f.name), f.bytes);
        const auto shown = loadJPEG(path, QStringLiteral("Full"), false);
        ASSERT_TRUE(shown.ok());
        EXPECT_EQ(shown.picture().size(), QSize(256, 256));
        EXPECT_EQ(shown.importer->Damaged, f.damaged);
        EXPECT_LE(channelDistance(shown.picture().pixel(10, 10), qRgb(255, 0, 0)), 8) << "the top survives";
        EXPECT_TRUE(shown.warnings.isEmpty());
        if (f.damaged) {
            EXPECT_FALSE(shown.importer->WarningMessage.isEmpty());
        }
        // A run names the damaged file; the editor's loads leave that to the import.
        const auto printed = loadJPEG(path, QStringLiteral("Full"), true);
        EXPECT_EQ(printed.warnings, f.damaged ? QStringList{QString::fromLatin1(f.name)
                                                             + QStringLiteral(" is damaged: part of the picture is missing.")}
                                              : QStringList());
        EXPECT_EQ(loadJPEG(path, QStringLiteral("Small"), true).importer->Damaged, f.damaged);
    }
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(JpegLoaderTest, UnreadableFilesGiveThePlaceholderBelowFullAndOneNamedLineAtFull)
{
    const QByteArray whole = encodeRgb(quadrants(64, 64), 90);
    // The header up to the start of scan, then noise in place of the scan.
    const qsizetype sos = whole.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(sos, 0);
    QByteArray noise = whole.left(sos + 14);
    for (int i = 0; i < 4000; ++i)
        noise.append(char((i * 7919) % 251));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(quadrants(64, 64).save(&buffer, "PNG"));
    }
    const struct {
        const char* name;
        QByteArray bytes;
        bool decodes; // noise in the scan is decoded as far as it goes
    } files[] = {
        {"noise.jpg", noise, true},
        {"text.jpg", QByteArray("this is no picture at all"), false},
        {"png.jpg", png, false},
        {"empty.jpg", QByteArray(), false},
        {"cut-before-the-picture.jpg", whole.left(sos), false},
        {"header-without-scan.jpg", whole.left(sos) + QByteArray("\xFF\xD9", 2), false},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QString path = file(QString::fromLatin1(f.name), f.bytes);
        for (const char* size : {"Small", "Medium"}) {
            const auto result = loadJPEG(path, QString::fromLatin1(size), false);
            ASSERT_TRUE(result.ok());
            EXPECT_EQ(result.isPlaceholder(), !f.decodes) << size;
            EXPECT_FALSE(result.importer->WarningMessage.isEmpty()) << "the decoder's warning or the placeholder's";
            EXPECT_EQ(result.picture().width(), QLatin1String(size) == QLatin1String("Small") ? 320 : 1280);
            EXPECT_TRUE(result.warnings.isEmpty());
        }
        const auto full = loadJPEG(path, QStringLiteral("Full"), true);
        EXPECT_EQ(full.ok(), f.decodes);
        EXPECT_EQ(full.fileGivesNoPicture, !f.decodes);
        // A file of another kind is named as such; a JPEG file that gives
        // no picture as one without a picture in it, as its placeholder says.
        const bool otherKind = f.bytes.size() >= 2 && !f.bytes.startsWith("\xFF\xD8");
        const QString absolute = QFileInfo(path).absoluteFilePath();
        const QStringList expected =
            f.decodes ? QStringList()
            : otherKind ? QStringList{QStringLiteral("Not a JPEG file: ") + absolute}
                        : QStringList{QStringLiteral("No picture in the file: ") + absolute};
        EXPECT_EQ(full.warnings, expected);
    }
    // The editor's own loads stay silent: the placeholder says it.
    EXPECT_FALSE(loadJPEG(dir.filePath(QStringLiteral("text.jpg")), QStringLiteral("Full"), false).ok());
    EXPECT_TRUE(answers.asked().isEmpty());
}

// A JPEG whose frame header claims 65000 x 65000 pixels.
static QByteArray claimingHugeSize(QByteArray jpeg)
{
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(sof, 0);
    // SOF0: length(2) precision(1) height(2) width(2).
    jpeg[sof + 5] = char(0xFD);
    jpeg[sof + 6] = char(0xE8);
    jpeg[sof + 7] = char(0xFD);
    jpeg[sof + 8] = char(0xE8);
    return jpeg;
}

// A JPEG whose frame header claims width x height pixels.
static QByteArray claimingSize(QByteArray jpeg, int width, int height)
{
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(sof, 0);
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

// The claim in the header is refused at every size the program decodes: a
// quarter of 65000 x 65000 would still be a gigabyte. Refused, the file
// gives no picture, as a damaged one does.
TEST_F(JpegLoaderTest, AnAbsurdClaimedSizeIsRefusedAtEverySizeBeforeAnyAllocation)
{
    const QString path = file(QStringLiteral("huge.jpg"), claimingHugeSize(encodeRgb(quadrants(16, 16), 90)));
    const QString tooLarge = QStringLiteral("huge.jpg is too large to open (65000 × 65000 pixels).");
    ResidentMemoryWatch watch;
    for (const char* size : {"Full", "Medium", "Small"}) {
        const auto collected = loadJPEG(path, QString::fromLatin1(size), true);
        const bool full = QLatin1String(size) == QLatin1String("Full");
        EXPECT_EQ(collected.isPlaceholder(), !full) << size;
        EXPECT_EQ(collected.fileGivesNoPicture, full) << size;
        EXPECT_EQ(collected.warnings, QStringList{QStringLiteral("Error: ") + tooLarge}) << size;
        loadJPEG(path, QString::fromLatin1(size), false); // the editor's load, which tells the user
    }
    // Told once, whatever size asked.
    EXPECT_EQ(answers.askedTexts(), QStringList{tooLarge});
    const qint64 grownKb = watch.stop();
    if (ResidentMemoryWatch::kMeaningful) {
        EXPECT_LT(grownKb, 64 * 1024) << "nothing of the claimed size was made";
    }
    EXPECT_EQ(ModuleImage::imagefileWidth(nullptr, path), 65000) << "the probe still reads the header";

    // Exactly at the most a file may claim it is decoded (the data runs out:
    // grey past it); one row more is refused.
    const QByteArray small = encodeRgb(quadrants(16, 16), 90);
    const QString atLimit = file(QStringLiteral("at.jpg"), claimingSize(small, 16384, 16384));
    const QString past = file(QStringLiteral("past.jpg"), claimingSize(small, 16384, 16385));
    const auto decoded = loadJPEG(atLimit, QStringLiteral("Small"), true);
    ASSERT_TRUE(decoded.ok());
    EXPECT_FALSE(decoded.isPlaceholder());
    EXPECT_EQ(decoded.importer->StoredWidth, 16384);
    const auto refused = loadJPEG(past, QStringLiteral("Small"), true);
    EXPECT_TRUE(refused.isPlaceholder());
    EXPECT_EQ(refused.warnings,
              QStringList{QStringLiteral("Error: past.jpg is too large to open (16384 × 16385 pixels).")});
    EXPECT_TRUE(JpegDecoder::claimAllowed(16384, 16384));
    EXPECT_FALSE(JpegDecoder::claimAllowed(16384, 16385));
    EXPECT_TRUE(JpegDecoder::claimAllowed(65535, 4096)) << "a long panorama within the count";
}

// A decode is refused past this many pixels, or this many in either
// direction; exactly at them it is made.
TEST(JpegDecoderLimits, PixelsAtAndJustPastTheLimit)
{
    const struct {
        qint64 width, height;
        bool allowed;
    } cases[] = {
        {16384, 16384, true},  // 268,435,456 pixels: 1 GiB of picture
        {16384, 16385, false},
        {32767, 8192, true},
        {32768, 1, false},
        {1, 32768, false},
        {0, 10, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JpegDecoder::pixelsAllowed(c.width, c.height), c.allowed) << c.width << " x " << c.height;
    EXPECT_EQ(JpegDecoder::kMaxDecodedBytes / 4, 16384 * 16384);
}

TEST_F(JpegLoaderTest, AFileAsLargeAsAPhotoMayBeIsDecodedAndOneByteMoreIsRefusedByName)
{
    // A real photo followed by nothing (a sparse file): the header and the
    // picture lie at its start, the rest is never read.
    const auto grownTo = [&](const QString& name, qint64 size) {
        const QString path = jpeg(name, 120, 90, 6);
        EXPECT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(size)), 0);
        return path;
    };
    const QString atLimit = grownTo(QStringLiteral("at.jpg"), JpegDecoder::kLargestFile);
    const QString past = grownTo(QStringLiteral("past.jpg"), JpegDecoder::kLargestFile + 1);

    ResidentMemoryWatch watch;
    const auto decoded = loadJPEG(atLimit, QStringLiteral("Full"), true);
    EXPECT_TRUE(decoded.ok());
    EXPECT_TRUE(decoded.warnings.isEmpty()) << decoded.warnings.join("\n").toStdString();

    const QString tooLarge = QStringLiteral("past.jpg is too large to open (512.0 MB; a photo file can have at most 512 MB).");
    for (const char* size : {"Full", "Medium", "Small"}) {
        const auto refused = loadJPEG(past, QString::fromLatin1(size), true);
        // Refused, it gives no picture: the placeholder on screen, nothing
        // to print.
        const bool full = QLatin1String(size) == QLatin1String("Full");
        EXPECT_EQ(refused.isPlaceholder(), !full) << size;
        EXPECT_EQ(refused.fileGivesNoPicture, full) << size;
        EXPECT_EQ(refused.warnings, QStringList{QStringLiteral("Error: ") + tooLarge}) << size;
    }
    EXPECT_FALSE(loadJPEG(past, QStringLiteral("Full"), false).ok());
    EXPECT_EQ(answers.askedTexts(), QStringList{tooLarge});

    // Header reads read the header only, whatever the file's size.
    EXPECT_EQ(ModuleImage::imagefileWidth(nullptr, past), 120);
    EXPECT_EQ(ModuleImage::uprightFileSize(past), QSize(90, 120));
    EXPECT_EQ(ModuleImage::getProfileName(past), QStringLiteral("No Profile Found"));
    const qint64 grownKb = watch.stop();
    if (ResidentMemoryWatch::kMeaningful) {
        EXPECT_LT(grownKb, 64 * 1024) << "no file was read whole";
    }
}

TEST_F(JpegLoaderTest, CmykIsRefusedFromTheHeaderBeforeAnyDecode)
{
    // Its size would stop any decode: the refusal must come from the header.
    const QByteArray ink(16 * 8 * 4, char(40));
    const QString path = file(QStringLiteral("poster.jpg"), claimingHugeSize(encodeCmyk(ink, 16, 8)));
    for (const char* size : {"Small", "Full"}) {
        const auto collected = loadJPEG(path, QString::fromLatin1(size), true);
        EXPECT_FALSE(collected.ok());
        EXPECT_EQ(collected.warnings,
                  QStringList{QStringLiteral("Error: poster.jpg is a CMYK jpg.  We only support RGB at this time")})
            << size;
    }
}

TEST_F(JpegLoaderTest, OnlyRegularFilesAreRead)
{
    // A pipe named as an image: opening it for reading would wait for a
    // writer for ever. If it ever does, a writer comes after a while so the
    // test ends (and fails) instead of hanging.
    const QString pipe = dir.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 100 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        while (!done) {
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const auto collected = loadJPEG(pipe, QStringLiteral("Full"), true);
    const int probed = ModuleImage::imagefileWidth(nullptr, pipe);
    done = true;
    writer.join();
    EXPECT_FALSE(collected.ok());
    EXPECT_TRUE(collected.fileGivesNoPicture) << "a file there that gives no picture, by its cause";
    EXPECT_EQ(collected.warnings, QStringList{QStringLiteral("Not a regular file: ") + pipe});
    EXPECT_EQ(probed, 0);
    EXPECT_EQ(JpegDecoder::decodeFile(QStringLiteral("/dev/zero"), {}).status, JpegDecoder::Status::CannotRead);
}

// Every file that is there but gives no picture is answered as a missing one
// is (the placeholder at "Medium", nothing at "Full"), with its cause: the
// placeholder says it in its words, a run's line names the file by it, and
// nothing else is shown.
TEST_F(JpegLoaderTest, AFileThatGivesNoPictureIsAnsweredWithItsCause)
{
    const QString missing = dir.filePath(QStringLiteral("gone.jpg"));
    const QString folder = dir.filePath(QStringLiteral("folder.jpg"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString dangling = dir.filePath(QStringLiteral("dangling.jpg"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere.jpg")), dangling));
    const QString loop = dir.filePath(QStringLiteral("loop.jpg"));
    ASSERT_TRUE(QFile::link(loop, loop));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString png = dir.filePath(QStringLiteral("png.jpg"));
    ASSERT_TRUE(picture.save(png, "PNG"));
    const QString tiff = dir.filePath(QStringLiteral("tiff.jpg"));
    ASSERT_TRUE(picture.save(tiff, "TIFF"));
    const QString empty = file(QStringLiteral("empty.jpg"), QByteArray());
    const QString locked = jpeg(QStringLiteral("locked.jpg"), 64, 48);
    const QString pipe = dir.filePath(QStringLiteral("pipe.jpg"));
    const PipeInPlace inPlace(pipe);
    ASSERT_TRUE(inPlace.ok());
    const ReadDenied denied({locked}, dir.path());
    if (!denied.ok())
        GTEST_SKIP() << "no file can be made unreadable here";

    struct Case {
        QString path;
        PhotoFault fault;
        QString line; // what a run collecting warnings is told at "Full"
    };
    const Case cases[] = {
        {missing, PhotoFault::Missing, QStringLiteral("File not found: ") + missing},
        {folder, PhotoFault::Missing, QStringLiteral("File not found: ") + folder},
        {dangling, PhotoFault::Missing, QStringLiteral("File not found: ") + dangling},
        {loop, PhotoFault::Missing, QStringLiteral("File not found: ") + loop},
        {pipe, PhotoFault::NotAFile, QStringLiteral("Not a regular file: ") + pipe},
        {locked, PhotoFault::NoPermission, QStringLiteral("No permission to read: ") + locked},
        {png, PhotoFault::OtherKind, QStringLiteral("Not a JPEG file: ") + png},
        {tiff, PhotoFault::OtherKind, QStringLiteral("Not a JPEG file: ") + tiff},
        {empty, PhotoFault::NoPicture, QStringLiteral("No picture in the file: ") + empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        answers.clear();
        const auto medium = loadJPEG(c.path, QStringLiteral("Medium"), false);
        ASSERT_TRUE(medium.ok());
        EXPECT_TRUE(medium.isPlaceholder());
        EXPECT_EQ(medium.fault, c.fault);
        EXPECT_EQ(medium.picture(), ModuleImage::generateLayerMissingPicture(QStringLiteral("Medium"), c.fault))
            << "the placeholder names the cause";
        EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join(" | ").toStdString();

        const auto full = loadJPEG(c.path, QStringLiteral("Full"), true);
        EXPECT_FALSE(full.ok());
        EXPECT_TRUE(full.fileGivesNoPicture);
        EXPECT_EQ(full.fault, c.fault);
        EXPECT_EQ(full.warnings, QStringList{c.line});
        EXPECT_EQ(PhotoFaults::ofLine(c.line), c.fault);
    }
    // Each cause's placeholder has its own words: none but the missing
    // file's says "File not found".
    EXPECT_NE(ModuleImage::generateLayerMissingPicture(QStringLiteral("Medium"), PhotoFault::OtherKind),
              ModuleImage::generateLayerMissingPicture(QStringLiteral("Medium"), PhotoFault::Missing));
}

// A file whose EXIF block is there but from which its orientation cannot be
// read is told apart from one without a block, or without the tag.
TEST_F(JpegLoaderTest, AnOrientationThatCannotBeReadIsToldApartFromNone)
{
    const QByteArray plain = encodeRgb(quadrants(80, 60), 90);
    QByteArray broken = exifBlock(6);
    const qsizetype tiff = broken.indexOf(QByteArray("II*\0", 4));
    ASSERT_GE(tiff, 0);
    broken[tiff] = 'X';
    broken[tiff + 1] = 'X';
    struct Case {
        const char* name;
        QByteArray bytes;
        bool sideways;
        bool unreadable;
    };
    const Case cases[] = {
        {"no block", plain, false, false},
        {"turned", withMarkers(plain, exifBlock(6), {}), true, false},
        {"upright", withMarkers(plain, exifBlock(1), {}), false, false},
        {"damaged block", withMarkers(plain, broken, {}), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QString::fromLatin1(c.name) + QStringLiteral(".jpg"), c.bytes);
        const ImageFrame frame = ModuleImage::fileFrame(path);
        EXPECT_EQ(frame.stored, QSize(80, 60));
        EXPECT_EQ(frame.sideways, c.sideways);
        EXPECT_EQ(frame.orientationUnreadable, c.unreadable);
    }
}

TEST_F(JpegLoaderTest, SizeProbesReadTheStoredFrameSize)
{
    const QString path = jpeg(QStringLiteral("probe.jpg"), 800, 600, 6);
    const auto medium = loadJPEG(path, QStringLiteral("Medium"), false);
    ASSERT_TRUE(medium.ok());
    EXPECT_EQ(ModuleImage::imagefileWidth(&*medium.importer), 800);
    EXPECT_EQ(ModuleImage::imagefileHeight(&*medium.importer), 600);
    EXPECT_EQ(medium.importer->Width, 200) << "the importer is untouched";

    const QString other = jpeg(QStringLiteral("other.jpg"), 120, 90);
    EXPECT_EQ(ModuleImage::imagefileWidth(&*medium.importer, other), 120) << "a given file takes precedence";

    const auto placeholder = loadJPEG(dir.filePath(QStringLiteral("none.jpg")), QStringLiteral("Small"), false);
    EXPECT_EQ(ModuleImage::imagefileWidth(&*placeholder.importer), 0);
    EXPECT_EQ(ModuleImage::imagefileHeight(nullptr), 0);
    EXPECT_EQ(ModuleImage::imagefileHeight(nullptr, file(QStringLiteral("junk.jpg"), "junk")), 0);
}

TEST_F(JpegLoaderTest, UprightSizeHasTheShapeOfEveryLoadedPicture)
{
    for (int orientation = 0; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QString path = jpeg(QStringLiteral("turned%1.jpg").arg(orientation), 800, 600, orientation);
        const QSize upright = ModuleImage::uprightFileSize(path);
        const QSize full = loadJPEG(path, QStringLiteral("Full"), false).picture().size();
        EXPECT_EQ(upright, full);
        EXPECT_EQ(upright, orientation >= 5 ? QSize(600, 800) : QSize(800, 600));
    }
    EXPECT_EQ(ModuleImage::uprightFileSize(file(QStringLiteral("junk2.jpg"), "junk")), QSize());
    EXPECT_EQ(ModuleImage::uprightFileSize(dir.filePath(QStringLiteral("none.jpg"))), QSize());
}

TEST_F(JpegLoaderTest, WorksOnAWorkerThreadWithoutAnyBox)
{
    const QString path = jpeg(QStringLiteral("worker.jpg"), 400, 300);
    const QString missing = dir.filePath(QStringLiteral("absent.jpg"));
    ModuleImage::LoadResult loaded, lost;
    QStringList collectedMessages;
    // As a worker of the program's: handed the settings when it starts.
    std::thread worker([&, settings = WorkerSettings::now()] {
        const WorkerSettings::StandIn handed(settings);
        MessageSink::WarningCollector collector;
        loaded = loadJPEG(path, QStringLiteral("Medium"), false);
        lost = loadJPEG(missing, QStringLiteral("Full"), false);
        collectedMessages = collector.warnings();
    });
    worker.join();
    EXPECT_EQ(loaded.picture().size(), QSize(1280, 960));
    EXPECT_FALSE(lost.ok());
    EXPECT_EQ(collectedMessages,
              QStringList{QStringLiteral("The following image is missing, can you please relocate it. ") + missing});
    EXPECT_TRUE(answers.asked().isEmpty());
}

// A file the photographer was told of in a box is not told again in the
// list of a job that meets it later (a print run): once per album is enough.
TEST_F(JpegLoaderTest, AFileToldInABoxIsNotToldAgainInAJobsList)
{
    const QString device = QStringLiteral("/dev/zero");
    MessageSink::forgetShown();
    EXPECT_FALSE(loadJPEG(device, QStringLiteral("Full"), false).ok());
    ASSERT_EQ(answers.askedTexts().filter(device).size(), 1) << answers.askedTexts().join(" | ").toStdString();
    QStringList collected;
    std::thread worker([&] {
        MessageSink::WarningCollector collector;
        loadJPEG(device, QStringLiteral("Full"), false);
        collected = collector.warnings();
    });
    worker.join();
    EXPECT_TRUE(collected.filter(device).isEmpty()) << collected.join(" | ").toStdString();
    EXPECT_EQ(answers.askedTexts().filter(device).size(), 1);
    MessageSink::forgetShown();
}
} // namespace

namespace {
TEST(JpegLoaderThreadsTest, ParallelLoadsMatchASingleLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.jpg"));
    ASSERT_TRUE(writeFile(path, withMarkers(encodeRgb(quadrants(600, 400), 90), exifBlock(6), adobeProfileBytes(), 900)));
    const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
    const QImage expected = loadJPEG(path, QStringLiteral("Medium"), true).picture();
    ASSERT_EQ(expected.size(), QSize(853, 1280));

    std::vector<QImage> loaded(6), placeholders(6);
    std::vector<std::thread> workers;
    for (size_t i = 0; i < loaded.size(); ++i)
        workers.emplace_back([&, i, settings = WorkerSettings::now()] {
            const WorkerSettings::StandIn handed(settings);
            placeholders[i] = loadJPEG(missing, QStringLiteral("Small"), true).picture();
            loaded[i] = loadJPEG(path, QStringLiteral("Medium"), true).picture();
        });
    for (std::thread& worker : workers)
        worker.join();
    for (size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(loaded[i], expected);
        EXPECT_EQ(placeholders[i].cacheKey(), placeholders[0].cacheKey()) << "one shared placeholder";
    }
}
} // namespace

TEST_F(JpegLoaderTest, APhotoRewrittenWhileItIsDecodedNeverEndsTheProgram)
{
    // An external editor saving over the photo truncates it and writes it
    // again; a decode running at that moment must end with a picture or an
    // error, never with the process killed.
    const QByteArray whole = encodeRgb(quadrants(1600, 1600), 95);
    const QString path = file(QStringLiteral("rewritten.jpg"), whole);
    const QByteArray name = QFile::encodeName(path);
    std::atomic<bool> done{false};
    std::thread editor([&] {
        while (!done) {
            ASSERT_EQ(::truncate(name.constData(), 0), 0);
            std::this_thread::yield();
            writeFile(path, whole);
        }
    });
    for (int i = 0; i < 60; ++i) {
        const auto result = JpegDecoder::decodeFile(path, {});
        if (result.ok())
            EXPECT_EQ(result.picture.size(), QSize(1600, 1600)) << "a picture is the whole photo's";
        else
            EXPECT_FALSE(result.errorText.isEmpty()) << "a failed decode says why";
    }
    done = true;
    editor.join();
}
