// The plain records: the Adobe APP14 segment, the JFIF header and the image
// summary, alone and as the reader fills them from JPEG, PNG, TIFF and
// Photoshop files (TIFFs from GraphicsMagick beside exiftool).
#include "ExternalTools.h"
#include "metadata/ExposedMetaData.h"
#include "metadata/MetadataErrors.h"
#include "metadata/MetadataFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace MetadataFixtures;

namespace {
const QByteArray kAdobe = QByteArray("Adobe\x00\x64\x80\x00\x00\x00\x01", 12);
}

TEST(DCTProfileObject, DecodesSignedWordsAndKeepsTheSegment)
{
    DCTProfileObject fresh;
    EXPECT_EQ(fresh.asRawData(), "");
    fresh.fromRawData(QByteArray());
    EXPECT_EQ(fresh.Kind, "");

    struct Case {
        QByteArray data;
        const char* kind;
        qint64 version, encoder, flags, transform;
    } cases[] = {
        {kAdobe, "Adobe", 100, -32768, 0, 1},
        {QByteArray("Adobe\x00\x65\x00\x00\x00\x03\x02", 12), "Adobe", 101, 0, 3, 2},
        {kAdobe + QByteArray("\xAB\xCD", 2), "Adobe", 100, -32768, 0, 1},
        {QByteArray("Ducky\xFF\xFF\x7F\xFF\x80\x01\xFF", 12), "Ducky", -1, 32767, -32767, 255},
    };
    for (const Case& c : cases) {
        DCTProfileObject dct;
        dct.fromRawData(c.data);
        EXPECT_EQ(dct.Kind, c.kind);
        EXPECT_EQ(dct.Version, c.version);
        EXPECT_EQ(dct.EncoderUsed, c.encoder);
        EXPECT_EQ(dct.Flags, c.flags);
        EXPECT_EQ(dct.ColorTransformationCode, c.transform);
        EXPECT_EQ(dct.asRawData(), c.data) << "every byte comes back";
        dct.Version = 7;
        EXPECT_EQ(dct.asRawData(), c.data) << "the fields are never encoded again";
        dct.fromRawData(QByteArray());
        EXPECT_EQ(dct.Version, 7) << "empty data changes nothing";
    }

    DCTProfileObject shortOne;
    EXPECT_THROW(shortOne.fromRawData(kAdobe.left(8)), OutOfBoundsException);
    EXPECT_EQ(shortOne.Kind, "Adobe");
    EXPECT_EQ(shortOne.Version, 100);
    EXPECT_EQ(shortOne.EncoderUsed, 0);
    EXPECT_EQ(shortOne.asRawData(), "") << "the segment is kept only when all fields were read";
}

TEST(DCTProfileObject, TheReaderDecodesEveryApp14AndWritesItBack)
{
    ExposedMetaData foreign;
    foreign.ReadBuffer(jpeg({segment(0xEE, QByteArray("Other\0\1\0\2\0\3\4tail", 16))}));
    ASSERT_TRUE(foreign.DCT);
    EXPECT_EQ(foreign.DCT->Kind, "Other");
    EXPECT_EQ(foreign.DCT->Flags, 3);
    EXPECT_EQ(foreign.DCT->asRawData().size(), 16);

    ExposedMetaData cut;
    EXPECT_THROW(cut.ReadBuffer(jpeg({segment(0xEE, "Adobe\0\1")})), OutOfBoundsException)
        << "a segment too short for its fields ends the reading";

    QTemporaryDir dir;
    const QString file = dir.filePath("app14.jpg");
    ASSERT_TRUE(writeFile(file, jpeg({segment(0xEE, kAdobe + "++")})));
    ExposedMetaData meta;
    meta.ReadFile(file, false);
    ASSERT_TRUE(meta.DCT);
    meta.WriteTo(file, 1, QByteArray());
    EXPECT_TRUE(readFile(file).contains(QByteArray("\xFF\xEE\x00\x10", 4) + kAdobe + "++"));
}

