#pragma once
// The albums, photo states and paths of the design-held table, and the
// fixture that writes an album, puts its photos in a state, walks a path
// and runs every command on it: shared by the table's two test files
// (DesignHeldTest.cpp, DesignHeldPicturesTest.cpp), each its own
// executable so that their whole runs go side by side.
//
// The design is the file's alone. Through the application object, the main
// window and the editor, albums as the tests write them (turned photos of
// all eight orientations, crops edited by hand and without height, groups
// centred on a page and on the spread, a maximised group, a background,
// text boxes and a colour box; and an album written through the program's
// own writer with a large group of turned photos) are opened with their
// photos in every state a file can be in (there, gone, unreadable, a pipe,
// another kind of picture, a damaged EXIF block, a failing disk, another
// picture under its name, put back while the album is open). Whatever only
// looks at the album (opening it, paging every spread in several orders and
// before or after its pictures arrive, the spread strip's thumbnails, a
// zeel, the sharpening preview) leaves the document's bytes as the read
// left them and asks no save question; every command then Undo gives those
// bytes back; every command gives the same bytes whether the spreads were
// drawn before it or not; and a Save right after a command writes what the
// album holds once every spread has then been shown.
//
// One cell of the table is one album, one photo state and one path: each
// runs as its own test, so a failing cell names itself.
#include "AlbumTestParts.h"
#include "ProgramReset.h"
#include "../imaging/JpegFixtures.h"

#include "albums/CCPresetAlbum.h"
#include "albums/WindowResizeAlbum.h"
#include "app/AppContext.h"
#include "editor/ccZeel.h"
#include "editor/spreads/CCSpreadSelector.h"
#include "editor/spreads/SpreadThumbnailQueue.h"
#include "mainwindow/MenuItemAccessors.h"
#include "mainwindow/WindowMain.h"
#include "model/DesignAsRead.h"
#include "model/FrameEvidence.h"
#include "model/FolvaneProject.h"
#include "model/OpenAlbum.h"
#include "model/Spread.h"
#include "output/WindowZeelProgress.h"
#include "prefs/Preferences.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/NoAccessOverride.h"
#include "support/PipeInPlace.h"
#include "support/ReadDenied.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/MenuPopUp.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSPopup.h"
#include "widgets/grid/WQGridListbox.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>


