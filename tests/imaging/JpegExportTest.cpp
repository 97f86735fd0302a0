#include "JpegFixtures.h"
#include "support/FullDisk.h"

#include "app/Exceptions.h"
#include "imaging/pipeline/IccProfile.h"
#include "imaging/pipeline/JpegExport.h"
#include "imaging/pipeline/JpegLoader.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "imaging/pipeline/ResourceProfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
