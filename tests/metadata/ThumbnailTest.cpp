// The embedded thumbnail: read lazily from the thumbnail directory's place
// in the file, or handed over by a Photoshop resource; decoded, replaced,
// and bounded by what the file holds. Real files beside exiftool.
#include "ExternalTools.h"
#include "metadata/ExposedMetaData.h"
#include "metadata/MetadataFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace MetadataFixtures;

namespace {

QByteArray jpegOf(const QImage& picture, int quality = 95)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(picture);
    return buffer.data();
}

QImage solid(QColor colour, int width = 16, int height = 8)
{
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(colour);
    return picture;
}

// A holder located at `offset` (from a TIFF header at `header`) for `length`.
std::shared_ptr<ThumbnailHolder> located(const QString& file, qint64 header, double offset, double length)
{
    auto holder = std::make_shared<ThumbnailHolder>();
    holder->myFile = file;
    holder->TIFFHeaderOffSet = header;
    holder->TIFFData = std::make_shared<TIFFDataObject>();
    holder->TIFFData->setJPEGInterchangeFormat(offset);
    holder->TIFFData->setJPEGInterchangeFormatLength(length);
    return holder;
}

bool near(QRgb pixel, int red, int green, int blue)
{
    return std::abs(qRed(pixel) - red) < 12 && std::abs(qGreen(pixel) - green) < 12 && std::abs(qBlue(pixel) - blue) < 12;
}

} // namespace

TEST(ThumbnailHolder, ReadsTheLocatedBytesOnceAndNoFurtherThanTheFile)
{
    ThumbnailHolder empty;
    EXPECT_EQ(empty.PictureData(), "");
    EXPECT_TRUE(empty.PIcture().isNull());
    EXPECT_EQ(empty.Format(), 0);

    QTemporaryDir dir;
    const QString file = dir.filePath("image.bin");
    QByteArray bytes(5000, 'x');
    bytes.replace(4012, 6, "THUMB!");
    ASSERT_TRUE(writeFile(file, bytes));

    auto holder = located(file, 12, 4000, 6);
    EXPECT_EQ(holder->PictureData(), "THUMB!") << "offset plus the TIFF header's place";
    ASSERT_TRUE(writeFile(file, QByteArray(5000, 'y')));
    EXPECT_EQ(holder->PictureData(), "THUMB!") << "kept after the first read";

    struct Case {
        qint64 header;
        double offset, length;
        QByteArray expected;
    } cases[] = {
        {0, 0, 6, ""},
        {0, 4000, 0, ""},
        {0, -10, 6, ""},
        {-4001, 4000, 6, ""},
        {0, 4998, 1000, "yy"},
        {0, 5000, 6, ""},
        {0, 9e18, 6, ""},
        {std::numeric_limits<qint64>::max() - 5, 4000, 6, ""},
        {0, 1, double(std::numeric_limits<quint32>::max()), QByteArray(4999, 'y')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(located(file, c.header, c.offset, c.length)->PictureData(), c.expected)
            << c.header << " " << c.offset << " " << c.length;
    }
    EXPECT_EQ(located(dir.filePath("gone.jpg"), 0, 10, 10)->PictureData(), "");
    auto absentTags = std::make_shared<ThumbnailHolder>();
    absentTags->myFile = file;
    absentTags->TIFFData = std::make_shared<TIFFDataObject>();
    EXPECT_EQ(absentTags->PictureData(), "");
}

TEST(ThumbnailHolder, DecodesReplacesAndFixesPhotoshop4Colours)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("image.bin");
    const QByteArray red = jpegOf(solid(QColor(220, 30, 20)));
    ASSERT_TRUE(writeFile(file, QByteArray(100, '\0') + red));

    // A located picture is decoded without keeping its bytes.
    auto holder = located(file, 0, 100, double(red.size()));
    const QImage decoded = holder->PIcture();
    ASSERT_FALSE(decoded.isNull());
    EXPECT_TRUE(near(decoded.pixel(3, 3), 220, 30, 20));
    const QByteArray blue = jpegOf(solid(QColor(20, 30, 220)));
    ASSERT_TRUE(writeFile(file, QByteArray(100, '\0') + blue));
    EXPECT_EQ(holder->PictureData(), blue.left(red.size())) << "the bytes are read from the file afterwards";

    ThumbnailHolder photoshop;
    photoshop.setPictureData(red);
    photoshop.PhotoShop4Thumbnail = true;
    EXPECT_TRUE(near(photoshop.PIcture().pixel(3, 3), 20, 30, 220)) << "red and blue exchanged";
    EXPECT_EQ(photoshop.PictureData(), red) << "the bytes stay as they are";

    ThumbnailHolder garbage;
    garbage.setPictureData("no picture");
    garbage.PhotoShop4Thumbnail = true;
    EXPECT_TRUE(garbage.PIcture().isNull());

    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.setPixel(0, 0, qRgba(200, 100, 50, 10));
    const QImage swapped = ThumbnailHolder().FixPhotoShop4Preview(pixel);
    EXPECT_EQ(swapped.pixel(0, 0), qRgb(50, 100, 200));
    EXPECT_EQ(pixel.pixel(0, 0), qRgba(200, 100, 50, 10)) << "the source is not changed";

    // Setting a picture after a read: the new one, encoded, no exchange.
    photoshop.setPIcture(solid(QColor(10, 200, 10), 20, 10));
    EXPECT_FALSE(photoshop.TIFFData);
    EXPECT_FALSE(photoshop.PhotoShop4Thumbnail);
    EXPECT_TRUE(photoshop.PictureData().startsWith("\xFF\xD8"));
    EXPECT_EQ(photoshop.PIcture().size(), QSize(20, 10));
    EXPECT_TRUE(near(photoshop.PIcture().pixel(5, 5), 10, 200, 10));
    holder->setPIcture(QImage());
    EXPECT_EQ(holder->PictureData(), "");
    EXPECT_TRUE(holder->PIcture().isNull());
    EXPECT_FALSE(holder->TIFFData);
}

