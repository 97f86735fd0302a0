#include "JpegFixtures.h"
#include "support/FullDisk.h"

#include "app/Exceptions.h"
#include "app/SideBySide.h"
#include "imaging/pipeline/IccProfile.h"
#include "imaging/pipeline/JpegEncoder.h"
#include "imaging/pipeline/JpegExport.h"
#include "imaging/pipeline/JpegLoader.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "imaging/pipeline/ResourceProfiles.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

using namespace JpegFixtures;

namespace {
class JpegExportTest : public ::testing::Test {
protected:
    void TearDown() override { ResourceProfiles::resetForTesting(); }
    QString path(const QString& name) const { return dir.filePath(name); }
    static QByteArray asWrittenBack(const QByteArray& profile) { return IccProfile::fromBytes(profile).toBytes(); }
    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QTemporaryDir dir;
};

TEST_F(JpegExportTest, RoundTripKeepsQualityDensityProfileAndPixels)
{
    const QImage picture = quadrants(720, 360);
    struct Case {
        int quality;
        double resolution;
        bool forceSrgb;
        QString colorProfile;
        QByteArray expectedProfile;
        int expectedDpi;
    } cases[] = {
        {99, 300.0, false, QStringLiteral("Adobe RGB (1998)"), adobeProfileBytes(), 300},
        {92, 299.9, true, QStringLiteral("Adobe RGB (1998)"), srgbProfileBytes(), 299},
        {99, 240.5, false, QStringLiteral("adobe rgb (1998)"), adobeProfileBytes(), 240},
        {99, 300, false, QStringLiteral("sRGB - Relative Colormetric"), srgbProfileBytes(), 300},
        {99, 300, false, QString(), srgbProfileBytes(), 300},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const QString file = path(QStringLiteral("out%1.jpg").arg(n++));
        ModuleImage::exportJpegVQ(picture, file, c.resolution, c.quality, c.forceSrgb, c.colorProfile);
        const JpegFacts facts = readFacts(file);
        EXPECT_EQ(facts.width, 720);
        EXPECT_EQ(facts.height, 360);
        EXPECT_EQ(facts.densityUnit, 1);
        EXPECT_EQ(facts.xDensity, c.expectedDpi);
        EXPECT_EQ(facts.yDensity, c.expectedDpi);
        EXPECT_EQ(facts.icc, asWrittenBack(c.expectedProfile));
        EXPECT_EQ(facts.lumaQuantTable, lumaQuantTableFor(c.quality));

        const auto loaded = ModuleImage::loadJPEG(file, QStringLiteral("Full"), true);
        ASSERT_TRUE(loaded.ok());
        EXPECT_EQ(loaded.importer->ProfileData, facts.icc);
        ModuleImage::LoadOptions asStored;
        asStored.target = QStringLiteral("SelectedProfile");
        asStored.colorProfile = c.expectedProfile == adobeProfileBytes() ? QStringLiteral("Adobe RGB (1998)") : QString();
        const QImage pixels = ModuleImage::loadJPEG(file, QStringLiteral("Full"), asStored).picture();
        EXPECT_LE(channelDistance(pixels.pixel(100, 100), qRgb(255, 0, 0)), 4);
        EXPECT_LE(channelDistance(pixels.pixel(600, 300), qRgb(255, 255, 0)), 4);
    }
}

TEST_F(JpegExportTest, MaskedAndAlphaPicturesWithTheSamePixelsWriteTheSameFile)
{
    const QImage masked = quadrants(64, 48);
    const QImage alpha = ModuleImage::swapTransparency(masked);
    ASSERT_EQ(alpha.format(), QImage::Format_ARGB32_Premultiplied);
    ModuleImage::exportJpegVQ(masked, path(QStringLiteral("m.jpg")), 300, 95, true);
    ModuleImage::exportJpegVQ(alpha, path(QStringLiteral("a.jpg")), 300, 95, true);
    EXPECT_EQ(bytesOf(path(QStringLiteral("m.jpg"))), bytesOf(path(QStringLiteral("a.jpg"))));
}

TEST_F(JpegExportTest, AMissingProfileIsAnErrorAndNoFileIsWritten)
{
    ResourceProfiles::setPathsForTesting(ResourceProfiles::defaultSrgbPath(), path(QStringLiteral("absent.icc")));
    const QString file = path(QStringLiteral("unlabelled.jpg"));
    EXPECT_THROW(ModuleImage::exportJpegVQ(quadrants(32, 32), file, 300, 99, false, QStringLiteral("Adobe RGB (1998)")),
                 IOException);
    EXPECT_FALSE(QFileInfo::exists(file));
    ModuleImage::exportJpegVQ(quadrants(32, 32), file, 300, 99, true, QStringLiteral("Adobe RGB (1998)"));
    EXPECT_TRUE(QFileInfo::exists(file)) << "the sRGB file is still there";
}

TEST_F(JpegExportTest, AnUnwritablePlaceIsAnIOErrorAndAnExistingFileStaysWhole)
{
    const QString blocker = path(QStringLiteral("plain-file"));
    ASSERT_TRUE(writeFile(blocker, "x"));
    EXPECT_THROW(ModuleImage::exportJpegVQ(quadrants(16, 16), blocker + QStringLiteral("/below.jpg"), 300, 90, true), IOException);

    const QString existing = path(QStringLiteral("keep.jpg"));
    ModuleImage::exportJpegVQ(quadrants(16, 16), existing, 300, 90, true);
    const QByteArray before = bytesOf(existing);
    EXPECT_THROW(ModuleImage::exportJpegVQ(QImage(), existing, 300, 90, true), NilObjectException);
    EXPECT_EQ(bytesOf(existing), before);
}
TEST_F(JpegExportTest, AFullDiskIsAnIOErrorAndLeavesNoCutOffFile)
{
    const QString fresh = path(QStringLiteral("fresh.jpg"));
    const QString existing = path(QStringLiteral("keep.jpg"));
    ModuleImage::exportJpegVQ(quadrants(16, 16), existing, 300, 90, true);
    const QByteArray before = bytesOf(existing);
    bool freshFailed = false, replaceFailed = false;
    {
        const FullDisk full(64);
        try {
            ModuleImage::exportJpegVQ(quadrants(64, 64), fresh, 300, 99, true);
        } catch (const IOException&) {
            freshFailed = true;
        }
        try {
            ModuleImage::exportJpegVQ(quadrants(64, 64), existing, 300, 99, true);
        } catch (const IOException&) {
            replaceFailed = true;
        }
    }
    EXPECT_TRUE(freshFailed);
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_TRUE(replaceFailed);
    EXPECT_EQ(bytesOf(existing), before);
}
} // namespace

