// A photo is known by the frame the album recorded of it (its upright pixel
// size, and whether its file stored it on its side), never by the times of
// its file or of the album's: after any save, copy or backup of the album a
// file of another frame is another picture, laid out where the design has
// the photo, and a file of the recorded frame is the photo whatever its tag.
// The albums are written here; the photos are JPEG files made at test time.
#include "ProjectFixtures.h"
#include "../imaging/JpegFixtures.h"

#include "app/GuiGiveWay.h"
#include "model/DesignAsRead.h"
#include "model/ModuleUndoRedo.h"
#include "model/OpenAlbum.h"
#include "model/PictureSource.h"
#include "model/ZeelGroup.h"
#include "prefs/PreferenceValues.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScopeGuard>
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
                pathOf(kPhotos[i]), JpegFixtures::orientedJpeg(gradientPicture(kPhotos[i].upright, i), kPhotos[i].orientation)));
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

    // The cells to `slack` pixels: exact where the album records the
    // photos' frames; where it does not, a photo of unknown shape lays out
    // from its crop's rounded values, a fraction of a pixel off.
    static void expectCellsAlike(const QList<QSizeF>& cells, const QList<QSizeF>& expected, double slack = 0.01)
    {
        ASSERT_EQ(cells.size(), expected.size());
        for (qsizetype i = 0; i < cells.size(); ++i) {
            EXPECT_NEAR(cells[i].width(), expected[i].width(), slack) << "photo " << i;
            EXPECT_NEAR(cells[i].height(), expected[i].height(), slack) << "photo " << i;
        }
    }

    // Writes another picture under the photo's name, its file's time set an
    // hour before the album's (as after a save or a copy of the album).
    void replace(const Photo& photo, QSize upright, int orientation, int seed, const QString& album)
    {
        ASSERT_TRUE(JpegFixtures::writeFile(pathOf(photo), JpegFixtures::orientedJpeg(gradientPicture(upright, seed), orientation)));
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
// the photo with its crop kept, and the group lays out as with every photo;
// so too without the record, the crops the program made (as large as each
// photo allows, in its middle) telling the frames they were made on.
TEST_F(RecordedFrame, PhotosOfAnotherFrameThanRecordedAreOtherPicturesHoweverManyChanged)
{
    for (int replaced = 1; replaced <= 6; ++replaced) {
        const bool recorded = replaced <= 3;
        SCOPED_TRACE(std::to_string((replaced - 1) % 3 + 1) + " replaced" + (recorded ? "" : ", no record"));
        ASSERT_NO_FATAL_FAILURE(writePhotos());
        const QByteArray xml = recorded ? albumXml(recordedFrames()) : albumXml();
        auto whole = read(xml);
        const QList<QSizeF> expected = cellsOf(*whole);
        const QString file = dir.filePath(QStringLiteral("Album.Folvane"));
        const int count = (replaced - 1) % 3 + 1;
        for (int i = 0; i < count; ++i)
            ASSERT_NO_FATAL_FAILURE(replace(kPhotos[i], QSize(500, 500), 1, 70 + i, file));

        auto album = read(xml);
        expectCellsAlike(cellsOf(*album), expected, recorded ? 0.01 : 0.5);
        const LayerList& items = groupOf(*album).baseLayer->sublayers;
        const LayerList& originals = groupOf(*whole).baseLayer->sublayers;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("photo " + std::to_string(i));
            EXPECT_EQ(items[i]->shownInStoredCell(), i < count);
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
                                            JpegFixtures::orientedJpeg(gradientPicture(kPhotos[1].upright, 1), 1)));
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

// Without a record, the group's judging of a photo replaced by a square
// tries layouts that let the window answer; whatever the window does
// meanwhile (here: it copies the group, as an undo state or a plan of its
// pictures is made, at every answer) and whether the judging is stopped by a
// quit and begun again, every copy, and the group, lay the photos out as a
// judging never interrupted does.
TEST_F(RecordedFrame, APhotoReplacedIsJudgedAlikeWhenTheWindowAnswersMeanwhile)
{
    ASSERT_NO_FATAL_FAILURE(writePhotos());
    const QByteArray xml = albumXml();
    auto whole = read(xml, QStringLiteral("Whole.Folvane"));
    const QList<QSizeF> expected = cellsOf(*whole);
    ASSERT_NO_FATAL_FAILURE(replace(kPhotos[1], QSize(500, 500), 1, 71, dir.filePath(QStringLiteral("Whole.Folvane"))));
    const auto timing = qScopeGuard([] { GuiGiveWay::setTiming(GuiGiveWay::kFirstAfterMs, GuiGiveWay::kEveryMs); });
    GuiGiveWay::setTiming(0, 0);
    const auto cellsOfGroup = [](ZeelGroup& group) {
        const QHash<const Layer*, QSizeF> cells = group.printCells(std::lround(group.width()), std::lround(group.height()));
        QList<QSizeF> list;
        for (const LayerPtr& item : group.baseLayer->sublayers)
            list << cells.value(item.get());
        return list;
    };

    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped at the first answer, then judged again" : "copied at every answer");
        auto album = read(xml);
        ZeelGroup& group = groupOf(*album);
        QList<ZeelGroupPtr> copies;
        const bool whole = GuiGiveWay::run(
            [&] {
                copies << ZeelGroup::create(&group);
                if (stopped && copies.size() == 1)
                    GuiGiveWay::stop({});
            },
            [&] { group.settleShapesAsStored(); });
        EXPECT_EQ(whole, !stopped);
        ASSERT_FALSE(copies.isEmpty()) << "the window never answered while the group was judged";
        copies.prepend(album->Spreads.at(0)->ZeelGroups.at(0));
        for (qsizetype c = 0; c < copies.size(); ++c) {
            SCOPED_TRACE(c == 0 ? std::string("the group") : "copy " + std::to_string(c));
            expectCellsAlike(cellsOfGroup(*copies[c]), expected, 0.5);
            const LayerList& items = copies[c]->baseLayer->sublayers;
            for (qsizetype i = 0; i < items.size(); ++i)
                EXPECT_EQ(items[i]->shownInStoredCell(), i == 1) << items[i]->ImagePath.toStdString();
        }
    }
}

