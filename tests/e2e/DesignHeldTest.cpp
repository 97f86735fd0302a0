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
};

bool whileOpen(PhotoState state)
{
    return state == PhotoState::SquareWhileOpen || state == PhotoState::OtherFrameWhileOpen
           || state == PhotoState::OtherWayWhileOpen;
}

bool anotherPicture(PhotoState state)
{
    return state >= PhotoState::SquareForTurned;
}

// The same pictures written anew under the photos' names.
bool samePictures(PhotoState state)
{
    return state == PhotoState::ExportedLarger || state == PhotoState::ExportedSmaller
           || state == PhotoState::TurnedLosslesslyInAGroup;
}

// Other pictures under the names of several photos of one group.
bool severalOfAGroup(PhotoState state)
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
};

struct Cell {
    const char* name;
    AlbumKind album;
    PhotoState photos;
    Path path;
    // The album records each photo's frame, as the program writes it once a
    // command laid the photo out.
    bool recorded = false;
};

std::ostream& operator<<(std::ostream& out, const Cell& cell)
{
    return out << cell.name;
}

// The picture the JPEG gives, upright, as a PNG file.
QByteArray asPng(const QByteArray& jpeg)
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
    QSize stored() const { return orientation >= 5 ? size.transposed() : size; }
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
double heightOf(const Group& g)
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

// The frame recorded of the item's photo, where the album records one.
QString frameAttribute(const Item& item)
{
    return item.recorded ? QStringLiteral(" uprightFrame=\"%1x%2%3\"")
                               .arg(item.size.width())
                               .arg(item.size.height())
                               .arg(item.orientation >= 5 ? QStringLiteral(" sideways") : QString())
                         : QString();
}

QString itemXml(const Item& item)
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
    return QStringLiteral("<layer %1zoomValue=\"60\" pictureImagePath=\"%2\"%3/>")
        .arg(crop, item.path.toHtmlEscaped(), frameAttribute(item));
}

