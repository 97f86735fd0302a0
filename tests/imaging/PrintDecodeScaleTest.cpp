// A photo decoded for print at a DCT reduction must still cover its cell:
// the cut of the reduced picture gives at least the cell's print pixels on
// both sides, whatever the crop and the orientation.
#include "imaging/pipeline/JpegDecoder.h"
#include "imaging/pipeline/PrintDecodeScale.h"
#include "JpegFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
struct Case {
    const char* name;
    QSize stored;
    bool quarterTurn;
    QRectF crop; // upright full-size pixels
    QSize cell;
    int expected;
};

// The cut of the reduced picture, as the print makes it (rounded down).
QSize reducedCut(const Case& c, int denominator)
{
    const QSize upright = c.quarterTurn ? c.stored.transposed() : c.stored;
    QSize reduced = PrintDecodeScale::scaledSize(c.stored, denominator);
    if (c.quarterTurn)
        reduced.transpose();
    return QSize(int(c.crop.width() * reduced.width() / upright.width()),
                 int(c.crop.height() * reduced.height() / upright.height()));
}
} // namespace

TEST(PrintDecodeScaleTest, TheReducedCutNeverFallsShortOfTheCell)
{
    const Case cases[] = {
        // A whole 24-MP landscape into a third of a 7200-wide spread.
        {"whole landscape, a third of a spread", {6000, 4000}, false, {0, 0, 6000, 4000}, {2320, 1720}, 2},
        {"whole landscape, small cell", {6000, 4000}, false, {0, 0, 6000, 4000}, {700, 460}, 8},
        {"exactly half fits", {6000, 4000}, false, {0, 0, 6000, 4000}, {3000, 2000}, 2},
        {"one pixel over half", {6000, 4000}, false, {0, 0, 6000, 4000}, {3001, 2000}, 1},
        {"exactly an eighth fits", {6000, 4000}, false, {0, 0, 6000, 4000}, {750, 500}, 8},
        // Odd sizes: libjpeg rounds each reduced side up.
        {"odd stored size", {6001, 4001}, false, {0, 0, 6001, 4001}, {1501, 1001}, 4},
        // A tight crop needs more pixels than the whole picture would.
        {"tight crop", {6000, 4000}, false, {2000, 1000, 1500, 1000}, {700, 460}, 2},
        {"tight crop, large cell", {6000, 4000}, false, {2000, 1000, 1500, 1000}, {1400, 900}, 1},
        // Enlarged in print: never reduced further.
        {"enlarged", {6000, 4000}, false, {0, 0, 6000, 4000}, {7200, 4800}, 1},
        // Portrait by its orientation tag: the stored sides swap.
        {"portrait by tag", {6000, 4000}, true, {0, 0, 4000, 6000}, {1000, 1500}, 4},
        {"portrait by tag, tall cell", {6000, 4000}, true, {0, 0, 4000, 6000}, {900, 1600}, 2},
        {"portrait by tag, crop", {6000, 4000}, true, {500, 1000, 3000, 2000}, {700, 480}, 4},
        // Unknown sizes or an empty crop or cell: the full decode.
        {"no stored size", {0, 0}, false, {0, 0, 6000, 4000}, {700, 460}, 1},
        {"empty cell", {6000, 4000}, false, {0, 0, 6000, 4000}, {0, 460}, 1},
        {"empty crop", {6000, 4000}, false, {0, 0, 0, 4000}, {700, 460}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int denominator = PrintDecodeScale::denominatorFor(c.stored, c.quarterTurn, c.crop, c.cell);
        EXPECT_EQ(denominator, c.expected);
        if (c.stored.isEmpty() || c.cell.isEmpty() || c.crop.isEmpty())
            continue;
        const QSize cut = reducedCut(c, denominator);
        const QSize full = reducedCut(c, 1);
        // Never smaller than the cell, unless the full decode was smaller too.
        EXPECT_GE(cut.width(), std::min(c.cell.width(), full.width()));
        EXPECT_GE(cut.height(), std::min(c.cell.height(), full.height()));
    }
}

TEST(PrintDecodeScaleTest, ReducedSizesAreTheDecodersOwn)
{
    const QByteArray jpeg = JpegFixtures::encodeRgb(JpegFixtures::flat(1001, 667, Qt::gray), 90);
    for (int denominator : {1, 2, 4, 8}) {
        SCOPED_TRACE(denominator);
        JpegDecoder::Request request;
        request.scaleDenominator = denominator;
        const JpegDecoder::Result result =
            JpegDecoder::decodeMemory(reinterpret_cast<const uchar*>(jpeg.constData()), jpeg.size(), request);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(QSize(result.width, result.height), PrintDecodeScale::scaledSize(QSize(1001, 667), denominator));
    }
}

// A print that cuts a band of a photo decodes only that band: the band's rows
// come out exactly as a whole decode gives them, at every reduction, for
// baseline and progressive camera files and for the orientations that keep
// rows as rows; rows far from the band are left blank. A quarter-turned file
// is decoded whole.
TEST(PrintDecodeScaleTest, ABandOfRowsDecodesAsTheWholePictureDoes)
{
    QImage upright(1203, 803, QImage::Format_RGB32);
    for (int y = 0; y < upright.height(); ++y)
        for (int x = 0; x < upright.width(); ++x)
            upright.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5) % 256, (x ^ y) % 256));
    struct Band {
        double from;
        double to;
    };
    const Band bands[] = {{300.4, 511.7}, {0, 97}, {700, 803}, {401, 402}};
    for (const bool progressive : {false, true}) {
        for (const int orientation : {1, 3, 6}) {
            const QByteArray jpeg =
                JpegFixtures::withMarkers(JpegFixtures::encodeCamera(JpegFixtures::storedForOrientation(upright, orientation),
                                                                      progressive),
                                          JpegFixtures::exifBlock(orientation), QByteArray());
            for (const int denominator : {1, 2, 8}) {
                JpegDecoder::Request whole;
                whole.scaleDenominator = denominator;
                const JpegDecoder::Result all =
                    JpegDecoder::decodeMemory(reinterpret_cast<const uchar*>(jpeg.constData()), jpeg.size(), whole);
                ASSERT_TRUE(all.ok());
                for (const Band& band : bands) {
                    SCOPED_TRACE(QStringLiteral("progressive %1, orientation %2, 1/%3, rows %4-%5")
                                     .arg(progressive)
                                     .arg(orientation)
                                     .arg(denominator)
                                     .arg(band.from)
                                     .arg(band.to)
                                     .toStdString());
                    JpegDecoder::Request request = whole;
                    request.keepRowsFrom = band.from;
                    request.keepRowsTo = band.to;
                    const JpegDecoder::Result part =
                        JpegDecoder::decodeMemory(reinterpret_cast<const uchar*>(jpeg.constData()), jpeg.size(), request);
                    ASSERT_TRUE(part.ok());
                    ASSERT_EQ(part.picture.size(), all.picture.size());
                    EXPECT_TRUE(part.warning.isEmpty()) << part.warning.toStdString();
                    if (orientation == 6) {
                        EXPECT_EQ(part.picture, all.picture);
                        continue;
                    }
                    // The band's rows in the stored picture, at the decoded size.
                    const double scale = double(all.height) / upright.height();
                    double from = band.from;
                    double to = band.to;
                    if (orientation == 3) {
                        from = upright.height() - band.to;
                        to = upright.height() - band.from;
                    }
                    const int first = int(std::floor(from * scale));
                    const int end = std::min(all.height, int(std::ceil(to * scale)));
                    for (int y = first; y < end; ++y)
                        ASSERT_EQ(0, std::memcmp(part.picture.constScanLine(y), all.picture.constScanLine(y),
                                                 size_t(all.picture.bytesPerLine())))
                            << "row " << y;
                    // Far from the band nothing was decoded.
                    for (int y = 0; y < all.height; ++y) {
                        if (y + 40 >= first && y < end + 40)
                            continue;
                        const uchar* row = part.picture.constScanLine(y);
                        ASSERT_TRUE(std::all_of(row, row + part.picture.bytesPerLine(), [](uchar b) { return b == 0; }))
                            << "row " << y;
                    }
                }
            }
        }
    }
}
