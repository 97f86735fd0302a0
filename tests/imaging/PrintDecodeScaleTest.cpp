// A photo decoded for print at a DCT reduction must still cover its cell:
// the cut of the reduced picture gives at least the cell's print pixels on
// both sides, whatever the crop and the orientation.
#include "imaging/pipeline/JpegDecoder.h"
#include "imaging/pipeline/PrintDecodeScale.h"
#include "JpegFixtures.h"

#include <gtest/gtest.h>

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