// The crop of zoomedPhotoAlbum(), as fractions of the upright photo: 60 %
// of its largest 4:3 crop, its left a tenth of the photo in and its top
// 15 %.
QRectF zoomedCropOf(QSize upright)
{
    const double largestWidth = std::min(1.0, upright.height() * 4.0 / 3 / upright.width());
    const double largestHeight = largestWidth * upright.width() * 3.0 / 4 / upright.height();
    return QRectF(0.1, 0.15, largestWidth * 0.6, largestHeight * 0.6);
}

// One photo alone in its group, zoomed in to 60 % and moved off the
// middle (its left a tenth of the photo in, its top 15 %), its crop made on
// a file of `upright` pixels stored as `orientation` says; the frame
// recorded or not.
QByteArray zoomedPhotoAlbum(QSize upright, int orientation, const QString& path, bool recorded)
{
    const QSize stored = orientation >= 5 ? upright.transposed() : upright;
    const QSizeF basis = basisOf(stored);
    const QRectF f = zoomedCropOf(upright);
    const QString frame = recorded ? QStringLiteral(" uprightFrame=\"%1x%2%3\"")
                                         .arg(upright.width())
                                         .arg(upright.height())
                                         .arg(orientation >= 5 ? QStringLiteral(" sideways") : QString())
                                   : QString();
    return QStringLiteral("<?xml version=\"1.0\"?><root><album width=\"3000\" height=\"1500\" trim=\"0\" "
                          "units=\"inches\" dpi=\"100\" appVersion=\"500\"><spread name=\"Spread 1\" order=\"0\" "
                          "bgColor=\"255,255,255\"><zeelgroup border=\"0\" height=\"600\" isCentered=\"false\" "
                          "isCenteredOnSpread=\"false\" persistMaxPage=\"false\" persistMaxSpread=\"false\" "
                          "drawMaxVert=\"false\" transparentMargin=\"false\" layoutCode=\"1\" left=\"100\" "
                          "margin=\"0\" marginColor=\"255,255,255\" roundedCorner=\"0\" spreadIndex=\"0\" "
                          "top=\"100\" UniqueId=\"g\" width=\"800\" strokeColor=\"0,0,0\" strokeWidth=\"0\" "
                          "insideStrokeWidth=\"0\" overallTransparency=\"0\"><layer pictureCropHeight=\"%1\" "
                          "pictureCropLeft=\"%2\" pictureCropTop=\"%3\" pictureCropWidth=\"%4\" zoomValue=\"60\" "
                          "pictureImagePath=\"%5\"%6/></zeelgroup></spread></album></root>")
        .arg(f.height() * basis.height(), 0, 'g', 17)
        .arg(f.left() * basis.width(), 0, 'g', 17)
        .arg(f.top() * basis.height(), 0, 'g', 17)
        .arg(f.width() * basis.width(), 0, 'g', 17)
        .arg(path, frame)
        .toUtf8();
}