QString groupXml(const Group& g, int index)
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
QString textBoxXml(int left, int top, const QString& autoSized)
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
        if (anotherPicture(state) || samePictures(state)) {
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
                bytes = JpegFixtures::orientedJpeg(gradientPhoto(upright.height(), upright.width(), number), 1, profile);
                break;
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
        case Path::SaveAsThenNewFile: {
            const QString to = home.path() + QStringLiteral("/Albums/Saved as %1.Folvane").arg(++runs);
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
        case Path::SavedThenOpened: {
            const QString file = album()->vqp;
            ASSERT_EQ(app.wm->SaveProjectShared(), SaveResult::Saved);
            ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
            ASSERT_NO_FATAL_FAILURE(open(file));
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
        return {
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
        const bool saved = path == Path::SaveAsThenNewFile || path == Path::SavedThenOpened;
        EXPECT_EQ(difference(saved ? withoutFrames(bytes(), read) : bytes(), read), std::string())
            << "the path changed the document";
        if (saved)
            expectJudgedFramesRecorded(read, state);
        return saved ? bytes() : read;
    }

    // After a save: no photo shown as another picture gained a record (its
    // record would name the new picture's frame); with every photo present,
    // each photo of the first spread the album held no record of has one.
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
        for (const auto& spread : album()->Spreads)
            for (const ZeelGroupPtr& group : spread->ZeelGroups)
                for (const LayerPtr& item : group->baseLayer->sublayers) {
                    ASSERT_LT(i, hadRecord.size());
                    const bool photo = !item->isColorLayer() && !item->isTextLayer() && !item->ImagePath.isEmpty();
                    if (photo && !hadRecord[i]) {
                        if (item->shownInStoredCell())
                            EXPECT_FALSE(item->recordedFrame()) << item->ImagePath.toStdString();
                        else if (state == PhotoState::Present && spread->Order == 0)
                            EXPECT_TRUE(item->recordedFrame()) << item->ImagePath.toStdString();
                    }
                    ++i;
                }
        EXPECT_EQ(i, hadRecord.size());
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
    std::unique_ptr<ReadDenied> denied;
    std::vector<std::unique_ptr<PipeInPlace>> pipes;
};

TEST_P(DesignHeld, Holds)
{
    const Cell& cell = GetParam();
    recordFrames = cell.recorded;
    const QString file = writeAlbum(cell.album);
    ASSERT_FALSE(failing.isEmpty());
    ASSERT_NO_FATAL_FAILURE(breakPhotos(cell.photos));

    // The commands on the album just opened, nothing but its first spread
    // drawn.
    const QByteArray read = readAlone(file);
    ASSERT_NO_FATAL_FAILURE(open(file));
    EXPECT_EQ(difference(bytes(), read), std::string()) << "opening changed the document";
    EXPECT_FALSE(album()->hasUnsavedChanges()) << "a save question right after opening";
    if (cell.photos == PhotoState::ComingBack) {
        ASSERT_NO_FATAL_FAILURE(putBack());
        ASSERT_NO_FATAL_FAILURE(show(0));
        EXPECT_EQ(difference(bytes(), read), std::string()) << "the photos coming back changed the document";
    }
    if (whileOpen(cell.photos)) {
        ASSERT_NO_FATAL_FAILURE(replacePhotos(cell.photos));
        ASSERT_NO_FATAL_FAILURE(show(0));
        EXPECT_EQ(difference(bytes(), read), std::string()) << "another picture saved while open changed the document";
    }
    const QList<QByteArray> undrawn = runCommands(read, "right after opening", cell.photos);

    // Open again: the path, which changes nothing, then the same commands.
    ASSERT_NO_FATAL_FAILURE(breakPhotos(cell.photos == PhotoState::ComingBack ? PhotoState::Gone : PhotoState::Present));
    if (whileOpen(cell.photos)) {
        ASSERT_NO_FATAL_FAILURE(putBack(replacedIn(cell.photos)));
    }
    ASSERT_NO_FATAL_FAILURE(open(file));
    if (cell.photos == PhotoState::ComingBack)
        ASSERT_NO_FATAL_FAILURE(putBack());
    if (whileOpen(cell.photos)) {
        ASSERT_NO_FATAL_FAILURE(replacePhotos(cell.photos));
    }
    EXPECT_EQ(difference(bytes(), read), std::string()) << "a second reading gives other bytes";
    ASSERT_NO_FATAL_FAILURE(walk(cell.path));
    const QByteArray walked = afterPath(cell.path, read, cell.photos);
    expectNoFixOffered(0);
    EXPECT_FALSE(album()->hasUnsavedChanges()) << "a save question after only looking";
    const QList<QByteArray> drawn = runCommands(walked, "after the path", cell.photos);

    ASSERT_EQ(drawn.size(), undrawn.size());
    const QList<Command> list = commands();
    for (qsizetype i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(difference(withoutFrames(drawn[i], undrawn[i]), undrawn[i]), std::string())
            << list[i].name << " gives other bytes once spreads were drawn";
}

// Files as small as an album can be: opening one, paging it and closing it
// ask nothing.
class DesignHeldSmallest : public DesignHeld {};

TEST_F(DesignHeldSmallest, TwoSpreadsTheSecondHoldingALayerThatNamesNoPhotoAskNothing)
{
    for (const bool sized : {true, false}) {
        SCOPED_TRACE(sized ? "an album of a size" : "an album without a size");
        const QString file = home.path() + QStringLiteral("/Albums/Smallest.Folvane");
        ASSERT_TRUE(writeTextFile(file, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><album%1>"
                                                       "<spread/><spread><zeelgroup><layer/></zeelgroup></spread>"
                                                       "</album></root>\n")
                                            .arg(sized ? QStringLiteral(" width=\"1200\" height=\"600\"") : QString())));
        spreadCount = 2;
        const QByteArray read = readAlone(file);
        ASSERT_NO_FATAL_FAILURE(open(file));
        EXPECT_EQ(difference(bytes(), read), std::string()) << "opening changed the document";
        ASSERT_NO_FATAL_FAILURE(walk(Path::PageForward));
        if (sized) {
            ASSERT_NO_FATAL_FAILURE(walk(Path::Zeel));
        } else {
            // Nothing to print at no size: the run says so, naming the spread.
            emit editor()->WQButtonZeel()->Action();
            ASSERT_TRUE(waitFor([this] { return !app.wm->zeelATronEntireProcessList(); }));
            QString said;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<WindowZeelProgress*>(widget)) {
                    said += progress->warningsText();
                    progress->close();
                }
            EXPECT_TRUE(said.contains(QStringLiteral("Spread 1 was not zeeled: the album's size gives it a picture "
                                                     "of 0 × 0 pixels")))
                << said.toStdString();
        }
        EXPECT_EQ(difference(bytes(), read), std::string()) << "looking changed the document";
        EXPECT_FALSE(album()->hasUnsavedChanges()) << "a save question with nothing edited";
    }
}

// A background whose file fails goes through Change Album Size as a present
// one does where what the program learned of its file tells its shape (the
// file went while the album was open), and otherwise keeps its crop, which
// the photographer is told once, at the command.
class DesignHeldBackgrounds : public DesignHeld {
protected:
    // Each spread's background crop as the album would write it.
    QStringList backgroundCrops() const
    {
        QDomDocument document;
        EXPECT_TRUE(document.setContent(bytes()));
        QStringList crops;
        const QDomNodeList backgrounds = document.elementsByTagName(QStringLiteral("BGimage"));
        for (int i = 0; i < backgrounds.size(); ++i) {
            const QDomElement layer = backgrounds.at(i).toElement().firstChildElement(QStringLiteral("layer"));
            crops << QStringList{layer.attribute(QStringLiteral("pictureCropLeft")),
                                 layer.attribute(QStringLiteral("pictureCropTop")),
                                 layer.attribute(QStringLiteral("pictureCropWidth")),
                                 layer.attribute(QStringLiteral("pictureCropHeight"))}
                         .join(QLatin1Char(' '));
        }
        return crops;
    }

    // Change Album Size on the album open; the texts it told.
    QStringList resized()
    {
        const int asked = int(answers.askedTexts().size());
        commands().last().make();
        EXPECT_TRUE(waitForEditorAtRest(editor()));
        return answers.askedTexts().mid(asked);
    }

    void fresh()
    {
        denied.reset();
        pipes.clear();
        failing.clear();
    }
};

TEST_F(DesignHeldBackgrounds, AFailingBackgroundIsRefitWhereItsShapeIsKnownAndKeepsItsCropToldOnceWhereNot)
{
    // As the backgrounds are refitted with their files there.
    QString file = writeAlbum(AlbumKind::Backgrounds);
    ASSERT_NO_FATAL_FAILURE(open(file));
    const QStringList asRead = backgroundCrops();
    ASSERT_EQ(asRead.size(), 3);
    resized();
    const QStringList refitted = backgroundCrops();
    for (int s = 0; s < 3; ++s)
        EXPECT_NE(refitted[s].toStdString(), asRead[s].toStdString()) << s;

    // Gone while the album is open, after each was shown: refitted alike.
    fresh();
    file = writeAlbum(AlbumKind::Backgrounds);
    ASSERT_NO_FATAL_FAILURE(open(file));
    ASSERT_NO_FATAL_FAILURE(walk(Path::PageForward));
    for (const QString& path : std::as_const(failing))
        ASSERT_TRUE(QFile::remove(path));
    ASSERT_NO_FATAL_FAILURE(walk(Path::PageForward));
    QStringList told = resized();
    EXPECT_EQ(backgroundCrops(), refitted);
    for (const QString& text : told)
        EXPECT_FALSE(text.contains(QStringLiteral("keeps the crop"))) << text.toStdString();

    // Failing from the start in each way a file can fail: nothing tells
    // their shapes; each keeps its crop, the present one is refitted, and
    // one notice names the two.
    for (const PhotoState state : {PhotoState::Gone, PhotoState::Unreadable, PhotoState::Pipe, PhotoState::Png,
                                   PhotoState::ReadFails}) {
        SCOPED_TRACE(int(state));
        fresh();
        file = writeAlbum(AlbumKind::Backgrounds);
        ASSERT_NO_FATAL_FAILURE(breakPhotos(state));
        ASSERT_NO_FATAL_FAILURE(open(file));
        ASSERT_NO_FATAL_FAILURE(walk(Path::PageForward));
        told = resized();
        const QStringList crops = backgroundCrops();
        EXPECT_EQ(crops.mid(0, 2), asRead.mid(0, 2));
        EXPECT_EQ(crops[2], refitted[2]);
        QStringList notices;
        for (const QString& text : told)
            if (text.contains(QStringLiteral("keeps the crop")))
                notices << text;
        ASSERT_EQ(notices.size(), 1) << told.join(" | ").toStdString();
        for (const QString& path : std::as_const(failing))
            EXPECT_TRUE(notices.first().contains(path)) << notices.first().toStdString();
    }
}

// Where the album recorded its backgrounds' frames, a background failing
// from the start is refitted by Change Album Size as a present one is, and
// once its file is back the album prints as the same command made with it
// there. A present background refitted gets its frame recorded.
TEST_F(DesignHeldBackgrounds, AFailingBackgroundWhoseFrameIsRecordedIsRefitAsPresentAndPrintsSoOnceBack)
{
    const auto printAll = [this] {
        const QString printed = AlbumTestParts::zeelAndKeep(*app.wm, album()->vqp,
                                                            QStringLiteral("Printed %1").arg(++runs), answers);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<WindowZeelProgress*>(widget))
                progress->close();
        QList<QImage> prints;
        const QDir out(printed);
        for (const QString& name : out.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
            prints << QImageReader(out.filePath(name)).read().convertToFormat(QImage::Format_RGB32);
        return prints;
    };
    const auto frames = [this] {
        QDomDocument document;
        EXPECT_TRUE(document.setContent(bytes()));
        QStringList recorded;
        const QDomNodeList backgrounds = document.elementsByTagName(QStringLiteral("BGimage"));
        for (int i = 0; i < backgrounds.size(); ++i)
            recorded << backgrounds.at(i)
                            .toElement()
                            .firstChildElement(QStringLiteral("layer"))
                            .attribute(QStringLiteral("uprightFrame"));
        return recorded;
    };

    // An album without the record: refitting the present backgrounds
    // records their frames (the turned one stored on its side).
    QString file = writeAlbum(AlbumKind::Backgrounds);
    ASSERT_NO_FATAL_FAILURE(open(file));
    EXPECT_EQ(frames(), QStringList({QString(), QString(), QString()}));
    resized();
    EXPECT_EQ(frames(), QStringList({QStringLiteral("1600x900"), QStringLiteral("900x1600 sideways"),
                                     QStringLiteral("1200x900")}));

    // The album records them: the crops and prints with the files there.
    recordFrames = true;
    fresh();
    number = 0;
    file = writeAlbum(AlbumKind::Backgrounds);
    ASSERT_NO_FATAL_FAILURE(open(file));
    resized();
    const QStringList refitted = backgroundCrops();
    const QList<QImage> present = printAll();
    ASSERT_EQ(present.size(), 3);

    for (const PhotoState state : {PhotoState::Gone, PhotoState::Unreadable, PhotoState::Pipe}) {
        SCOPED_TRACE(int(state));
        fresh();
        number = 0;
        file = writeAlbum(AlbumKind::Backgrounds);
        ASSERT_NO_FATAL_FAILURE(breakPhotos(state));
        ASSERT_NO_FATAL_FAILURE(open(file));
        ASSERT_NO_FATAL_FAILURE(walk(Path::PageForward));
        const QStringList told = resized();
        EXPECT_EQ(backgroundCrops(), refitted);
        for (const QString& text : told)
            EXPECT_FALSE(text.contains(QStringLiteral("keeps the crop"))) << text.toStdString();
        denied.reset();
        pipes.clear();
        ASSERT_NO_FATAL_FAILURE(putBack());
        const QList<QImage> back = printAll();
        ASSERT_EQ(back.size(), present.size());
        for (qsizetype s = 0; s < back.size(); ++s) {
            ASSERT_EQ(back[s].size(), present[s].size()) << s;
            qint64 differing = 0;
            for (int y = 0; y < back[s].height(); ++y)
                for (int x = 0; x < back[s].width(); ++x)
                    if (JpegFixtures::channelDistance(back[s].pixel(x, y), present[s].pixel(x, y)) > 8)
                        ++differing;
            EXPECT_EQ(differing, 0) << "spread " << s + 1 << " prints otherwise once its background is back";
        }
    }
}

const Cell kCells[] = {
    {"DesignedPresentOpen", AlbumKind::Designed, PhotoState::Present, Path::Open},
    {"DesignedPresentPageForward", AlbumKind::Designed, PhotoState::Present, Path::PageForward},
    {"DesignedPresentPageBackward", AlbumKind::Designed, PhotoState::Present, Path::PageBackward},
    {"DesignedPresentPageEarly", AlbumKind::Designed, PhotoState::Present, Path::PageEarly},
    {"DesignedPresentThumbnails", AlbumKind::Designed, PhotoState::Present, Path::Thumbnails},
    {"DesignedPresentZeel", AlbumKind::Designed, PhotoState::Present, Path::Zeel},
    {"DesignedPresentPreview", AlbumKind::Designed, PhotoState::Present, Path::Preview},
    {"DesignedGonePageScattered", AlbumKind::Designed, PhotoState::Gone, Path::PageScattered},
    {"DesignedUnreadablePageForward", AlbumKind::Designed, PhotoState::Unreadable, Path::PageForward},
    {"DesignedPipePageScattered", AlbumKind::Designed, PhotoState::Pipe, Path::PageScattered},
    {"DesignedPngZeel", AlbumKind::Designed, PhotoState::Png, Path::Zeel},
    {"DesignedDamagedExifPageForward", AlbumKind::Designed, PhotoState::DamagedExif, Path::PageForward},
    {"DesignedReadFailsPageEarly", AlbumKind::Designed, PhotoState::ReadFails, Path::PageEarly},
    {"DesignedReplacedPageForward", AlbumKind::Designed, PhotoState::Replaced, Path::PageForward},
    {"DesignedComingBackPageForward", AlbumKind::Designed, PhotoState::ComingBack, Path::PageForward},
    {"GeneratedPresentPageForward", AlbumKind::Generated, PhotoState::Present, Path::PageForward},
    {"GeneratedPresentZeel", AlbumKind::Generated, PhotoState::Present, Path::Zeel},
    {"GeneratedGonePageScattered", AlbumKind::Generated, PhotoState::Gone, Path::PageScattered},
    {"GeneratedDamagedExifThumbnails", AlbumKind::Generated, PhotoState::DamagedExif, Path::Thumbnails},
    // Another picture under a photo's name.
    {"DesignedSquareForTurnedPageForward", AlbumKind::Designed, PhotoState::SquareForTurned, Path::PageForward},
    {"DesignedSquareForTurnedThumbnails", AlbumKind::Designed, PhotoState::SquareForTurned, Path::Thumbnails},
    {"DesignedTurnedForUprightPageScattered", AlbumKind::Designed, PhotoState::TurnedForUpright, Path::PageScattered},
    {"DesignedOtherFrameForUprightPreview", AlbumKind::Designed, PhotoState::OtherFrameForUpright, Path::Preview},
    {"DesignedSquareWhileOpenPageForward", AlbumKind::Designed, PhotoState::SquareWhileOpen, Path::PageForward},
    {"DesignedOtherFrameWhileOpenPageEarly", AlbumKind::Designed, PhotoState::OtherFrameWhileOpen, Path::PageEarly},
    {"DesignedOtherWayWhileOpenPageBackward", AlbumKind::Designed, PhotoState::OtherWayWhileOpen, Path::PageBackward},
    {"GeneratedSquareForTurnedPageScattered", AlbumKind::Generated, PhotoState::SquareForTurned, Path::PageScattered},
    {"GeneratedTurnedForUprightPageForward", AlbumKind::Generated, PhotoState::TurnedForUpright, Path::PageForward},
    {"GeneratedOtherFrameWhileOpenThumbnails", AlbumKind::Generated, PhotoState::OtherFrameWhileOpen, Path::Thumbnails},
};

INSTANTIATE_TEST_SUITE_P(Cells, DesignHeld, ::testing::ValuesIn(kCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

// The same photos whatever their files' times and tags say, and the album
// saved as a new file or copied: with the photos' frames recorded in the
// album and without.
const Cell kFrameCells[] = {
    {"DesignedEveryTouchedPageForward", AlbumKind::Designed, PhotoState::EveryTouched, Path::PageForward},
    {"GeneratedEveryTouchedZeel", AlbumKind::Generated, PhotoState::EveryTouched, Path::Zeel},
    {"RecordedDesignedEveryTouchedCopiedWithCp", AlbumKind::Designed, PhotoState::EveryTouched, Path::CopiedWithCp, true},
    {"DesignedTurnedLosslesslyPageScattered", AlbumKind::Designed, PhotoState::TurnedLosslessly, Path::PageScattered},
    {"GeneratedTurnedLosslesslyOpen", AlbumKind::Generated, PhotoState::TurnedLosslessly, Path::Open},
    {"RecordedDesignedTurnedLosslesslyPageForward", AlbumKind::Designed, PhotoState::TurnedLosslessly,
     Path::PageForward, true},
    {"DesignedTurnedForUprightPageForward", AlbumKind::Designed, PhotoState::TurnedForUpright, Path::PageForward},
    {"DesignedPresentSaveAsThenNewFile", AlbumKind::Designed, PhotoState::Present, Path::SaveAsThenNewFile},
    {"RecordedDesignedGoneSaveAsThenNewFile", AlbumKind::Designed, PhotoState::Gone, Path::SaveAsThenNewFile, true},
    {"DesignedGoneCopiedWithCp", AlbumKind::Designed, PhotoState::Gone, Path::CopiedWithCp},
    {"RecordedDesignedReplacedPageForward", AlbumKind::Designed, PhotoState::Replaced, Path::PageForward, true},
    {"RecordedDesignedOtherFrameForUprightPageScattered", AlbumKind::Designed, PhotoState::OtherFrameForUpright,
     Path::PageScattered, true},
    {"RecordedGeneratedSquareForTurnedPageForward", AlbumKind::Generated, PhotoState::SquareForTurned,
     Path::PageForward, true},
    {"RecordedDesignedOtherFrameWhileOpenPageEarly", AlbumKind::Designed, PhotoState::OtherFrameWhileOpen,
     Path::PageEarly, true},
    {"DesignedExportedLargerPageForward", AlbumKind::Designed, PhotoState::ExportedLarger, Path::PageForward},
    {"RecordedDesignedExportedSmallerZeel", AlbumKind::Designed, PhotoState::ExportedSmaller, Path::Zeel, true},
    {"DesignedTurnedLosslesslyInAGroupCopiedWithCp", AlbumKind::Designed, PhotoState::TurnedLosslesslyInAGroup,
     Path::CopiedWithCp},
    {"RecordedGeneratedExportedLargerSavedThenOpened", AlbumKind::Generated, PhotoState::ExportedLarger,
     Path::SavedThenOpened, true},
    {"DesignedSquaresForAGroupEveryPhotoTouched", AlbumKind::Designed, PhotoState::SquaresForAGroup,
     Path::EveryPhotoTouched},
    {"RecordedDesignedOtherWayForAGroupPageScattered", AlbumKind::Designed, PhotoState::OtherWayForAGroup,
     Path::PageScattered, true},
};

INSTANTIATE_TEST_SUITE_P(Frames, DesignHeld, ::testing::ValuesIn(kFrameCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

// The albums of values a drawing once settled, and an album whose photo
// folder was renamed.
const Cell kSettledCells[] = {
    {"DesignedFolderRenamedPageForward", AlbumKind::Designed, PhotoState::FolderRenamed, Path::PageForward},
    {"GeneratedFolderRenamedPageScattered", AlbumKind::Generated, PhotoState::FolderRenamed, Path::PageScattered},
    {"OversizedPresentOpen", AlbumKind::Oversized, PhotoState::Present, Path::Open},
    {"OversizedPresentPageForward", AlbumKind::Oversized, PhotoState::Present, Path::PageForward},
    {"OversizedGoneZeel", AlbumKind::Oversized, PhotoState::Gone, Path::Zeel},
    {"StaleIndicesPresentOpen", AlbumKind::StaleIndices, PhotoState::Present, Path::Open},
    {"StaleIndicesPresentPageBackward", AlbumKind::StaleIndices, PhotoState::Present, Path::PageBackward},
    {"StaleIndicesGoneThumbnails", AlbumKind::StaleIndices, PhotoState::Gone, Path::Thumbnails},
    {"StaleIndicesSquareForTurnedSavedThenOpened", AlbumKind::StaleIndices, PhotoState::SquareForTurned,
     Path::SavedThenOpened},
    {"StaleIndicesReplacedCopiedWithCp", AlbumKind::StaleIndices, PhotoState::Replaced, Path::CopiedWithCp},
    {"MaximisedColourBoxPresentOpen", AlbumKind::MaximisedColourBox, PhotoState::Present, Path::Open},
    {"MaximisedColourBoxPresentPageForward", AlbumKind::MaximisedColourBox, PhotoState::Present, Path::PageForward},
    {"MaximisedColourBoxGonePreview", AlbumKind::MaximisedColourBox, PhotoState::Gone, Path::Preview},
    {"ThinPresentPageForward", AlbumKind::Thin, PhotoState::Present, Path::PageForward},
    {"ThinPresentZeel", AlbumKind::Thin, PhotoState::Present, Path::Zeel},
    {"ThinGonePageEarly", AlbumKind::Thin, PhotoState::Gone, Path::PageEarly},
    {"BackgroundsPresentPageForward", AlbumKind::Backgrounds, PhotoState::Present, Path::PageForward},
    {"BackgroundsGonePageForward", AlbumKind::Backgrounds, PhotoState::Gone, Path::PageForward},
    {"BackgroundsUnreadablePageScattered", AlbumKind::Backgrounds, PhotoState::Unreadable, Path::PageScattered},
    {"BackgroundsPipePageForward", AlbumKind::Backgrounds, PhotoState::Pipe, Path::PageForward},
    {"BackgroundsPngZeel", AlbumKind::Backgrounds, PhotoState::Png, Path::Zeel},
    {"BackgroundsDamagedExifPageForward", AlbumKind::Backgrounds, PhotoState::DamagedExif, Path::PageForward},
    {"BackgroundsReadFailsPageEarly", AlbumKind::Backgrounds, PhotoState::ReadFails, Path::PageEarly},
    {"BackgroundsComingBackPageForward", AlbumKind::Backgrounds, PhotoState::ComingBack, Path::PageForward},
};

INSTANTIATE_TEST_SUITE_P(Settled, DesignHeld, ::testing::ValuesIn(kSettledCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

// A command, then Save (or Save As) at once: the file, read again, holds
// what was saved to its last digit, whichever of the album's photos give no
// picture.
class DesignHeldSaved : public DesignHeld {};

TEST_F(DesignHeldSaved, ACommandSavedAtOnceReadsBackAsSaved)
{
    for (const PhotoState state : {PhotoState::Gone, PhotoState::Pipe, PhotoState::FolderRenamed}) {
        SCOPED_TRACE(int(state));
        denied.reset();
        pipes.clear();
        failing.clear();
        if (QDir(shoot.path() + QStringLiteral(" moved")).exists())
            ASSERT_TRUE(QDir(shoot.path() + QStringLiteral(" moved")).removeRecursively());
        const QString file = writeAlbum(AlbumKind::Designed);
        ASSERT_NO_FATAL_FAILURE(breakPhotos(state));
        ASSERT_NO_FATAL_FAILURE(open(file));
        for (const Command& command : commands()) {
            SCOPED_TRACE(command.name);
            command.make();
            EXPECT_TRUE(waitForEditorAtRest(editor()));
            ASSERT_EQ(app.wm->SaveProjectShared(), SaveResult::Saved);
            EXPECT_FALSE(album()->hasUnsavedChanges());
            EXPECT_EQ(difference(readAlone(file), bytes()), std::string()) << "the saved file reads back otherwise";
        }
        // A step up once more, then Save As: the new file reads back so too.
        commands().first().make();
        EXPECT_TRUE(waitForEditorAtRest(editor()));
        const QString copy = home.path() + QStringLiteral("/Albums/Saved as %1.Folvane").arg(int(state));
        answers.pushFile(copy);
        app.wm->SaveAsProject()->trigger();
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(copy) && !album()->hasUnsavedChanges(); }))
            << answers.askedTexts().join(" | ").toStdString();
        EXPECT_EQ(difference(readAlone(copy), bytes()), std::string()) << "the file saved as reads back otherwise";
    }
}

// A group kept to its page holding a photo whose crop has no height (the
// read works its shape out from the group as stored), laid out anew by a
// command and saved at once: the read of the saved file holds the size
// saved, though that shape worked out again from it comes out a fraction
// otherwise.
TEST_F(DesignHeldSaved, AKeptGroupWhosePhotoTakesItsShapeFromTheGroupReadsBackAsSaved)
{
    const QString file = writeAlbum(AlbumKind::Designed);
    ASSERT_NO_FATAL_FAILURE(open(file));
    // The second spread's group: a crop without height among hand-edited
    // ones; Fill Page Width keeps it to its page from then on.
    ASSERT_NO_FATAL_FAILURE(show(1));
    for (const Command& command : commands()) {
        if (!command.undoable)
            continue;
        SCOPED_TRACE(command.name);
        command.make();
        ASSERT_EQ(app.wm->SaveProjectShared(), SaveResult::Saved);
        EXPECT_EQ(difference(readAlone(file), bytes()), std::string()) << "the saved file reads back otherwise";
        EXPECT_TRUE(waitForEditorAtRest(editor()));
    }
}

// Photos longer than 2560 : 1 are drawn whole at every size their groups
// take: nothing tells of a size limit, not at opening, not at a command on
// their group (whose designs grid draws a column of them along its width
// first), not in a zeel.
class DesignHeldThin : public DesignHeld {};

TEST_F(DesignHeldThin, TellsNoSizeLimitThatIsNotReached)
{
    const QString limit = QStringLiteral("We've reached size limits creating this image");
    ASSERT_NO_FATAL_FAILURE(open(writeAlbum(AlbumKind::Thin)));
    for (int s = 0; s < spreadCount; ++s) {
        ASSERT_NO_FATAL_FAILURE(show(s));
        for (const Command& command : commands()) {
            if (!command.undoable)
                continue;
            SCOPED_TRACE(command.name);
            command.make();
            EXPECT_TRUE(waitForEditorAtRest(editor()));
        }
    }
    const QString printed = AlbumTestParts::zeelAndKeep(*app.wm, album()->vqp, QStringLiteral("Printed"), answers);
    QString report;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<WindowZeelProgress*>(widget)) {
            report += progress->warningsText();
            progress->close();
        }
    EXPECT_EQ(AlbumTestParts::printsIn(printed, QSize(kAlbumWidth, kAlbumHeight)).size(), spreadCount);
    EXPECT_FALSE(report.contains(limit)) << report.toStdString();
    EXPECT_FALSE(answers.askedTexts().contains(limit)) << answers.askedTexts().join(" | ").toStdString();
}

// Another picture under a photo's name is another picture: in every command
// the photo counts as one of unknown shape, so each command gives the bytes
// it gives with that photo gone; the program names it, and no other photo,
// once (at opening, or, saved while the album is open, at the zeel); and a
// zeel prints it cut into its cell as the canvas shows it, never blank.
class DesignHeldAnotherPicture : public DesignHeld {
protected:
    // Every photo of the album's spreads and its background.
    QStringList photosOfAlbum() const
    {
        QStringList paths;
        for (const auto& spread : album()->Spreads) {
            for (const ZeelGroupPtr& group : spread->ZeelGroups)
                for (const LayerPtr& item : group->baseLayer->sublayers)
                    if (!item->isColorLayer() && !item->isTextLayer() && !item->ImagePath.isEmpty())
                        paths << item->ImagePath;
            if (spread->BGimage && !spread->BGimage->ImagePath.isEmpty())
                paths << spread->BGimage->ImagePath;
        }
        return paths;
    }

    // The document's layer elements of the photo (its crop and zoom), in
    // order.
    static QStringList layersOf(const QByteArray& document, const QString& path)
    {
        QStringList layers;
        const QString text = QString::fromUtf8(document);
        const QString named = QStringLiteral("pictureImagePath=\"%1\"").arg(path.toHtmlEscaped());
        for (qsizetype at = text.indexOf(named); at >= 0; at = text.indexOf(named, at + 1)) {
            const qsizetype from = text.lastIndexOf(QStringLiteral("<layer "), at);
            layers << text.mid(from, text.indexOf(QLatin1Char('>'), at) - from + 1);
        }
        return layers;
    }

    // The elements in which two writes differ beyond `relative` (or
    // `absolute`, where larger) in any of their numbers, their other text the
    // same: several photos of a group of unknown shape share their room by
    // shapes their crops give to their bases' rounding.
    static std::string differenceWithin(const QByteArray& now, const QByteArray& expected, double relative,
                                        double absolute = 0)
    {
        static const QRegularExpression number(QStringLiteral("-?[0-9]+(\\.[0-9]+)?(e-?[0-9]+)?"));
        const auto split = [](const QString& text) {
            QStringList parts;
            qsizetype at = 0;
            for (QRegularExpressionMatchIterator it = number.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                parts << text.mid(at, match.capturedStart() - at) << match.captured();
                at = match.capturedEnd();
            }
            parts << text.mid(at);
            return parts;
        };
        const QStringList a = split(QString::fromUtf8(now));
        const QStringList b = split(QString::fromUtf8(expected));
        bool same = a.size() == b.size();
        for (qsizetype i = 0; same && i < a.size(); ++i) {
            if (i % 2 == 0) {
                same = a[i] == b[i];
                continue;
            }
            const double x = a[i].toDouble();
            const double y = b[i].toDouble();
            same = std::abs(x - y) <= std::max(absolute, relative * std::max({1.0, std::abs(x), std::abs(y)}));
        }
        return same ? std::string() : difference(now, expected);
    }

    // The document with the photos' layer elements left out.
    static QByteArray withoutLayersOf(const QByteArray& document, const QStringList& paths)
    {
        QString text = QString::fromUtf8(document);
        for (const QString& path : paths)
            for (const QString& layer : layersOf(document, path))
                text.replace(layer, QStringLiteral("<layer of=\"%1\"/>").arg(QFileInfo(path).fileName()));
        return text.toUtf8();
    }

    // The texts asked since the `from`th that name the file.
    QStringList naming(const QString& path, int from) const
    {
        QStringList texts;
        for (const QString& text : answers.askedTexts().mid(from))
            if (text.contains(QFileInfo(path).fileName()))
                texts << text;
        return texts;
    }

    // The canvas of the spread shown against its print, in each of the
    // photos' cells: the same colours in each quarter and the middle, no
    // blank on either, and the print the middle of the picture each file
    // gives now in the cell's shape.
    void expectShownAsPrinted(const QImage& print, const QStringList& photos)
    {
        const Spread& spread = *editor()->currentSpread;
        const QImage canvas = spread.buffer.convertToFormat(QImage::Format_RGB32);
        const double scale = spread.spreadRTScale;
        ASSERT_GT(scale, 0);
        for (const ZeelGroupPtr& group : spread.ZeelGroups)
            for (const LayerPtr& item : group->baseLayer->sublayers) {
                if (!photos.contains(item->ImagePath))
                    continue;
                SCOPED_TRACE(QFileInfo(item->ImagePath).fileName().toStdString() + " on spread "
                             + std::to_string(spread.Order + 1));
                const QRectF shown(group->runTimeLeft() + item->left, group->runTimeTop() + item->top, item->Width,
                                   item->Height);
                const QRectF printed(shown.left() / scale, shown.top() / scale, shown.width() / scale,
                                     shown.height() / scale);
                for (int part = 0; part < 5; ++part) {
                    const auto inside = [part](const QRectF& cell) {
                        const double x = part == 4 ? 0.3 : part % 2 ? 0.55 : 0.1;
                        const double y = part == 4 ? 0.3 : part / 2 ? 0.55 : 0.1;
                        const double side = part == 4 ? 0.4 : 0.35;
                        return QRectF(cell.left() + cell.width() * x, cell.top() + cell.height() * y,
                                      cell.width() * side, cell.height() * side);
                    };
                    const QColor seen = AlbumTestParts::meanOf(canvas, inside(shown));
                    const QColor inPrint = AlbumTestParts::meanOf(print, inside(printed));
                    EXPECT_LE(AlbumTestParts::distance(seen, inPrint), 24)
                        << "part " << part << ": printed " << inPrint.name().toStdString() << ", shown "
                        << seen.name().toStdString();
                    EXPECT_GT(AlbumTestParts::distance(inPrint, Qt::white), 30) << "part " << part << " prints blank";
                }
                // The picture its file gives now, cut to the cell as a new
                // picture in the cell is cut: not squeezed.
                QImageReader file(item->ImagePath);
                file.setAutoTransform(true);
                AlbumTestParts::expectMiddleCutIn(print, printed, file.read().size());
            }
    }
};

TEST_P(DesignHeldAnotherPicture, CountsAsAPhotoOfUnknownShape)
{
    const Cell& cell = GetParam();
    recordFrames = cell.recorded;
    const QString file = writeAlbum(cell.album);
    const QStringList photos = replacedIn(cell.photos);
    ASSERT_FALSE(photos.isEmpty());

    // The commands on the album as its design knows those photos: gone (of
    // unknown shape) where another picture was saved before it opened under
    // the name of one photo of a group; as they were where they are saved
    // while it is open, or where several of a group are (their crops are
    // then compared with the read's).
    const bool asTheyWere = whileOpen(cell.photos) || severalOfAGroup(cell.photos);
    if (!asTheyWere) {
        for (const QString& path : photos)
            ASSERT_TRUE(QFile::remove(path));
    }
    const QByteArray readAway = readAlone(file);
    ASSERT_NO_FATAL_FAILURE(open(file));
    const QList<QByteArray> away = runCommands(readAway, "with the photos as the design knows them",
                                               asTheyWere ? PhotoState::Present : PhotoState::Gone);
    ASSERT_NO_FATAL_FAILURE(putBack(photos));

    // The same with another picture under their names.
    const int asked = int(answers.askedTexts().size());
    ASSERT_NO_FATAL_FAILURE(breakPhotos(cell.photos));
    const QByteArray read = readAlone(file);
    EXPECT_EQ(difference(read, readAway), std::string()) << "the read takes the other pictures' shapes";
    ASSERT_NO_FATAL_FAILURE(open(file));
    if (whileOpen(cell.photos)) {
        ASSERT_NO_FATAL_FAILURE(replacePhotos(cell.photos));
        ASSERT_NO_FATAL_FAILURE(show(0));
    }
    ASSERT_NO_FATAL_FAILURE(walk(cell.path));
    const QByteArray walked = afterPath(cell.path, read, cell.photos);

    // A zeel: each photo prints as the canvas shows it, and is named.
    const int beforeZeel = int(answers.askedTexts().size());
    const QString printed = AlbumTestParts::zeelAndKeep(*app.wm, album()->vqp, QStringLiteral("Printed"), answers);
    QString report;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<WindowZeelProgress*>(widget)) {
            if (progress->isVisible())
                report = progress->warningsText();
            progress->close();
        }
    EXPECT_EQ(answers.askedTexts().size(), beforeZeel) << answers.askedTexts().mid(beforeZeel).join(" | ").toStdString();
    const QList<QImage> prints = AlbumTestParts::printsIn(printed, QSize(kAlbumWidth, kAlbumHeight));
    ASSERT_EQ(prints.size(), spreadCount);
    for (int s = 0; s < spreadCount; ++s) {
        ASSERT_NO_FATAL_FAILURE(show(s));
        expectShownAsPrinted(prints[s], photos);
    }
    // Each named once as what was found of it: at opening (or when its
    // spread was first drawn), or, saved while the album is open, by the
    // drawing that found it, if one did before the zeel; and in the zeel's
    // report.
    const QString line = whileOpen(cell.photos) ? QStringLiteral("Changed since the album was opened: ")
                                                : QStringLiteral("Does not fit its place in the album: ");
    for (const QString& path : photos) {
        const QString name = QFileInfo(path).fileName();
        EXPECT_EQ(report.count(name), 1) << name.toStdString() << " in the report: " << report.toStdString();
        EXPECT_TRUE(report.split(QLatin1Char('\n')).contains(line + QFileInfo(path).absoluteFilePath()))
            << report.toStdString();
        const qsizetype told = naming(path, std::max(asked, openedAt)).size();
        if (whileOpen(cell.photos))
            EXPECT_LE(told, 1) << name.toStdString() << ": " << answers.askedTexts().mid(asked).join(" | ").toStdString();
        else
            EXPECT_EQ(told, 1) << name.toStdString() << ": " << answers.askedTexts().mid(asked).join(" | ").toStdString();
    }
    // No other photo is named, but for its enlargement or its colour profile.
    for (const QString& path : photosOfAlbum())
        if (!photos.contains(path)) {
            EXPECT_EQ(naming(path, std::max(asked, openedAt)), QStringList()) << "another photo is named";
            for (const QString& line : report.split(QLatin1Char('\n'))) {
                if (line.contains(QFileInfo(path).fileName())) {
                    EXPECT_TRUE(line.contains(QStringLiteral("has been scaled to"))
                                || line.startsWith(QStringLiteral("Color Profile warning")))
                        << line.toStdString();
                }
            }
        }

    // Every command lays the photos out as the design knows them, and none
    // rewrites what the design holds of them.
    ASSERT_NO_FATAL_FAILURE(show(0));
    const QList<QByteArray> now = runCommands(walked, "with another picture", cell.photos);
    ASSERT_EQ(now.size(), away.size());
    const QList<Command> list = commands();
    for (qsizetype i = 0; i < now.size(); ++i) {
        SCOPED_TRACE(list[i].name);
        if (!asTheyWere) {
            EXPECT_EQ(difference(withoutFrames(now[i], away[i]), away[i]), std::string())
                << "laid out otherwise than the design knows it";
            continue;
        }
        const QByteArray others = withoutLayersOf(withoutFrames(now[i], away[i]), photos);
        const QByteArray asDesigned = withoutLayersOf(away[i], photos);
        EXPECT_EQ(severalOfAGroup(cell.photos) ? differenceWithin(others, asDesigned, 1e-5) : difference(others, asDesigned),
                  std::string())
            << "laid out otherwise than the design knows it";
        for (const QString& path : photos)
            EXPECT_EQ(layersOf(now[i], path), layersOf(read, path)) << "the command rewrote the crop of record";
    }
}

const Cell kAnotherPictureCells[] = {
    {"DesignedSquareForTurned", AlbumKind::Designed, PhotoState::SquareForTurned, Path::PageForward, true},
    {"DesignedOtherFrameForUpright", AlbumKind::Designed, PhotoState::OtherFrameForUpright, Path::Open, true},
    {"DesignedSquareForTurnedSaveAsThenNewFile", AlbumKind::Designed, PhotoState::SquareForTurned,
     Path::SaveAsThenNewFile, true},
    {"DesignedOtherFrameForUprightCopiedWithCp", AlbumKind::Designed, PhotoState::OtherFrameForUpright,
     Path::CopiedWithCp, true},
    {"DesignedSquareWhileOpen", AlbumKind::Designed, PhotoState::SquareWhileOpen, Path::PageForward},
    {"DesignedOtherFrameWhileOpen", AlbumKind::Designed, PhotoState::OtherFrameWhileOpen, Path::Open},
    {"DesignedOtherWayWhileOpen", AlbumKind::Designed, PhotoState::OtherWayWhileOpen, Path::PageBackward},
    {"GeneratedSquareForTurned", AlbumKind::Generated, PhotoState::SquareForTurned, Path::Open, true},
    {"GeneratedOtherFrameWhileOpen", AlbumKind::Generated, PhotoState::OtherFrameWhileOpen, Path::PageForward},
    // Without the record, between two openings: the crops and the zooms the
    // album gives tell, after a save, a save as, a copy and every photo
    // touched alike.
    {"DesignedSquareForTurnedWithoutRecord", AlbumKind::Designed, PhotoState::SquareForTurned, Path::PageForward},
    {"DesignedSquareForTurnedWithoutRecordSavedThenOpened", AlbumKind::Designed, PhotoState::SquareForTurned,
     Path::SavedThenOpened},
    {"DesignedOtherFrameForUprightWithoutRecordCopiedWithCp", AlbumKind::Designed, PhotoState::OtherFrameForUpright,
     Path::CopiedWithCp},
    {"DesignedOtherFrameForUprightWithoutRecordEveryPhotoTouched", AlbumKind::Designed,
     PhotoState::OtherFrameForUpright, Path::EveryPhotoTouched},
    {"DesignedTurnedForUprightWithoutRecordSaveAsThenNewFile", AlbumKind::Designed, PhotoState::TurnedForUpright,
     Path::SaveAsThenNewFile},
    {"GeneratedSquareForTurnedWithoutRecord", AlbumKind::Generated, PhotoState::SquareForTurned, Path::Open},
    {"GeneratedTurnedForUprightWithoutRecordPageForward", AlbumKind::Generated, PhotoState::TurnedForUpright,
     Path::PageForward},
    // Two or three photos of one group, with the record and without.
    {"DesignedSquaresForAGroup", AlbumKind::Designed, PhotoState::SquaresForAGroup, Path::PageForward, true},
    {"DesignedSquaresForAGroupWithoutRecord", AlbumKind::Designed, PhotoState::SquaresForAGroup, Path::PageScattered},
    {"DesignedSquaresForAGroupWithoutRecordCopiedWithCp", AlbumKind::Designed, PhotoState::SquaresForAGroup,
     Path::CopiedWithCp},
    {"DesignedOtherWayForAGroup", AlbumKind::Designed, PhotoState::OtherWayForAGroup, Path::Open, true},
    {"DesignedOtherWayForAGroupWithoutRecordSaveAsThenNewFile", AlbumKind::Designed, PhotoState::OtherWayForAGroup,
     Path::SaveAsThenNewFile},
    // The album of stale group indices and a layer naming no photo.
    {"StaleIndicesSquareForTurnedWithoutRecordSavedThenOpened", AlbumKind::StaleIndices, PhotoState::SquareForTurned,
     Path::SavedThenOpened},
    {"StaleIndicesSquareForTurned", AlbumKind::StaleIndices, PhotoState::SquareForTurned, Path::PageForward, true},
};

INSTANTIATE_TEST_SUITE_P(Cells, DesignHeldAnotherPicture, ::testing::ValuesIn(kAnotherPictureCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

// The files the design was made with, put back while the album is open
// after other pictures (or the same ones at another size) stood under their
// names when it was read, are the photos: none is named again (nor said to
// have changed since the album was opened), the zeel prints the album as
// with them from the start, and every command gives the bytes it gives on
// the album as designed.
class DesignHeldPutBack : public DesignHeldAnotherPicture {
protected:
    // Every spread's print of a zeel of the album open, the run's report.
    QList<QImage> printAll(QString* report)
    {
        const QString printed = AlbumTestParts::zeelAndKeep(*app.wm, album()->vqp,
                                                            QStringLiteral("Printed %1").arg(++runs), answers);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<WindowZeelProgress*>(widget)) {
                if (progress->isVisible() && report)
                    *report = progress->warningsText();
                progress->close();
            }
        return AlbumTestParts::printsIn(printed, QSize(kAlbumWidth, kAlbumHeight));
    }

    // The cell's album written and opened as designed, every photo its
    // own: the photos to be replaced, the file as read alone, every
    // spread's print and the commands' documents.
    struct AsDesigned {
        QString file;
        QStringList photos;
        QByteArray read;
        QList<QImage> prints;
        QList<QByteArray> documents;
    };
    void openAsDesigned(const Cell& cell, AsDesigned& out)
    {
        recordFrames = cell.recorded;
        out.file = writeAlbum(cell.album);
        out.photos = replacedIn(cell.photos);
        ASSERT_FALSE(out.photos.isEmpty());
        out.read = readAlone(out.file);
        ASSERT_NO_FATAL_FAILURE(open(out.file));
        out.prints = printAll(nullptr);
        ASSERT_EQ(out.prints.size(), spreadCount);
        ASSERT_NO_FATAL_FAILURE(show(0));
        out.documents = runCommands(out.read, "as designed", PhotoState::Present);
    }
};

TEST_P(DesignHeldPutBack, IsThePhotoAgain)
{
    const Cell& cell = GetParam();
    AsDesigned asDesigned;
    ASSERT_NO_FATAL_FAILURE(openAsDesigned(cell, asDesigned));
    const auto& [file, photos, read, designedPrints, designed] = asDesigned;

    // Other pictures under their names when the album is read; the files
    // the design was made with back while it is open.
    // Each named once its spread is drawn; or, on the path that only opens
    // the album, put back before the spreads beside the first are drawn
    // (their pictures of the other files may be at hand, the strip's).
    ASSERT_NO_FATAL_FAILURE(breakPhotos(cell.photos));
    ASSERT_NO_FATAL_FAILURE(open(file));
    if (cell.path != Path::Open) {
        for (int s = 1; s < spreadCount; ++s)
            ASSERT_NO_FATAL_FAILURE(show(s));
        ASSERT_NO_FATAL_FAILURE(show(0));
        for (const QString& path : photos)
            EXPECT_EQ(naming(path, openedAt).size(), samePictures(cell.photos) ? 0 : 1)
                << QFileInfo(path).fileName().toStdString() << " not named as it is";
    }
    const int putBackAt = int(answers.askedTexts().size());
    ASSERT_NO_FATAL_FAILURE(putBack(photos));
    ASSERT_NO_FATAL_FAILURE(walk(cell.path == Path::Open ? Path::PageForward : cell.path));
    for (int s = 0; s < spreadCount; ++s)
        ASSERT_NO_FATAL_FAILURE(show(s));
    ASSERT_NO_FATAL_FAILURE(show(0));
    EXPECT_EQ(difference(bytes(), read), std::string()) << "the photos back changed the document";
    for (const QString& path : photos)
        EXPECT_EQ(naming(path, putBackAt).join(QStringLiteral(" | ")).toStdString(), std::string())
            << "the photo put back is named";

    QString report;
    const QList<QImage> prints = printAll(&report);
    ASSERT_EQ(prints.size(), designedPrints.size());
    for (const QString& path : photos)
        for (const QString& line : report.split(QLatin1Char('\n')))
            if (line.contains(QFileInfo(path).fileName()))
                EXPECT_TRUE(line.contains(QStringLiteral("has been scaled to"))
                            || line.startsWith(QStringLiteral("Color Profile warning")))
                    << line.toStdString();
    for (qsizetype s = 0; s < prints.size(); ++s) {
        ASSERT_EQ(prints[s].size(), designedPrints[s].size());
        qint64 differing = 0;
        for (int y = 0; y < prints[s].height(); ++y)
            for (int x = 0; x < prints[s].width(); ++x)
                if (JpegFixtures::channelDistance(prints[s].pixel(x, y), designedPrints[s].pixel(x, y)) > 8)
                    ++differing;
        EXPECT_EQ(differing, 0) << "spread " << s + 1 << " prints otherwise with the photos back";
    }

    ASSERT_NO_FATAL_FAILURE(show(0));
    const QList<QByteArray> now = runCommands(read, "with the photos back", PhotoState::Present);
    ASSERT_EQ(now.size(), designed.size());
    const QList<Command> list = commands();
    for (qsizetype i = 0; i < now.size(); ++i)
        EXPECT_EQ(difference(now[i], designed[i]), std::string()) << list[i].name << " gives other bytes";
}

const Cell kPutBackCells[] = {
    {"DesignedSquareForTurnedWithoutRecord", AlbumKind::Designed, PhotoState::SquareForTurned, Path::PageForward},
    {"DesignedOtherFrameForUpright", AlbumKind::Designed, PhotoState::OtherFrameForUpright, Path::PageForward, true},
    {"DesignedOtherFrameForUprightBeforeItsSpreadIsDrawn", AlbumKind::Designed, PhotoState::OtherFrameForUpright,
     Path::Open, true},
    {"DesignedSquareForTurnedWithoutRecordBeforeItsSpreadIsDrawn", AlbumKind::Designed, PhotoState::SquareForTurned,
     Path::Open},
    {"DesignedSquaresForAGroupWithoutRecord", AlbumKind::Designed, PhotoState::SquaresForAGroup, Path::PageBackward},
    {"GeneratedTurnedForUprightWithoutRecord", AlbumKind::Generated, PhotoState::TurnedForUpright,
     Path::PageScattered},
    // Printed from the full-size files, then the proofs back: the print
    // counts the pixels the files hold again.
    {"DesignedExportedLarger", AlbumKind::Designed, PhotoState::ExportedLarger, Path::PageForward, true},
    {"DesignedExportedSmallerWithoutRecordBeforeItsSpreadIsDrawn", AlbumKind::Designed, PhotoState::ExportedSmaller,
     Path::Open},
};

INSTANTIATE_TEST_SUITE_P(Cells, DesignHeldPutBack, ::testing::ValuesIn(kPutBackCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

// The same pictures under the photos' names, exported at another size or
// turned losslessly at once (every photo of a group stored on its side),
// whatever their files' times: none is named, a zeel prints each photo's
// crop on the same part of it, and every command gives the bytes it gives
// with the files the design was made with. Where the album records no
// frames a photo is measured on the file it finds, whose whole pixels a
// command's crop is rounded to: the crops then agree to those pixels.
class DesignHeldSamePictures : public DesignHeldPutBack {};

TEST_P(DesignHeldSamePictures, AreThePhotos)
{
    const Cell& cell = GetParam();
    AsDesigned asDesigned;
    ASSERT_NO_FATAL_FAILURE(openAsDesigned(cell, asDesigned));
    const auto& [file, photos, read, designedPrints, designed] = asDesigned;

    ASSERT_NO_FATAL_FAILURE(breakPhotos(cell.photos));
    EXPECT_EQ(difference(readAlone(file), read), std::string()) << "the read takes the pictures otherwise";
    ASSERT_NO_FATAL_FAILURE(open(file));
    const int from = openedAt;
    ASSERT_NO_FATAL_FAILURE(walk(cell.path));
    const QByteArray walked = afterPath(cell.path, read, cell.photos);
    QString report;
    const QList<QImage> prints = printAll(&report);
    ASSERT_EQ(prints.size(), designedPrints.size());
    for (const QString& path : photos) {
        EXPECT_EQ(naming(path, from), QStringList()) << "the same picture is named";
        for (const QString& line : report.split(QLatin1Char('\n')))
            if (line.contains(QFileInfo(path).fileName()))
                EXPECT_TRUE(line.contains(QStringLiteral("has been scaled to"))
                            || line.startsWith(QStringLiteral("Color Profile warning")))
                    << line.toStdString();
    }
    // Each photo's cell prints the same part of its picture: the same
    // colours in each of its quarters and its middle.
    for (int s = 0; s < spreadCount; ++s) {
        ASSERT_NO_FATAL_FAILURE(show(s));
        const Spread& spread = *editor()->currentSpread;
        for (const ZeelGroupPtr& group : spread.ZeelGroups)
            for (const LayerPtr& item : group->baseLayer->sublayers) {
                if (!photos.contains(item->ImagePath))
                    continue;
                const double scale = spread.spreadRTScale;
                ASSERT_GT(scale, 0);
                const QRectF cell((group->runTimeLeft() + item->left) / scale, (group->runTimeTop() + item->top) / scale,
                                  item->Width / scale, item->Height / scale);
                for (int part = 0; part < 5; ++part) {
                    const double x = part == 4 ? 0.3 : part % 2 ? 0.55 : 0.1;
                    const double y = part == 4 ? 0.3 : part / 2 ? 0.55 : 0.1;
                    const double side = part == 4 ? 0.4 : 0.35;
                    const QRectF inside(cell.left() + cell.width() * x, cell.top() + cell.height() * y,
                                        cell.width() * side, cell.height() * side);
                    EXPECT_LE(AlbumTestParts::distance(AlbumTestParts::meanOf(prints[s], inside),
                                                       AlbumTestParts::meanOf(designedPrints[s], inside)),
                              8)
                        << QFileInfo(item->ImagePath).fileName().toStdString() << " part " << part << " on spread "
                        << s + 1;
                }
            }
    }

    ASSERT_NO_FATAL_FAILURE(show(0));
    const QList<QByteArray> now = runCommands(walked, "with the same pictures", cell.photos);
    ASSERT_EQ(now.size(), designed.size());
    const QList<Command> list = commands();
    // A basis unit is at most three pixels of a photo half as large; the
    // frame a command records of a photo is the file's it was measured on.
    const bool toThePixel = !recordFrames && cell.photos != PhotoState::TurnedLosslesslyInAGroup;
    for (qsizetype i = 0; i < now.size(); ++i)
        EXPECT_EQ(toThePixel ? differenceWithin(withoutFrames(now[i], {}), withoutFrames(designed[i], {}), 1e-9, 3)
                             : difference(withoutFrames(now[i], designed[i]), designed[i]),
                  std::string())
            << list[i].name << " gives other bytes";
}

const Cell kSamePictureCells[] = {
    {"DesignedExportedLarger", AlbumKind::Designed, PhotoState::ExportedLarger, Path::PageForward, true},
    {"DesignedExportedLargerWithoutRecordSavedThenOpened", AlbumKind::Designed, PhotoState::ExportedLarger,
     Path::SavedThenOpened},
    {"DesignedExportedSmallerCopiedWithCp", AlbumKind::Designed, PhotoState::ExportedSmaller, Path::CopiedWithCp, true},
    {"DesignedExportedSmallerWithoutRecordEveryPhotoTouched", AlbumKind::Designed, PhotoState::ExportedSmaller,
     Path::EveryPhotoTouched},
    {"GeneratedExportedSmallerWithoutRecord", AlbumKind::Generated, PhotoState::ExportedSmaller, Path::Open},
    {"DesignedTurnedLosslesslyInAGroup", AlbumKind::Designed, PhotoState::TurnedLosslesslyInAGroup,
     Path::PageScattered, true},
    {"DesignedTurnedLosslesslyInAGroupWithoutRecordSaveAsThenNewFile", AlbumKind::Designed,
     PhotoState::TurnedLosslesslyInAGroup, Path::SaveAsThenNewFile},
};

INSTANTIATE_TEST_SUITE_P(Cells, DesignHeldSamePictures, ::testing::ValuesIn(kSamePictureCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

} // namespace