namespace {

using AlbumTestParts::difference;
using AlbumTestParts::withDamagedExif;
using AlbumTestParts::basisOf;
using AlbumTestParts::cropFractions;
using AlbumTestParts::gradientPhoto;
using AlbumTestParts::kCropAspect;
using AlbumTestParts::numberText;
using AlbumTestParts::waitFor;
using AlbumTestParts::waitForEditorAtRest;
using AlbumTestParts::writeTextFile;
using AlbumTestParts::withoutFrames;

constexpr int kAlbumWidth = 1200;
constexpr int kAlbumHeight = 600;

// The albums the table opens.
enum class AlbumKind {
    // Written as another tool writes it: every kind of item and request.
    Designed,
    // Written through the program's own writer, as a generated album is:
    // a large group of turned photos, not auto-sized text boxes.
    Generated,
    // Hand-written albums of values a drawing once settled: a group larger
    // than the album; stale group indices and a layer naming no photo; a
    // group kept maximised to its page holding a cropped colour box; photos
    // longer than 2560 : 1; and a background on every spread, the failing
    // photos being backgrounds.
    Oversized,
    StaleIndices,
    MaximisedColourBox,
    Thin,
    Backgrounds,
    // Written as another tool writes it, with crops of every kind on photos
    // of both orientations: a wide crop zoomed to its width and a tall one
    // zoomed to its height, each in the middle (a 16:9 or a 9:16 picture of
    // that width or height holds it at that zoom too), the largest crop in
    // the middle of a photo stored on its side, a zoomed crop off the
    // middle, and crops written by hand inside their photos at the zoom the
    // program gives them there. Every group command runs on it.
    Cropped,
};

// The state of the album's failing photos (two turned ones, one on the
// spread shown at opening and one on a spread never shown before the path).
enum class PhotoState {
    Present,
    Gone,
    FolderRenamed, // the album's whole photo folder renamed: every photo gone
    Unreadable, // no permission to read it
    Pipe,       // a named pipe under its name
    Png,        // the same picture as PNG under its .jpg name
    DamagedExif,
    ReadFails,  // every read fails, as on a failing disk
    Replaced,   // another picture of another shape under its name
    ComingBack, // gone at opening, put back before the path
    // The same pictures as the album was made with, whatever their files'
    // times or tags: every photo's file touched after the album's (as a
    // restore from a backup leaves them), and the failing photos' pixels
    // turned upright by another program, their orientation tag cleared.
    EveryTouched,
    TurnedLosslessly,
    // The same pictures under the names of photos of every orientation:
    // exported twice as large or half as large (upright, as an export
    // writes them), and every photo of the group of every orientation that
    // its file turns on its side turned losslessly at once.
    ExportedLarger,
    ExportedSmaller,
    TurnedLosslesslyInAGroup,
    // A 16:9 picture in place of a photo whose wide crop zoomed to its width
    // it holds at that zoom, and a 9:16 one in place of a tall crop zoomed
    // to its height (the photos `fittingOnes` names): nothing the album holds
    // without the record tells it from the photo.
    FittingPictures,
    // Another picture under a photo's name (the photos `replaced` names):
    // between two openings or while the album is open, in place of photos
    // stored on their side or upright, of another frame or standing the
    // other way.
    SquareForTurned,       // a square picture in place of turned photos
    TurnedForUpright,      // the same frame stored on its side in place of upright ones
    OtherFrameForUpright,  // an upright picture twice as wide as high in place of upright ones
    SquareWhileOpen,       // a square picture in place of turned photos once the album is open
    OtherFrameWhileOpen,   // twice as wide as high in place of upright ones once the album is open
    OtherWayWhileOpen,     // standing the other way in place of upright ones once the album is open
    // Several photos of one group between two openings: squares for the
    // three of the group kept to its page (stored upright and on their
    // side), and each of the two of the group centred on its page standing
    // the other way.
    SquaresForAGroup,
    OtherWayForAGroup,
    // Between two openings: the turned photos' own pixels, their orientation
    // tag cleared (a tag-only turn); a picture of the photo's frame standing
    // the other way in place of upright ones; and, in place of upright ones,
    // an export at half the size its shorter side a pixel short of what the
    // rule of the same photo allows; the same export of the turned photos,
    // written upright.
    TagTurned,
    OtherWayForUpright,
    ExportedOffTheRule,
    TurnedExportedOffTheRule,
};

inline bool whileOpen(PhotoState state)
{
    return state == PhotoState::SquareWhileOpen || state == PhotoState::OtherFrameWhileOpen
           || state == PhotoState::OtherWayWhileOpen;
}

inline bool anotherPicture(PhotoState state)
{
    return state >= PhotoState::SquareForTurned;
}

// Other pictures whose frames the photos' crops fit at their zooms.
inline bool fittingPictures(PhotoState state)
{
    return state == PhotoState::FittingPictures;
}

// The same pictures written anew under the photos' names.
inline bool samePictures(PhotoState state)
{
    return state == PhotoState::ExportedLarger || state == PhotoState::ExportedSmaller
           || state == PhotoState::TurnedLosslesslyInAGroup;
}

// Other pictures under the names of several photos of one group.
inline bool severalOfAGroup(PhotoState state)
{
    return state == PhotoState::SquaresForAGroup || state == PhotoState::OtherWayForAGroup;
}

// What is done to the open album before the checks.
enum class Path {
    Open,          // nothing more
    PageForward,   // every spread in turn, each drawn once its pictures came
    PageBackward,  // from the last spread back to the first
    PageScattered, // jumps through the spread strip, twice to some
    PageEarly,     // every spread in turn without waiting for a picture
    Thumbnails,    // the spread strip's thumbnail of every spread
    Zeel,          // a zeel run, then every spread
    Preview,       // the sharpening preview of the spread on show
    // The album saved under a new name, closed, and that file opened; the
    // album's file copied as cp copies it (a new time) and the copy opened.
    SaveAsThenNewFile,
    CopiedWithCp,
    // The album saved, closed and opened again (its file now newer than
    // every photo); every photo's file touched, and the album opened again.
    SavedThenOpened,
    EveryPhotoTouched,
    // Saved under its name in another folder, and that file opened; saved,
    // closed and opened again three times; saved once before the photos were
    // put in the cell's state (their files swapped between two saves), then
    // saved and opened again.
    SaveAsElsewhere,
    SavedThreeTimes,
    SwappedBetweenSaves,
};

// The path saves the album.
inline bool saves(Path path)
{
    return path == Path::SaveAsThenNewFile || path == Path::SavedThenOpened || path == Path::SaveAsElsewhere
           || path == Path::SavedThreeTimes || path == Path::SwappedBetweenSaves;
}

struct Cell {
    const char* name;
    AlbumKind album;
    PhotoState photos;
    Path path;
    // The album records each photo's frame, as the program writes it once a
    // command laid the photo out.
    bool recorded = false;
    // The photos whose frames the first save records (their files' names,
    // in the album's order), where the cell lists them.
    const char* records = nullptr;
};

inline std::ostream& operator<<(std::ostream& out, const Cell& cell)
{
    return out << cell.name;
}

// The picture the JPEG gives, upright, as a PNG file.
inline QByteArray asPng(const QByteArray& jpeg)
{
    QBuffer in;
    in.setData(jpeg);
    QImageReader reader(&in);
    reader.setAutoTransform(true);
    const QImage upright = reader.read();
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    return upright.save(&out, "PNG") ? bytes : QByteArray();
}

struct Item {
    QString path;
    QSize size; // upright pixels
    int orientation = 1;
    bool colourBox = false;
    // Crop attributes as a hand-edited file holds them, in place of the
    // 4:3 crop the photo's fractions give ("left top width height" on the
    // basis; an empty height is left out).
    QStringList edited;
    bool recorded = false; // the layer carries the photo's frame
    double zoom = 60;      // the zoom written with the crop
    QSize stored() const { return orientation >= 5 ? size.transposed() : size; }
    // The shape of its crop on the upright photo.
    double cropAspect() const
    {
        if (edited.isEmpty() || edited[3].isEmpty())
            return kCropAspect;
        const QSizeF basis = basisOf(stored());
        return edited[2].toDouble() / basis.width() * size.width() / (edited[3].toDouble() / basis.height() * size.height());
    }
};

struct Group {
    double left = 0, top = 0, width = 0;
    QString layout;
    QList<Item> items;
    QString flags; // extra attributes: the centring and maximise requests
    double height = 0;
};

// The margin between the photos of every group.
constexpr double kMargin = 8;

// The group's height with every crop 4:3, its columns side by side with the
// margin between them and between the photos of a column: what the
// program's layout gives it.
inline double heightOf(const Group& g)
{
    double perHeight = 0; // the columns' widths for each pixel of height
    double fixed = 0;     // and the width the margins take
    const QStringList columns = g.layout.split(QLatin1Char('|'));
    for (const QString& count : columns) {
        const double n = count.toInt();
        perHeight += 1 / (n / kCropAspect);
        fixed += (n - 1) * kMargin / (n / kCropAspect);
    }
    return (g.width - (columns.size() - 1) * kMargin + fixed) / perHeight;
}

// The same with each photo's cell of its crop's shape, the photos filling
// the columns in order.
inline double heightOfCrops(const Group& g)
{
    double perHeight = 0;
    double fixed = 0;
    qsizetype item = 0;
    const QStringList columns = g.layout.split(QLatin1Char('|'));
    for (const QString& count : columns) {
        const int n = count.toInt();
        double heightPerWidth = 0; // the column's height for each pixel of its width
        for (int i = 0; i < n && item < g.items.size(); ++i)
            heightPerWidth += 1 / g.items[item++].cropAspect();
        perHeight += 1 / heightPerWidth;
        fixed += (n - 1) * kMargin / heightPerWidth;
    }
    return (g.width - (columns.size() - 1) * kMargin + fixed) / perHeight;
}

// The frame recorded of the item's photo, where the album records one.
inline QString frameAttribute(const Item& item)
{
    return item.recorded ? QStringLiteral(" uprightFrame=\"%1x%2%3\"")
                               .arg(item.size.width())
                               .arg(item.size.height())
                               .arg(item.orientation >= 5 ? QStringLiteral(" sideways") : QString())
                         : QString();
}

inline QString itemXml(const Item& item)
{
    if (item.colourBox)
        return QStringLiteral("<layer pictureCropHeight=\"300\" pictureCropLeft=\"0\" pictureCropTop=\"0\" "
                              "pictureCropWidth=\"400\" zoomValue=\"100\" pictureImagePath=\"THISISACOLORLAYER=\">"
                              "<colorPicture bgCol=\"200,60,90\" colorHeight=\"300\" colorWidth=\"400\"/></layer>");
    QString crop;
    if (!item.edited.isEmpty()) {
        crop = QStringLiteral("pictureCropLeft=\"%1\" pictureCropTop=\"%2\" pictureCropWidth=\"%3\" ")
                   .arg(item.edited[0], item.edited[1], item.edited[2]);
        if (!item.edited[3].isEmpty())
            crop = QStringLiteral("pictureCropHeight=\"%1\" ").arg(item.edited[3]) + crop;
    } else {
        const QSizeF basis = basisOf(item.stored());
        const QRectF c = cropFractions(item.size);
        crop = QStringLiteral("pictureCropHeight=\"%1\" pictureCropLeft=\"%2\" pictureCropTop=\"%3\" "
                              "pictureCropWidth=\"%4\" ")
                   .arg(numberText(c.height() * basis.height()), numberText(c.left() * basis.width()),
                        numberText(c.top() * basis.height()), numberText(c.width() * basis.width()));
    }
    return QStringLiteral("<layer %1zoomValue=\"%4\" pictureImagePath=\"%2\"%3/>")
        .arg(crop, item.path.toHtmlEscaped(), frameAttribute(item), numberText(item.zoom));
}

inline QString groupXml(const Group& g, int index)
{
    const QString flags = g.flags.isEmpty() ? QStringLiteral("isCentered=\"false\" isCenteredOnSpread=\"false\" "
                                                             "persistMaxPage=\"false\" persistMaxSpread=\"false\"")
                                            : g.flags;
    QString xml = QStringLiteral("<zeelgroup border=\"0\" height=\"%1\" %7 drawMaxVert=\"false\" "
                                 "transparentMargin=\"false\" layoutCode=\"%2\" left=\"%3\" margin=\"%8\" "
                                 "marginColor=\"255,255,255\" roundedCorner=\"0\" spreadIndex=\"%4\" top=\"%5\" "
                                 "UniqueId=\"g%4x%3\" width=\"%6\" strokeColor=\"0,0,0\" strokeWidth=\"0\" "
                                 "insideStrokeWidth=\"0\" overallTransparency=\"0\">")
                      .arg(numberText(g.height > 0 ? g.height : heightOf(g)), g.layout, numberText(g.left),
                           QString::number(index), numberText(g.top), numberText(g.width), flags)
                      .arg(numberText(kMargin));
    for (const Item& item : g.items)
        xml += itemXml(item);
    return xml + QStringLiteral("</zeelgroup>");
}

// A text box stored as not auto-sized, far taller than its three lines.
inline QString textBoxXml(int left, int top, const QString& autoSized)
{
    return QStringLiteral("<textPicture fontName=\"DejaVu Sans\" bgCol=\"255,255,255\" fontSize=\"40\" "
                          "isAutoSized=\"%3\" textcol=\"30,30,30\" textString=\"The first dance&#10;The cake&#10;"
                          "The toast\" textHeight=\"432\" textWidth=\"500\" justification=\"Center\" left=\"%1\" "
                          "top=\"%2\" linespacing=\"1\"/>")
        .arg(left)
        .arg(top)
        .arg(autoSized);
}

class DesignHeld : public ::testing::TestWithParam<Cell> {
protected:
    DesignHeld() : app(*App::instance()) {}

    void SetUp() override
    {
        app.Event_Open();
        app.prefs->setValue("useSameFolder", "true");
        app.prefs->setValue("zeelas", "spreads");
        app.prefs->setValue("zeelasFormat", "jpg");
        shoot = QDir(home.path() + QStringLiteral("/Shoot"));
        kept = QDir(home.path() + QStringLiteral("/Kept"));
        QDir().mkpath(shoot.path());
        QDir().mkpath(kept.path());
        app.createMainWindow();
        ASSERT_TRUE(waitFor([this] { return bool(app.wm); }));
        app.wm->resize(1600, 1000);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        denied.reset();
        pipes.clear();
        resetProgram(app);
    }

    // A photo `upright` in size, stored for the orientation tag; a copy is
    // kept to put back.
    Item photo(QSize upright, int orientation = 1)
    {
        const QString name = QStringLiteral("photo%1.jpg").arg(number, 2, 10, QLatin1Char('0'));
        const QByteArray bytes = JpegFixtures::orientedJpeg(gradientPhoto(upright.width(), upright.height(), number),
                                                            orientation, JpegFixtures::srgbProfileBytes());
        ++number;
        EXPECT_TRUE(JpegFixtures::writeFile(shoot.filePath(name), bytes));
        EXPECT_TRUE(JpegFixtures::writeFile(kept.filePath(name), bytes));
        Item item{shoot.filePath(name), upright, orientation};
        item.recorded = recordFrames;
        return item;
    }