TEST(JFIFDataObject, NamesItsUnits)
{
    JFIFDataObject jfif;
    const std::pair<int, const char*> units[] = {
        {0, "no units"}, {1, "dpi (Dots Per Inch)"}, {2, "dpc (Dots per Centimeter)"}, {3, ""}};
    for (const auto& [code, text] : units) {
        jfif.units = code;
        EXPECT_EQ(jfif.unitsText(), text);
    }
    ExposedMetaData meta;
    QByteArray second = jfifSegment(1, 300, 300);
    second[16] = char(200); // thumbnail width
    second[17] = char(150);
    meta.ReadBuffer(jpeg({jfifSegment(2, 118, 118), second}));
    ASSERT_TRUE(meta.JFIFData);
    EXPECT_EQ(meta.JFIFData->Version, 1);
    EXPECT_EQ(meta.JFIFData->units, 1) << "the last header read";
    EXPECT_EQ(meta.JFIFData->Xdensity, 300);
    EXPECT_EQ(meta.JFIFData->Xthumbnail, 200);
    EXPECT_EQ(meta.JFIFData->Ythumbnail, 150);
}

TEST(ImageSummaryObject, WorksOutAspectRatioMegapixelsAndGreyness)
{
    struct Case {
        qint64 width, height;
        const char* ratio;
        double megapixel;
    } cases[] = {
        {600, 400, "3:2", 0.24},   {400, 600, "2:3", 0.24},    {400, 300, "4:3", 0.12},   {192, 108, "16:9", 0.020736},
        {108, 192, "9:16", 0.020736}, {300, 300, "1:1", 0.09}, {10, 5, "1:1", 0.00005},   {100, 99, "100:99", 0.0099},
        {700, 0, "7:1", 0},
    };
    for (const Case& c : cases) {
        ImageSummaryObject summary;
        summary.Width = c.width;
        summary.Height = c.height;
        EXPECT_EQ(summary.AspectRatio(), c.ratio) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(summary.Megapixel(), c.megapixel);
    }
    ImageSummaryObject empty;
    EXPECT_FALSE(empty.AspectRatio().isEmpty()) << "zero sides give a text";
    EXPECT_EQ(empty.Megapixel(), 0);
    empty.Width = std::numeric_limits<qint64>::max();
    empty.Height = 4;
    EXPECT_GT(empty.Megapixel(), 1e13) << "no overflow";
    EXPECT_FALSE(empty.AspectRatio().isEmpty());

    ImageSummaryObject grey;
    EXPECT_FALSE(grey.isGreyScale());
    grey.ColorSpace = ImageSummaryObject::ColorSpaceRGB();
    grey.setGreyScale(true);
    EXPECT_EQ(grey.ColorSpace, "Grayscale");
    grey.setGreyScale(false);
    EXPECT_EQ(grey.ColorSpace, "Grayscale");
    grey.ColorSpace = "GRAYSCALE";
    EXPECT_TRUE(grey.isGreyScale());

    const QStringList texts = {ImageSummaryObject::ColorSpaceBlackWhite(""), ImageSummaryObject::ColorSpaceCMYK(""),
                               ImageSummaryObject::ColorSpaceDuotone(""), ImageSummaryObject::ColorSpaceGrayScale(""),
                               ImageSummaryObject::ColorSpaceIndexed(""), ImageSummaryObject::ColorSpaceLab(""),
                               ImageSummaryObject::ColorSpaceMultichannel(""), ImageSummaryObject::ColorSpaceRGB(""),
                               ImageSummaryObject::ColorSpaceUnknown("")};
    EXPECT_EQ(texts, QStringList({"Black & White", "CMYK", "Duotone", "Grayscale", "Indexed Color", "Lab", "Multichannel",
                                  "RGB", "Unknown"}));
}