// A photo zoomed in and moved off the middle, alone in its group, recorded
// at one size; its file then holds the same picture at another size (an
// export for proofing, or the full-size original to print from) or another
// picture. The same picture at any size is the photo: its crop covers the
// same part of it, its cell keeps its shape, a decode counts the file's own
// pixels, and a zoom then a save give the bytes they give with the
// recorded file; only another upright shape is another picture.
TEST_F(RecordedFrame, TheRecordedPictureAtAnotherSizeIsThePhotoItsCropCoveringTheSamePart)
{
    struct Case {
        const char* name;
        QSize recorded; // upright
        int recordedOrientation;
        QSize file; // upright
        int fileOrientation;
        bool samePhoto;
    };
    const Case cases[] = {
        {"twice as large", QSize(600, 400), 1, QSize(1200, 800), 1, true},
        {"half as large", QSize(600, 400), 1, QSize(300, 200), 1, true},
        {"full size after a proof rounded up", QSize(1200, 801), 1, QSize(3000, 2002), 1, true},
        {"a proof rounded down after full size", QSize(3000, 2002), 1, QSize(1199, 800), 1, true},
        {"stored on its side, exported upright", QSize(600, 900), 6, QSize(1200, 1800), 1, true},
        {"upright, exported on its side with its tag", QSize(600, 900), 1, QSize(400, 600), 6, true},
        {"its long side capped at 2048", QSize(3000, 2000), 1, QSize(2048, 1365), 1, true},
        {"an odd size", QSize(600, 400), 1, QSize(601, 400), 1, true},
        {"a few pixels cut off one edge", QSize(1200, 800), 1, QSize(1192, 800), 1, false},
        {"another shape", QSize(600, 400), 1, QSize(600, 450), 1, false},
        {"another shape, larger", QSize(600, 400), 1, QSize(1200, 880), 1, false},
    };
    const QString path = dir.filePath(QStringLiteral("IMG_0001.jpg"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF fractions = zoomedCropOf(c.recorded);
        const QByteArray xml = zoomedPhotoAlbum(c.recorded, c.recordedOrientation, path, true);

        // As the design was made: the recorded file, zoomed out by five.
        ASSERT_TRUE(JpegFixtures::writeFile(
            path, JpegFixtures::orientedJpeg(gradientPicture(c.recorded, 3), c.recordedOrientation)));
        auto original = read(xml, QStringLiteral("Original.Folvane"));
        const QList<QSizeF> cells = cellsOf(*original);
        const LayerPtr designed = groupOf(*original).baseLayer->sublayers.at(0);
        const std::optional<QRectF> part = designed->cropStandsFor();
        ASSERT_TRUE(part);
        EXPECT_NEAR(part->left(), fractions.left(), 1e-9);
        EXPECT_NEAR(part->top(), fractions.top(), 1e-9);
        const QByteArray asRead = original->MapProjectToXML();
        designed->setZoom(designed->zoomValue() + 5);
        const QByteArray zoomed = original->MapProjectToXML();

        // The file now holds the picture at another size, or another one.
        ASSERT_TRUE(JpegFixtures::writeFile(path, JpegFixtures::orientedJpeg(gradientPicture(c.file, 3), c.fileOrientation)));
        auto album = read(xml);
        const LayerPtr photo = groupOf(*album).baseLayer->sublayers.at(0);
        expectCellsAlike(cellsOf(*album), cells);
        EXPECT_EQ(photo->shownInStoredCell(), !c.samePhoto);
        EXPECT_EQ(album->MapProjectToXML(), asRead) << "opening changed what the file holds";
        if (!c.samePhoto)
            continue;
        const std::optional<QRectF> now = photo->cropStandsFor();
        ASSERT_TRUE(now);
        EXPECT_NEAR(now->left(), part->left(), 1e-12);
        EXPECT_NEAR(now->top(), part->top(), 1e-12);
        EXPECT_NEAR(now->width(), part->width(), 1e-12);
        EXPECT_NEAR(now->height(), part->height(), 1e-12);
        // Counted in the file's own pixels, as a decode and a print read it.
        EXPECT_EQ(photo->uprightPixels(), c.file);
        const std::optional<QRectF> onFile = photo->cropOnFilePixels();
        ASSERT_TRUE(onFile);
        EXPECT_NEAR(onFile->left(), part->left() * c.file.width(), 1e-6);
        EXPECT_NEAR(onFile->height(), part->height() * c.file.height(), 1e-6);
        // The picture a load gives is cut at the same part of it.
        photo->setPwithoutshanking(gradientPicture(c.file, 3));
        EXPECT_FALSE(photo->shownInStoredCell());
        const QRectF cut = photo->cropOnPicture();
        EXPECT_NEAR(cut.left(), part->left() * c.file.width(), 1e-6);
        EXPECT_NEAR(cut.top(), part->top() * c.file.height(), 1e-6);
        photo->setZoom(photo->zoomValue() + 5);
        EXPECT_EQ(QString::fromUtf8(album->MapProjectToXML()), QString::fromUtf8(zoomed))
            << "a zoom then a save gave other bytes than with the recorded file";
    }
}

// One group, its frames recorded, after a photographer's export: one photo
// at full size again, one turned upright by its pixels at half size, one
// left as it was, and one truly another picture under its name. Only that
// one is named and shown cut to its place; the group lays out as designed,
// the others' crops cover the parts they covered, and a zoom of a resized
// photo then a save give the bytes they give with the files designed on.
TEST_F(RecordedFrame, InAGroupOfResizedPhotosOnlyTheOneOfAnotherShapeIsAnotherPicture)
{
    ASSERT_NO_FATAL_FAILURE(writePhotos());
    const QByteArray xml = albumXml(recordedFrames());
    auto whole = read(xml, QStringLiteral("Whole.Folvane"));
    const QList<QSizeF> cells = cellsOf(*whole);
    const LayerList& designed = groupOf(*whole).baseLayer->sublayers;
    QList<std::optional<QRectF>> parts;
    for (const LayerPtr& item : designed)
        parts << item->cropStandsFor();
    const QByteArray asRead = whole->MapProjectToXML();
    designed.at(0)->setZoom(designed.at(0)->zoomValue() - 7);
    designed.at(1)->setZoom(designed.at(1)->zoomValue() - 3);
    const QByteArray zoomed = whole->MapProjectToXML();

    const QString file = dir.filePath(QStringLiteral("Whole.Folvane"));
    ASSERT_TRUE(JpegFixtures::writeFile(pathOf(kPhotos[0]),
                                        JpegFixtures::orientedJpeg(gradientPicture(kPhotos[0].upright * 2, 0), 1)));
    ASSERT_TRUE(JpegFixtures::writeFile(pathOf(kPhotos[1]),
                                        JpegFixtures::orientedJpeg(gradientPicture(kPhotos[1].upright / 2, 1), 1)));
    ASSERT_NO_FATAL_FAILURE(replace(kPhotos[2], QSize(500, 500), 1, 72, file));

    auto album = read(xml);
    expectCellsAlike(cellsOf(*album), cells);
    const LayerList& items = groupOf(*album).baseLayer->sublayers;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("photo " + std::to_string(i));
        EXPECT_EQ(items[i]->shownInStoredCell(), i == 2);
        EXPECT_FALSE(items[i]->changedSinceMeasured());
        if (i == 2)
            continue;
        const std::optional<QRectF> part = items[i]->cropStandsFor();
        ASSERT_TRUE(part && parts[i]);
        EXPECT_NEAR(part->left(), parts[i]->left(), 1e-12);
        EXPECT_NEAR(part->top(), parts[i]->top(), 1e-12);
        EXPECT_NEAR(part->width(), parts[i]->width(), 1e-12);
        EXPECT_NEAR(part->height(), parts[i]->height(), 1e-12);
    }
    EXPECT_EQ(items[0]->uprightPixels(), kPhotos[0].upright * 2);
    EXPECT_EQ(items[1]->uprightPixels(), kPhotos[1].upright / 2);
    EXPECT_EQ(album->MapProjectToXML(), asRead);
    items.at(0)->setZoom(items.at(0)->zoomValue() - 7);
    items.at(1)->setZoom(items.at(1)->zoomValue() - 3);
    EXPECT_EQ(QString::fromUtf8(album->MapProjectToXML()), QString::fromUtf8(zoomed));
}

// While the album is open the photo's file is saved over, one step after
// another, with the same picture at another size (the full-size original
// after the proof it was designed on, then the proof again), or with a
// picture of another shape and then the photo again: after each look at the
// files (as a print makes before it plans its decodes) the photo counts the
// pixels its file holds now, its crop on them covering the same part of the
// picture, and only the picture of another shape is another one; the file
// the album writes never changes.
TEST_F(RecordedFrame, APhotoSavedOverWhileOpenCountsThePixelsItsFileHoldsAfterEachStep)
{
    struct Step {
        QSize file; // upright, stored as it stands
        bool another;
    };
    struct Case {
        const char* name;
        QSize designed;
        QList<Step> steps;
    };
    const QList<Case> cases = {
        {"the full size, then the proof back", QSize(600, 400), {{QSize(1200, 800), false}, {QSize(600, 400), false}}},
        {"a proof, then the full size back", QSize(1200, 800), {{QSize(599, 400), false}, {QSize(1200, 800), false}}},
        {"two other sizes, then the file back",
         QSize(600, 400),
         {{QSize(1199, 800), false}, {QSize(301, 200), false}, {QSize(600, 400), false}}},
        {"another shape, then the proof back at full size",
         QSize(600, 400),
         {{QSize(600, 450), true}, {QSize(1200, 800), false}, {QSize(600, 400), false}}},
    };
    const QString path = dir.filePath(QStringLiteral("IMG_0002.jpg"));
    for (const bool recorded : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (recorded ? "" : ", no record"));
            ASSERT_TRUE(JpegFixtures::writeFile(path, JpegFixtures::orientedJpeg(gradientPicture(c.designed, 5), 1)));
            const QByteArray xml = zoomedPhotoAlbum(c.designed, 1, path, recorded);
            auto album = read(xml);
            const QList<QSizeF> cells = cellsOf(*album);
            const LayerPtr photo = groupOf(*album).baseLayer->sublayers.at(0);
            const std::optional<QRectF> part = photo->cropStandsFor();
            ASSERT_TRUE(part);
            const QByteArray asRead = album->MapProjectToXML();
            for (const Step& step : c.steps) {
                SCOPED_TRACE(std::to_string(step.file.width()) + "x" + std::to_string(step.file.height()));
                ASSERT_TRUE(JpegFixtures::writeFile(path, JpegFixtures::orientedJpeg(gradientPicture(step.file, 5), 1)));
                album->Spreads.at(0)->takePhotoFilesAsTheyAreNow();
                expectCellsAlike(cellsOf(*album), cells);
                EXPECT_EQ(photo->shownInStoredCell(), step.another);
                EXPECT_EQ(album->MapProjectToXML(), asRead);
                if (step.another)
                    continue;
                EXPECT_EQ(photo->uprightPixels(), step.file);
                const std::optional<QRectF> onFile = photo->cropOnFilePixels();
                ASSERT_TRUE(onFile);
                EXPECT_NEAR(onFile->left(), part->left() * step.file.width(), 1e-6);
                EXPECT_NEAR(onFile->top(), part->top() * step.file.height(), 1e-6);
                EXPECT_NEAR(onFile->width(), part->width() * step.file.width(), 1e-6);
                EXPECT_NEAR(onFile->height(), part->height() * step.file.height(), 1e-6);
            }
        }
    }
}

