// A photo is known by the frame the album recorded of it (its upright pixel
// size, and whether its file stored it on its side), never by the times of
// its file or of the album's: after any save, copy or backup of the album a
// file of another frame is another picture, laid out where the design has
// the photo, and a file of the recorded frame is the photo whatever its tag.
// The albums are written here; the photos are JPEG files made at test time.
#include "ProjectFixtures.h"
#include "../imaging/JpegFixtures.h"

#include "model/DesignAsRead.h"
#include "model/OpenAlbum.h"
#include "model/ZeelGroup.h"
#include "prefs/PreferenceValues.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

using namespace ProjectFixtures;

namespace {

constexpr double kGroupWidth = 800;

// Four photos, two upright and two stored on their side, each cropped 4:3:
// a 2|2 group 800 wide is then 600 high.
struct Photo {
    QString name;
    QSize upright;
    int orientation;
    QSize stored() const { return orientation >= 5 ? upright.transposed() : upright; }
};

const Photo kPhotos[] = {
    {QStringLiteral("a.jpg"), QSize(900, 600), 1},
    {QStringLiteral("b.jpg"), QSize(600, 900), 6},
    {QStringLiteral("c.jpg"), QSize(600, 900), 1},
    {QStringLiteral("d.jpg"), QSize(900, 600), 8},
};

QImage pictureOf(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv(seed * 47 % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv(seed * 91 % 360, 160, 90));
    painter.fillRect(image.rect(), gradient);
    return image;
}

QSizeF basisOf(QSize stored)
{
    return stored.width() >= stored.height()
               ? QSizeF(1280, std::round(1280.0 * stored.height() / stored.width()))
               : QSizeF(std::round(1280.0 * stored.width() / stored.height()), 1280);
}

// The 4:3 crop of the upright photo, in the middle, as fractions.
QRectF fractionsOf(QSize upright)
{
    if (upright.width() >= upright.height()) {
        const double width = upright.height() * 4.0 / 3 / upright.width();
        return QRectF((1 - width) / 2, 0, width, 1);
    }
    const double height = upright.width() * 3.0 / 4 / upright.height();
    return QRectF(0, (1 - height) / 2, 1, height);
}

class RecordedFrame : public ::testing::Test {
protected:
    QString pathOf(const Photo& photo) const { return dir.filePath(photo.name); }

    void writePhotos()
    {
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(JpegFixtures::writeFile(
                pathOf(kPhotos[i]), JpegFixtures::orientedJpeg(pictureOf(kPhotos[i].upright, i), kPhotos[i].orientation)));
    }

    // The album of the four photos; each layer carries `frames[i]` as its
    // recorded frame where given.
    QByteArray albumXml(const QStringList& frames = {}, int photos = 4) const
    {
        QString layers;
        for (int i = 0; i < photos; ++i) {
            const Photo& photo = kPhotos[i];
            const QSizeF basis = basisOf(photo.stored());
            const QRectF f = fractionsOf(photo.upright);
            const QString frame = i < frames.size() && !frames[i].isNull()
                                      ? QStringLiteral(" uprightFrame=\"%1\"").arg(frames[i])
                                      : QString();
            layers += QStringLiteral("<layer pictureCropHeight=\"%1\" pictureCropLeft=\"%2\" pictureCropTop=\"%3\" "
                                     "pictureCropWidth=\"%4\" zoomValue=\"100\" pictureImagePath=\"%5\"%6/>")
                          .arg(f.height() * basis.height(), 0, 'g', 17)
                          .arg(f.left() * basis.width(), 0, 'g', 17)
                          .arg(f.top() * basis.height(), 0, 'g', 17)
                          .arg(f.width() * basis.width(), 0, 'g', 17)
                          .arg(pathOf(photo), frame);
        }
        return QStringLiteral("<?xml version=\"1.0\"?><root><album width=\"3000\" height=\"1500\" trim=\"0\" "
                              "units=\"inches\" dpi=\"100\" appVersion=\"500\"><spread name=\"Spread 1\" order=\"0\" "
                              "bgColor=\"255,255,255\"><zeelgroup border=\"0\" height=\"600\" isCentered=\"false\" "
                              "isCenteredOnSpread=\"false\" persistMaxPage=\"false\" persistMaxSpread=\"false\" "
                              "drawMaxVert=\"false\" transparentMargin=\"false\" layoutCode=\"%3\" left=\"100\" "
                              "margin=\"0\" marginColor=\"255,255,255\" roundedCorner=\"0\" spreadIndex=\"0\" "
                              "top=\"100\" UniqueId=\"g\" width=\"%1\" strokeColor=\"0,0,0\" strokeWidth=\"0\" "
                              "insideStrokeWidth=\"0\" overallTransparency=\"0\">%2</zeelgroup></spread></album></root>")
            .arg(kGroupWidth)
            .arg(layers, photos == 4 ? QStringLiteral("2|2") : QStringLiteral("1"))
            .toUtf8();
    }

