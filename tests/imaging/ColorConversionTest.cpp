#include "JpegFixtures.h"
#include "support/ScriptedAnswers.h"

#include "imaging/pipeline/ColorConversion.h"
#include "imaging/pipeline/ImageProbes.h"
#include "imaging/pipeline/JpegImporter.h"
#include "imaging/pipeline/JpegLoader.h"
#include "imaging/pipeline/ResourceProfiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace JpegFixtures;

namespace {
const QString kAdobe = QStringLiteral("Adobe RGB (1998)");

class ColorConversionTest : public ::testing::Test {
protected:
    void TearDown() override { ResourceProfiles::resetForTesting(); }

    QString jpegWith(const QString& name, const QImage& picture, const QByteArray& icc)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, withMarkers(encodeRgb(picture), {}, icc, 1000)));
        return path;
    }
    JpegImporter imported(const QString& path)
    {
        JpegImporter importer;
        importer.File = path;
        EXPECT_TRUE(importer.Import());
        return importer;
    }
    QTemporaryDir dir;
    ScriptedAnswers answers;
};

TEST_F(ColorConversionTest, AnAdobeTaggedColourLandsOnItsSrgbValueOrStaysInAdobe)
{
    const QColor srgbColour(200, 100, 50);
    const QColor adobeColour = convert(srgbColour, srgbProfileBytes(), adobeProfileBytes());
    ASSERT_NE(adobeColour, srgbColour);
    const QString path = jpegWith(QStringLiteral("adobe.jpg"), flat(32, 32, adobeColour), adobeProfileBytes());

    ModuleImage::LoadOptions toSrgb;
    toSrgb.colorProfile = kAdobe; // an sRGB target ignores the working profile
    const QImage asSrgb = ModuleImage::loadJPEG(path, QStringLiteral("Full"), toSrgb).picture();
    EXPECT_LE(channelDistance(asSrgb.pixel(16, 16), srgbColour.rgb()), 3);

    ModuleImage::LoadOptions toWorking;
    toWorking.target = QStringLiteral("SelectedProfile");
    for (const QString& value : {kAdobe, QStringLiteral("ADOBE rgb (1998)")}) {
        toWorking.colorProfile = value;
        const QImage asAdobe = ModuleImage::loadJPEG(path, QStringLiteral("Full"), toWorking).picture();
        EXPECT_LE(channelDistance(asAdobe.pixel(16, 16), adobeColour.rgb()), 3);
    }
    for (const QString& value : {QStringLiteral("sRGB"), QStringLiteral("sRGB - Perceptual"),
                                 QStringLiteral("sRGB - Relative Colormetric"), QString(), QStringLiteral("other")}) {
        toWorking.colorProfile = value;
        const QImage working = ModuleImage::loadJPEG(path, QStringLiteral("Full"), toWorking).picture();
        EXPECT_EQ(working, asSrgb) << value.toStdString();
    }
}