    // The album of the cell's kind; its failing photos in `failing`.
    QString writeAlbum(AlbumKind kind)
    {
        switch (kind) {
        case AlbumKind::Designed:
            return writeDesigned();
        case AlbumKind::Generated:
            return writeGenerated();
        case AlbumKind::Oversized:
            return writeOversized();
        case AlbumKind::StaleIndices:
            return writeStaleIndices();
        case AlbumKind::MaximisedColourBox:
            return writeMaximisedColourBox();
        case AlbumKind::Thin:
            return writeThin();
        case AlbumKind::Backgrounds:
            return writeBackgrounds();
        case AlbumKind::Cropped:
            return writeCropped();
        }
        return QString();
    }

    QString images(const QList<QList<Group>>& spreads) const
    {
        QString lines;
        for (const QList<Group>& groups : spreads)
            for (const Group& g : groups)
                for (const Item& item : g.items)
                    if (!item.colourBox)
                        lines += QStringLiteral("  <image path=\"%1\"/>\n").arg(item.path.toHtmlEscaped());
        return lines;
    }

    QString writeDesigned()
    {
        const QSize landscape(900, 600);
        const QSize portrait(600, 900);
        // Spread 1: every orientation in a group of three columns, a group
        // centred on its page, a text box and a background.
        Group turned{40, 60, 560, QStringLiteral("2|3|3"),
                     {photo(landscape, 1), photo(portrait, 2), photo(landscape, 3), photo(portrait, 4),
                      photo(portrait, 6), photo(landscape, 5), photo(landscape, 7), photo(portrait, 8)}};
        Group onPage{0, 0, 360, QStringLiteral("1|1"), {photo(landscape, 1), photo(portrait, 6)}};
        onPage.height = heightOf(onPage);
        onPage.left = 600 + (600 - onPage.width) / 2 + 0.25;
        onPage.top = (kAlbumHeight - onPage.height) / 2;
        onPage.flags = QStringLiteral("isCentered=\"true\" isCenteredOnSpread=\"false\" persistMaxPage=\"false\" "
                                      "persistMaxSpread=\"false\"");
        failing << onPage.items[1].path;
        uprightOnes << onPage.items[0].path;
        turnedOnes << turned.items[4].path;
        const Item background = photo(QSize(1600, 900), 1);
        const QString backgroundXml =
            QStringLiteral("<BGimage><layer pictureCropHeight=\"639.75\" pictureCropLeft=\"0\" pictureCropTop=\"40\" "
                           "pictureCropWidth=\"1280\" opacity=\"40\" pictureImagePath=\"%1\"/></BGimage>")
                .arg(background.path.toHtmlEscaped());
        // Spread 2: a group centred on the spread half a pixel off its
        // middle, with crops edited by hand (past the photo's edge, without
        // height, of another shape than the cell) and a colour box.
        Item pastEdge = photo(landscape, 1);
        pastEdge.edited = QStringList{QStringLiteral("900"), QStringLiteral("500"), QStringLiteral("600"),
                                      QStringLiteral("450")};
        Item noHeight = photo(portrait, 6);
        noHeight.edited = QStringList{QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("500"), QString()};
        Item misfit = photo(landscape, 8);
        misfit.edited = QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("300"),
                                    QStringLiteral("800")};
        Item box;
        box.colourBox = true;
        Group onSpread{0, 0, 700, QStringLiteral("2|2"), {pastEdge, noHeight, misfit, box}};
        onSpread.height = heightOf(onSpread);
        onSpread.left = (kAlbumWidth - onSpread.width) / 2 + 0.5;
        onSpread.top = (kAlbumHeight - onSpread.height) / 2;
        onSpread.flags = QStringLiteral("isCentered=\"false\" isCenteredOnSpread=\"true\" persistMaxPage=\"false\" "
                                        "persistMaxSpread=\"false\"");
        // Spread 3, never shown at opening: a group maximised to its page
        // holding the other failing photo.
        Group maxPage{0, 0, 600, QStringLiteral("1|2"), {photo(portrait, 8), photo(landscape, 6), photo(landscape, 1)}};
        maxPage.height = heightOf(maxPage);
        maxPage.top = (kAlbumHeight - maxPage.height) / 2;
        maxPage.flags = QStringLiteral("isCentered=\"true\" isCenteredOnSpread=\"false\" persistMaxPage=\"true\" "
                                       "persistMaxSpread=\"false\"");
        failing << maxPage.items[1].path;
        uprightOnes << maxPage.items[2].path;
        for (const Item& item : maxPage.items)
            threeOfAGroup << item.path;
        for (const Item& item : onPage.items)
            twoOfAGroup << item.path;
        for (const Item& item : turned.items)
            if (item.orientation >= 5)
                turnedOfAGroup << item.path;
        // And a group covering the right page edge to edge, which a new
        // album size stretches over the new page: two photos cropped to
        // their cells' shape, one of them turned.
        const auto cellCrop = [](const Item& item) {
            // The cell: half the page less the margin, the page high.
            const double cell = (600 - kMargin) / 2 / 600;
            const QSizeF basis = basisOf(item.stored());
            const double width = cell * item.size.height() / item.size.width();
            return QStringList{numberText((1 - width) / 2 * basis.width()), QStringLiteral("0"),
                               numberText(width * basis.width()), numberText(basis.height())};
        };
        Item bleedFirst = photo(portrait, 1);
        bleedFirst.edited = cellCrop(bleedFirst);
        Item bleedSecond = photo(portrait, 6);
        bleedSecond.edited = cellCrop(bleedSecond);
        Group bleed{600, 0, 600, QStringLiteral("1|1"), {bleedFirst, bleedSecond}};
        bleed.height = kAlbumHeight;
        const QList<QList<Group>> spreads{{turned, onPage}, {onSpread}, {maxPage, bleed}};
        QList<QStringList> groups;
        for (const QList<Group>& spread : spreads) {
            groups << QStringList();
            for (int g = 0; g < spread.size(); ++g)
                groups.last() << groupXml(spread[g], g);
        }
        groups[0] << textBoxXml(620, 20, QStringLiteral("false")) << backgroundXml;
        groups[2] << textBoxXml(700, 100, QStringLiteral("true"));
        spreadCount = int(spreads.size());
        const QString file = home.path() + QStringLiteral("/Albums/Designed.Folvane");
        EXPECT_TRUE(writeTextFile(file, AlbumTestParts::albumXml(kAlbumWidth, kAlbumHeight, groups,
                                                                images(spreads) + QStringLiteral("  <image path=\"%1\"/>\n")
                                                                                       .arg(background.path.toHtmlEscaped()))));
        return file;
    }

    // The album a generator writes through the program's writer: groups
    // laid out by the program, a group of thirteen photos four of which
    // are turned and centred on the spread, not auto-sized text boxes.
    QString writeGenerated()
    {
        const QSize landscape(900, 600);
        const QSize portrait(600, 900);
        QList<QList<Group>> spreads;
        QList<Item> thirteen;
        for (int i = 0; i < 13; ++i)
            thirteen << (i % 3 == 1 ? photo(portrait, i % 2 ? 6 : 8) : photo(landscape, 1));
        Group large{0, 0, 520, QStringLiteral("4|5|4"), thirteen};
        large.height = heightOf(large);
        large.left = (kAlbumWidth - large.width) / 2;
        large.top = (kAlbumHeight - large.height) / 2;
        large.flags = QStringLiteral("isCentered=\"false\" isCenteredOnSpread=\"true\" persistMaxPage=\"false\" "
                                     "persistMaxSpread=\"false\"");
        failing << thirteen[4].path;
        uprightOnes << thirteen[3].path;
        Group left{60, 80, 480, QStringLiteral("1|2"), {photo(portrait, 6), photo(landscape, 1), photo(landscape, 3)}};
        Group right{660, 80, 480, QStringLiteral("2|1"), {photo(landscape, 1), photo(portrait, 5), photo(portrait, 7)}};
        failing << right.items[1].path;
        uprightOnes << right.items[0].path;
        turnedOnes << left.items[0].path;
        Group spread{0, 0, 1200, QStringLiteral("1|1|1"), {photo(landscape, 1), photo(portrait, 1), photo(landscape, 2)}};
        spread.height = heightOf(spread);
        spread.top = (kAlbumHeight - spread.height) / 2;
        spread.flags = QStringLiteral("isCentered=\"false\" isCenteredOnSpread=\"true\" persistMaxPage=\"false\" "
                                      "persistMaxSpread=\"true\"");
        spreads << QList<Group>{large} << QList<Group>{left, right} << QList<Group>{spread};
        QList<QStringList> groups;
        for (const QList<Group>& s : spreads) {
            groups << QStringList();
            for (int g = 0; g < s.size(); ++g)
                groups.last() << groupXml(s[g], g);
        }
        groups[1] << textBoxXml(100, 480, QStringLiteral("false"));
        groups[2] << textBoxXml(650, 20, QStringLiteral("false"));
        spreadCount = int(spreads.size());
        // Read and written once by the program itself: the file holds what
        // the program's writer writes, as a generator's album does.
        const QString source = home.path() + QStringLiteral("/Albums/Generated source.Folvane");
        EXPECT_TRUE(writeTextFile(source, AlbumTestParts::albumXml(kAlbumWidth, kAlbumHeight, groups, images(spreads))));
        const QString file = home.path() + QStringLiteral("/Albums/Generated.Folvane");
        {
            FolvaneProject album(source, true);
            EXPECT_TRUE(album.lastReadError.isEmpty()) << album.lastReadError.toStdString();
            QFile out(file);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(album.MapProjectToXML());
        }
        return file;
    }

