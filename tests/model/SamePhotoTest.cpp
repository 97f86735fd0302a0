// What the program takes for the same photo is one rule in every album: a
// file whose upright sides are the known sides scaled by one factor (each
// side of the smaller to within its pixel's rounding) is the photo, and its
// crop covers the same part of it. An album that records each photo's
// frame knows its sides from the record; one saved without it knows them
// from what each photo's crop and zoom were made on. So an album read with
// and without the record gives the same crops and the same frames (to the
// rounding of a crop's basis) whatever happened to a photo's file, as
// opened, after the group commands and with the photo put back. Another
// picture under a photo's name (of another shape, or its tag changed alone
// or on an export at another size; one photo or two) changes its own cell's
// picture and nothing else, in both albums alike. The photos are JPEG files made at test time.
#include "ProjectFixtures.h"
#include "../imaging/JpegFixtures.h"
#include "../support/CaseNames.h"

#include "albums/AlbumRefit.h"
#include "editor/commands/StepSize.h"
#include "editor/groups/GroupResize.h"
#include "model/GroupMaximise.h"
#include "model/ModuleUndoRedo.h"
#include "model/OpenAlbum.h"
#include "model/PictureSource.h"
#include "model/ZeelGroup.h"

#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace ProjectFixtures;

namespace {

constexpr double kAlbumWidth = 3000;
constexpr double kAlbumHeight = 1500;

// Five photos: four in a 2|2 group (two upright, two stored on their side),
// one alone in its group. Their sides round when scaled (1000 x 667), and
// each crop is zoomed in and off the middle.
struct Photo {
    const char* name;
    QSize upright;
    int orientation;
    double zoom;
    double aspect; // of its crop
    QSize stored() const { return orientation >= 5 ? upright.transposed() : upright; }
};

const Photo kPhotos[] = {
    {"p0.jpg", QSize(1000, 667), 1, 0.6, 4.0 / 3}, {"p1.jpg", QSize(667, 1000), 6, 0.6, 4.0 / 3},
    {"p2.jpg", QSize(667, 1000), 1, 0.6, 1.5},     {"p3.jpg", QSize(1000, 667), 8, 0.6, 1.5},
    {"p4.jpg", QSize(1000, 667), 1, 0.5, 4.0 / 3},
};
// The 2|2 group 800 wide: a column of two cells (4:3 as designed) beside
// one of two (3:2), each as wide as its two crops' shapes stacked give it.
double groupHeight(const double aspect[4])
{
    const auto column = [](double a, double b) { return 1 / (1 / a + 1 / b); };
    return 800 / (column(aspect[0], aspect[1]) + column(aspect[2], aspect[3]));
}
constexpr int kPhotoCount = 5;

// What happened to one photo's file (or, for HandCrop, to its crop in the
// album file) since the design was made.
// Replaced: by a 16:9 picture of its orientation, or of the case's size;
// Square: by a square picture; OtherWay: by a picture of its frame standing
// the other way; ExportOff: by an export two pixels off the photo's frame
// (the case's size), which is another picture.
enum class Change {
    None,
    Turned90,
    Turned180,
    Turned270,
    Export,
    HandCrop,
    TagAlone,
    Replaced,
    ExportTagTurned,
    Square,
    OtherWay,
    ExportOff,
    Missing,
};

bool isAnotherPicture(Change change)
{
    return change == Change::TagAlone || change == Change::Replaced || change == Change::ExportTagTurned
           || change == Change::Square || change == Change::OtherWay || change == Change::ExportOff;
}

struct Case {
    const char* name;
    int photo;
    Change change;
    QSize upright = {}; // the export's upright sides
    double aspect = 0;  // of the photo's crop, where not its own
    double zoom = 0;    // of the photo's crop, where not its own
    bool centred = false; // the photo's crop in the middle of it
    int also = -1;        // a second photo changed alike
    // The photos (by number) whose frames the first save of the album
    // without the record, the change in place, records: those whose crops
    // and zooms prove them (the others' crops zoomed in and moved off the
    // middle fit a picture of another shape as well), none of a group
    // holding another picture.
    const char* recorded = "2";
    // The other picture's frame fits the photo's crop at its zoom: without
    // the record it is taken for the photo, its crop being a crop of it.
    bool fitsCrop = false;
    // Every photo's crop in the middle of it.
    bool allCentred = false;
};

// The photo's file was changed in the case.
bool changedIn(const Case& c, int i)
{
    return i == c.photo || i == c.also;
}

const Case kCases[] = {
    {"alone, turned 90 losslessly, tag 8", 4, Change::Turned90},
    {"alone, turned 180 losslessly, tag 3", 4, Change::Turned180},
    {"alone, turned 270 losslessly, tag 6", 4, Change::Turned270},
    {"in a group, turned 90 losslessly, tag 8", 0, Change::Turned90},
    {"in a group, stored on its side, turned back losslessly", 1, Change::Turned90},
    {"a half, rounded down", 0, Change::Export, QSize(500, 333)},
    {"a half, rounded up", 0, Change::Export, QSize(500, 334)},
    {"a third, rounded down", 0, Change::Export, QSize(333, 222)},
    {"a third, rounded up", 0, Change::Export, QSize(334, 223)},
    {"a third of one stored on its side", 1, Change::Export, QSize(222, 333)},
    {"a quarter, rounded down", 0, Change::Export, QSize(250, 166)},
    {"a quarter, rounded up", 2, Change::Export, QSize(167, 250)},
    {"twice, rounded down", 0, Change::Export, QSize(2000, 1333)},
    {"twice", 3, Change::Export, QSize(2000, 1334)},
    {"alone, a third", 4, Change::Export, QSize(333, 222)},
    {"a crop written by another tool", 0, Change::HandCrop},
    {"alone, a crop written by another tool", 4, Change::HandCrop},
    // A centred crop 16:9 at zoom 60, its width 0.6 of the basis's 1280:
    // 0.8 of that at the zoom read is a frame 1024 wide, on which the crop
    // moved right lies (and which no picture had).
    {"a wide crop written by another tool", 0, Change::HandCrop, {}, 16.0 / 9, 0.6, true},
    {"the orientation tag changed alone", 1, Change::TagAlone, {}, 0, 0, false, -1, ""},
    {"replaced by a 16:9 picture", 0, Change::Replaced, {}, 0, 0, false, -1, ""},
    {"stored on its side, replaced by a 16:9 picture", 3, Change::Replaced, {}, 0, 0, false, -1, ""},
    {"stored on its side by its tag, replaced by a 9:16 picture", 1, Change::Replaced, {}, 0, 0, false, -1, ""},
    {"two of a group replaced", 1, Change::Replaced, {}, 0, 0, false, 3, ""},
    {"a half, its tag turned", 0, Change::ExportTagTurned, QSize(500, 333), 0, 0, false, -1, ""},
    {"replaced by a square picture", 0, Change::Square, {}, 0, 0, false, -1, ""},
    {"replaced by a picture of its frame standing the other way", 0, Change::OtherWay, {}, 0, 0, false, -1, ""},
    {"upright, replaced by a picture of its frame lying", 2, Change::OtherWay, {}, 0, 0, false, -1, ""},
    {"an export two pixels off", 0, Change::ExportOff, QSize(500, 331), 0, 0, false, -1, ""},
    {"upright, an export two pixels off", 2, Change::ExportOff, QSize(331, 500), 0, 0, false, -1, ""},
    {"missing", 0, Change::Missing},
    {"upright, missing", 2, Change::Missing, {}, 0, 0, false, -1, ""},
    {"a crop written by another tool on an upright photo", 2, Change::HandCrop, {}, 0, 0, false, -1, ""},
    {"a crop written by another tool on a photo stored on its side", 1, Change::HandCrop},
    // Centred crops, each proving its photo's frame: but for the photo
    // changed, each records its frame.
    {"every crop centred, replaced by a square picture", 0, Change::Square, {}, 0, 0, false, -1, "4", false, true},
    {"every crop centred, the orientation tag changed alone", 1, Change::TagAlone, {}, 0, 0, false, -1, "4", false,
     true},
    {"every crop centred, a half", 0, Change::Export, QSize(500, 333), 0, 0, false, -1, "01234", false, true},
    {"every crop centred, missing", 3, Change::Missing, {}, 0, 0, false, -1, "0124", false, true},
    // Crops that other pictures of other frames fit at their zooms: wide
    // at 40 % in the middle of a 3:2 photo, which a 16:9 picture of the
    // same width holds too; tall at 60 % in the middle of an upright one,
    // held by a 9:16 picture as high.
    {"replaced by a 16:9 picture its wide crop fits", 0, Change::Replaced, {}, 2.0, 0.4, true, -1, "2", true},
    {"upright, replaced by a 9:16 picture its tall crop fits", 2, Change::Replaced, QSize(900, 1600), 0.5, 0.6, true,
     -1, "", true},
    {"an export two pixels off its wide crop fits", 0, Change::ExportOff, QSize(500, 331), 2.0, 0.4, true, -1, "2",
     true},
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

enum class Command { None, StepUp, StepDown, Grid, AlbumSize, MaxPage, SaveCycles };
const std::pair<Command, const char*> kCommands[] = {
    {Command::None, "as opened"},
    {Command::StepUp, "Step Up"},
    {Command::StepDown, "Step Down"},
    {Command::Grid, "a design from the grid"},
    {Command::AlbumSize, "Change Album Size"},
    {Command::MaxPage, "Max Page"},
    {Command::SaveCycles, "saved and opened again three times"},
};

// What a group and its photos are: the group's frame, each photo's cell
// as a print lays it out and the part of the photo each crop stands for.
struct Design {
    QList<QRectF> groups;
    QList<QSizeF> cells;
    QList<QRectF> parts;
    QList<bool> another;
};

class SamePhoto : public ::testing::TestWithParam<Case> {
protected:
    QString pathOf(int i) const { return dir.filePath(QString::fromLatin1(kPhotos[i].name)); }

    void writeOriginal(int i)
    {
        // Encoded once: the table writes them back hundreds of times.
        static QList<QByteArray> originals;
        if (originals.isEmpty())
            for (int p = 0; p < kPhotoCount; ++p)
                originals << JpegFixtures::orientedJpeg(gradientPicture(kPhotos[p].upright, p), kPhotos[p].orientation);
        ASSERT_TRUE(JpegFixtures::writeFile(pathOf(i), originals[i]));
    }

    void writeOriginals()
    {
        for (int i = 0; i < kPhotoCount; ++i)
            ASSERT_NO_FATAL_FAILURE(writeOriginal(i));
    }

    // The photo's file after the change.
    void change(const Case& c)
    {
        for (int i = 0; i < kPhotoCount; ++i)
            if (changedIn(c, i)) {
                ASSERT_NO_FATAL_FAILURE(change(c, i));
            }
    }

    void change(const Case& c, int which)
    {
        const Photo& photo = kPhotos[which];
        const QImage picture = gradientPicture(photo.upright, which);
        QByteArray bytes;
        switch (c.change) {
        case Change::None:
        case Change::HandCrop:
            return;
        case Change::Turned90:
        case Change::Turned180:
        case Change::Turned270: {
            // The stored pixels turned, the tag set so that the picture
            // stands upright exactly as before.
            const int tag = c.change == Change::Turned180 ? 3
                            : photo.orientation == 1   ? (c.change == Change::Turned90 ? 8 : 6)
                                                       : 1;
            bytes = JpegFixtures::orientedJpeg(picture, tag);
            break;
        }
        case Change::Export:
        case Change::ExportOff:
            bytes = JpegFixtures::orientedJpeg(picture.scaled(c.upright), photo.orientation);
            break;
        case Change::Square:
            bytes = JpegFixtures::orientedJpeg(gradientPicture(QSize(800, 800), 40 + which), 1);
            break;
        case Change::OtherWay:
            bytes = JpegFixtures::orientedJpeg(gradientPicture(photo.upright.transposed(), 40 + which), 1);
            break;
        case Change::Missing:
            ASSERT_TRUE(QFile::remove(pathOf(which)));
            return;
        case Change::TagAlone:
            // The pixels the file stores, their tag cleared: the upright
            // picture stands the other way.
            bytes = JpegFixtures::orientedJpeg(JpegFixtures::storedForOrientation(picture, photo.orientation), 1);
            break;
        case Change::ExportTagTurned: {
            // An export at another size written with the tag of the other
            // side: its picture stands the other way.
            const QImage stored = JpegFixtures::storedForOrientation(picture.scaled(c.upright), photo.orientation);
            bytes = JpegFixtures::withMarkers(JpegFixtures::encodeRgb(stored),
                                              JpegFixtures::exifBlock(photo.orientation >= 5 ? 1 : 6), QByteArray());
            break;
        }
        case Change::Replaced: {
            const QSize wide = c.upright.isValid()                             ? c.upright
                               : photo.upright.width() > photo.upright.height() ? QSize(1600, 900)
                                                                                : QSize(900, 1600);
            bytes = JpegFixtures::orientedJpeg(gradientPicture(wide, 40 + which), 1);
            break;
        }
        }
        ASSERT_TRUE(JpegFixtures::writeFile(pathOf(which), bytes));
    }

    // The album: a 2|2 group of four photos and a group of one, each crop
    // at its zoom of the largest of its shape, off the middle (where the case
    // says no other shape, zoom or place); each photo's frame
    // recorded or not. A crop written by another tool is 0.8 of the
    // program's each way and moved right by 5 % of the photo, its zoom
    // left as it was.
    QByteArray albumXml(bool recorded, const Case& c) const
    {
        const int handCropped = c.change == Change::HandCrop ? c.photo : -1;
        QString groups[2];
        double aspects[kPhotoCount]; // of the crops, which the groups' shapes follow
        for (int i = 0; i < kPhotoCount; ++i) {
            const Photo& photo = kPhotos[i];
            const QSizeF basis = basisOf(photo.stored());
            const double w = photo.upright.width();
            const double h = photo.upright.height();
            const double aspect = i == c.photo && c.aspect > 0 ? c.aspect : photo.aspect;
            const double zoom = i == c.photo && c.zoom > 0 ? c.zoom : photo.zoom;
            aspects[i] = aspect;
            const double largest = std::min(w, h * aspect);
            const double cropWidth = largest * zoom;
            const double cropHeight = cropWidth / aspect;
            const bool centred = c.allCentred || (i == c.photo && c.centred);
            const double across = centred ? 0.5 : 0.7;
            const double down = centred ? 0.5 : 0.8;
            QRectF f((w - cropWidth) * across / w, (h - cropHeight) * down / h, cropWidth / w, cropHeight / h);
            if (i == handCropped)
                f = QRectF(f.left() + 0.05, f.top(), f.width() * 0.8, f.height() * 0.8);
            const QString frame = recorded ? QStringLiteral(" uprightFrame=\"%1x%2%3\"")
                                                 .arg(photo.upright.width())
                                                 .arg(photo.upright.height())
                                                 .arg(photo.orientation >= 5 ? QStringLiteral(" sideways") : QString())
                                           : QString();
            groups[i < 4 ? 0 : 1] += QStringLiteral("<layer pictureCropHeight=\"%1\" pictureCropLeft=\"%2\" "
                                                    "pictureCropTop=\"%3\" pictureCropWidth=\"%4\" zoomValue=\"%5\" "
                                                    "pictureImagePath=\"%6\"%7/>")
                                         .arg(f.height() * basis.height(), 0, 'g', 17)
                                         .arg(f.left() * basis.width(), 0, 'g', 17)
                                         .arg(f.top() * basis.height(), 0, 'g', 17)
                                         .arg(f.width() * basis.width(), 0, 'g', 17)
                                         .arg(zoom * 100)
                                         .arg(pathOf(i), frame);
        }
        const auto group = [](const char* id, const char* layout, double left, double width, double height,
                              const QString& layers) {
            return QStringLiteral("<zeelgroup border=\"0\" height=\"%1\" isCentered=\"false\" "
                                  "isCenteredOnSpread=\"false\" persistMaxPage=\"false\" persistMaxSpread=\"false\" "
                                  "drawMaxVert=\"false\" transparentMargin=\"false\" layoutCode=\"%2\" left=\"%3\" "
                                  "margin=\"0\" marginColor=\"255,255,255\" roundedCorner=\"0\" spreadIndex=\"0\" "
                                  "top=\"100\" UniqueId=\"%4\" width=\"%5\" strokeColor=\"0,0,0\" strokeWidth=\"0\" "
                                  "insideStrokeWidth=\"0\" overallTransparency=\"0\">%6</zeelgroup>")
                .arg(height, 0, 'g', 17)
                .arg(QString::fromLatin1(layout))
                .arg(left)
                .arg(QString::fromLatin1(id))
                .arg(width)
                .arg(layers);
        };
        return QStringLiteral("<?xml version=\"1.0\"?><root><album width=\"%1\" height=\"%2\" trim=\"0\" "
                              "units=\"inches\" dpi=\"100\" appVersion=\"500\"><spread name=\"Spread 1\" order=\"0\" "
                              "bgColor=\"255,255,255\">%3%4</spread></album></root>")
            .arg(kAlbumWidth)
            .arg(kAlbumHeight)
            .arg(group("four", "2|2", 100, 800, groupHeight(aspects), groups[0]),
                 group("one", "1", 1500, 600, 600 / aspects[4], groups[1]))
            .toUtf8();
    }

    std::unique_ptr<FolvaneProject> read(const QByteArray& xml)
    {
        auto album = readXml(dir, xml, true, QStringLiteral("Album.Folvane"));
        EXPECT_TRUE(album->lastReadError.isEmpty()) << album->lastReadError.toStdString();
        return album;
    }

    static QList<LayerPtr> photosOf(FolvaneProject& album)
    {
        QList<LayerPtr> photos;
        for (const ZeelGroupPtr& group : album.Spreads.at(0)->ZeelGroups)
            photos << group->baseLayer->sublayers;
        return photos;
    }

    // Every group laid out as a print lays it out (which judges its
    // photos, as the canvas's first drawing does).
    static Design designOf(FolvaneProject& album)
    {
        Design design;
        for (const ZeelGroupPtr& group : album.Spreads.at(0)->ZeelGroups) {
            design.groups << QRectF(group->left, group->top, group->width(), group->height());
            const QHash<const Layer*, QSizeF> cells =
                group->printCells(std::lround(group->width()), std::lround(group->height()));
            for (const LayerPtr& item : group->baseLayer->sublayers) {
                design.cells << cells.value(item.get());
                design.parts << item->cropStandsFor().value_or(QRectF());
                design.another << item->shownInStoredCell();
            }
        }
        return design;
    }

    // The photo's original back while the album is open, as the editor
    // finds it when it looks again.
    void putBack(FolvaneProject& album, int i)
    {
        ASSERT_NO_FATAL_FAILURE(writeOriginal(i));
        const LayerPtr photo = photosOf(album).at(i);
        if (photo->takeFileFrameNow(PictureSource::imageFileFrame(pathOf(i))))
            for (const ZeelGroupPtr& group : album.Spreads.at(0)->ZeelGroups)
                group->lookAtCellsAgain();
    }

    // The command on the album; saved and opened again, the album read
    // again takes its place.
    void run(std::unique_ptr<FolvaneProject>& opened, Command command, int photo)
    {
        FolvaneProject& album = *opened;
        Spread& spread = *album.Spreads.at(0);
        ZeelGroup& group = *spread.ZeelGroups.at(photo < 4 ? 0 : 1);
        switch (command) {
        case Command::None:
            break;
        case Command::MaxPage:
            GroupMaximise::toPage(group, OpenAlbum::Size{kAlbumWidth, kAlbumHeight, 0, 100});
            break;
        case Command::SaveCycles:
            for (int cycle = 0; cycle < 3; ++cycle) {
                ASSERT_TRUE(opened->save(false, QString()));
                opened = std::make_unique<FolvaneProject>(opened->vqp, true);
                ASSERT_TRUE(opened->lastReadError.isEmpty());
                designOf(*opened);
            }
            break;
        case Command::StepUp:
        case Command::StepDown:
            group.selected = true;
            StepSize::stepSelected(spread, command == Command::StepUp ? StepSize::kUp : StepSize::kDown, kAlbumWidth,
                                   kAlbumHeight);
            break;
        case Command::Grid:
            group.LayoutCode = photo < 4 ? QStringLiteral("1|3") : QStringLiteral("1");
            ASSERT_TRUE(GroupEditing::resizeToDesign(group, kAlbumWidth, kAlbumHeight));
            break;
        case Command::AlbumSize:
            AlbumRefit::resizeAlbum(album, 0, [](FolvaneProject& a) {
                a.setWidth(3600);
                a.setHeight(1500);
            });
            break;
        }
    }

    // Alike to `slack` pixels in each cell (a group's frame to half of it)
    // and to `partSlack` of the photo in what each crop stands for.
    static void expectAlike(const Design& design, const Design& expected, const char* what, double slack,
                            double partSlack = 1e-3)
    {
        SCOPED_TRACE(what);
        ASSERT_EQ(design.groups.size(), expected.groups.size());
        ASSERT_EQ(design.cells.size(), expected.cells.size());
        for (qsizetype g = 0; g < design.groups.size(); ++g) {
            SCOPED_TRACE("group " + std::to_string(g));
            EXPECT_NEAR(design.groups[g].left(), expected.groups[g].left(), slack / 2);
            EXPECT_NEAR(design.groups[g].top(), expected.groups[g].top(), slack / 2);
            EXPECT_NEAR(design.groups[g].width(), expected.groups[g].width(), slack / 2);
            EXPECT_NEAR(design.groups[g].height(), expected.groups[g].height(), slack / 2);
        }
        for (qsizetype i = 0; i < design.cells.size(); ++i) {
            SCOPED_TRACE("photo " + std::to_string(i));
            EXPECT_NEAR(design.cells[i].width(), expected.cells[i].width(), slack);
            EXPECT_NEAR(design.cells[i].height(), expected.cells[i].height(), slack);
            EXPECT_EQ(design.another[i], expected.another[i]);
            EXPECT_NEAR(design.parts[i].left(), expected.parts[i].left(), partSlack);
            EXPECT_NEAR(design.parts[i].top(), expected.parts[i].top(), partSlack);
            EXPECT_NEAR(design.parts[i].width(), expected.parts[i].width(), partSlack);
            EXPECT_NEAR(design.parts[i].height(), expected.parts[i].height(), partSlack);
        }
    }

    QTemporaryDir dir;
    ScriptedAnswers answers;
    const OpenAlbum::StandIn size{OpenAlbum::Size{kAlbumWidth, kAlbumHeight, 0, 100}};
};

// Each state of one photo, in an album with the record and without it: as
// opened (every photo but another picture keeping its crop's part; another
// picture named and in the cell the design gives it, no other photo
// touched), then after each group command, with the photo as it is and put
// back. The album without the record gives what the album with it gives.
TEST_P(SamePhoto, IsJudgedAlikeWithAndWithoutTheRecord)
{
    const Case& c = GetParam();
    for (const auto& [command, commandName] : kCommands) {
        SCOPED_TRACE(commandName);
        // As designed: the original files, the frames recorded.
        ASSERT_NO_FATAL_FAILURE(writeOriginals());
        auto designed = read(albumXml(true, c));
        designOf(*designed);
        ASSERT_NO_FATAL_FAILURE(run(designed, command, c.photo));
        const Design expected = designOf(*designed);
        for (const auto& [back, picturesFirst] : {std::pair{false, false}, std::pair{false, true}, std::pair{true, false}}) {
            if ((back && command == Command::None && !isAnotherPicture(c.change))
                || (picturesFirst && command != Command::None))
                continue;
            SCOPED_TRACE(back ? "put back" : picturesFirst ? "as changed, its pictures loaded first" : "as changed");
            // Max Page makes the group about twice as large, and what a
            // basis's rounding moves of its cells with it (a little more
            // in the cells that take up what another's shape moved).
            const double scale = command == Command::MaxPage ? 2.5 : 1;
            QList<Design> found;
            for (const bool recorded : {true, false}) {
                SCOPED_TRACE(recorded ? "recorded" : "no record");
                ASSERT_NO_FATAL_FAILURE(writeOriginals());
                ASSERT_NO_FATAL_FAILURE(change(c));
                auto album = read(albumXml(recorded, c));
                // As the canvas shows it: its pictures loaded before the
                // first layout; as a print lays it out: none.
                if (picturesFirst)
                    album->Spreads.at(0)->prepareForDisplay(false);
                const Design opened = designOf(*album);
                for (int i = 0; i < kPhotoCount; ++i)
                    EXPECT_EQ(opened.another[i],
                              changedIn(c, i) && isAnotherPicture(c.change) && (recorded || !c.fitsCrop))
                        << "photo " << i;
                if (back) {
                    for (int i = 0; i < kPhotoCount; ++i)
                        if (changedIn(c, i)) {
                            ASSERT_NO_FATAL_FAILURE(putBack(*album, i));
                        }
                }
                designOf(*album);
                ASSERT_NO_FATAL_FAILURE(run(album, command, c.photo));
                found << designOf(*album);
                // A command on a small export works in its pixels.
                if ((!isAnotherPicture(c.change) && c.change != Change::Missing) || back)
                    expectAlike(found.last(), expected, "against the design with the original files", 1.5 * scale);
            }
            // Another picture whose frame fits the crop is taken for the
            // photo where nothing recorded the photo's frame; a missing
            // photo's crop stands for a part of a frame the record alone
            // tells.
            if (!back && c.fitsCrop)
                continue;
            if (!back && c.change == Change::Missing) {
                expectAlike(found[1], found[0], "without the record against with it", 1.5 * scale, 1);
                continue;
            }
            // The record gives a photo's sides exactly, its crop only to
            // the basis's rounding (a thousandth of the photo): a group a
            // fraction of a pixel higher may print a pixel higher. Another
            // picture takes the cell its crop has on the frame the album
            // holds of it, recorded or told by its crop and zoom: its own
            // cell, the other photos' cells and what each crop stands for
            // are the same in both albums, to a fraction of a pixel.
            if (isAnotherPicture(c.change))
                expectAlike(found[1], found[0], "without the record against with it", 0.5 * scale, 1e-4);
            else
                expectAlike(found[1], found[0], "without the record against with it", 1.5 * scale);
        }
    }
}

// Saved by this version with the change in place, an album read without
// the record records the frame of each photo its crop and zoom prove, and
// nothing of a photo taken for the one its design was made with on less
// (its crop merely fitting its file), of another picture, or of the other
// photos of a group holding one. Read again, it is judged as the album with
// the record is (or, where its crop fits the other picture, as the album
// never saved); with the photo put back, every stored value but the records
// and every cell are those of the album never saved while it was away.
TEST_P(SamePhoto, SavedWithoutTheRecordIsJudgedAsWithIt)
{
    const Case& c = GetParam();
    struct Judged {
        Design design;
        QByteArray stored; // the document, its frame records and identity left out
    };
    // Every save writes the album's identity, which is no value of the
    // design: the albums compared are the same design saved or not.
    static const QRegularExpression frameRecord(QStringLiteral(" (uprightFrame|albumIdentity)=\"[^\"]*\""));
    // Put back while the album saved is open, or before it is opened again.
    enum class Back { No, WhileOpen, BeforeOpening };
    const auto judged = [&](bool recorded, Back back, bool saved, bool changed = true) {
        std::optional<Judged> judged;
        [&] {
            ASSERT_NO_FATAL_FAILURE(writeOriginals());
            if (changed)
                ASSERT_NO_FATAL_FAILURE(change(c));
            auto album = read(albumXml(recorded, c));
            // Shown, as the editor shows a spread before it is saved: a
            // missing photo is found missing.
            album->Spreads.at(0)->prepareForDisplay(false);
            designOf(*album);
            if (saved) {
                // The design as first shown, which Undo gives back.
                Spread& spread = *album->Spreads.at(0);
                ModuleUndoRedo::AddState(&spread, ModuleUndoRedo::kBeginningState);
                ASSERT_TRUE(album->save(false, QString()));
                ASSERT_TRUE(ModuleUndoRedo::loadState(spread.History.at(0), spread));
                EXPECT_FALSE(album->hasUnsavedChanges()) << "the design Undo gives back is not the file saved";
                QFile file(album->vqp);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                const QString written = QString::fromUtf8(file.readAll());
                const QRegularExpression layer(QStringLiteral("<layer [^>]*>"));
                QString records;
                for (auto m = layer.globalMatch(written); m.hasNext();) {
                    const QString element = m.next().captured();
                    for (int i = 0; i < kPhotoCount; ++i)
                        if (element.contains(QStringLiteral("\"") + pathOf(i) + QStringLiteral("\""))
                            && element.contains(QStringLiteral(" uprightFrame=\"")))
                            records += QString::number(i);
                }
                EXPECT_EQ(records.toStdString(), c.recorded) << "the photos whose frames the save records";
                if (back == Back::BeforeOpening)
                    ASSERT_NO_FATAL_FAILURE(writeOriginals());
                album = std::make_unique<FolvaneProject>(album->vqp, true);
                ASSERT_TRUE(album->lastReadError.isEmpty());
            }
            designOf(*album);
            if (back == Back::WhileOpen)
                for (int i = 0; i < kPhotoCount; ++i)
                    if (changedIn(c, i)) {
                        ASSERT_NO_FATAL_FAILURE(putBack(*album, i));
                    }
            const Design design = designOf(*album);
            judged = Judged{design, QString::fromUtf8(album->documentBytes(false)).remove(frameRecord).toUtf8()};
        }();
        return judged;
    };
    const std::optional<Judged> neverAway = judged(false, Back::No, false, false);
    ASSERT_TRUE(neverAway);
    for (const Back back : {Back::No, Back::WhileOpen, Back::BeforeOpening}) {
        SCOPED_TRACE(back == Back::No ? "as changed" : back == Back::WhileOpen ? "put back" : "put back, opened again");
        const std::optional<Judged> saved = judged(false, back, true);
        ASSERT_TRUE(saved);
        if (back == Back::BeforeOpening) {
            // A record of a photo read at another size is the frame its
            // crop is on, which the original is measured on: its cell to
            // the rounding of that frame's basis.
            expectAlike(saved->design, neverAway->design, "saved without the record against never saved", 0.1, 1e-4);
            EXPECT_EQ(saved->stored.toStdString(), neverAway->stored.toStdString())
                << "the stored values differ from the album never saved while the photo was away";
            continue;
        }
        const std::optional<Judged> withRecord = judged(true, back, false);
        ASSERT_TRUE(withRecord);
        if (back == Back::WhileOpen) {
            expectAlike(saved->design, withRecord->design, "saved without the record against with it", 1.5);
            continue;
        }
        // Another picture, named again, takes the cell its group as stored
        // leaves it, as in the album read without the record; one that fits
        // the photo's crop is taken for it as before the save.
        if (c.fitsCrop) {
            const std::optional<Judged> unsaved = judged(false, back, false);
            ASSERT_TRUE(unsaved);
            expectAlike(saved->design, unsaved->design, "saved without the record against never saved", 1e-9, 1e-12);
        } else if (c.change == Change::Missing) {
            expectAlike(saved->design, withRecord->design, "saved without the record against with it", 1.5, 1);
        } else if (isAnotherPicture(c.change)) {
            expectAlike(saved->design, withRecord->design, "saved without the record against with it", 2.5, 5e-3);
        } else {
            expectAlike(saved->design, withRecord->design, "saved without the record against with it", 1.5);
        }
    }
}

// A save that fails records nothing, in the document or in the designs
// its Undo gives back; the next that succeeds records the same frame in
// both.
class SamePhotoSaveFails : public SamePhoto {};

TEST_F(SamePhotoSaveFails, RecordsNothing)
{
    // Every crop in the middle of its photo: each proves its frame.
    const Case asDesigned{"as designed", 0, Change::None, {}, 0, 0, false, -1, "01234", false, true};
    ASSERT_NO_FATAL_FAILURE(writeOriginals());
    auto album = read(albumXml(false, asDesigned));
    designOf(*album);
    Spread& spread = *album->Spreads.at(0);
    ModuleUndoRedo::AddState(&spread, ModuleUndoRedo::kBeginningState);
    const QList<LayerPtr> photos = photosOf(*album);
    QList<LayerPtr> recorded;
    for (const ZeelGroupPtr& group : spread.History.at(0)->spreadState->ZeelGroups)
        recorded << group->baseLayer->sublayers;
    ASSERT_EQ(recorded.size(), photos.size());
    const QByteArray before = album->documentBytes(false);
    const QString file = album->vqp;

    album->vqp = dir.filePath(QStringLiteral("no such folder/Album.Folvane"));
    EXPECT_FALSE(album->save(false, QString()));
    EXPECT_EQ(album->documentBytes(false), before);
    for (qsizetype i = 0; i < photos.size(); ++i) {
        EXPECT_FALSE(photos[i]->recordedFrame()) << "photo " << i;
        EXPECT_FALSE(recorded[i]->recordedFrame()) << "recorded photo " << i;
    }

    album->vqp = file;
    ASSERT_TRUE(album->save(false, QString()));
    for (qsizetype i = 0; i < photos.size(); ++i) {
        SCOPED_TRACE("photo " + std::to_string(i));
        ASSERT_TRUE(photos[i]->recordedFrame());
        EXPECT_EQ(photos[i]->recordedFrame()->upright(), kPhotos[i].upright);
        EXPECT_EQ(recorded[i]->recordedFrame(), photos[i]->recordedFrame());
    }
}

// The same files in a group not laid out yet (its photos' files read, its
// spread's design taken into its Undo by a change to every spread, a
// default margin colour) are not judged there: a save records nothing of
// them, in the group or in the designs its Undo and Redo give back, though
// a group shown (on another spread, or beside it) records its own.
class SamePhotoInGroupNotLaidOut : public SamePhoto {};

TEST_F(SamePhotoInGroupNotLaidOut, RecordsNothingThere)
{
    for (const bool besideLaidOut : {false, true}) {
        SCOPED_TRACE(besideLaidOut ? "the group beside laid out, of the same file" : "the spread not shown");
        // Every crop in the middle of its photo: each proves its frame.
        const Case asDesigned{"as designed", 0, Change::None, {}, 0, 0, false, -1, "01234", false, true};
        ASSERT_NO_FATAL_FAILURE(writeOriginals());
        QString xml = QString::fromUtf8(albumXml(false, asDesigned));
        const qsizetype from = xml.indexOf(QStringLiteral("<spread "));
        const qsizetype to = xml.indexOf(QStringLiteral("</spread>")) + qsizetype(sizeof("</spread>") - 1);
        ASSERT_GE(from, 0);
        QString second = xml.mid(from, to - from);
        second.replace(QStringLiteral("name=\"Spread 1\" order=\"0\""), QStringLiteral("name=\"Spread 2\" order=\"1\""))
            .replace(QStringLiteral("spreadIndex=\"0\""), QStringLiteral("spreadIndex=\"1\""))
            .replace(QStringLiteral("UniqueId=\"four\""), QStringLiteral("UniqueId=\"four again\""))
            .replace(QStringLiteral("UniqueId=\"one\""), QStringLiteral("UniqueId=\"one again\""));
        if (besideLaidOut)
            second.replace(QStringLiteral("\"") + pathOf(4) + QStringLiteral("\""),
                           QStringLiteral("\"") + pathOf(0) + QStringLiteral("\""));
        xml.insert(to, second);
        auto album = read(xml.toUtf8());
        ASSERT_EQ(album->Spreads.size(), 2);
        designOf(*album);
        ModuleUndoRedo::AddState(album->Spreads.at(0).get(), ModuleUndoRedo::kBeginningState);
        Spread& other = *album->Spreads.at(1);
        for (const ZeelGroupPtr& group : other.ZeelGroups)
            for (const LayerPtr& item : group->baseLayer->sublayers)
                item->imagefilewidth(); // the file's header
        ZeelGroup& four = *other.ZeelGroups.at(0);
        if (besideLaidOut)
            four.printCells(std::lround(four.width()), std::lround(four.height()));
        ASSERT_EQ(four.cellsAsStoredJudged(), besideLaidOut);
        ASSERT_FALSE(other.ZeelGroups.at(1)->cellsAsStoredJudged());
        ModuleUndoRedo::AddState(&other, ModuleUndoRedo::kBeginningState);
        ModuleUndoRedo::AddState(&other, QStringLiteral("Margin Colour"));

        ASSERT_TRUE(album->save(false, QString()));
        for (const LayerPtr& photo : photosOf(*album))
            EXPECT_TRUE(photo->recordedFrame());
        const QByteArray saved = album->documentBytes(false);
        for (const SpreadPtr& design : ModuleUndoRedo::recordedDesigns({album->Spreads.at(1)}))
            for (const ZeelGroupPtr& group : design->ZeelGroups)
                if (!besideLaidOut || group->UniqueId == QLatin1String("one again"))
                    for (const LayerPtr& item : group->baseLayer->sublayers)
                        EXPECT_FALSE(item->recordedFrame()) << item->ImagePath.toStdString();

        // Undo and Redo there give back the spread as saved.
        ASSERT_TRUE(ModuleUndoRedo::loadState(other.History.at(0), other));
        ASSERT_TRUE(ModuleUndoRedo::loadState(other.History.at(1), other));
        EXPECT_TRUE(album->documentBytes(false) == saved) << "Undo and Redo changed the album saved";
        EXPECT_FALSE(album->hasUnsavedChanges());
    }
}

// A crop another tool wrote inside its photo at the zoom the program gives
// it there, its cell of the crop's shape, is the photo's crop, with the
// record and without it, though it is the largest crop of its shape in the
// middle of the frame of the photo beside it: an upright 2:3 photo beside
// a 4:5 one in a group of two columns, its crop the photo's whole height
// and 600 of its basis's 853 wide, 212 from its left (the middle of a
// basis 1024 wide), at zoom 100.
class SamePhotoHandCrop : public SamePhoto {};

TEST_F(SamePhotoHandCrop, InsideItsFileAtItsZoomIsThePhotosCrop)
{
    const QString narrow = dir.filePath(QStringLiteral("narrow.jpg"));
    const QString beside = dir.filePath(QStringLiteral("beside.jpg"));
    ASSERT_TRUE(JpegFixtures::writeFile(narrow, JpegFixtures::orientedJpeg(gradientPicture(QSize(800, 1200), 7), 1)));
    ASSERT_TRUE(JpegFixtures::writeFile(beside, JpegFixtures::orientedJpeg(gradientPicture(QSize(960, 1200), 8), 1)));
    const QRectF handCrop(212, 0, 600, 1280);
    // Each cell 600 high: the narrow one of the shape its crop has on the
    // photo (600 of 853 of its 800 pixels wide, its 1200 high), the other 4:5.
    const double narrowWidth = 600.0 * (600.0 / 853 * 800) / 1200;
    for (const bool recorded : {true, false}) {
        SCOPED_TRACE(recorded ? "recorded" : "no record");
        const auto frame = [recorded](const char* text) {
            return recorded ? QStringLiteral(" uprightFrame=\"%1\"").arg(QString::fromLatin1(text)) : QString();
        };
        const QString layers =
            QStringLiteral("<layer pictureCropHeight=\"1280\" pictureCropLeft=\"212\" pictureCropTop=\"0\" "
                           "pictureCropWidth=\"600\" zoomValue=\"100\" pictureImagePath=\"%1\"%2/>"
                           "<layer pictureCropHeight=\"1280\" pictureCropLeft=\"0\" pictureCropTop=\"0\" "
                           "pictureCropWidth=\"1024\" zoomValue=\"100\" pictureImagePath=\"%3\"%4/>")
                .arg(narrow, frame("800x1200"), beside, frame("960x1200"));
        const QByteArray xml =
            QStringLiteral("<?xml version=\"1.0\"?><root><album width=\"3000\" height=\"1500\" trim=\"0\" "
                           "units=\"inches\" dpi=\"100\" appVersion=\"500\"><spread name=\"Spread 1\" order=\"0\" "
                           "bgColor=\"255,255,255\"><zeelgroup border=\"0\" height=\"600\" isCentered=\"false\" "
                           "isCenteredOnSpread=\"false\" persistMaxPage=\"false\" persistMaxSpread=\"false\" "
                           "drawMaxVert=\"false\" transparentMargin=\"false\" layoutCode=\"1|1\" left=\"100\" "
                           "margin=\"0\" marginColor=\"255,255,255\" roundedCorner=\"0\" spreadIndex=\"0\" "
                           "top=\"100\" UniqueId=\"g\" width=\"%1\" strokeColor=\"0,0,0\" strokeWidth=\"0\" "
                           "insideStrokeWidth=\"0\" overallTransparency=\"0\">%2</zeelgroup></spread></album></root>")
                .arg(narrowWidth + 480, 0, 'g', 17)
                .arg(layers)
                .toUtf8();
        auto album = read(xml);
        const Design design = designOf(*album);
        ASSERT_EQ(design.another.size(), 2);
        EXPECT_FALSE(design.another[0]) << "the hand-written crop is taken for another picture";
        EXPECT_FALSE(design.another[1]);
        EXPECT_NEAR(design.parts[0].left(), 212.0 / 853, 1e-3);
        EXPECT_NEAR(design.parts[0].width(), 600.0 / 853, 1e-3);
        EXPECT_NEAR(design.cells[0].width(), narrowWidth, 1.5);
        EXPECT_NEAR(design.cells[0].height(), 600, 1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(States, SamePhoto, ::testing::ValuesIn(kCases), letterAndDigitName<Case>);

} // namespace