    // Every photo's frame as the program records it.
    static QStringList recordedFrames()
    {
        QStringList frames;
        for (const Photo& photo : kPhotos)
            frames << QStringLiteral("%1x%2%3")
                          .arg(photo.upright.width())
                          .arg(photo.upright.height())
                          .arg(photo.orientation >= 5 ? QStringLiteral(" sideways") : QString());
        return frames;
    }

    std::unique_ptr<FolvaneProject> read(const QByteArray& xml, const QString& name = QStringLiteral("Album.Folvane"))
    {
        auto album = readXml(dir, xml, true, name);
        EXPECT_TRUE(album->lastReadError.isEmpty()) << album->lastReadError.toStdString();
        return album;
    }

    static ZeelGroup& groupOf(FolvaneProject& album) { return *album.Spreads.at(0)->ZeelGroups.at(0); }

    // The cells the group lays its photos out in at its own size, in
    // layer order.
    static QList<QSizeF> cellsOf(FolvaneProject& album)
    {
        ZeelGroup& group = groupOf(album);
        const QHash<const Layer*, QSizeF> cells = group.printCells(std::lround(group.width()), std::lround(group.height()));
        QList<QSizeF> list;
        for (const LayerPtr& item : group.baseLayer->sublayers)
            list << cells.value(item.get());
        return list;
    }

    static void expectCellsAlike(const QList<QSizeF>& cells, const QList<QSizeF>& expected)
    {
        ASSERT_EQ(cells.size(), expected.size());
        for (qsizetype i = 0; i < cells.size(); ++i) {
            EXPECT_NEAR(cells[i].width(), expected[i].width(), 0.01) << "photo " << i;
            EXPECT_NEAR(cells[i].height(), expected[i].height(), 0.01) << "photo " << i;
        }
    }

    // Writes another picture under the photo's name, its file's time set an
    // hour before the album's (as after a save or a copy of the album).
    void replace(const Photo& photo, QSize upright, int orientation, int seed, const QString& album)
    {
        ASSERT_TRUE(JpegFixtures::writeFile(pathOf(photo), JpegFixtures::orientedJpeg(pictureOf(upright, seed), orientation)));
        QFile file(pathOf(photo));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QFileInfo(album).lastModified().addSecs(-3600), QFileDevice::FileModificationTime));
    }

    QTemporaryDir dir;
    ScriptedAnswers answers;
    const OpenAlbum::StandIn size{OpenAlbum::Size{3000, 1500, 0, 100}};
};