    // A photo whose crop the file gives as `crop` on its basis.
    Item cropped(QSize upright, int orientation, const QRectF& crop)
    {
        Item item = photo(upright, orientation);
        item.edited = QStringList{numberText(crop.left()), numberText(crop.top()), numberText(crop.width()),
                                  numberText(crop.height())};
        return item;
    }

    // The spreads' group lines (each group numbered by its place, unless
    // `index` says otherwise) written as an album `size` large.
    QString writeHandWritten(const QString& name, QSize size, const QList<QList<Group>>& spreads,
                             QList<QStringList> extra = {}, const QString& moreImages = {},
                             const std::function<int(int, int)>& index = {})
    {
        QList<QStringList> groups;
        for (int s = 0; s < spreads.size(); ++s) {
            groups << QStringList();
            for (int g = 0; g < spreads[s].size(); ++g)
                groups.last() << groupXml(spreads[s][g], index ? index(s, g) : g);
            if (s < extra.size())
                groups.last() << extra[s];
        }
        for (qsizetype s = spreads.size(); s < extra.size(); ++s)
            groups << extra[s];
        spreadCount = int(groups.size());
        const QString file = home.path() + QStringLiteral("/Albums/%1.Folvane").arg(name);
        EXPECT_TRUE(writeTextFile(file, AlbumTestParts::albumXml(size.width(), size.height(), groups,
                                                                images(spreads) + moreImages)));
        return file;
    }

    // A group 8000 x 4000 at -400, -200 on a spread of 7200 x 3600, its two
    // photos cropped to their cells; the failing photo in a group of the
    // second spread.
    QString writeOversized()
    {
        const QSize landscape(900, 600);
        // Each cell (8000 - 8) / 2 wide and 4000 high, on the 1280 x 853 basis.
        const double cropWidth = 853 * ((8000 - kMargin) / 2) / 4000;
        const QRectF cell((1280 - cropWidth) / 2, 0, cropWidth, 853);
        Group large{-400, -200, 8000, QStringLiteral("1|1"), {cropped(landscape, 1, cell), cropped(landscape, 3, cell)}};
        large.height = 4000;
        Group second{600, 400, 2400, QStringLiteral("1|2"),
                     {photo(QSize(600, 900), 6), photo(landscape, 1), photo(landscape, 3)}};
        failing << second.items[0].path;
        return writeHandWritten(QStringLiteral("Oversized"), QSize(7200, 3600), {{large}, {second}});
    }

    // The first spread's only group numbered 1, a spread holding one group
    // of one layer that names no photo, and a spread whose two groups are
    // numbered the other way round.
    QString writeStaleIndices()
    {
        const QSize landscape(900, 600);
        const QSize portrait(600, 900);
        Group only{100, 100, 400, QStringLiteral("1|1"), {photo(landscape, 1), photo(portrait, 6)}};
        failing << only.items[1].path;
        Group back{80, 60, 420, QStringLiteral("1|2"), {photo(portrait, 8), photo(landscape, 1), photo(landscape, 1)}};
        Group front{660, 120, 400, QStringLiteral("2|1"), {photo(landscape, 3), photo(landscape, 1), photo(portrait, 1)}};
        const QList<QStringList> extra{{}, {QStringLiteral("<zeelgroup><layer/></zeelgroup>")}};
        return writeHandWritten(QStringLiteral("Stale indices"), QSize(kAlbumWidth, kAlbumHeight),
                                {{only}, {}, {back, front}}, extra, {}, [](int spread, int group) {
                                    return spread == 0 ? 1 : spread == 2 ? 1 - group : group;
                                });
    }

    // A colour box `box` large cropped to `crop` (in its own pixels).
    static QString colourBoxXml(QSize box, const QRectF& crop)
    {
        return QStringLiteral("<layer pictureCropHeight=\"%1\" pictureCropLeft=\"%2\" pictureCropTop=\"%3\" "
                              "pictureCropWidth=\"%4\" zoomValue=\"100\" pictureImagePath=\"THISISACOLORLAYER=\">"
                              "<colorPicture bgCol=\"40,120,200\" colorHeight=\"%5\" colorWidth=\"%6\"/></layer>")
            .arg(numberText(crop.height()), numberText(crop.left()), numberText(crop.top()),
                 numberText(crop.width()))
            .arg(box.height())
            .arg(box.width());
    }

    // The group's line with the layers in `layers` put before its own.
    static QString withLayers(const QString& groupLine, const QString& layers)
    {
        QString line = groupLine;
        const qsizetype at = line.indexOf(QLatin1Char('>')) + 1;
        return line.insert(at, layers);
    }

    // On a 2400 x 1200 album: a group kept maximised to its page holding
    // one colour box of 1200 x 1200 cropped to 1200 x 600 (so 1200 x 600 at
    // top 300), and one holding a colour box cropped 4 : 3 beside a photo.
    QString writeMaximisedColourBox()
    {
        const QString maxPage = QStringLiteral("isCentered=\"true\" isCenteredOnSpread=\"false\" "
                                               "persistMaxPage=\"true\" persistMaxSpread=\"false\"");
        Group alone{0, 300, 1200, QStringLiteral("1"), {}, maxPage, 600};
        const Item beside = photo(QSize(900, 600), 1);
        failing << beside.path;
        Group pair{1200, 0, 1200, QStringLiteral("1|1"), {beside}, maxPage};
        pair.height = (1200 - kMargin) / 2 / kCropAspect;
        pair.top = (1200 - pair.height) / 2;
        QList<QStringList> lines{{withLayers(groupXml(alone, 0), colourBoxXml(QSize(1200, 1200), QRectF(0, 300, 1200, 600)))},
                                 {withLayers(groupXml(pair, 0), colourBoxXml(QSize(400, 400), QRectF(0, 50, 400, 300)))}};
        spreadCount = int(lines.size());
        const QString file = home.path() + QStringLiteral("/Albums/Maximised colour box.Folvane");
        EXPECT_TRUE(writeTextFile(file, AlbumTestParts::albumXml(2400, 1200, lines, images({{pair}}))));
        return file;
    }

    // A photo of one pixel's width or height, `length` long, its colour
    // growing along it.
    Item thinPhoto(bool tall, int length)
    {
        QImage picture(tall ? 1 : length, tall ? length : 1, QImage::Format_RGB32);
        for (int i = 0; i < length; ++i)
            picture.setPixel(tall ? 0 : i, tall ? i : 0, qRgb(255 * i / (length - 1), 90, 255 - 255 * i / (length - 1)));
        const QString name = QStringLiteral("thin%1.jpg").arg(number++, 2, 10, QLatin1Char('0'));
        const QByteArray bytes = JpegFixtures::orientedJpeg(picture, 1, JpegFixtures::srgbProfileBytes());
        EXPECT_TRUE(JpegFixtures::writeFile(shoot.filePath(name), bytes));
        EXPECT_TRUE(JpegFixtures::writeFile(kept.filePath(name), bytes));
        return Item{shoot.filePath(name), picture.size(), 1};
    }