TEST(ImageSummaryObject, FilledFromJpegPngAndPhotoshopHeaders)
{
    ExposedMetaData png;
    png.ReadBuffer(MetadataFixtures::png({pngChunk("IHDR", be32(640) + be32(480) + QByteArray("\x08\x06\0\0\0", 5))}));
    EXPECT_EQ(png.ImageSummary->FileFormat, "PNG");
    EXPECT_EQ(png.ImageSummary->ColorSpace, "RGB");
    EXPECT_EQ(png.ImageSummary->Depth, 8);
    EXPECT_EQ(png.ImageSummary->DPI, 0);
    EXPECT_EQ(png.ImageSummary->AspectRatio(), "4:3");

    ExposedMetaData grey;
    grey.ReadBuffer(MetadataFixtures::png({pngChunk("IHDR", be32(6) + be32(4) + QByteArray("\x10\x04\0\0\0", 5))}));
    EXPECT_TRUE(grey.ImageSummary->isGreyScale());
    EXPECT_EQ(grey.ImageSummary->Depth, 16);

    ExposedMetaData jpegMeta;
    jpegMeta.ReadBuffer(jpeg({jfifSegment(1, 240, 240)}, 1920, 1080, 1));
    EXPECT_EQ(jpegMeta.ImageSummary->AspectRatio(), "16:9");
    EXPECT_EQ(jpegMeta.ImageSummary->ColorSpace, "Grayscale");
    EXPECT_EQ(jpegMeta.ImageSummary->DPI, 240) << "from the JFIF density";

    const std::pair<int, const char*> modes[] = {{0, "Black & White"}, {2, "Indexed Color"}, {7, "Multichannel"},
                                                 {8, "Duotone"},       {9, "Lab"},           {5, "Unknown"}};
    for (const auto& [mode, text] : modes) {
        ExposedMetaData psd;
        psd.ReadBuffer(MetadataFixtures::psd(QByteArray(), mode));
        EXPECT_EQ(psd.ImageSummary->ColorSpace, text) << mode;
        EXPECT_EQ(psd.ImageSummary->FileFormat, "Photoshop");
        EXPECT_DOUBLE_EQ(psd.ImageSummary->Megapixel(), 0.3072);
    }
}

// TIFFs written by GraphicsMagick in inches and in centimetres, in colour,
// grey and black and white, read by us and by exiftool.
TEST(ImageSummaryObject, FilledFromGraphicsMagickTiffsAsExiftoolReadsThem)
{
    const QString absent = ExternalTools::missing({"gm", "exiftool"});
    if (!absent.isEmpty())
        GTEST_SKIP() << "not installed: " << absent.toStdString();
    QTemporaryDir dir;
    struct Case {
        QStringList options;
        const char* colourSpace;
        qint64 depth, dpi;
    } cases[] = {
        {{"-type", "TrueColor", "-depth", "8", "-units", "PixelsPerInch", "-density", "300x300"}, "RGB", 8, 300},
        {{"-type", "TrueColor", "-depth", "8", "-units", "PixelsPerCentimeter", "-density", "118.11x118.11"}, "RGB", 8, 299},
        {{"-type", "Palette", "-depth", "8", "-units", "PixelsPerInch", "-density", "96x96"}, "RGB Palette Color", 8, 96},
        {{"-colorspace", "Gray", "-depth", "8", "-units", "PixelsPerInch", "-density", "72x72"}, "Grayscale", 8, 72},
        {{"-monochrome", "-units", "PixelsPerInch", "-density", "600x600"}, "Black & White", 1, 600},
        {{"-type", "TrueColor", "-depth", "16", "-units", "PixelsPerInch", "-density", "150x150"}, "RGB", 16, 150},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString file = dir.filePath(QStringLiteral("gm%1.tif").arg(n++));
        SCOPED_TRACE(c.options.join(' ').toStdString());
        ExternalTools::run("gm", QStringList{"convert", "-size", "96x64", "gradient:red-blue"} + c.options + QStringList{file});
        ASSERT_TRUE(QFileInfo::exists(file));
        ExposedMetaData meta;
        meta.ReadFile(file, false);
        const QJsonObject oracle =
            QJsonDocument::fromJson(ExternalTools::run("exiftool", {"-j", "-n", "-G1", file})).array().first().toObject();
        const ImageSummaryObject& s = *meta.ImageSummary;
        EXPECT_EQ(s.FileFormat, "TIFF");
        EXPECT_EQ(s.Width, oracle["IFD0:ImageWidth"].toInt());
        EXPECT_EQ(s.Height, oracle["IFD0:ImageHeight"].toInt());
        EXPECT_EQ(s.Width, 96);
        EXPECT_EQ(s.Depth, c.depth);
        EXPECT_EQ(s.ColorSpace, c.colourSpace);
        EXPECT_EQ(s.DPI, c.dpi);
        EXPECT_EQ(s.AspectRatio(), "3:2");
        EXPECT_EQ(meta.TIFFData->ResolutionUnit(), oracle["IFD0:ResolutionUnit"].toInt());
        EXPECT_EQ(meta.TIFFData->PhotometricInterpretation(), oracle["IFD0:PhotometricInterpretation"].toInt());
    }
}