// The record is read by its name in the forms the program writes and
// written back as held; a file without it (or with a value of another form)
// reads and lays out without one, and writes the bytes it would write with
// nothing laid out: neither a read nor a layout invents a record.
TEST_F(RecordedFrame, IsReadByNameWrittenAsHeldAndNeverInventedByAReadOrALayout)
{
    ASSERT_NO_FATAL_FAILURE(writePhotos());
    QStringList frames = recordedFrames();
    frames[2] = QString(); // none for the third photo
    auto album = read(albumXml(frames));
    const QByteArray written = album->MapProjectToXML();
    for (int i = 0; i < 4; ++i) {
        const QString attribute = QStringLiteral("uprightFrame=\"%1\"").arg(frames[i]);
        EXPECT_EQ(QString::fromUtf8(written).contains(attribute), i != 2) << attribute.toStdString();
    }
    EXPECT_EQ(QString::fromUtf8(written).count(QStringLiteral("uprightFrame=")), 3);
    DesignAsRead::workOut(*album, FolvaneProject::settingsNow());
    cellsOf(*album);
    EXPECT_EQ(album->MapProjectToXML(), written) << "laying the group out changed what the file holds";

    // Nor is a frame no photo the program opens could have: its file would
    // claim more pixels than any is allowed to.
    for (const char* other : {"900x", "x600", "-900x600", "900x600 turned", "900 x 600", "9O0x600", "0x600",
                              "900x600x1", "+900x600", "900x600sideways", "1x2147483647 sideways",
                              "16385x16384", "268435457x1", "99999999999x1"}) {
        SCOPED_TRACE(other);
        auto odd = read(albumXml({QString::fromLatin1(other)}), QStringLiteral("Odd.Folvane"));
        EXPECT_FALSE(groupOf(*odd).baseLayer->sublayers.at(0)->recordedFrame());
        EXPECT_FALSE(QString::fromUtf8(odd->MapProjectToXML()).contains(QStringLiteral("uprightFrame")));
    }
    // The largest frame a file may claim is a record like any other.
    for (const char* largest : {"16384x16384", "1x268435456 sideways"}) {
        SCOPED_TRACE(largest);
        auto large = read(albumXml({QString::fromLatin1(largest)}), QStringLiteral("Large.Folvane"));
        EXPECT_TRUE(groupOf(*large).baseLayer->sublayers.at(0)->recordedFrame());
        EXPECT_TRUE(QString::fromUtf8(large->MapProjectToXML())
                        .contains(QStringLiteral("uprightFrame=\"%1\"").arg(QString::fromLatin1(largest))));
    }
}

// A command that writes a photo's crop records the frame the crop is on; an
// undo state copied before keeps the album as it was, without one.
TEST_F(RecordedFrame, ACommandsCropRecordsTheFrameItIsOnAndACopyKeepsWhatItsSourceHeld)
{
    ASSERT_NO_FATAL_FAILURE(writePhotos());
    auto album = read(albumXml());
    const LayerPtr turned = groupOf(*album).baseLayer->sublayers.at(1);
    const LayerPtr before = Layer::create(turned);
    EXPECT_FALSE(turned->recordedFrame());
    turned->setCropToFrame(QSizeF(300, 400));
    ASSERT_TRUE(turned->recordedFrame());
    EXPECT_EQ(turned->recordedFrame()->upright(), QSize(600, 900));
    EXPECT_TRUE(turned->recordedFrame()->sideways);
    EXPECT_FALSE(before->recordedFrame());
    EXPECT_TRUE(Layer::create(turned)->recordedFrame());
    const QString written = QString::fromUtf8(album->MapProjectToXML());
    EXPECT_TRUE(written.contains(QStringLiteral("uprightFrame=\"600x900 sideways\""))) << written.toStdString();
    EXPECT_EQ(written.count(QStringLiteral("uprightFrame=")), 1);
}

// One, two or three photos of the group replaced by square pictures whose
// files are older than the album (the album saved or copied since): each is
// another picture, named as found at the read, laid out where the design has
// the photo with its crop kept, and the group lays out as with every photo.
TEST_F(RecordedFrame, PhotosOfAnotherFrameThanRecordedAreOtherPicturesHoweverManyChanged)
{
    for (int replaced = 1; replaced <= 3; ++replaced) {
        SCOPED_TRACE(std::to_string(replaced) + " replaced");
        ASSERT_NO_FATAL_FAILURE(writePhotos());
        const QByteArray xml = albumXml(recordedFrames());
        auto whole = read(xml);
        const QList<QSizeF> expected = cellsOf(*whole);
        const QString file = dir.filePath(QStringLiteral("Album.Folvane"));
        for (int i = 0; i < replaced; ++i)
            ASSERT_NO_FATAL_FAILURE(replace(kPhotos[i], QSize(500, 500), 1, 70 + i, file));

        auto album = read(xml);
        expectCellsAlike(cellsOf(*album), expected);
        const LayerList& items = groupOf(*album).baseLayer->sublayers;
        const LayerList& originals = groupOf(*whole).baseLayer->sublayers;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("photo " + std::to_string(i));
            EXPECT_EQ(items[i]->shownInStoredCell(), i < replaced);
            EXPECT_FALSE(items[i]->changedSinceMeasured()) << "named as saved over while open";
            EXPECT_EQ(items[i]->crop(), originals[i]->crop());
        }
        EXPECT_EQ(album->MapProjectToXML(), whole->MapProjectToXML()) << "the file the album writes changed";
    }
}

