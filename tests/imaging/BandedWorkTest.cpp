// The unsharp mask and the colour transform work on bands of rows side by
// side; every pixel must come out exactly as one library pass over the
// whole picture. A job told to stop ends them where they are.
#include "imaging/pipeline/ColorTransform.h"
#include "imaging/pipeline/ResourceProfiles.h"
#include "imaging/pipeline/UnsharpMask.h"
#include "app/MemoryBudget.h"
#include "app/PictureMemory.h"
#include "imaging/pipeline/ParallelBands.h"
#include "imaging/pipeline/JpegDecoder.h"
#include "app/WorkStop.h"
#include "JpegFixtures.h"

#include <QImage>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <cstring>
#include <magick/api.h>

namespace {
QImage noisyPicture(QImage::Format format, int width, int height)
{
    QImage picture(width, height, format);
    QRandomGenerator random(1234);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Smooth areas with edges and some grain, like a photograph.
            const int base = ((x / 37 + y / 53) % 2) ? 60 : 190;
            const int grain = int(random.bounded(21)) - 10;
            line[x] = qRgba(qBound(0, base + grain, 255), qBound(0, (x * 255) / width + grain, 255),
                            qBound(0, (y * 255) / height - grain, 255),
                            format == QImage::Format_ARGB32 ? int(random.bounded(256)) : 255);
        }
    }
    return picture;
}

// One pass of the library over the whole picture.
QImage wholePass(const QImage& picture, double radius, double sigma, double amount, double threshold)
{
    const bool withMask = picture.format() == QImage::Format_ARGB32;
    const char* map = withMask ? "BGRA" : "BGRP";
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    Image* source = ConstituteImage(picture.width(), picture.height(), map, CharPixel, picture.constBits(), &exception);
    Image* sharpened = UnsharpMaskImage(source, radius, sigma, amount, threshold, &exception);
    QImage output(picture.size(), picture.format());
    // Read back with alpha, so an opaque picture's fourth byte is opaque.
    DispatchImage(sharpened, 0, 0, picture.width(), picture.height(), "BGRA", CharPixel, output.bits(), &exception);
    DestroyImage(sharpened);
    DestroyImage(source);
    DestroyExceptionInfo(&exception);
    return output;
}
} // namespace

TEST(UnsharpMaskBands, BandedResultEqualsOnePassOverTheWholePicture)
{
    struct Case {
        double radius, sigma, amount, threshold;
    } cases[] = {{4.0, 1.0, 0.75, 0.0}, {0.0, 2.0, 0.4, 0.0156}, {0.0, 0.4, 0.65, 0.0156}, {1.5, 3.0, 1.2, 0.0}};
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        const QImage picture = noisyPicture(format, 301, 1500);
        UnsharpMask::apply(picture.copy(0, 0, 8, 8), 1, 1, 1, 0); // sets the library up
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "format " << format << " radius " << c.radius << " sigma " << c.sigma);
            const QImage banded = UnsharpMask::apply(picture, c.radius, c.sigma, c.amount, c.threshold);
            const QImage whole = wholePass(picture, c.radius, c.sigma, c.amount, c.threshold);
            ASSERT_EQ(banded.format(), whole.format());
            ASSERT_EQ(banded.size(), whole.size());
            int differing = 0;
            for (int y = 0; y < whole.height(); ++y)
                if (std::memcmp(banded.constScanLine(y), whole.constScanLine(y), size_t(whole.width()) * 4) != 0)
                    ++differing;
            EXPECT_EQ(differing, 0) << "rows differing";
            EXPECT_NE(whole, picture) << "the filter changed something";
        }
    }
}

TEST(ColorTransformBands, BandedResultEqualsOnePassOverTheWholePicture)
{
    const IccProfile srgb = IccProfile::fromBytes(ResourceProfiles::sRGB());
    const IccProfile adobe = IccProfile::fromBytes(ResourceProfiles::adobeRGB1998());
    ASSERT_TRUE(srgb.isValid() && adobe.isValid());
    const QImage picture = noisyPicture(QImage::Format_RGB32, 301, 1500);
    const ColorTransform transform = ColorTransform::forPictures(srgb, adobe);
    ASSERT_TRUE(transform.isValid());
    const QImage banded = transform.convertPicture(picture);

    cmsHTRANSFORM single = cmsCreateTransform(srgb.handle(), TYPE_BGRA_8, adobe.handle(), TYPE_BGRA_8,
                                              INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA);
    QImage whole(picture.size(), QImage::Format_RGB32);
    cmsDoTransformLineStride(single, picture.constBits(), whole.bits(), picture.width(), picture.height(),
                             picture.bytesPerLine(), whole.bytesPerLine(), 0, 0);
    cmsDeleteTransform(single);
    ASSERT_EQ(banded.size(), whole.size());
    EXPECT_EQ(banded, whole);
    EXPECT_NE(whole, picture);
}