// While the album is open, in one group, with the frames recorded and
// without: one photo's file is saved over with its picture at twice the
// size, another's with a square. Only the square is another picture (one
// changed since the album was opened); the group keeps its cells. Then both
// files are put back: no photo is named, each counts its file's pixels, and
// the file the album writes never changed.
TEST_F(RecordedFrame, InAGroupSavedOverWhileOpenOnlyTheOtherShapeIsAnotherPictureUntilPutBack)
{
    for (const bool recorded : {true, false}) {
        SCOPED_TRACE(recorded ? "recorded" : "no record");
        ASSERT_NO_FATAL_FAILURE(writePhotos());
        auto album = read(recorded ? albumXml(recordedFrames()) : albumXml());
        const QList<QSizeF> cells = cellsOf(*album);
        const QByteArray asRead = album->MapProjectToXML();
        const LayerList& items = groupOf(*album).baseLayer->sublayers;
        Spread& spread = *album->Spreads.at(0);

        ASSERT_TRUE(JpegFixtures::writeFile(pathOf(kPhotos[0]),
                                            JpegFixtures::orientedJpeg(gradientPicture(kPhotos[0].upright * 2, 0), 1)));
        ASSERT_TRUE(JpegFixtures::writeFile(pathOf(kPhotos[2]),
                                            JpegFixtures::orientedJpeg(gradientPicture(QSize(500, 500), 72), 1)));
        spread.takePhotoFilesAsTheyAreNow();
        expectCellsAlike(cellsOf(*album), cells);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("photo " + std::to_string(i));
            EXPECT_EQ(items[i]->shownInStoredCell(), i == 2);
            EXPECT_EQ(items[i]->changedSinceMeasured(), i == 2);
        }
        EXPECT_EQ(items[0]->uprightPixels(), kPhotos[0].upright * 2);
        EXPECT_EQ(album->MapProjectToXML(), asRead);

        ASSERT_NO_FATAL_FAILURE(writePhotos());
        spread.takePhotoFilesAsTheyAreNow();
        expectCellsAlike(cellsOf(*album), cells);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("photo " + std::to_string(i));
            EXPECT_FALSE(items[i]->shownInStoredCell());
            EXPECT_FALSE(items[i]->changedSinceMeasured());
            EXPECT_EQ(items[i]->uprightPixels(), kPhotos[i].upright);
        }
        EXPECT_EQ(album->MapProjectToXML(), asRead);
    }
}

// The same files saved over and put back while the design moves through
// its states: Undo and Redo bring back the design, never the readings of
// the files it was recorded with, whether or not its group was deleted
// between.
TEST_F(RecordedFrame, UndoAndRedoAcrossFilesSavedOverAndPutBackShowTheFilesAsTheyAreNow)
{
    for (const bool recorded : {true, false}) {
        for (const bool deleted : {false, true}) {
            SCOPED_TRACE(std::string(recorded ? "recorded" : "no record") + (deleted ? ", group deleted" : ""));
            ASSERT_NO_FATAL_FAILURE(writePhotos());
            auto album = read(recorded ? albumXml(recordedFrames()) : albumXml());
            const QList<QSizeF> cells = cellsOf(*album);
            const QByteArray asRead = album->MapProjectToXML();
            Spread& spread = *album->Spreads.at(0);
            ModuleUndoRedo::AddState(&spread, ModuleUndoRedo::kBeginningState);
            if (deleted)
                spread.ZeelGroups.clear();
            ModuleUndoRedo::AddState(&spread, QStringLiteral("Command"));
            const auto expectPhotos = [&](bool savedOver) {
                ASSERT_EQ(spread.ZeelGroups.size(), 1);
                expectCellsAlike(cellsOf(*album), cells);
                const LayerList& items = groupOf(*album).baseLayer->sublayers;
                for (int i = 0; i < 4; ++i) {
                    SCOPED_TRACE("photo " + std::to_string(i));
                    EXPECT_EQ(items[i]->shownInStoredCell(), savedOver && i == 2);
                    EXPECT_EQ(items[i]->changedSinceMeasured(), savedOver && i == 2);
                }
                EXPECT_EQ(items[0]->uprightPixels(), savedOver ? kPhotos[0].upright * 2 : kPhotos[0].upright);
                EXPECT_EQ(album->MapProjectToXML(), asRead);
            };

            ASSERT_TRUE(JpegFixtures::writeFile(pathOf(kPhotos[0]),
                                                JpegFixtures::orientedJpeg(gradientPicture(kPhotos[0].upright * 2, 0), 1)));
            ASSERT_TRUE(JpegFixtures::writeFile(pathOf(kPhotos[2]),
                                                JpegFixtures::orientedJpeg(gradientPicture(QSize(500, 500), 72), 1)));
            spread.takePhotoFilesAsTheyAreNow();
            ASSERT_TRUE(ModuleUndoRedo::loadState(spread.History.at(0), spread));
            {
                SCOPED_TRACE("undone, saved over");
                expectPhotos(true);
            }
            ASSERT_TRUE(ModuleUndoRedo::loadState(spread.History.at(1), spread));
            ASSERT_NO_FATAL_FAILURE(writePhotos());
            spread.takePhotoFilesAsTheyAreNow();
            ASSERT_TRUE(ModuleUndoRedo::loadState(spread.History.at(0), spread));
            {
                SCOPED_TRACE("redone, put back, undone again");
                expectPhotos(false);
            }
        }
    }
}