// A photo alone in its group is replaced: a group of one holds with any
// picture, so only the record tells; the photo is named, laid out at the
// shape its crop has on the recorded frame, and keeps its crop and zoom.
TEST_F(RecordedFrame, APhotoAloneInItsGroupReplacedIsToldByItsRecordAlone)
{
    ASSERT_NO_FATAL_FAILURE(writePhotos());
    const QByteArray xml = albumXml(recordedFrames(), 1);
    const QByteArray whole = read(xml)->MapProjectToXML();
    const QString file = dir.filePath(QStringLiteral("Album.Folvane"));
    ASSERT_NO_FATAL_FAILURE(replace(kPhotos[0], QSize(500, 500), 1, 70, file));
    auto album = read(xml);
    const LayerPtr photo = groupOf(*album).baseLayer->sublayers.at(0);
    expectCellsAlike(cellsOf(*album), {QSizeF(800, 600)});
    EXPECT_TRUE(photo->shownInStoredCell());
    EXPECT_FALSE(photo->changedSinceMeasured());
    EXPECT_EQ(photo->zoomToWrite(), 100);
    EXPECT_EQ(QString::fromUtf8(album->MapProjectToXML()), QString::fromUtf8(whole));
}

// A turned photo whose pixels another program turned upright and whose tag
// it cleared (orientation 6 to 1, the upright picture the same), its file
// and every other touched: it is the photo, its crop stands for the same
// part of it, nothing is taken for another picture, with a record and
// without one (the group as stored and the frames tell it then).
TEST_F(RecordedFrame, APhotoTurnedLosslesslyKeepsItsCropWithOrWithoutARecord)
{
    for (const bool recorded : {true, false}) {
        SCOPED_TRACE(recorded ? "recorded" : "not recorded");
        ASSERT_NO_FATAL_FAILURE(writePhotos());
        const QByteArray xml = recorded ? albumXml(recordedFrames()) : albumXml();
        auto whole = read(xml, QStringLiteral("Whole.Folvane"));
        const QList<QSizeF> expected = cellsOf(*whole);
        const std::optional<QRectF> part = groupOf(*whole).baseLayer->sublayers.at(1)->cropStandsFor();
        ASSERT_TRUE(part);

        ASSERT_TRUE(JpegFixtures::writeFile(pathOf(kPhotos[1]),
                                            JpegFixtures::orientedJpeg(pictureOf(kPhotos[1].upright, 1), 1)));
        for (const Photo& photo : kPhotos) {
            QFile touched(pathOf(photo));
            ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
            ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
        }
        auto album = read(xml);
        expectCellsAlike(cellsOf(*album), expected);
        const LayerList& items = groupOf(*album).baseLayer->sublayers;
        for (const LayerPtr& item : items)
            EXPECT_FALSE(item->shownInStoredCell()) << item->ImagePath.toStdString();
        const std::optional<QRectF> now = items.at(1)->cropStandsFor();
        ASSERT_TRUE(now);
        EXPECT_NEAR(now->left(), part->left(), 1e-9);
        EXPECT_NEAR(now->top(), part->top(), 1e-9);
        EXPECT_NEAR(now->width(), part->width(), 1e-9);
        EXPECT_NEAR(now->height(), part->height(), 1e-9);
        EXPECT_EQ(items.at(1)->uprightFileSize(), QSize(600, 900));
    }
}

} // namespace