TEST_F(ColorConversionTest, PicturesWithoutAUsableRgbProfileComeBackAsDecoded)
{
    const QImage picture = flat(16, 16, QColor(120, 130, 140));
    QByteArray corrupt = adobeProfileBytes();
    corrupt.truncate(60);
    const struct {
        const char* name;
        QByteArray icc;
    } cases[] = {{"none.jpg", {}}, {"grey.jpg", greyProfileBytes()}, {"corrupt.jpg", corrupt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JpegImporter importer = imported(jpegWith(QString::fromLatin1(c.name), picture, c.icc));
        EXPECT_EQ(ModuleImage::convertTosRGB(&importer, kAdobe).cacheKey(), importer.Picture.cacheKey());
        EXPECT_EQ(ModuleImage::convertToSelectedProfile(&importer, kAdobe).cacheKey(), importer.Picture.cacheKey());
    }
    EXPECT_TRUE(ModuleImage::convertTosRGB(nullptr).isNull());
    JpegImporter empty;
    EXPECT_TRUE(ModuleImage::convertToSelectedProfile(&empty).isNull());
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(ColorConversionTest, AnSrgbTaggedPictureIsStillTransformedIntoANewPicture)
{
    JpegImporter importer = imported(jpegWith(QStringLiteral("srgb.jpg"), flat(8, 8, QColor(10, 200, 90)), srgbProfileBytes()));
    const QImage converted = ModuleImage::convertTosRGB(&importer, QString());
    EXPECT_NE(converted.cacheKey(), importer.Picture.cacheKey());
    EXPECT_EQ(converted.size(), importer.Picture.size());
    EXPECT_FALSE(converted.hasAlphaChannel());
    EXPECT_LE(channelDistance(converted.pixel(4, 4), importer.Picture.pixel(4, 4)), 1);
}

TEST_F(ColorConversionTest, AMissingWorkingProfileLeavesThatConversionOnly)
{
    ResourceProfiles::setPathsForTesting(ResourceProfiles::defaultSrgbPath(), dir.filePath(QStringLiteral("no-such.icc")));
    JpegImporter importer = imported(jpegWith(QStringLiteral("a.jpg"), flat(8, 8, QColor(200, 100, 50)), adobeProfileBytes()));
    EXPECT_EQ(ModuleImage::convertToSelectedProfile(&importer, kAdobe).cacheKey(), importer.Picture.cacheKey());
    EXPECT_NE(ModuleImage::convertTosRGB(&importer, kAdobe).cacheKey(), importer.Picture.cacheKey());
}

TEST_F(ColorConversionTest, CmykProfiledSamplesGoThroughTheEmbeddedProfileIntoTheWorkingProfile)
{
    const int width = 8, height = 4;
    QByteArray ink(width * height * 4, 0);
    for (int i = 0; i < width * height; ++i) {
        const bool left = (i % width) < width / 2;
        ink[i * 4 + 0] = char(left ? 0 : 255); // cyan on the right
    }
    const QString path = dir.filePath(QStringLiteral("cmyk.jpg"));
    ASSERT_TRUE(writeFile(path, withMarkers(encodeCmyk(ink, width, height), {}, cmykProfileBytes(), 500)));
    JpegImporter importer = imported(path);
    ASSERT_EQ(importer.ColorSpace, 4);

    const QImage srgb = ModuleImage::convertCMYKtoSRGB(&importer, QStringLiteral("sRGB"));
    ASSERT_EQ(srgb.size(), QSize(width, height));
    EXPECT_NE(srgb.cacheKey(), importer.Picture.cacheKey()) << "converted, not the plain decode";
    EXPECT_FALSE(srgb.hasAlphaChannel());
    EXPECT_LE(channelDistance(srgb.pixel(1, 1), qRgb(255, 255, 255)), 6) << "no ink is paper white";
    EXPECT_LE(channelDistance(srgb.pixel(6, 1), qRgb(0, 255, 255)), 12) << "full cyan";
    EXPECT_EQ(importer.Mode, JpegImporter::kModePicture);
    EXPECT_TRUE(importer.PictureData.isEmpty());
    EXPECT_EQ(importer.Picture.size(), QSize(width, height));

    const QImage viaSrgbRoute = ModuleImage::convertTosRGB(&importer, kAdobe);
    const QColor cyanInAdobe = convert(QColor(0, 255, 255), srgbProfileBytes(), adobeProfileBytes());
    EXPECT_LE(channelDistance(viaSrgbRoute.pixel(6, 1), cyanInAdobe.rgb()), 12)
        << "always the working profile";
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(ColorConversionTest, ACmykProfileOnThreeComponentDataIsLeftAlone)
{
    JpegImporter importer = imported(jpegWith(QStringLiteral("odd.jpg"), flat(8, 8, QColor(1, 2, 3)), cmykProfileBytes()));
    EXPECT_EQ(ModuleImage::convertTosRGB(&importer, QString()).cacheKey(), importer.Picture.cacheKey());
    EXPECT_EQ(importer.Mode, JpegImporter::kModePicture);
}

TEST_F(ColorConversionTest, ProfileNamesAreEqualForTheSameProfileOnly)
{
    const QImage picture = flat(8, 8, Qt::gray);
    const QString srgbA = ModuleImage::getProfileName(jpegWith(QStringLiteral("s1.jpg"), picture, srgbProfileBytes()));
    const QString srgbB = ModuleImage::getProfileName(jpegWith(QStringLiteral("s2.jpg"), picture, srgbProfileBytes()));
    const QString adobe = ModuleImage::getProfileName(jpegWith(QStringLiteral("a.jpg"), picture, adobeProfileBytes()));
    EXPECT_EQ(srgbA, srgbB);
    EXPECT_NE(srgbA, adobe);
    EXPECT_NE(srgbA, QStringLiteral("No Profile Found"));
    EXPECT_EQ(ModuleImage::getProfileName(jpegWith(QStringLiteral("n.jpg"), picture, {})), QStringLiteral("No Profile Found"));
    EXPECT_EQ(ModuleImage::getProfileName(dir.filePath(QStringLiteral("missing.jpg"))), QStringLiteral("No Profile Found"));
}
} // namespace