namespace {
// The file's pixels as libjpeg decodes them, RGB, three bytes a pixel.
QByteArray decodedPixels(const QByteArray& file, int* restarts = nullptr)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(file.constData()), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    QByteArray pixels(qsizetype(cinfo.output_width) * cinfo.output_height * 3, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data() + qsizetype(cinfo.output_scanline) * cinfo.output_width * 3);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (restarts) {
        // Counted in the coded data only (a profile's bytes may look like one).
        *restarts = 0;
        for (qsizetype i = file.indexOf("\xFF\xDA"); i >= 0 && i + 1 < file.size(); ++i)
            if (uchar(file[i]) == 0xFF && uchar(file[i + 1]) >= 0xD0 && uchar(file[i + 1]) <= 0xD7)
                ++*restarts;
    }
    return pixels;
}

// The picture coded in one pass by libjpeg, as the encoder sets it up.
QByteArray onePass(const QImage& picture, int quality)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(pixels.width());
    cinfo.image_height = JDIMENSION(pixels.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (quality >= 90)
        for (int c = 0; c < cinfo.num_components; ++c)
            cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    free(out);
    return bytes;
}
} // namespace

TEST_F(JpegExportTest, ALargePictureCodedInBandsDecodesToThePixelsOfOnePass)
{
    struct Case {
        const char* name;
        QSize size;
        int quality;
        int restarts; // bands less one
    } cases[] = {
        {"full colour resolution, width not a whole block", {1001, 1100}, 99, 4},
        {"subsampled colour, height not a whole block", {1003, 1300}, 85, 2},
        {"quality 92: full colour resolution", {700, 600}, 92, 2},
        {"one band: coded in one pass", {640, 200}, 99, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(c.size, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb((x * 7 + y) % 256, (x * y) % 253, (x ^ (3 * y)) % 256));
        JpegEncoder::Settings settings;
        settings.quality = c.quality;
        settings.dotsPerInch = 300;
        settings.iccProfile = adobeProfileBytes();
        QByteArray written[2];
        const int cores[2] = {1, 8};
        for (int i = 0; i < 2; ++i) {
            SideBySide::setLimit(cores[i]);
            QBuffer buffer(&written[i]);
            buffer.open(QIODevice::WriteOnly);
            JpegEncoder::write(picture, buffer, settings);
        }
        SideBySide::setLimit(0);
        EXPECT_EQ(written[0], written[1]);
        int restarts = -1;
        const QByteArray pixels = decodedPixels(written[1], &restarts);
        EXPECT_EQ(restarts, c.restarts);
        EXPECT_TRUE(pixels == decodedPixels(onePass(picture, c.quality)));

        const QString file = path(QStringLiteral("bands.jpg"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(written[1]);
        out.close();
        const JpegFacts facts = readFacts(file);
        EXPECT_EQ(facts.width, c.size.width());
        EXPECT_EQ(facts.height, c.size.height());
        EXPECT_EQ(facts.xDensity, 300);
        EXPECT_EQ(facts.icc, adobeProfileBytes());
    }
}
