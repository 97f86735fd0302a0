#include "imaging/pipeline/OutputSharpening.h"
#include "imaging/pipeline/PictureForms.h"
#include "imaging/pipeline/Sharpening.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {
// Left half grey 80, right half grey 170: an edge at x = 32.
QImage edgePicture()
{
    QImage picture(64, 64, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 32, 64, QColor(80, 80, 80));
    painter.fillRect(32, 0, 32, 64, QColor(170, 170, 170));
    return picture;
}

Sharpening basic(qint64 strength)
{
    Sharpening s;
    s.Type = QStringLiteral("Basic");
    s.amountBasic = strength;
    return s;
}

Sharpening firstStartExpert(const QString& type = QStringLiteral("Expert"))
{
    Sharpening s;
    s.Type = type;
    s.rad1 = 20000;
    s.amt1 = 4000;
    s.thr1 = 156;
    s.rad2 = 4000;
    s.amt2 = 6500;
    s.thr2 = 156;
    return s;
}

TEST(OutputSharpeningTest, SharpeningRaisesTheEdgeContrastAndLeavesFlatAreas)
{
    const QImage picture = edgePicture();
    for (const Sharpening& settings : {basic(35), firstStartExpert(), firstStartExpert(QStringLiteral("eXPERT"))}) {
        SCOPED_TRACE(settings.getSharpeningAsLongString().toStdString());
        const QImage sharp = ModuleImage::sharpenImage(picture, settings);
        ASSERT_EQ(sharp.size(), picture.size());
        EXPECT_NE(sharp.cacheKey(), picture.cacheKey());
        EXPECT_LT(qRed(sharp.pixel(31, 32)), 80) << "dark side of the edge gets darker";
        EXPECT_GT(qRed(sharp.pixel(32, 32)), 170) << "light side gets lighter";
        EXPECT_NEAR(qRed(sharp.pixel(4, 32)), 80, 1) << "flat area untouched";
        EXPECT_NEAR(qRed(sharp.pixel(60, 32)), 170, 1);
    }
    EXPECT_EQ(picture, edgePicture()) << "the given picture is never changed";
}

TEST(OutputSharpeningTest, SettingsThatSharpenNothingReturnTheVeryPicture)
{
    const QImage picture = edgePicture();
    Sharpening none;
    Sharpening other = basic(35);
    other.Type = QStringLiteral("Strong");
    for (const Sharpening& settings : {basic(0), none, other})
        EXPECT_EQ(ModuleImage::sharpenImage(picture, settings).cacheKey(), picture.cacheKey());
    EXPECT_TRUE(ModuleImage::sharpenImage(QImage(), basic(35)).isNull());
}

TEST(OutputSharpeningTest, AnAlphaPictureComesBackMaskedWithItsTransparency)
{
    QImage alpha = PictureForms::newAlphaPicture(40, 40);
    {
        QPainter painter(&alpha);
        painter.fillRect(0, 0, 20, 40, QColor(200, 30, 30));
    }
    const QImage sharp = ModuleImage::sharpenImage(alpha, basic(35));
    EXPECT_TRUE(PictureForms::hasMask(sharp));
    EXPECT_EQ(qAlpha(sharp.pixel(5, 20)), 255);
    EXPECT_EQ(qAlpha(sharp.pixel(35, 20)), 0);
}

TEST(OutputSharpeningTest, ExpertWithNoValuesDoesNotFail)
{
    Sharpening zeros;
    zeros.Type = QStringLiteral("Expert");
    const QImage picture = edgePicture();
    const QImage result = ModuleImage::sharpenImage(picture, zeros);
    EXPECT_EQ(result, picture) << "sigma 0, amount 0 leaves the pixels";
}

TEST(SharpeningRecordTest, TextFormFollowsTheType)
{
    Sharpening fresh;
    EXPECT_EQ(fresh.getSharpeningAsLongString(), QStringLiteral("sharpenType:sepa::endlin3:sharpenAmt:sepa:0"));
    EXPECT_EQ(basic(35).getSharpeningAsLongString(), QStringLiteral("sharpenType:sepa:Basic:endlin3:sharpenAmt:sepa:35"));
    EXPECT_EQ(basic(-5).getSharpeningAsLongString(), QStringLiteral("sharpenType:sepa:Basic:endlin3:sharpenAmt:sepa:-5"));
    EXPECT_EQ(firstStartExpert().getSharpeningAsLongString(),
              QStringLiteral("sharpenType:sepa:Expert:endlin3:sharpenAmt1:sepa:4000:endlin3:sharpenAmt2:sepa:6500"
                             ":endlin3:sharpenRad1:sepa:20000:endlin3:sharpenRad2:sepa:4000:endlin3:sharpenThr1:sepa:156"
                             ":endlin3:sharpenThr2:sepa:156"));
    EXPECT_TRUE(firstStartExpert(QStringLiteral("expert")).getSharpeningAsLongString().startsWith(
        QStringLiteral("sharpenType:sepa:expert:endlin3:sharpenAmt1")));
    Sharpening basicWithExpertValues = firstStartExpert(QStringLiteral("Basic"));
    EXPECT_EQ(basicWithExpertValues.getSharpeningAsLongString(), QStringLiteral("sharpenType:sepa:Basic:endlin3:sharpenAmt:sepa:0"));

    Sharpening copy = basic(35);
    const Sharpening source = copy;
    copy.Type = QStringLiteral("Expert");
    EXPECT_EQ(source.Type, QStringLiteral("Basic"));
}
} // namespace
