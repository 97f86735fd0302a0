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
// bytes back; and every command gives the same bytes whether the spreads
// were drawn before it or not.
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
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QTest>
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

constexpr int kAlbumWidth = 1200;
constexpr int kAlbumHeight = 600;

// The albums the table opens.
enum class AlbumKind {
    // Written as another tool writes it: every kind of item and request.
    Designed,
    // Written through the program's own writer, as a generated album is:
    // a large group of turned photos, not auto-sized text boxes.
    Generated,
};

// The state of the album's failing photos (two turned ones, one on the
// spread shown at opening and one on a spread never shown before the path).
enum class PhotoState {
    Present,
    Gone,
    Unreadable, // no permission to read it
    Pipe,       // a named pipe under its name
    Png,        // the same picture as PNG under its .jpg name
    DamagedExif,
    ReadFails,  // every read fails, as on a failing disk
    Replaced,   // another picture of another shape under its name
    ComingBack, // gone at opening, put back before the path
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
};

struct Cell {
    const char* name;
    AlbumKind album;
    PhotoState photos;
    Path path;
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
    return QStringLiteral("<layer %1zoomValue=\"60\" pictureImagePath=\"%2\"/>").arg(crop, item.path.toHtmlEscaped());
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
        return Item{shoot.filePath(name), upright, orientation};
    }

    // The album of the cell's kind; its failing photos in `failing`.
    QString writeAlbum(AlbumKind kind)
    {
        return kind == AlbumKind::Designed ? writeDesigned() : writeGenerated();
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

    // Puts the failing photos in the cell's state before the album opens.
    void breakPhotos(PhotoState state)
    {
        if (state == PhotoState::Present)
            return;
        if (anotherPicture(state)) {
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
                continue; // below, for all of them at once
            case PhotoState::Gone:
            case PhotoState::ComingBack:
                ASSERT_TRUE(QFile::remove(path));
                continue;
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
                continue; // another picture: above
            }
        }
        if (state == PhotoState::Unreadable) {
            denied = std::make_unique<ReadDenied>(failing, home.path());
            ASSERT_TRUE(denied->ok());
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
            const QSize upright = reader.read().size();
            ASSERT_FALSE(upright.isEmpty()) << path.toStdString();
            QByteArray bytes;
            const QByteArray profile = JpegFixtures::srgbProfileBytes();
            switch (state) {
            case PhotoState::SquareForTurned:
            case PhotoState::SquareWhileOpen:
                bytes = JpegFixtures::orientedJpeg(gradientPhoto(500, 500, number), 1, profile);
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

    // Runs every command on the first spread; its bytes, by command. After
    // each undoable one, Undo brings back `read` and no save question.
    QList<QByteArray> runCommands(const QByteArray& read, const char* when)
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
    QStringList failing; // the photos put in the cell's state
    // Besides them, a turned photo in a group of photos standing every way,
    // and upright photos beside the failing ones: another picture goes
    // under their names.
    QStringList turnedOnes;
    QStringList uprightOnes;
    std::unique_ptr<ReadDenied> denied;
    std::vector<std::unique_ptr<PipeInPlace>> pipes;
};

TEST_P(DesignHeld, Holds)
{
    const Cell& cell = GetParam();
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
    const QList<QByteArray> undrawn = runCommands(read, "right after opening");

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
    EXPECT_EQ(difference(bytes(), read), std::string()) << "the path changed the document";
    expectNoFixOffered(0);
    EXPECT_FALSE(album()->hasUnsavedChanges()) << "a save question after only looking";
    const QList<QByteArray> drawn = runCommands(read, "after the path");

    ASSERT_EQ(drawn.size(), undrawn.size());
    const QList<Command> list = commands();
    for (qsizetype i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(difference(drawn[i], undrawn[i]), std::string())
            << list[i].name << " gives other bytes once spreads were drawn";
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
                    if (!item->isColorLayer() && !item->isTextLayer())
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
    const QString file = writeAlbum(cell.album);
    const QStringList photos = replacedIn(cell.photos);
    ASSERT_FALSE(photos.isEmpty());

    // The commands on the album as its design knows those photos: gone (of
    // unknown shape) where the other pictures were saved before it opened;
    // measured as they were when it opened where they are saved while it is
    // open (their crops are then compared with the read's).
    if (!whileOpen(cell.photos)) {
        for (const QString& path : photos)
            ASSERT_TRUE(QFile::remove(path));
    }
    const QByteArray readAway = readAlone(file);
    ASSERT_NO_FATAL_FAILURE(open(file));
    const QList<QByteArray> away = runCommands(readAway, "with the photos as the design knows them");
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
        const qsizetype told = naming(path, asked).size();
        if (whileOpen(cell.photos))
            EXPECT_LE(told, 1) << name.toStdString() << ": " << answers.askedTexts().mid(asked).join(" | ").toStdString();
        else
            EXPECT_EQ(told, 1) << name.toStdString() << ": " << answers.askedTexts().mid(asked).join(" | ").toStdString();
    }
    // No other photo is named, but for its enlargement or its colour profile.
    for (const QString& path : photosOfAlbum())
        if (!photos.contains(path)) {
            EXPECT_EQ(naming(path, asked), QStringList()) << "another photo is named";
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
    const QList<QByteArray> now = runCommands(read, "with another picture");
    ASSERT_EQ(now.size(), away.size());
    const QList<Command> list = commands();
    for (qsizetype i = 0; i < now.size(); ++i) {
        SCOPED_TRACE(list[i].name);
        if (!whileOpen(cell.photos)) {
            EXPECT_EQ(difference(now[i], away[i]), std::string()) << "laid out otherwise than the design knows it";
            continue;
        }
        EXPECT_EQ(difference(withoutLayersOf(now[i], photos), withoutLayersOf(away[i], photos)), std::string())
            << "laid out otherwise than the design knows it";
        for (const QString& path : photos)
            EXPECT_EQ(layersOf(now[i], path), layersOf(read, path)) << "the command rewrote the crop of record";
    }
}

const Cell kAnotherPictureCells[] = {
    {"DesignedSquareForTurned", AlbumKind::Designed, PhotoState::SquareForTurned, Path::PageForward},
    {"DesignedTurnedForUpright", AlbumKind::Designed, PhotoState::TurnedForUpright, Path::PageScattered},
    {"DesignedOtherFrameForUpright", AlbumKind::Designed, PhotoState::OtherFrameForUpright, Path::Open},
    {"DesignedSquareWhileOpen", AlbumKind::Designed, PhotoState::SquareWhileOpen, Path::PageForward},
    {"DesignedOtherFrameWhileOpen", AlbumKind::Designed, PhotoState::OtherFrameWhileOpen, Path::Open},
    {"DesignedOtherWayWhileOpen", AlbumKind::Designed, PhotoState::OtherWayWhileOpen, Path::PageBackward},
    {"GeneratedSquareForTurned", AlbumKind::Generated, PhotoState::SquareForTurned, Path::Open},
    {"GeneratedTurnedForUpright", AlbumKind::Generated, PhotoState::TurnedForUpright, Path::PageForward},
    {"GeneratedOtherFrameWhileOpen", AlbumKind::Generated, PhotoState::OtherFrameWhileOpen, Path::PageForward},
};

INSTANTIATE_TEST_SUITE_P(Cells, DesignHeldAnotherPicture, ::testing::ValuesIn(kAnotherPictureCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

} // namespace