TEST(ThumbnailHolder, PhotoshopResourcesHandOverTheirJpeg)
{
    const QByteArray red = jpegOf(solid(QColor(220, 30, 20)));
    const QByteArray header(28, '\0');
    for (const quint16 id : {0x0409, 0x040C}) {
        ExposedMetaData meta;
        meta.ReadBuffer(psd(photoshopResource(id, header + red)));
        ASSERT_TRUE(meta.Thumbnail);
        EXPECT_EQ(meta.Thumbnail->PictureData(), red);
        EXPECT_EQ(meta.Thumbnail->PhotoShop4Thumbnail, id == 0x0409);
        const QRgb pixel = meta.Thumbnail->PIcture().pixel(2, 2);
        EXPECT_TRUE(id == 0x0409 ? near(pixel, 20, 30, 220) : near(pixel, 220, 30, 20)) << id;
    }
    ExposedMetaData cut;
    cut.ReadBuffer(psd(photoshopResource(0x040C, QByteArray(10, '\0'))));
    ASSERT_TRUE(cut.Thumbnail);
    EXPECT_EQ(cut.Thumbnail->PictureData(), "") << "a resource shorter than its header";
}

// Camera JPEGs (goexif's samples) and a JPEG given a Photoshop thumbnail by
// exiftool: the same bytes as exiftool extracts.
TEST(ThumbnailHolder, GivesTheBytesExiftoolExtracts)
{
    const QString absent = ExternalTools::missing({"exiftool"});
    if (!absent.isEmpty())
        GTEST_SKIP() << "not installed: " << absent.toStdString();
    const QDir samples("/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples");
    QTemporaryDir extracted;
    // One exiftool run writes every sample's thumbnail as <name>.thumb.
    ExternalTools::run("exiftool", {"-q", "-q", "-b", "-ThumbnailImage", "-ext", "jpg", "-w",
                                    extracted.path() + "/%f.thumb", samples.path()});
    int compared = 0;
    for (const QString& name : samples.entryList({"*.jpg"}, QDir::Files)) {
        const QString file = samples.filePath(name);
        const QByteArray expected = readFile(extracted.filePath(QFileInfo(name).completeBaseName() + ".thumb"));
        if (expected.isEmpty())
            continue;
        ExposedMetaData meta;
        meta.ReadFile(file, false);
        ASSERT_TRUE(meta.Thumbnail) << name.toStdString();
        EXPECT_EQ(meta.Thumbnail->PictureData(), expected) << name.toStdString();
        EXPECT_FALSE(meta.Thumbnail->PIcture().isNull()) << name.toStdString();
        ++compared;
    }
    if (samples.exists()) {
        EXPECT_GT(compared, 0);
    }

    QTemporaryDir dir;
    const QString thumb = dir.filePath("thumb.jpg");
    const QString file = dir.filePath("photo.jpg");
    ASSERT_TRUE(writeFile(thumb, jpegOf(solid(QColor(220, 30, 20)))));
    ASSERT_TRUE(writeFile(file, jpegOf(solid(QColor(0, 0, 0), 64, 48))));
    ExternalTools::run("exiftool", {"-q", "-overwrite_original", "-PhotoshopThumbnail<=" + thumb, file});
    const QByteArray expected = ExternalTools::run("exiftool", {"-b", "-PhotoshopThumbnail", file});
    ASSERT_FALSE(expected.isEmpty());
    ExposedMetaData meta;
    meta.ReadFile(file, false);
    ASSERT_TRUE(meta.Thumbnail);
    EXPECT_EQ(meta.Thumbnail->PictureData(), expected);
    EXPECT_FALSE(meta.Thumbnail->PhotoShop4Thumbnail);
    EXPECT_TRUE(near(meta.Thumbnail->PIcture().pixel(2, 2), 220, 30, 20));
}