// The library's working pictures are the program's own memory: kept for the
// next band while a run lasts (whose old bytes change nothing), all given
// back after, never left with the threads that sharpened.
TEST(UnsharpMaskBands, WorkingPicturesAreKeptForTheNextBandAndGivenBackAfterTheRun)
{
    const QImage picture = noisyPicture(QImage::Format_RGB32, 1200, 900);
    UnsharpMask::apply(picture.copy(0, 0, 8, 8), 1, 1, 1, 0); // sets the library up
    const qsizetype before = PictureMemory::liveBytes();
    {
        PictureMemory::KeepSpare keep;
        const QImage sharpened = UnsharpMask::apply(picture, 4.0, 1.0, 0.75, 0.0);
        ASSERT_EQ(sharpened.size(), picture.size());
        // The band's copy, blur and result, at 8 bytes and more a pixel.
        EXPECT_GE(PictureMemory::spareBytes(), qsizetype(picture.width()) * 256 * 8)
            << "the library's working pictures were not the program's";
        EXPECT_EQ(UnsharpMask::apply(picture, 4.0, 1.0, 0.75, 0.0), sharpened) << "the same pixels in kept memory";
    }
    EXPECT_EQ(PictureMemory::spareBytes(), 0);
    EXPECT_EQ(PictureMemory::liveBytes(), before);
}

// However few the cores, a band of the sharpening holds no more working
// memory than the budget allows one band: a print-wide picture on one core is
// cut into bands all the same (and sharpened exactly as in one pass).
TEST(UnsharpMaskBands, NoBandHoldsMoreThanTheBudgetAllowsOnAnyNumberOfCores)
{
    const QImage picture = noisyPicture(QImage::Format_RGB32, 4000, 1400);
    UnsharpMask::apply(picture.copy(0, 0, 8, 8), 1, 1, 1, 0); // sets the library up
    for (int cores : {1, 2}) {
        SCOPED_TRACE(testing::Message() << cores << " cores");
        ParallelBands::setBandLimit(cores);
        const qsizetype before = PictureMemory::liveBytes();
        PictureMemory::resetPeakLiveBytes();
        const QImage sharpened = UnsharpMask::apply(picture, 4.0, 1.0, 0.75, 0.0);
        const qsizetype working = PictureMemory::peakLiveBytes() - before - sharpened.sizeInBytes();
        EXPECT_LE(working, cores * MemoryBudget::kBandBytes) << working / (1 << 20) << " MB of working memory";
    }
    ParallelBands::setBandLimit(0);
    EXPECT_EQ(UnsharpMask::apply(picture, 4.0, 1.0, 0.75, 0.0), wholePass(picture, 4.0, 1.0, 0.75, 0.0));
}

// A picture held nowhere else is sharpened in its own pixels, with the pixels
// of one pass; one held elsewhere too is left as it was for its other holder.
TEST(UnsharpMaskBands, APictureHeldNowhereElseIsSharpenedInItsOwnPixels)
{
    const QImage original = noisyPicture(QImage::Format_RGB32, 1200, 900);
    UnsharpMask::apply(original.copy(0, 0, 8, 8), 1, 1, 1, 0); // sets the library up
    const QImage expected = wholePass(original, 4.0, 1.0, 0.75, 0.0);

    QImage own = original.copy();
    const uchar* bits = own.constBits();
    UnsharpMask::applyInPlace(own, 4.0, 1.0, 0.75, 0.0);
    EXPECT_EQ(own.constBits(), bits);
    EXPECT_EQ(own, expected);

    QImage shared = original;
    UnsharpMask::applyInPlace(shared, 4.0, 1.0, 0.75, 0.0);
    EXPECT_EQ(shared, expected);
    EXPECT_NE(shared.constBits(), original.constBits());
    EXPECT_EQ(original, noisyPicture(QImage::Format_RGB32, 1200, 900)) << "the other holder's pixels changed";
}

// A job told to stop (a zeel's Cancel, a quit) ends its photo's decode
// between two batches of rows and its sharpening before its next band,
// with WorkStopped; on a thread without a stop both run whole.
TEST(StoppedWork, ADecodeEndsBetweenRowsAndASharpeningBeforeItsNextBand)
{
    const QByteArray jpeg = JpegFixtures::encodeRgb(noisyPicture(QImage::Format_RGB32, 96, 600), 90);
    JpegDecoder::Request request;
    int batches = 0;
    JpegDecoder::setBetweenRows([&batches] { ++batches; });
    const auto noHook = qScopeGuard([] { JpegDecoder::setBetweenRows({}); });
    const JpegDecoder::Result whole = JpegDecoder::decodeMemory(
        reinterpret_cast<const uchar*>(jpeg.constData()), jpeg.size(), request);
    ASSERT_TRUE(whole.ok());
    ASSERT_GT(batches, 4) << "the decode looks at its stop several times";

    const auto stop = std::make_shared<std::atomic<bool>>(false);
    {
        const WorkStop::Scope job(stop);
        // Told to stop after its second batch of rows: no third is decoded.
        batches = 0;
        JpegDecoder::setBetweenRows([&batches, stop] {
            if (++batches == 2)
                stop->store(true);
        });
        EXPECT_THROW(JpegDecoder::decodeMemory(reinterpret_cast<const uchar*>(jpeg.constData()), jpeg.size(), request),
                     WorkStopped);
        EXPECT_EQ(batches, 2);

        ParallelBands::setBandLimit(4);
        QImage picture = noisyPicture(QImage::Format_RGB32, 64, 2048);
        const QImage before = picture.copy();
        EXPECT_THROW(UnsharpMask::applyInPlace(picture, 2.0, 1.0, 1.5, 0.0), WorkStopped);
        EXPECT_EQ(picture, before) << "no band was sharpened once the job was to stop";
        ParallelBands::setBandLimit(0);
    }
    // The stop stays with the job: the thread's next work runs whole.
    JpegDecoder::setBetweenRows({});
    EXPECT_TRUE(JpegDecoder::decodeMemory(reinterpret_cast<const uchar*>(jpeg.constData()), jpeg.size(), request).ok());
}
