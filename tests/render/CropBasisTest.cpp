// The crop of a photo on the 1280 basis, as project files and undo states
// keep it, for every way a camera stores a photo: the basis is the stored
// frame fitted into 1280 x 1280, the crop's fractions are of the upright
// picture. Photos stored on their side (the tags 5 to 8) have a basis of the
// other shape than their picture, so a crop's shape is never read from basis
// values directly; and a file read and written again keeps its numbers.
#include "../imaging/JpegFixtures.h"
#include "../imaging/PipelineHooks.h"

#include "model/Layer.h"
#include "model/PictureSource.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every pixel tells where it stands in the upright photo: red grows to the
// right, green downwards.
QImage gradient(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(255 * x / (width - 1), 255 * y / (height - 1), 128));
    return picture;
}

// An EXIF block whose orientation tag cannot be taken as one.
QByteArray damagedExif(bool truncated)
{
    QByteArray exif = JpegFixtures::exifBlock(6);
    if (truncated)
        return exif.left(exif.size() - 10); // cut inside the orientation entry
    // The value 6 written in the other byte order: 1536, no orientation.
    const QByteArray entry("\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00", 10);
    const qsizetype at = exif.indexOf(entry);
    EXPECT_GE(at, 0);
    exif[at + 8] = 0;
    exif[at + 9] = 6;
    return exif;
}

struct Crop {
    double left, top, width, height;
};

// The crop of record, as the project writer writes it.
Crop basisCrop(const Layer& layer)
{
    return {layer.pictureCropLeft, layer.pictureCropTop, layer.pictureCropWidth, layer.pictureCropHeight};
}

void expectSame(const Crop& seen, const Crop& expected, const std::string& what)
{
    // Exactly: a file written again must keep its numbers.
    EXPECT_EQ(seen.left, expected.left) << what;
    EXPECT_EQ(seen.top, expected.top) << what;
    EXPECT_EQ(seen.width, expected.width) << what;
    EXPECT_EQ(seen.height, expected.height) << what;
}

} // namespace

TEST(CropBasis, EveryOrientationKeepsTheStoredFrameBasisAndTheUprightFractions)
{
    QTemporaryDir dir;
    PipelineHooks pipeline;
    struct Case {
        const char* name;
        int orientation;  // the tag written, 0 for a damaged one
        bool truncatedTag; // with orientation 0: cut inside, or a wrong value
        bool sideways;
    };
    const Case cases[] = {
        {"tag 1", 1, false, false}, {"tag 2", 2, false, false},         {"tag 3", 3, false, false},
        {"tag 4", 4, false, false}, {"tag 5", 5, false, true},          {"tag 6", 6, false, true},
        {"tag 7", 7, false, true},  {"tag 8", 8, false, true},          {"damaged value", 0, false, false},
        {"cut tag", 0, true, false},
    };
    // Every file stores a frame of 300 x 200: a basis of 1280 x 853.
    const QSize stored(300, 200);
    // A crop on that basis with values no rounding gives back by chance.
    const Crop written{131.7, 90.05, 640.3, 555.25};
    const double fl = written.left / 1280, ft = written.top / 853, fw = written.width / 1280,
                 fh = written.height / 853;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize upright = c.sideways ? stored.transposed() : stored;
        const QImage photo = gradient(upright.width(), upright.height());
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".jpg"));
        const QByteArray exif = c.orientation ? JpegFixtures::exifBlock(c.orientation) : damagedExif(c.truncatedTag);
        const QImage storedPicture = c.orientation ? JpegFixtures::storedForOrientation(photo, c.orientation) : photo;
        ASSERT_TRUE(JpegFixtures::writeFile(path, JpegFixtures::withMarkers(JpegFixtures::encodeRgb(storedPicture),
                                                                            exif, QByteArray())));

        // As the project reader leaves it: the file's basis values, no picture.
        Layer item;
        item.ImagePath = path;
        item.pictureCropLeft = written.left;
        item.pictureCropTop = written.top;
        item.pictureCropWidth = written.width;
        item.pictureCropHeight = written.height;
        EXPECT_EQ(item.imagefilewidth(), stored.width());
        EXPECT_EQ(item.imagefileheight(), stored.height());
        EXPECT_EQ(item.uprightFileSize(), upright);

        // The crop on the upright photo, known before any picture is loaded
        // (what a print plans its decodes and lays groups out by).
        const std::optional<QRectF> onPhoto = item.cropOnUprightFile();
        ASSERT_TRUE(onPhoto);
        EXPECT_NEAR(onPhoto->left(), fl * upright.width(), 1e-9);
        EXPECT_NEAR(onPhoto->top(), ft * upright.height(), 1e-9);
        EXPECT_NEAR(onPhoto->width(), fw * upright.width(), 1e-9);
        EXPECT_NEAR(onPhoto->height(), fh * upright.height(), 1e-9);
        EXPECT_NEAR(item.cropShape().width() / item.cropShape().height(),
                    (fw * upright.width()) / (fh * upright.height()), 1e-9);
        expectSame(basisCrop(item), written, "saved before any picture");

        // The editor's picture: the cut shows the upright photo's part.
        const QImage cut = item.p();
        const QSize medium = c.sideways ? QSize(853, 1280) : QSize(1280, 853);
        EXPECT_NEAR(item.cropOnPicture().width(), fw * medium.width(), 1e-9);
        EXPECT_NEAR(item.cropOnPicture().height(), fh * medium.height(), 1e-9);
        ASSERT_FALSE(cut.isNull());
        const QColor middle = cut.pixelColor(cut.width() / 2, cut.height() / 2);
        EXPECT_NEAR(middle.red(), 255 * (fl + fw / 2), 6);
        EXPECT_NEAR(middle.green(), 255 * (ft + fh / 2), 6);
        expectSame(basisCrop(item), written, "saved after the editor showed it");

        // The print's picture, then let go as a print lets it go.
        const std::optional<LoadedPicture> full =
            PictureSource::loadJPEG(path, QStringLiteral("Full"), true, QStringLiteral("sRGB"));
        ASSERT_TRUE(full);
        item.hasChanged = true;
        item.setPwithoutshanking(full->picture);
        EXPECT_NEAR(item.cropOnPicture().width(), fw * upright.width(), 1e-9);
        item.p();
        item.freeMPmemory();
        expectSame(basisCrop(item), written, "saved after a print");

        // A crop changed by the photographer goes onto the basis by its
        // fractions of the upright picture.
        item.setPwithoutshanking(PictureSource::loadJPEG(path, QStringLiteral("Medium"), false, QStringLiteral("sRGB"))
                                     ->picture);
        item.setCropOnPicture(QRectF(0, 0, medium.width() / 2.0, medium.height() / 4.0));
        const Crop changed = basisCrop(item);
        EXPECT_NEAR(changed.left, 0, 1e-9);
        EXPECT_NEAR(changed.width, 640, 1e-9);
        EXPECT_NEAR(changed.height, 853 / 4.0, 1e-9);
    }
}