// A spread's background photo, zoomed to half of it and moved off its
// middle, recorded at one size; its file then holds the same picture at
// another size (a proof of odd size, the full size), or a picture of
// another shape. The same picture at any size keeps its crop on the same
// part of it, as a photo of a group does; another shape has no cell to be
// cut to and is measured as itself. Nothing a read, a load or a drawing
// does changes what the file holds.
TEST_F(RecordedFrame, ABackgroundPhotoAtAnotherSizeKeepsItsCropOnTheSamePart)
{
    struct Case {
        const char* name;
        QSize recorded;
        QSize file;
        bool samePicture;
    };
    const Case cases[] = {
        {"full size after an odd proof", QSize(601, 400), QSize(6000, 4000), true},
        {"a proof after full size", QSize(1200, 800), QSize(599, 400), true},
        {"stored as recorded", QSize(601, 400), QSize(601, 400), true},
        {"another shape", QSize(601, 400), QSize(600, 450), false},
    };
    const QRectF fractions(0.1, 0.15, 0.5, 0.5);
    const QString photo = dir.filePath(QStringLiteral("group.jpg"));
    const QString path = dir.filePath(QStringLiteral("ground.jpg"));
    ASSERT_TRUE(JpegFixtures::writeFile(photo, JpegFixtures::orientedJpeg(gradientPicture(QSize(600, 400), 1), 1)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSizeF basis = basisOf(c.recorded);
        const QString ground =
            QStringLiteral("<BGimage><layer pictureCropHeight=\"%1\" pictureCropLeft=\"%2\" pictureCropTop=\"%3\" "
                           "pictureCropWidth=\"%4\" opacity=\"0\" pictureImagePath=\"%5\" "
                           "uprightFrame=\"%6x%7\"/></BGimage></spread>")
                .arg(fractions.height() * basis.height(), 0, 'g', 17)
                .arg(fractions.left() * basis.width(), 0, 'g', 17)
                .arg(fractions.top() * basis.height(), 0, 'g', 17)
                .arg(fractions.width() * basis.width(), 0, 'g', 17)
                .arg(path)
                .arg(c.recorded.width())
                .arg(c.recorded.height());
        QByteArray xml = zoomedPhotoAlbum(QSize(600, 400), 1, photo, true);
        xml.replace("</spread>", ground.toUtf8());
        ASSERT_TRUE(JpegFixtures::writeFile(path, JpegFixtures::orientedJpeg(gradientPicture(c.file, 9), 1)));
        auto album = read(xml);
        const LayerPtr background = album->Spreads.at(0)->BGimage;
        ASSERT_TRUE(background);
        const QByteArray asRead = album->MapProjectToXML();
        EXPECT_TRUE(QString::fromUtf8(asRead).contains(QStringLiteral("uprightFrame=\"%1x%2\"")
                                                           .arg(c.recorded.width())
                                                           .arg(c.recorded.height())));
        if (c.samePicture) {
            const std::optional<QRectF> part = background->cropStandsFor();
            ASSERT_TRUE(part);
            EXPECT_NEAR(part->left(), fractions.left(), 1e-9);
            EXPECT_NEAR(part->top(), fractions.top(), 1e-9);
            EXPECT_NEAR(part->width(), fractions.width(), 1e-9);
            EXPECT_NEAR(part->height(), fractions.height(), 1e-9);
            EXPECT_EQ(background->uprightPixels(), c.file);
        }
        background->setPwithoutshanking(gradientPicture(c.file, 9));
        background->hasChanged = true;
        EXPECT_FALSE(background->p().isNull());
        if (c.samePicture) {
            const QRectF cut = background->cropOnPicture();
            EXPECT_NEAR(cut.left(), fractions.left() * c.file.width(), 1e-6);
            EXPECT_NEAR(cut.top(), fractions.top() * c.file.height(), 1e-6);
            EXPECT_NEAR(cut.height(), fractions.height() * c.file.height(), 1e-6);
        }
        EXPECT_EQ(album->MapProjectToXML(), asRead);
    }
}

// An album without the record, as an earlier version or another tool wrote
// it: a group of eight photos, one of each orientation, each cropped 4:3 at
// 60 % of the photo, right of and below its middle, with the zoom the file
// gives. Between two openings one, two or three of them (or every turned
// one) become another picture (a square, one standing the other way, one
// twice as wide as high, the same pixels with their tag turned) or stay the
// same picture (turned losslessly, exported at another size, every file
// touched): another picture is named, and the group keeps the cells the
// album stores; the same picture keeps its crop; no other photo is blamed.
class WithoutARecord : public RecordedFrame {
protected:
    enum class Kind {
        Square,
        OtherWay,
        TwiceAsWide,
        TagTurned,
        TurnedLosslessly,
        Exported,
        ExportedOddly,
        ExportedUpright,
        Touched
    };

    static bool isAnother(Kind kind)
    {
        return kind == Kind::Square || kind == Kind::OtherWay || kind == Kind::TwiceAsWide || kind == Kind::TagTurned;
    }

    static QSize uprightOf(int i) { return i % 2 == 0 ? QSize(900, 600) : QSize(600, 900); }
    static int orientationOf(int i) { return i + 1; }
    QString photoPath(int i) const { return dir.filePath(QStringLiteral("o%1.jpg").arg(orientationOf(i))); }

    void writeOriginals()
    {
        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE(JpegFixtures::writeFile(photoPath(i),
                                                JpegFixtures::orientedJpeg(gradientPicture(uprightOf(i), i), orientationOf(i))));
    }

    // The file of the photo after the change of that kind.
    void change(int i, Kind kind)
    {
        const QSize upright = uprightOf(i);
        const int orientation = orientationOf(i);
        QImage picture = gradientPicture(upright, i);
        int tag = orientation;
        switch (kind) {
        case Kind::Square:
            picture = gradientPicture(QSize(500, 500), 40 + i);
            tag = 1;
            break;
        case Kind::OtherWay:
            picture = gradientPicture(upright.transposed(), 40 + i);
            tag = 1;
            break;
        case Kind::TwiceAsWide:
            picture = gradientPicture(QSize(upright.width(), upright.width() / 2), 40 + i);
            tag = 1;
            break;
        case Kind::TagTurned:
            // The pixels the file stores, their tag turned a quarter more:
            // the upright picture stands the other way.
            picture = gradientPicture(orientation >= 5 ? upright.transposed() : upright.transposed(), i);
            tag = orientation >= 5 ? 1 : 6;
            break;
        case Kind::TurnedLosslessly:
            tag = orientation >= 5 ? 1 : 6;
            break;
        case Kind::Exported:
            picture = picture.scaled(upright * 2);
            break;
        case Kind::ExportedOddly:
            // Half as large again and a pixel more each way (1351 x 901):
            // the basis's shorter side rounds to a pixel more than the
            // original's.
            picture = picture.scaled(upright * 3 / 2 + QSize(1, 1));
            break;
        case Kind::ExportedUpright:
            // Twice as large, its pixels turned upright and its tag cleared.
            picture = picture.scaled(upright * 2);
            tag = 1;
            break;
        case Kind::Touched:
            break;
        }
        if (kind == Kind::TagTurned && orientation < 5) {
            // Tag 6 turns the stored frame upright: the same stored pixels
            // as the original stand the other way.
            picture = gradientPicture(upright.transposed(), i);
        }
        ASSERT_TRUE(JpegFixtures::writeFile(photoPath(i), JpegFixtures::orientedJpeg(picture, tag)));
        QFile file(photoPath(i));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
    }

    QByteArray albumXml() const
    {
        // Three columns of 2, 3 and 3 photos, each cell 4:3, no margin: the
        // columns' widths for each pixel of height are n x 3/4.
        const double height = kGroupWidth / (1 / 1.5 + 2 / 2.25);
        QString layers;
        for (int i = 0; i < 8; ++i) {
            const QSize upright = uprightOf(i);
            const QSize stored = orientationOf(i) >= 5 ? upright.transposed() : upright;
            const QSizeF basis = basisOf(stored);
            const double w = upright.width();
            const double h = upright.height();
            const double cropWidth = std::min(w * 0.6, h * 0.6 * 4 / 3);
            const double cropHeight = cropWidth * 3 / 4;
            const QRectF f((w - cropWidth) * 0.7 / w, (h - cropHeight) * 0.8 / h, cropWidth / w, cropHeight / h);
            layers += QStringLiteral("<layer pictureCropHeight=\"%1\" pictureCropLeft=\"%2\" pictureCropTop=\"%3\" "
                                     "pictureCropWidth=\"%4\" zoomValue=\"60\" pictureImagePath=\"%5\"/>")
                          .arg(f.height() * basis.height(), 0, 'g', 17)
                          .arg(f.left() * basis.width(), 0, 'g', 17)
                          .arg(f.top() * basis.height(), 0, 'g', 17)
                          .arg(f.width() * basis.width(), 0, 'g', 17)
                          .arg(photoPath(i));
        }
        return QStringLiteral("<?xml version=\"1.0\"?><root><album width=\"3000\" height=\"1500\" trim=\"0\" "
                              "units=\"inches\" dpi=\"100\" appVersion=\"500\"><spread name=\"Spread 1\" order=\"0\" "
                              "bgColor=\"255,255,255\"><zeelgroup border=\"0\" height=\"%1\" isCentered=\"false\" "
                              "isCenteredOnSpread=\"false\" persistMaxPage=\"false\" persistMaxSpread=\"false\" "
                              "drawMaxVert=\"false\" transparentMargin=\"false\" layoutCode=\"2|3|3\" left=\"100\" "
                              "margin=\"0\" marginColor=\"255,255,255\" roundedCorner=\"0\" spreadIndex=\"0\" "
                              "top=\"100\" UniqueId=\"g\" width=\"%2\" strokeColor=\"0,0,0\" strokeWidth=\"0\" "
                              "insideStrokeWidth=\"0\" overallTransparency=\"0\">%3</zeelgroup></spread></album></root>")
            .arg(height, 0, 'g', 17)
            .arg(kGroupWidth)
            .arg(layers)
            .toUtf8();
    }

    // The cells as a print lays them out, in whole pixels: a photo laid out
    // at the shape the group as stored gives it may move a pixel's rounding.
    // The original of photo `i` back while the album is open, as the editor
    // finds it when it looks again.
    void putBackWhileOpen(FolvaneProject& album, int i)
    {
        ASSERT_TRUE(JpegFixtures::writeFile(photoPath(i), JpegFixtures::orientedJpeg(gradientPicture(uprightOf(i), i), orientationOf(i))));
        const LayerPtr photo = groupOf(album).baseLayer->sublayers.at(i);
        if (photo->takeFileFrameNow(PictureSource::imageFileFrame(photoPath(i))))
            groupOf(album).lookAtCellsAgain();
    }

    // Every photo of the album is its own again: laid out in the cells of
    // the album read with the originals, none shown in another's cell, the
    // album writing what that one writes.
    static void expectEveryPhotoItsOwn(FolvaneProject& album, const QList<QSizeF>& cells, FolvaneProject& original)
    {
        expectCellsNear(cellsOf(album), cells);
        for (const LayerPtr& item : groupOf(album).baseLayer->sublayers) {
            EXPECT_FALSE(item->shownInStoredCell()) << item->ImagePath.toStdString();
            EXPECT_FALSE(item->changedSinceMeasured()) << item->ImagePath.toStdString();
        }
        EXPECT_EQ(album.MapProjectToXML(), original.MapProjectToXML());
    }

    // Both lists end each stack on a whole pixel, and a photo of another
    // file than the one read first (its crop a fraction of a pixel off its
    // sides) may round its stack's end the other way: a pixel each way.
    static void expectCellsNear(const QList<QSizeF>& cells, const QList<QSizeF>& expected)
    {
        ASSERT_EQ(cells.size(), expected.size());
        for (qsizetype i = 0; i < cells.size(); ++i) {
            EXPECT_NEAR(cells[i].width(), expected[i].width(), 2.5) << "photo " << i;
            EXPECT_NEAR(cells[i].height(), expected[i].height(), 2.5) << "photo " << i;
        }
    }
};

TEST_F(WithoutARecord, AnotherPictureIsNamedAndTheSamePictureKeepsItsCropWhateverItsFilesTimes)
{
    struct Case {
        const char* name;
        Kind kind;
        QList<int> photos;
        // Changed besides, in another way.
        Kind alsoKind = Kind::Touched;
        QList<int> also = {};
    };
    const Case cases[] = {
        {"a square for the upright landscape", Kind::Square, {0}},
        {"a square for a portrait turned upside down", Kind::Square, {3}},
        {"a square for a turned portrait", Kind::Square, {5}},
        {"squares for two turned photos", Kind::Square, {4, 7}},
        {"squares for two upright photos", Kind::Square, {0, 1}},
        {"squares for three photos standing every way", Kind::Square, {1, 5, 6}},
        {"squares for three upright photos", Kind::Square, {0, 2, 3}},
        {"squares for three turned photos", Kind::Square, {4, 6, 7}},
        {"a portrait for a turned landscape", Kind::OtherWay, {4}},
        {"a landscape for an upright portrait", Kind::OtherWay, {1}},
        {"the other way for two upright photos", Kind::OtherWay, {2, 3}},
        {"the other way for an upright and a turned photo", Kind::OtherWay, {3, 7}},
        {"the other way for three photos", Kind::OtherWay, {0, 4, 7}},
        {"twice as wide for a turned photo", Kind::TwiceAsWide, {5}},
        {"twice as wide for two photos", Kind::TwiceAsWide, {0, 6}},
        {"twice as wide for three photos", Kind::TwiceAsWide, {1, 2, 7}},
        {"the tag turned of an upright photo", Kind::TagTurned, {2}},
        {"the tag turned of a turned photo", Kind::TagTurned, {5}},
        {"the tags turned of an upright and a turned photo", Kind::TagTurned, {2, 5}},
        {"the tags turned of two photos in two columns", Kind::TagTurned, {0, 7}},
        {"a turned photo turned losslessly", Kind::TurnedLosslessly, {6}},
        {"two upright photos turned losslessly", Kind::TurnedLosslessly, {0, 3}},
        {"three photos turned losslessly", Kind::TurnedLosslessly, {1, 4, 7}},
        {"every turned photo turned losslessly", Kind::TurnedLosslessly, {4, 5, 6, 7}},
        {"every photo exported twice as large", Kind::Exported, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"every photo exported at an odd size", Kind::ExportedOddly, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"a turned photo exported upright", Kind::ExportedUpright, {5}},
        {"every turned photo exported upright", Kind::ExportedUpright, {4, 5, 6, 7}},
        {"a square among photos exported at an odd size", Kind::Square, {5}, Kind::ExportedOddly, {0, 1, 2, 3, 4, 6, 7}},
        {"the other way among photos exported twice as large", Kind::OtherWay, {2}, Kind::Exported, {0, 1, 3, 4, 5, 6, 7}},
        {"every photo touched", Kind::Touched, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(writeOriginals());
        const QByteArray xml = albumXml();
        auto original = read(xml, QStringLiteral("Original.Folvane"));
        const QList<QSizeF> cells = cellsOf(*original);
        QList<std::optional<QRectF>> parts;
        for (const LayerPtr& item : groupOf(*original).baseLayer->sublayers)
            parts << item->cropStandsFor();
        const QByteArray asWritten = original->MapProjectToXML();
        for (const int i : c.photos)
            ASSERT_NO_FATAL_FAILURE(change(i, c.kind));
        for (const int i : c.also)
            ASSERT_NO_FATAL_FAILURE(change(i, c.alsoKind));
        const auto another = [&c](int i) {
            return (isAnother(c.kind) && c.photos.contains(i)) || (isAnother(c.alsoKind) && c.also.contains(i));
        };

        // As opened, and as saved by the program and opened again (its
        // file newer than every photo): the same.
        auto album = read(xml);
        auto saved = read(album->MapProjectToXML(), QStringLiteral("Saved.Folvane"));
        for (FolvaneProject* opened : {album.get(), saved.get()}) {
            expectCellsNear(cellsOf(*opened), cells);
            const LayerList& items = groupOf(*opened).baseLayer->sublayers;
            for (int i = 0; i < 8; ++i) {
                SCOPED_TRACE("photo " + std::to_string(i));
                EXPECT_EQ(items[i]->shownInStoredCell(), another(i));
                EXPECT_FALSE(items[i]->changedSinceMeasured());
                if (another(i) || !parts[i])
                    continue;
                const std::optional<QRectF> part = items[i]->cropStandsFor();
                ASSERT_TRUE(part);
                EXPECT_NEAR(part->left(), parts[i]->left(), 1e-3);
                EXPECT_NEAR(part->top(), parts[i]->top(), 1e-3);
                EXPECT_NEAR(part->width(), parts[i]->width(), 1e-3);
                EXPECT_NEAR(part->height(), parts[i]->height(), 1e-3);
            }
            EXPECT_EQ(opened->MapProjectToXML(), asWritten) << "the file the album writes changed";
        }
    }
}

// A photo whose crop was edited by hand past its edges, or to another shape
// than its cell, is never taken for another picture; nor is the photo put
// back while the album is open after another picture stood under its name.
TEST_F(WithoutARecord, NoPhotoOfItsOwnIsBlamedEditedByHandOrPutBackWhileOpen)
{
    ASSERT_NO_FATAL_FAILURE(writeOriginals());
    QByteArray xml = albumXml();
    // The first photo's crop past its edges, the fourth's of another shape.
    xml.replace(QByteArray("pictureCropLeft=\""), QByteArray("pictureCropLeft=\"1"));
    auto edited = read(xml, QStringLiteral("Edited.Folvane"));
    cellsOf(*edited);
    for (const LayerPtr& item : groupOf(*edited).baseLayer->sublayers)
        EXPECT_FALSE(item->shownInStoredCell()) << item->ImagePath.toStdString();

    ASSERT_NO_FATAL_FAILURE(writeOriginals());
    xml = albumXml();
    auto original = read(xml, QStringLiteral("Original.Folvane"));
    const QList<QSizeF> cells = cellsOf(*original);
    ASSERT_NO_FATAL_FAILURE(change(4, Kind::Square));
    auto album = read(xml);
    cellsOf(*album);
    const LayerPtr photo = groupOf(*album).baseLayer->sublayers.at(4);
    ASSERT_TRUE(photo->shownInStoredCell());
    ASSERT_NO_FATAL_FAILURE(putBackWhileOpen(*album, 4));
    expectEveryPhotoItsOwn(*album, cells, *original);
}

// A state of the spread recorded before its group was first laid out (the
// first showing gave way to the window, say) holds only what the files gave
// then. Brought back by Undo after the photo was put back, its photo is the
// photo again, before anything draws it: neither the square it was read
// with nor the reading of it is taken for the frame the design was made on.
TEST_F(WithoutARecord, AStateRecordedBeforeTheFirstLayoutTakesThePhotoPutBackSince)
{
    ASSERT_NO_FATAL_FAILURE(writeOriginals());
    const QByteArray xml = albumXml();
    auto original = read(xml, QStringLiteral("Original.Folvane"));
    const QList<QSizeF> cells = cellsOf(*original);
    ASSERT_NO_FATAL_FAILURE(change(4, Kind::Square));
    auto album = read(xml);
    Spread& spread = *album->Spreads.at(0);
    for (const LayerPtr& item : groupOf(*album).baseLayer->sublayers)
        item->imagefilewidth();
    ModuleUndoRedo::AddState(&spread, ModuleUndoRedo::kBeginningState);
    cellsOf(*album);
    const LayerPtr photo = groupOf(*album).baseLayer->sublayers.at(4);
    ASSERT_TRUE(photo->shownInStoredCell());
    ASSERT_NO_FATAL_FAILURE(putBackWhileOpen(*album, 4));
    ModuleUndoRedo::AddState(&spread, QStringLiteral("Move"));
    ASSERT_TRUE(ModuleUndoRedo::loadState(spread.History.at(0), spread));
    expectEveryPhotoItsOwn(*album, cells, *original);
}

// A state brought back by Undo takes each photo's file as it is now, not as
// it was when the state was recorded: as the live spread knows it, or, where
// the spread no longer holds a photo of the file (its group deleted since),
// as the file is. The photo put back (at any size, turned losslessly) is the
// photo again; a picture saved over it is another picture.
TEST_F(WithoutARecord, AStateBroughtBackTakesThePhotosFileAsItIsNowWithOrWithoutItsGroupLive)
{
    struct Case {
        const char* name;
        // The file when the album is opened, and after the state recorded.
        Kind opened;
        Kind then;
        // The state recorded before the group was first laid out.
        bool beforeLayout;
        // The command since deleted the group.
        bool groupDeleted;
    };
    const Case cases[] = {
        {"put back, its group deleted", Kind::Square, Kind::Touched, true, true},
        {"put back exported twice as large", Kind::Square, Kind::Exported, true, false},
        {"put back exported twice as large, its group deleted", Kind::Square, Kind::Exported, true, true},
        {"put back turned losslessly", Kind::Square, Kind::TurnedLosslessly, true, false},
        {"saved over", Kind::Touched, Kind::Square, false, false},
        {"saved over, its group deleted", Kind::Touched, Kind::Square, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(writeOriginals());
        const QByteArray xml = albumXml();
        auto original = read(xml, QStringLiteral("Original.Folvane"));
        const QList<QSizeF> cells = cellsOf(*original);
        ASSERT_NO_FATAL_FAILURE(change(4, c.opened));
        auto album = read(xml);
        Spread& spread = *album->Spreads.at(0);
        for (const LayerPtr& item : groupOf(*album).baseLayer->sublayers)
            item->imagefilewidth();
        if (!c.beforeLayout)
            cellsOf(*album);
        ModuleUndoRedo::AddState(&spread, ModuleUndoRedo::kBeginningState);
        cellsOf(*album);
        if (c.groupDeleted)
            spread.ZeelGroups.clear();
        ModuleUndoRedo::AddState(&spread, QStringLiteral("Command"));
        ASSERT_NO_FATAL_FAILURE(change(4, c.then));
        // As the editor finds the file when it looks again.
        spread.takePhotoFilesAsTheyAreNow();
        ASSERT_TRUE(ModuleUndoRedo::loadState(spread.History.at(0), spread));

        ASSERT_EQ(spread.ZeelGroups.size(), 1);
        expectCellsNear(cellsOf(*album), cells);
        const LayerList& items = groupOf(*album).baseLayer->sublayers;
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE("photo " + std::to_string(i));
            EXPECT_EQ(items[i]->shownInStoredCell(), isAnother(c.then) && i == 4);
            EXPECT_EQ(items[i]->changedSinceMeasured(), isAnother(c.then) && i == 4);
        }
        EXPECT_EQ(album->MapProjectToXML(), original->MapProjectToXML());
    }
}

// A photo gone or back since its state was recorded is so in the design
// Undo brings back, where the spread no longer holds a photo of its file
// (its group deleted since) too: the file as it is now tells.
TEST_F(WithoutARecord, AStateBroughtBackAfterItsGroupWentAwayTakesAPhotoGoneOrBackSince)
{
    for (const bool missingWhenOpened : {true, false}) {
        SCOPED_TRACE(missingWhenOpened ? "back since" : "gone since");
        ASSERT_NO_FATAL_FAILURE(writeOriginals());
        const QByteArray xml = albumXml();
        auto original = read(xml, QStringLiteral("Original.Folvane"));
        const QList<QSizeF> cells = cellsOf(*original);
        if (missingWhenOpened)
            ASSERT_TRUE(QFile::remove(photoPath(4)));
        auto album = read(xml);
        Spread& spread = *album->Spreads.at(0);
        spread.prepareForDisplay(false);
        cellsOf(*album);
        ASSERT_EQ(groupOf(*album).baseLayer->sublayers.at(4)->photoMissing(), missingWhenOpened);
        ModuleUndoRedo::AddState(&spread, ModuleUndoRedo::kBeginningState);
        spread.ZeelGroups.clear();
        ModuleUndoRedo::AddState(&spread, QStringLiteral("Delete"));
        if (missingWhenOpened)
            ASSERT_NO_FATAL_FAILURE(writeOriginals());
        else
            ASSERT_TRUE(QFile::remove(photoPath(4)));
        ASSERT_TRUE(ModuleUndoRedo::loadState(spread.History.at(0), spread));

        ASSERT_EQ(spread.ZeelGroups.size(), 1);
        const LayerList& items = groupOf(*album).baseLayer->sublayers;
        EXPECT_EQ(items.at(4)->photoMissing(), !missingWhenOpened);
        if (missingWhenOpened) {
            expectCellsNear(cellsOf(*album), cells);
            for (const LayerPtr& item : items)
                EXPECT_FALSE(item->shownInStoredCell()) << item->ImagePath.toStdString();
        }
        EXPECT_EQ(album->MapProjectToXML(), original->MapProjectToXML());
    }
}

} // namespace