    // Photos longer than 2560 : 1: a 1 x 5000 one cropped to rows 1000 to
    // 4000 beside a photo, and a 5000 x 1 one cropped to columns 1000 to
    // 4000 below one.
    QString writeThin()
    {
        Item tall = thinPhoto(true, 5000);
        tall.edited = QStringList{QStringLiteral("0"), QStringLiteral("1000"), QStringLiteral("1"),
                                  QStringLiteral("3000")};
        Item wide = thinPhoto(false, 5000);
        wide.edited = QStringList{QStringLiteral("1000"), QStringLiteral("0"), QStringLiteral("3000"),
                                  QStringLiteral("1")};
        failing << tall.path;
        Group column{100, 150, 400 + 300.0 / 3000 + kMargin, QStringLiteral("1|1"), {photo(QSize(900, 600), 1), tall}};
        column.height = 300;
        Group rows{660, 100, 480, QStringLiteral("1/1"), {photo(QSize(900, 600), 1), wide}};
        rows.height = 480 * 3 / 4.0 + 480 / 3000.0 + kMargin;
        return writeHandWritten(QStringLiteral("Thin"), QSize(kAlbumWidth, kAlbumHeight), {{column}, {rows}});
    }

    // A spread's background, its crop on the basis as the file gives it.
    static QString backgroundXml(const Item& item, const QRectF& crop)
    {
        return QStringLiteral("<BGimage><layer pictureCropHeight=\"%1\" pictureCropLeft=\"%2\" pictureCropTop=\"%3\" "
                              "pictureCropWidth=\"%4\" opacity=\"60\" pictureImagePath=\"%5\"%6/></BGimage>")
            .arg(numberText(crop.height()), numberText(crop.left()), numberText(crop.top()),
                 numberText(crop.width()), item.path.toHtmlEscaped(), frameAttribute(item));
    }

    // A photo whose crop is `fractions` of the upright photo, on the basis
    // of the frame its file stores (as the program writes it), at `zoom`.
    Item croppedAt(QSize upright, int orientation, const QRectF& fractions, double zoom)
    {
        const QSizeF basis = basisOf(orientation >= 5 ? upright.transposed() : upright);
        Item item = cropped(upright, orientation,
                            QRectF(fractions.left() * basis.width(), fractions.top() * basis.height(),
                                   fractions.width() * basis.width(), fractions.height() * basis.height()));
        item.zoom = zoom;
        return item;
    }

    // Crops of every kind (photo00 to photo08, in order). Spread 1: a
    // group of two columns, a wide 2:1 crop zoomed to 40 % of its
    // landscape photo's width above a tall 1:2 one zoomed to 60 % of its
    // upright photo's height (each in the middle), beside the largest 4:3
    // crop in the middle of a landscape photo stored on its side (zoom 100)
    // above a 4:3 crop zoomed off the middle of an upright one stored on its
    // side; and a group of two crops written by hand inside their photos at
    // the zoom the program gives them there, 0.8 of the largest on a
    // landscape photo moved right off the middle, and one near the foot of
    // an upright photo, off the middle. Spread 2, not shown at opening: a
    // group of three zoomed crops off the middle.
    QString writeCropped()
    {
        everyGroupCommand = true;
        const QSize landscape(900, 600);
        const QSize portrait(600, 900);
        Group two{40, 60, 500, QStringLiteral("2|2"),
                  {croppedAt(landscape, 1, QRectF(0.3, 0.35, 0.4, 0.3), 40),
                   croppedAt(portrait, 1, QRectF(0.275, 0.2, 0.45, 0.6), 60),
                   croppedAt(landscape, 6, QRectF(50.0 / 900, 0, 800.0 / 900, 1), 100), photo(portrait, 8)}};
        two.height = heightOfCrops(two);
        Group byHand{620, 100, 500, QStringLiteral("1|1"),
                     {croppedAt(landscape, 1, QRectF(175.0 / 900, 0.1, 640.0 / 900, 0.8), 80),
                      croppedAt(portrait, 1, QRectF(0.15, 0.5, 0.8, 0.4), 80)}};
        byHand.height = heightOfCrops(byHand);
        Group third{300, 100, 600, QStringLiteral("1|2"), {photo(portrait, 1), photo(landscape, 1), photo(landscape, 3)}};
        fittingOnes << two.items[0].path << two.items[1].path;
        turnedOnes << two.items[2].path;
        failing << two.items[3].path << third.items[1].path;
        uprightOnes << byHand.items[0].path << byHand.items[1].path;
        return writeHandWritten(QStringLiteral("Cropped"), QSize(kAlbumWidth, kAlbumHeight), {{two, byHand}, {third}});
    }

    // A background on every spread: the failing photos are the first two
    // (one of them turned), the third stays.
    QString writeBackgrounds()
    {
        const QSize landscape(900, 600);
        const Item wide = photo(QSize(1600, 900), 1);
        const Item turned = photo(QSize(900, 1600), 6); // stored 1600 x 900
        const Item stays = photo(QSize(1200, 900), 1);
        failing << wide.path << turned.path;
        const QList<QStringList> extra{{backgroundXml(wide, QRectF(0, 40, 1280, 639.75))},
                                       {backgroundXml(turned, QRectF(0, 200, 1280, 202.5))},
                                       {backgroundXml(stays, QRectF(0, 100, 1280, 640))}};
        QString more;
        for (const Item& item : {wide, turned, stays})
            more += QStringLiteral("  <image path=\"%1\"/>\n").arg(item.path.toHtmlEscaped());
        return writeHandWritten(QStringLiteral("Backgrounds"), QSize(kAlbumWidth, kAlbumHeight),
                                {{Group{60, 80, 480, QStringLiteral("1|1"), {photo(landscape, 1), photo(landscape, 1)}}},
                                 {Group{660, 80, 480, QStringLiteral("1|1"), {photo(landscape, 1), photo(landscape, 8)}}},
                                 {Group{300, 100, 600, QStringLiteral("1|1"), {photo(landscape, 1), photo(landscape, 1)}}}},
                                extra, more);
    }

    // Puts the failing photos in the cell's state before the album opens.
    void breakPhotos(PhotoState state)
    {
        if (state == PhotoState::Present)
            return;
        if (anotherPicture(state) || samePictures(state) || fittingPictures(state)) {
            if (!whileOpen(state)) {
                ASSERT_NO_FATAL_FAILURE(replacePhotos(state));
            }
            return;
        }
        for (const QString& path : failing) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            file.close();
            switch (state) {
            case PhotoState::Present:
                continue;
            case PhotoState::Unreadable:
            case PhotoState::FolderRenamed:
                continue; // below, for all of them at once
            case PhotoState::Gone:
            case PhotoState::ComingBack:
                ASSERT_TRUE(QFile::remove(path));
                continue;
            case PhotoState::EveryTouched:
                continue; // below, for every photo
            case PhotoState::TurnedLosslessly: {
                QBuffer in;
                in.setData(bytes);
                QImageReader reader(&in);
                reader.setAutoTransform(true);
                const QImage upright = reader.read();
                ASSERT_FALSE(upright.isNull());
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(JpegFixtures::writeFile(
                    path, JpegFixtures::orientedJpeg(upright, 1, JpegFixtures::srgbProfileBytes())));
                continue;
            }
            case PhotoState::Pipe:
                ASSERT_TRUE(QFile::remove(path));
                pipes.push_back(std::make_unique<PipeInPlace>(path));
                ASSERT_TRUE(pipes.back()->ok());
                continue;
            case PhotoState::Png:
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(JpegFixtures::writeFile(path, asPng(bytes)));
                continue;
            case PhotoState::DamagedExif:
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(JpegFixtures::writeFile(path, withDamagedExif(bytes)));
                continue;
            case PhotoState::ReadFails:
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(QFile::link(failingReadTarget(), path));
                continue;
            case PhotoState::Replaced:
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(JpegFixtures::writeFile(
                    path, JpegFixtures::orientedJpeg(gradientPhoto(500, 500, 77), 1, JpegFixtures::srgbProfileBytes())));
                continue;
            case PhotoState::SquareForTurned:
            case PhotoState::TurnedForUpright:
            case PhotoState::OtherFrameForUpright:
            case PhotoState::SquareWhileOpen:
            case PhotoState::OtherFrameWhileOpen:
            case PhotoState::OtherWayWhileOpen:
            case PhotoState::SquaresForAGroup:
            case PhotoState::OtherWayForAGroup:
            case PhotoState::ExportedLarger:
            case PhotoState::ExportedSmaller:
            case PhotoState::TurnedLosslesslyInAGroup:
            case PhotoState::FittingPictures:
            case PhotoState::TagTurned:
            case PhotoState::OtherWayForUpright:
            case PhotoState::ExportedOffTheRule:
            case PhotoState::TurnedExportedOffTheRule:
                continue; // rewritten: above
            }
        }
        if (state == PhotoState::Unreadable) {
            denied = std::make_unique<ReadDenied>(failing, home.path());
            ASSERT_TRUE(denied->ok());
        }
        if (state == PhotoState::FolderRenamed)
            ASSERT_TRUE(QDir().rename(shoot.path(), shoot.path() + QStringLiteral(" moved")));
        if (state == PhotoState::EveryTouched)
            for (const QString& name : shoot.entryList(QDir::Files)) {
                QFile touched(shoot.filePath(name));
                ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
                ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(3600),
                                                QFileDevice::FileModificationTime));
            }
    }

    void putBack(const QStringList& paths)
    {
        for (const QString& path : paths) {
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(kept.filePath(QFileInfo(path).fileName()), path));
        }
    }
    void putBack() { putBack(failing); }

    // The photos the state saves another picture under the names of.
    QStringList replacedIn(PhotoState state) const
    {
        if (state == PhotoState::SquareForTurned || state == PhotoState::SquareWhileOpen)
            return failing + turnedOnes;
        if (state == PhotoState::SquaresForAGroup)
            return threeOfAGroup;
        if (state == PhotoState::OtherWayForAGroup)
            return twoOfAGroup;
        if (state == PhotoState::TurnedLosslesslyInAGroup)
            return turnedOfAGroup;
        if (state == PhotoState::ExportedLarger || state == PhotoState::ExportedSmaller)
            return failing + uprightOnes + turnedOnes;
        if (state == PhotoState::FittingPictures)
            return fittingOnes;
        if (state == PhotoState::TagTurned)
            return turnedOnes;
        if (state == PhotoState::ExportedOffTheRule)
            return uprightOnes;
        if (state == PhotoState::TurnedExportedOffTheRule)
            return turnedOnes;
        return anotherPicture(state) ? uprightOnes : QStringList();
    }

    // Another picture under each of their names, written as a photo editor
    // saves over a file.
    void replacePhotos(PhotoState state)
    {
        int number = 70;
        for (const QString& path : replacedIn(state)) {
            QImageReader reader(kept.filePath(QFileInfo(path).fileName()));
            reader.setAutoTransform(true);
            const QImage original = reader.read();
            const QSize upright = original.size();
            ASSERT_FALSE(upright.isEmpty()) << path.toStdString();
            QByteArray bytes;
            const QByteArray profile = JpegFixtures::srgbProfileBytes();
            switch (state) {
            case PhotoState::SquareForTurned:
            case PhotoState::SquareWhileOpen:
            case PhotoState::SquaresForAGroup:
                bytes = JpegFixtures::orientedJpeg(gradientPhoto(500, 500, number), 1, profile);
                break;
            case PhotoState::OtherWayForAGroup:
                bytes = JpegFixtures::orientedJpeg(gradientPhoto(upright.height(), upright.width(), number), 1, profile);
                break;
            case PhotoState::ExportedLarger:
            case PhotoState::ExportedSmaller:
                // The picture itself, upright, at another size.
                bytes = JpegFixtures::orientedJpeg(
                    original.scaled(state == PhotoState::ExportedLarger ? upright * 2 : upright / 2,
                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                    1, profile);
                break;
            case PhotoState::TurnedLosslesslyInAGroup:
                bytes = JpegFixtures::orientedJpeg(original, 1, profile);
                break;
            case PhotoState::TurnedForUpright:
                // The frame it stores, tagged to stand on its side.
                bytes = JpegFixtures::orientedJpeg(gradientPhoto(upright.height(), upright.width(), number), 6, profile);
                break;
            case PhotoState::OtherFrameForUpright:
            case PhotoState::OtherFrameWhileOpen:
                bytes = JpegFixtures::orientedJpeg(gradientPhoto(upright.width(), upright.width() / 2, number), 1,
                                                   profile);
                break;
            case PhotoState::OtherWayWhileOpen:
            case PhotoState::OtherWayForUpright:
                bytes = JpegFixtures::orientedJpeg(gradientPhoto(upright.height(), upright.width(), number), 1, profile);
                break;
            case PhotoState::FittingPictures:
                bytes = JpegFixtures::orientedJpeg(
                    gradientPhoto(upright.width() > upright.height() ? 1600 : 900,
                                  upright.width() > upright.height() ? 900 : 1600, number),
                    1, profile);
                break;
            case PhotoState::TagTurned: {
                // The frame the file stores, its tag cleared: what a
                // tag-only turn leaves (a gradient standing as it is stored,
                // so that a print shows which way it stands).
                QImageReader stored(kept.filePath(QFileInfo(path).fileName()));
                const QSize frame = stored.size();
                bytes = JpegFixtures::orientedJpeg(gradientPhoto(frame.width(), frame.height(), number), 1, profile);
                break;
            }
            case PhotoState::ExportedOffTheRule:
            case PhotoState::TurnedExportedOffTheRule: {
                // Half the size, its shorter side three pixels short: the
                // rule allows two at that size.
                QSize half = upright / 2;
                if (half.width() < half.height())
                    half.rwidth() -= 3;
                else
                    half.rheight() -= 3;
                bytes = JpegFixtures::orientedJpeg(
                    original.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 1, profile);
                break;
            }
            default:
                FAIL() << "no other picture for this state";
            }
            ++number;
            ASSERT_TRUE(JpegFixtures::writeFile(path, bytes));
        }
    }

    FolvaneProject* album() const { return app.wm->currentProject.get(); }
    ccZeel* editor() const { return app.wm->CCZeel1(); }
    QByteArray bytes() const { return album()->documentBytes(false); }

    // The document as the file reads, by a read of its own that nothing
    // draws, placed on the album's own size.
    static QByteArray readAlone(const QString& file)
    {
        FolvaneProject read(file, true);
        EXPECT_TRUE(read.lastReadError.isEmpty()) << read.lastReadError.toStdString();
        DesignAsRead::workOut(read, FolvaneProject::settingsNow());
        const OpenAlbum::StandIn own(OpenAlbum::Size{read.Width(), read.Height(), read.Trim, read.DPI});
        return read.documentBytes(false);
    }

    void open(const QString& file)
    {
        // An album a command changed goes unsaved.
        if (album() && album()->hasUnsavedChanges())
            answers.pushButton(1);
        openedAt = int(answers.askedTexts().size());
        ASSERT_TRUE(AlbumTestParts::openAlbum(*app.wm, file));
        ASSERT_EQ(album()->Spreads.size(), spreadCount);
        ASSERT_TRUE(waitForEditorAtRest(editor()));
    }

    void show(int order, bool waitForPictures = true)
    {
        editor()->loadFolvaneProjectCurrentSpread(order, true);
        ASSERT_EQ(editor()->currentSpread->Order, order);
        if (waitForPictures)
            ASSERT_TRUE(waitForEditorAtRest(editor()));
    }

    void next(bool waitForPictures)
    {
        const qint64 before = editor()->currentSpread->Order;
        emit editor()->WQButtonIconNext()->Action();
        ASSERT_EQ(editor()->currentSpread->Order, before + 1);
        if (waitForPictures)
            ASSERT_TRUE(waitForEditorAtRest(editor()));
    }

    void zeel()
    {
        AlbumTestParts::zeelAndKeep(*app.wm, album()->vqp, QStringLiteral("Zeeled %1").arg(++runs), answers);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<WindowZeelProgress*>(widget))
                progress->close();
        ASSERT_TRUE(waitForEditorAtRest(editor()));
    }

    // The path of the cell; it ends on the first spread, at rest.
    void walk(Path path)
    {
        switch (path) {
        case Path::Open:
            break;
        case Path::PageForward:
            for (int s = 1; s < spreadCount; ++s)
                ASSERT_NO_FATAL_FAILURE(next(true));
            break;
        case Path::PageBackward:
            ASSERT_NO_FATAL_FAILURE(show(spreadCount - 1));
            for (int s = spreadCount - 2; s > 0; --s)
                ASSERT_NO_FATAL_FAILURE(show(s));
            break;
        case Path::PageScattered:
            for (const int s : {2, 1, 2, 0, 1})
                ASSERT_NO_FATAL_FAILURE(show(std::min(s, spreadCount - 1)));
            break;
        case Path::PageEarly:
            for (int s = 1; s < spreadCount; ++s)
                ASSERT_NO_FATAL_FAILURE(next(false));
            ASSERT_NO_FATAL_FAILURE(show(1, false));
            ASSERT_TRUE(waitForEditorAtRest(editor()));
            break;
        case Path::Thumbnails: {
            SpreadThumbnailQueue& queue = editor()->CCSpreadSelector1()->thumbnails();
            for (const auto& spread : album()->Spreads)
                queue.ask(spread, QSize(240, 120));
            ASSERT_TRUE(waitFor([&] { return queue.pending() == 0; }));
            break;
        }
        case Path::Zeel:
            ASSERT_NO_FATAL_FAILURE(zeel());
            for (int s = 1; s < spreadCount; ++s)
                ASSERT_NO_FATAL_FAILURE(next(true));
            break;
        case Path::Preview:
            editor()->ActionPreview();
            ASSERT_TRUE(waitForEditorAtRest(editor()));
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->isVisible() && widget != app.wm)
                    widget->close();
            break;
        case Path::SaveAsThenNewFile:
        case Path::SaveAsElsewhere: {
            ++runs;
            const QString to = path == Path::SaveAsThenNewFile
                                   ? home.path() + QStringLiteral("/Albums/Saved as %1.Folvane").arg(runs)
                                   : home.path() + QStringLiteral("/Elsewhere %1/").arg(runs)
                                         + QFileInfo(album()->vqp).fileName();
            ASSERT_TRUE(QDir().mkpath(QFileInfo(to).absolutePath()));
            answers.pushFile(to);
            app.wm->SaveAsProject()->trigger();
            ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(to); }));
            ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
            ASSERT_NO_FATAL_FAILURE(open(to));
            break;
        }
        case Path::CopiedWithCp: {
            const QString to = home.path() + QStringLiteral("/Albums/Copied %1.Folvane").arg(++runs);
            ASSERT_TRUE(QFile::copy(album()->vqp, to));
            ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
            ASSERT_NO_FATAL_FAILURE(open(to));
            break;
        }
        case Path::SavedThenOpened:
        case Path::SwappedBetweenSaves: {
            const QString file = album()->vqp;
            ASSERT_EQ(app.wm->SaveProjectShared(), SaveResult::Saved);
            ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
            ASSERT_NO_FATAL_FAILURE(open(file));
            break;
        }
        case Path::SavedThreeTimes: {
            const QString file = album()->vqp;
            for (int cycle = 0; cycle < 3; ++cycle) {
                for (int s = 0; cycle > 0 && s < spreadCount; ++s) {
                    ASSERT_NO_FATAL_FAILURE(show(s));
                }
                ASSERT_EQ(app.wm->SaveProjectShared(), SaveResult::Saved);
                ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
                ASSERT_NO_FATAL_FAILURE(open(file));
            }
            break;
        }
        case Path::EveryPhotoTouched: {
            const QString file = album()->vqp;
            ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
            for (const QString& name : shoot.entryList(QDir::Files)) {
                QFile touched(shoot.filePath(name));
                ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
                ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(3600),
                                                QFileDevice::FileModificationTime));
            }
            ASSERT_NO_FATAL_FAILURE(open(file));
            break;
        }
        }
        ASSERT_NO_FATAL_FAILURE(show(0));
    }

    void chooseIn(ZSPopup* popup, const QString& text)
    {
        MenuPopUp::setTestHook([text](QMenu& menu) -> QAction* {
            for (QAction* action : menu.actions())
                if (action->text() == text)
                    return action;
            return nullptr;
        });
        QTest::mouseClick(popup, Qt::LeftButton);
        MenuPopUp::setTestHook({});
    }

    struct Command {
        const char* name;
        bool undoable;
        std::function<void()> make;
    };

    QList<Command> commands()
    {
        QList<Command> list{
            {"step up", true,
             [this] {
                 for (const ZeelGroupPtr& group : editor()->currentSpread->ZeelGroups)
                     group->selected = true;
                 editor()->KeyHandler(QStringLiteral("+"));
             }},
            {"fill page width", true,
             [this] {
                 editor()->currentZG = editor()->currentSpread->ZeelGroups.first();
                 app.wm->ArrangeFillPageWidth()->trigger();
             }},
            {"Mix It Up", true,
             [this] {
                 // One group selected: it steps to its next design in the
                 // grid.
                 for (const ZeelGroupPtr& group : editor()->currentSpread->ZeelGroups)
                     group->selected = false;
                 editor()->currentZG = editor()->currentSpread->ZeelGroups.first();
                 editor()->currentZG->selected = true;
                 app.wm->ArrangeMixItUp()->trigger();
             }},
            {"Change Album Size", false,
             [this] {
                 WindowMain* window = app.wm;
                 // What an earlier step left unsaved (a failure already
                 // told) does not keep the resize from being measured.
                 if (album()->hasUnsavedChanges())
                     answers.pushButton(1);
                 window->_FileChangeAlbumSize_Action();
                 auto* dialog = window->findChild<WindowResizeAlbum*>();
                 ASSERT_TRUE(dialog);
                 dialog->ZSButtonPicturePreset_Action();
                 auto* resize = qobject_cast<CCPresetAlbum*>(dialog->CCPresetAlbum1());
                 ASSERT_TRUE(resize);
                 chooseIn(resize->ZSPopupAlbumCompanies(), QStringLiteral("Artsy Couture"));
                 chooseIn(resize->ZSPopupAlbumSizes(), QStringLiteral("12x12"));
                 answers.pushYes();
                 QTest::mouseClick(resize->ZSButtonPictureOK(), Qt::LeftButton);
                 ASSERT_EQ(window->currentProject->Width(), 7200);
             }},
        };
        if (!everyGroupCommand)
            return list;
        // Before Change Album Size, which no Undo takes back ("fill page
        // width" is Max To Page).
        const qsizetype at = list.size() - 1;
        list.insert(at, {"step down", true, [this] {
                             for (const ZeelGroupPtr& group : editor()->currentSpread->ZeelGroups)
                                 group->selected = true;
                             editor()->KeyHandler(QStringLiteral("-"));
                         }});
        // A design of the grid records no undo state: it stays for Change
        // Album Size. Chosen once the grid holds the group's designs.
        list.insert(at + 1, {"a grid design", false, [this] {
                                 editor()->setCurrentZeelGroup(0, true, true, -1.0);
                                 ASSERT_TRUE(waitForEditorAtRest(editor()));
                                 const QString before = editor()->currentZG->LayoutCode;
                                 WQGridListbox* grid = editor()->WQGridListboxDesigns();
                                 grid->DeselectAllSILENT();
                                 grid->SelectCell(1, 0, true);
                                 ASSERT_NE(editor()->currentZG->LayoutCode, before) << "the grid gave no design";
                             }});
        return list;
    }

    // Nothing asked since the `from`th question offers fixed copies of the
    // album's own photos: a copy would stand otherwise in the design.
    void expectNoFixOffered(int from) const
    {
        for (const QString& text : answers.askedTexts().mid(from))
            EXPECT_FALSE(text.contains(QStringLiteral("'-Fixed'"))) << text.toStdString();
    }

    // A Save right after a command writes what paging through every spread
    // then leaves: the command settled every value it determines, and no
    // drawing of a spread completes it. Ends on the first spread.
    void expectPagingKeeps(const QByteArray& made)
    {
        for (int s = 1; s < spreadCount; ++s)
            ASSERT_NO_FATAL_FAILURE(show(s));
        ASSERT_NO_FATAL_FAILURE(show(0));
        EXPECT_EQ(difference(bytes(), made), std::string()) << "paging after the command changed the document";
    }

    // What the command wrote, saved and read again, is what was saved: no
    // value the read works out comes out otherwise than the command left it.
    void expectReadBackAsSaved(const QByteArray& made, bool judgedAlike)
    {
        const QString saved = home.path() + QStringLiteral("/Albums/Saved after the command.Folvane");
        QFile::remove(saved);
        {
            QFile out(saved);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            ASSERT_EQ(out.write(made), made.size());
        }
        EXPECT_EQ(difference(readAlone(saved), made), std::string()) << "the file saved reads back otherwise";
        // And it takes the same photos for other pictures as the album open
        // (one saved over while it is open is found once it is looked at).
        if (!judgedAlike)
            return;
        const QStringList open = takenForOtherPictures(*album());
        FolvaneProject read(saved, true);
        DesignAsRead::workOut(read, FolvaneProject::settingsNow());
        const OpenAlbum::StandIn own(OpenAlbum::Size{read.Width(), read.Height(), read.Trim, read.DPI});
        EXPECT_EQ(takenForOtherPictures(read).join(QStringLiteral(" | ")).toStdString(),
                  open.join(QStringLiteral(" | ")).toStdString())
            << "the file saved takes other photos for other pictures";
    }

    // The photos each group of the album, laid out as it stores it, takes
    // for other pictures than its design was made with.
    static QStringList takenForOtherPictures(FolvaneProject& album)
    {
        QStringList paths;
        for (const auto& spread : album.Spreads)
            for (const ZeelGroupPtr& group : spread->ZeelGroups) {
                if (!group || !group->baseLayer)
                    continue;
                group->settleShapesAsStored();
                for (const LayerPtr& item : group->baseLayer->sublayers)
                    if (item && item->shownInStoredCell())
                        paths << QFileInfo(item->ImagePath).fileName();
            }
        paths.sort();
        return paths;
    }

    // The groups of the document, by identity, each as its element writes it.
    static QHash<QString, QString> groupsOf(const QByteArray& document)
    {
        QDomDocument dom;
        EXPECT_TRUE(dom.setContent(document));
        QHash<QString, QString> groups;
        const QDomNodeList list = dom.elementsByTagName(QStringLiteral("zeelgroup"));
        for (int i = 0; i < list.size(); ++i) {
            QString text;
            QTextStream stream(&text);
            list.at(i).save(stream, 0);
            groups.insert(list.at(i).toElement().attribute(QStringLiteral("UniqueId")), text);
        }
        return groups;
    }

    // Whether a read of the album tells the photos under its names from
    // the ones its design was made with: another picture under a name is
    // told from the photo by what the album recorded of it, or else by the
    // crop and zoom the album gives it, made on another frame; one saved
    // while the album is open is told by the frame it was measured on
    // then, which no read of the album saved since recalls.
    bool readTellsThePhotos(PhotoState state) const
    {
        return recordFrames || !whileOpen(state);
    }

    // Every group the command wrote holds with its crops once read back,
    // the photos as the design knows them: those whose files give no
    // picture as photos of unknown shape; where a photo's orientation
    // cannot be read, or another picture came under its name while the
    // album was open and nothing recorded its frame, the photos the design
    // was measured on (the kept copies); elsewhere the files as a read finds
    // them (an album that records no frames tells another picture put there
    // between openings only where one photo alone explains its group).
    void expectWrittenGroupsHold(const QByteArray& before, const QByteArray& made, PhotoState state)
    {
        const QHash<QString, QString> was = groupsOf(before);
        const QHash<QString, QString> now = groupsOf(made);
        QByteArray withKept = made;
        if (state == PhotoState::DamagedExif || (whileOpen(state) && !recordFrames))
            withKept.replace((shoot.path() + QLatin1Char('/')).toHtmlEscaped().toUtf8(),
                             (kept.path() + QLatin1Char('/')).toHtmlEscaped().toUtf8());
        const QString file = home.path() + QStringLiteral("/Albums/Written by the command.Folvane");
        QFile::remove(file);
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            ASSERT_EQ(out.write(withKept), withKept.size());
        }
        FolvaneProject read(file, true);
        ASSERT_TRUE(read.lastReadError.isEmpty()) << read.lastReadError.toStdString();
        const OpenAlbum::StandIn own(OpenAlbum::Size{read.Width(), read.Height(), read.Trim, read.DPI});
        for (const auto& spread : read.Spreads)
            for (const ZeelGroupPtr& group : spread->ZeelGroups) {
                if (!group || was.value(group->UniqueId) == now.value(group->UniqueId))
                    continue;
                // As the program first lays the group out: which photo stands
                // as its file has it and which as the album stores it.
                group->settleShapesAsStored();
                EXPECT_TRUE(group->holdsWithCrops())
                    << "the group written does not hold with its crops: "
                    << now.value(group->UniqueId).left(600).toStdString();
            }
    }

    // The document after the cell's path, checked: a save on it writes the
    // frame record of each photo judged the one its design was made with
    // and changes nothing else; the commands then start from it.
    QByteArray afterPath(Path path, const QByteArray& read, PhotoState state)
    {
        const bool saved = saves(path);
        EXPECT_EQ(difference(saved ? withoutFrames(bytes(), read) : bytes(), read), std::string())
            << "the path changed the document";
        if (saved)
            expectJudgedFramesRecorded(read, state);
        return saved ? bytes() : read;
    }

    // After a save: no photo shown as another picture gained a record (its
    // record would name the new picture's frame), and every record gained
    // names the frame of the photo the design was made with (the kept
    // original; where the same pictures are in its place, exported at
    // another size, the frame of the picture there, which the rule of the
    // same photo takes for the photo): a save records only what the album
    // proves. With every
    // photo present, some photo of the first spread the album held no
    // record of gains one (those whose crops and zooms tell their frames).
    void expectJudgedFramesRecorded(const QByteArray& read, PhotoState state)
    {
        QDomDocument document;
        ASSERT_TRUE(document.setContent(read));
        QList<bool> hadRecord;
        const QDomNodeList groups = document.elementsByTagName(QStringLiteral("zeelgroup"));
        for (int g = 0; g < groups.size(); ++g)
            for (QDomElement e = groups.at(g).firstChildElement(QStringLiteral("layer")); !e.isNull();
                 e = e.nextSiblingElement(QStringLiteral("layer")))
                hadRecord << e.hasAttribute(QStringLiteral("uprightFrame"));
        qsizetype i = 0;
        int gainedOnFirst = 0;
        for (const auto& spread : album()->Spreads)
            for (const ZeelGroupPtr& group : spread->ZeelGroups)
                for (const LayerPtr& item : group->baseLayer->sublayers) {
                    ASSERT_LT(i, hadRecord.size());
                    const bool photo = !item->isColorLayer() && !item->isTextLayer() && !item->ImagePath.isEmpty();
                    if (photo && !hadRecord[i]) {
                        if (item->shownInStoredCell())
                            EXPECT_FALSE(item->recordedFrame()) << item->ImagePath.toStdString();
                        if (const std::optional<ImageFrame> frame = item->recordedFrame()) {
                            QImageReader original(kept.filePath(QFileInfo(item->ImagePath).fileName()));
                            original.setAutoTransform(true);
                            const bool sideways = original.transformation() & QImageIOHandler::TransformationRotate90;
                            const QSize upright = sideways ? original.size().transposed() : original.size();
                            if (samePictures(state)) {
                                EXPECT_TRUE(FrameEvidence::samePictureAtAnotherSize(frame->upright(), upright))
                                    << item->ImagePath.toStdString();
                            } else {
                                EXPECT_EQ(frame->upright(), upright) << item->ImagePath.toStdString();
                                EXPECT_EQ(frame->sideways, sideways) << item->ImagePath.toStdString();
                            }
                            if (spread->Order == 0)
                                ++gainedOnFirst;
                        }
                    }
                    ++i;
                }
        EXPECT_EQ(i, hadRecord.size());
        if (state == PhotoState::Present && !recordFrames)
            EXPECT_GT(gainedOnFirst, 0) << "the save recorded no frame the album proves";
    }

    // Runs every command on the first spread; its bytes, by command. After
    // each undoable one, Undo brings back `read` and no save question.
    QList<QByteArray> runCommands(const QByteArray& read, const char* when, PhotoState state)
    {
        QList<QByteArray> results;
        for (const Command& command : commands()) {
            SCOPED_TRACE(std::string(command.name) + " " + when);
            const int asked = int(answers.askedTexts().size());
            const qint64 stateBefore = editor()->currentSpread->CurrentStateIndex;
            command.make();
            EXPECT_TRUE(waitForEditorAtRest(editor()));
            results << bytes();
            expectNoFixOffered(asked);
            if (readTellsThePhotos(state))
                expectReadBackAsSaved(results.last(), !whileOpen(state));
            expectWrittenGroupsHold(read, results.last(), state);
            expectPagingKeeps(results.last());
            if (!command.undoable)
                continue;
            // Undo as often as the command recorded steps (a maximise that
            // fills to the bleed records the fill and then itself).
            for (int undos = 0; editor()->currentSpread->CurrentStateIndex > stateBefore && undos < 5; ++undos) {
                app.wm->EditUndo()->trigger();
                EXPECT_TRUE(waitForEditorAtRest(editor()));
            }
            EXPECT_EQ(difference(bytes(), read), std::string()) << "Undo did not give the read back";
            EXPECT_FALSE(album()->hasUnsavedChanges()) << "Undo leaves a save question";
        }
        return results;
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
    QDir shoot;
    QDir kept;
    int number = 0;
    int runs = 0;
    int spreadCount = 0;
    int openedAt = 0;          // the questions asked before the last opening
    bool recordFrames = false; // the albums written record their photos' frames
    bool everyGroupCommand = false; // the commands take in every group command
    QStringList failing; // the photos put in the cell's state
    // Besides them, a turned photo in a group of photos standing every way,
    // and upright photos beside the failing ones: another picture goes
    // under their names.
    QStringList turnedOnes;
    QStringList uprightOnes;
    // The photos of one group the states of several put another picture,
    // or the same one turned, under the names of.
    QStringList threeOfAGroup;
    QStringList twoOfAGroup;
    QStringList turnedOfAGroup;
    // Photos whose crops pictures of other frames hold at their zooms.
    QStringList fittingOnes;
    std::unique_ptr<ReadDenied> denied;
    std::vector<std::unique_ptr<PipeInPlace>> pipes;
};

} // namespace
