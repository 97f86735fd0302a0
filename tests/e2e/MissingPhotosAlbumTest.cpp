// An album whose photographs are not all there: the drive is not plugged in,
// a card copy was cut short, a file was emptied. The project file is XML text
// written here, with groups of several photos on spreads the editor never
// shows: a photo that is gone, a zero-length file, a JPEG with a header but no
// scan data, a JPEG cut before its first scan, a crop without height, and
// neighbours cropped off-centre at 60 %. Through the application object and
// the main window the design must not move: the print of a spread never shown
// is the print after paging is the canvas, cell by cell, each missing cell
// showing the same missing-file picture; three open, page, Save As cycles
// keep every layer attribute as read; and once the files are back the album
// prints as the album with all its files prints. A photo deleted while its
// album is open shows as missing on the canvas, the spread strip and the
// print alike once the program learns it, and comes back with its crop.
#include "support/Patience.h"
#include "AlbumTestParts.h"
#include "support/EarlierVersionFile.h"
#include "ProgramReset.h"
#include "../imaging/JpegFixtures.h"

#include "albums/CCPresetAlbum.h"
#include "albums/WindowResizeAlbum.h"
#include "app/AppContext.h"
#include "app/ImageFileSizes.h"
#include "editor/ccZeel.h"
#include "render/DisplayFlags.h"
#include "mainwindow/MenuItemAccessors.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "output/WindowZeelProgress.h"
#include "prefs/Preferences.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "render/RenderSetup.h"
#include "support/GuiThreadLoads.h"
#include "support/ReadDenied.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/MenuPopUp.h"
#include "widgets/grid/WQGridListbox.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSPopup.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QThread>
#include <cmath>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <tuple>

namespace {

using AlbumTestParts::withDamagedExif;
using AlbumTestParts::albumXml;
using AlbumTestParts::writeTextFile;
using AlbumTestParts::printsIn;
using AlbumTestParts::zeelAndKeep;
using AlbumTestParts::waitFor;
using AlbumTestParts::waitForEditorAtRest;
using AlbumTestParts::numberText;
using AlbumTestParts::gradientPhoto;
using AlbumTestParts::basisOf;
using AlbumTestParts::cropFractions;
using AlbumTestParts::distance;
using AlbumTestParts::attributesOf;
using AlbumTestParts::meanOf;
using AlbumTestParts::kCropAspect;

constexpr int kAlbumWidth = 1200;
constexpr int kAlbumHeight = 600;

// The bytes of a JPEG file before its first scan (SOS) marker.
QByteArray beforeFirstScan(const QByteArray& jpeg)
{
    qsizetype at = 2;
    while (at + 4 <= jpeg.size()) {
        if (uchar(jpeg[at]) != 0xFF)
            return QByteArray();
        const uchar marker = uchar(jpeg[at + 1]);
        if (marker == 0xDA)
            return jpeg.left(at);
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        at += 2 + length;
    }
    return QByteArray();
}

// GoneWhileOpen: there when the album opens, removed once the program has
// read it. The file is there but does not give the picture: Unreadable (no
// permission to read it), Pipe (a named pipe under its name), Png and Tiff
// (the same picture saved in that kind under the .jpg name), DamagedExif
// (its EXIF block damaged, so its orientation cannot be read). Folder: a
// folder stands under its name.
enum class State {
    Present,
    Gone,
    ZeroLength,
    HeaderOnly,
    CutBeforeScan,
    GoneWhileOpen,
    Unreadable,
    Pipe,
    Png,
    Tiff,
    DamagedExif,
    Folder,
    // Another picture under its name: a square one, or its own frame
    // tagged to stand the other way.
    Square,
    TurnedOver
};

// The picture the JPEG gives, upright, in another kind of file.
QByteArray sameInKind(const QByteArray& jpeg, const char* kind)
{
    QBuffer in;
    in.setData(jpeg);
    QImageReader reader(&in);
    reader.setAutoTransform(true);
    const QImage upright = reader.read();
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    return upright.save(&out, kind) ? bytes : QByteArray();
}

struct Item {
    QString path;
    QSize size;          // the photo's pixels, upright
    State broken = State::Present; // what it is while the album lacks files
    bool noHeight = false;         // the file gives no "pictureCropHeight"
    bool colourBox = false;
    int orientation = 1; // the file's orientation tag: 5 to 8 store it on its side
    // The height was taken out of the file by hand: the group's height is
    // still that of the crop as it was.
    bool heightTakenOut = false;
    // Its crop as fractions of the upright photo, where it is not the 4:3
    // crop of cropFractions.
    QRectF crop;
    // The layer carries the photo's frame, as the program records it once
    // a command laid the photo out.
    bool recorded = false;

    // The frame the file stores, on which its crop's 1280 basis is taken.
    QSize stored() const { return orientation >= 5 ? size.transposed() : size; }
};

struct Group {
    double left = 0, top = 0, width = 0;
    QString layout;
    QList<Item> items;
};

// The group's height when its columns (counts joined by "|") stand side by
// side, each as high as the group, every item at its crop's shape: 4:3, or
// the whole photo for the crop without height (that is what it stands for)
// unless its height was taken out by hand afterwards.
double heightOf(const Group& g)
{
    double widthPerHeight = 0;
    qsizetype next = 0;
    for (const QString& count : g.layout.split(QLatin1Char('|'))) {
        double heightPerWidth = 0;
        for (int i = 0; i < count.toInt(); ++i, ++next) {
            const Item& item = g.items[next];
            const double aspect = item.noHeight && !item.heightTakenOut ? double(item.size.width()) / item.size.height()
                                  : item.crop.isValid() ? item.crop.width() * item.size.width()
                                                              / (item.crop.height() * item.size.height())
                                                        : kCropAspect;
            heightPerWidth += 1 / aspect;
        }
        widthPerHeight += 1 / heightPerWidth;
    }
    return g.width / widthPerHeight;
}

QString itemXml(Item item, const QString& folder)
{
    item.path.replace(QStringLiteral("/Shoot/"), QLatin1Char('/') + folder + QLatin1Char('/'));
    if (item.colourBox)
        return QStringLiteral("<layer pictureCropHeight=\"300\" pictureCropLeft=\"0\" pictureCropTop=\"0\" "
                              "pictureCropWidth=\"400\" zoomValue=\"100\" pictureImagePath=\"THISISACOLORLAYER=\">"
                              "<colorPicture bgCol=\"200,60,90\" colorHeight=\"300\" colorWidth=\"400\"/></layer>");
    const QSizeF basis = basisOf(item.stored());
    const QRectF crop = item.crop.isValid() ? item.crop : cropFractions(item.size);
    const QString height = item.noHeight ? QString()
                                         : QStringLiteral("pictureCropHeight=\"%1\" ")
                                               .arg(numberText(crop.height() * basis.height()));
    const QString frame = item.recorded ? QStringLiteral(" uprightFrame=\"%1x%2%3\"")
                                              .arg(item.size.width())
                                              .arg(item.size.height())
                                              .arg(item.orientation >= 5 ? QStringLiteral(" sideways") : QString())
                                        : QString();
    return QStringLiteral("<layer %1pictureCropLeft=\"%2\" pictureCropTop=\"%3\" pictureCropWidth=\"%4\" "
                          "zoomValue=\"60\" pictureImagePath=\"%5\"%6/>")
        .arg(height, numberText(crop.left() * basis.width()), numberText(crop.top() * basis.height()),
             numberText(crop.width() * basis.width()), item.path.toHtmlEscaped(), frame);
}

QString groupXml(const Group& g, int index, const QString& folder)
{
    QString xml = QStringLiteral("<zeelgroup border=\"0\" height=\"%1\" isCentered=\"false\" "
                                 "isCenteredOnSpread=\"false\" persistMaxPage=\"false\" persistMaxSpread=\"false\" "
                                 "drawMaxVert=\"false\" transparentMargin=\"false\" layoutCode=\"%2\" left=\"%3\" "
                                 "margin=\"0\" marginColor=\"255,255,255\" roundedCorner=\"0\" spreadIndex=\"%4\" "
                                 "top=\"%5\" UniqueId=\"g%4x%3\" width=\"%6\" strokeColor=\"0,0,0\" strokeWidth=\"0\" "
                                 "insideStrokeWidth=\"0\" overallTransparency=\"0\">")
                      .arg(numberText(heightOf(g)), g.layout, numberText(g.left), QString::number(index),
                           numberText(g.top), numberText(g.width));
    for (const Item& item : g.items)
        xml += itemXml(item, folder);
    return xml + QStringLiteral("</zeelgroup>");
}

// Every attribute of every element of the kind ("layer" unless told), in
// the file's order: "name=value".
QList<QStringList> layerAttributes(const QString& file, const QString& tag = QStringLiteral("layer"));

std::string joined(const QList<QStringList>& layers)
{
    QStringList lines;
    for (const QStringList& layer : layers)
        lines << layer.join(QLatin1Char(' '));
    return lines.join(QLatin1Char('\n')).toStdString();
}

QList<QStringList> layerAttributes(const QString& file, const QString& tag)
{
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    QDomDocument document;
    EXPECT_TRUE(document.setContent(&in));
    QList<QStringList> layers;
    const QDomNodeList nodes = document.elementsByTagName(tag);
    for (int i = 0; i < nodes.size(); ++i)
        layers << attributesOf(nodes.at(i).toElement());
    return layers;
}

// The inner part of each quarter of a cell and its middle: the middle holds
// the missing-file picture's sign, which a blank or a photo has not.
QList<QRectF> partsOf(const QRectF& cell)
{
    QList<QRectF> parts;
    for (int q = 0; q < 4; ++q) {
        const double x = cell.left() + cell.width() * (q % 2 ? 0.55 : 0.1);
        const double y = cell.top() + cell.height() * (q / 2 ? 0.55 : 0.1);
        parts << QRectF(x, y, cell.width() * 0.35, cell.height() * 0.35);
    }
    parts << QRectF(cell.left() + cell.width() * 0.3, cell.top() + cell.height() * 0.3, cell.width() * 0.4,
                    cell.height() * 0.4);
    return parts;
}

// Pixels of a part far from white: the ink of the missing-file picture.
qint64 inkIn(const QImage& picture, const QRectF& part)
{
    const QRect area = part.toAlignedRect().intersected(picture.rect());
    qint64 ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (distance(picture.pixelColor(x, y), Qt::white) > 60)
                ++ink;
    return ink;
}

struct Shown {
    QImage canvas;
    double scale = 0;
    QList<QRectF> cells;
    QStringList names;
    QList<bool> missing;
};

qint64 differingPixels(const QImage& a, const QImage& b, int* worst = nullptr)
{
    qint64 differing = 0;
    int most = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const int d = JpegFixtures::channelDistance(a.pixel(x, y), b.pixel(x, y));
            most = std::max(most, d);
            if (d > 8)
                ++differing;
        }
    if (worst)
        *worst = most;
    return differing;
}

// The edits a group command makes, each as the photographer makes it on the
// spread shown.
struct GroupEdit {
    const char* name;
    std::function<void()> make;
};

// The spreads of one run of MissingPhotosAlbum::editsAwayAndBack, made with
// fresh photos for each edit (the one gone is never read), and the files
// denied to the program while it is open.
struct AwaySpreads {
    QList<QList<Group>> spreads;
    QStringList denied;
};

class MissingPhotosAlbum : public ::testing::Test {
protected:
    MissingPhotosAlbum() : app(*App::instance()) {}

    void SetUp() override
    {
        app.Event_Open();
        app.prefs->setValue("useSameFolder", "true");
        app.prefs->setValue("zeelas", "spreads");
        app.prefs->setValue("zeelasFormat", "jpg");
        QDir().mkpath(home.path() + QStringLiteral("/Shoot"));
        QDir().mkpath(home.path() + QStringLiteral("/Kept"));
        QDir().mkpath(home.path() + QStringLiteral("/Whole"));
        shoot = QDir(home.path() + QStringLiteral("/Shoot"));
        kept = QDir(home.path() + QStringLiteral("/Kept"));
        app.createMainWindow();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        resetProgram(app);
    }

    // A photo `size` upright, stored for the orientation tag.
    Item photo(QSize size, State broken = State::Present, int orientation = 1)
    {
        const QString name = QStringLiteral("photo%1.jpg").arg(number);
        const QByteArray bytes =
            JpegFixtures::orientedJpeg(gradientPhoto(size.width(), size.height(), number), orientation,
                                       JpegFixtures::srgbProfileBytes());
        ++number;
        EXPECT_TRUE(JpegFixtures::writeFile(shoot.filePath(name), bytes));
        EXPECT_TRUE(JpegFixtures::writeFile(kept.filePath(name), bytes));
        // A copy for the album with all its files, whose reads leave nothing
        // the program learns about the files of the album that lacks some.
        EXPECT_TRUE(JpegFixtures::writeFile(home.path() + QStringLiteral("/Whole/") + name, bytes));
        Item item{shoot.filePath(name), size, broken, false, false, orientation};
        item.recorded = recordFrames;
        return item;
    }

    // Puts each file of the album in the state it has while files lack.
    void breakFiles(const QList<QList<Group>>& spreads)
    {
        for (const QList<Group>& groups : spreads)
            for (const Group& g : groups)
                for (const Item& item : g.items) {
                    if (item.colourBox || item.broken == State::Present || item.broken == State::GoneWhileOpen
                        || item.broken == State::Unreadable)
                        continue;
                    QFile file(item.path);
                    QByteArray bytes;
                    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                    bytes = file.readAll();
                    file.close();
                    ASSERT_TRUE(QFile::remove(item.path));
                    switch (item.broken) {
                    case State::Gone: continue;
                    case State::ZeroLength: bytes.clear(); break;
                    case State::HeaderOnly: bytes = beforeFirstScan(bytes) + QByteArray("\xFF\xD9", 2); break;
                    case State::CutBeforeScan: bytes = beforeFirstScan(bytes); break;
                    case State::Pipe:
                        ASSERT_EQ(::mkfifo(QFile::encodeName(item.path).constData(), 0600), 0);
                        continue;
                    case State::Png: bytes = sameInKind(bytes, "PNG"); break;
                    case State::Tiff: bytes = sameInKind(bytes, "TIFF"); break;
                    case State::DamagedExif: bytes = withDamagedExif(bytes); break;
                    case State::Folder: ASSERT_TRUE(QDir().mkdir(item.path)); continue;
                    case State::Square:
                        bytes = JpegFixtures::orientedJpeg(gradientPhoto(500, 500, 77), 1,
                                                           JpegFixtures::srgbProfileBytes());
                        break;
                    case State::TurnedOver:
                        bytes = JpegFixtures::orientedJpeg(
                            gradientPhoto(item.stored().height(), item.stored().width(), 78),
                            item.orientation >= 5 ? 1 : 6, JpegFixtures::srgbProfileBytes());
                        break;
                    case State::Present:
                    case State::GoneWhileOpen:
                    case State::Unreadable: break;
                    }
                    ASSERT_GT(bytes.size() + (item.broken == State::ZeroLength ? 1 : 0), 0);
                    ASSERT_TRUE(JpegFixtures::writeFile(item.path, bytes));
                }
    }

    void restoreFiles()
    {
        for (const QString& name : kept.entryList(QDir::Files)) {
            if (QFileInfo(shoot.filePath(name)).isDir())
                ASSERT_TRUE(QDir().rmdir(shoot.filePath(name)));
            QFile::remove(shoot.filePath(name));
            ASSERT_TRUE(QFile::copy(kept.filePath(name), shoot.filePath(name)));
        }
    }

    // The album's project file; its photos in `folder` of the home.
    // `listed` false writes no image list, as another program may: the
    // photos are only on the spreads.
    QString writeProject(const QList<QList<Group>>& spreads, const QString& name,
                         const QString& folder = QStringLiteral("Shoot"), bool listed = true)
    {
        // The album's image strip lists every photo, as the program writes it.
        QString images;
        for (const QList<Group>& groups : listed ? spreads : QList<QList<Group>>())
            for (const Group& g : groups)
                for (Item item : g.items)
                    if (!item.colourBox)
                        images += QStringLiteral("  <image path=\"%1\"/>\n")
                                      .arg(item.path.replace(QStringLiteral("/Shoot/"), QLatin1Char('/') + folder + QLatin1Char('/'))
                                               .toHtmlEscaped());
        QList<QStringList> groups;
        for (const QList<Group>& spread : spreads) {
            groups << QStringList();
            for (int g = 0; g < spread.size(); ++g)
                groups.last() << groupXml(spread[g], g, folder);
        }
        const QString file = home.path() + QStringLiteral("/Albums/") + name + QStringLiteral(".Folvane");
        EXPECT_TRUE(writeTextFile(file, albumXml(kAlbumWidth, kAlbumHeight, groups, images)));
        return file;
    }

    void open(const QString& file, int spreadCount)
    {
        WindowMain* window = app.wm;
        ASSERT_TRUE(AlbumTestParts::openAlbum(*window, file));
        ASSERT_EQ(window->currentProject->Spreads.size(), spreadCount);
        ASSERT_TRUE(window->CCZeel1()->currentSpread);
        ASSERT_TRUE(waitForEditorAtRest(window->CCZeel1()));
    }

    QList<QImage> zeel(const QString& file, const QString& keptAs, QSize size = QSize(kAlbumWidth, kAlbumHeight))
    {
        const QString keptFolder = zeelAndKeep(*app.wm, file, keptAs, answers);
        // The run's warnings; its window goes, so the next run's is the one
        // read next.
        lastWarnings.clear();
        lastHeading.clear();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<WindowZeelProgress*>(widget)) {
                if (progress->isVisible()) {
                    lastWarnings = progress->warningsText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                    lastHeading = progress->ZSLabelHeading1()->text();
                }
                progress->close();
            }
        return printsIn(keptFolder, size);
    }

    // The warnings of the last run.
    QStringList runWarnings() const { return lastWarnings; }

    Shown showCurrent()
    {
        ccZeel* editor = app.wm->CCZeel1();
        // (A relinked photo's decode included.)
        EXPECT_TRUE(waitFor([editor] {
            return !editor->TimerFuzzyLoad()->isActive() && editor->picturesSettled() && !editor->decodingFiles();
        }, Patience::kMs));
        Shown shown;
        shown.canvas = editor->currentSpread->buffer.copy().convertToFormat(QImage::Format_RGB32);
        shown.scale = editor->currentSpread->spreadRTScale;
        for (const ZeelGroupPtr& group : editor->currentSpread->ZeelGroups)
            for (const LayerPtr& item : group->baseLayer->sublayers) {
                shown.cells << QRectF(group->runTimeLeft() + item->left, group->runTimeTop() + item->top, item->Width,
                                      item->Height);
                shown.names << QFileInfo(item->ImagePath).fileName();
                shown.missing << (!item->ImagePath.contains(QLatin1String("THISISACOLORLAYER"))
                                  && !names.contains(shown.names.last()));
            }
        return shown;
    }

    QList<Shown> pageThrough(int spreadCount)
    {
        ccZeel* editor = app.wm->CCZeel1();
        QList<Shown> shown;
        shown << showCurrent();
        for (int s = 1; s < spreadCount; ++s) {
            emit editor->WQButtonIconNext()->Action();
            EXPECT_TRUE(waitFor([&] { return editor->currentSpread->Order == s; }));
            shown << showCurrent();
        }
        return shown;
    }

    void saveAs(const QString& copy)
    {
        answers.pushFile(copy);
        app.wm->SaveAsProject()->trigger();
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(copy); })) << answers.askedTexts().join(" | ").toStdString();
    }

    // The canvas shows every cell as the print does; a missing photo's cell
    // holds the missing-file picture on both.
    void expectCanvasIsPrint(const Shown& canvas, const QImage& print)
    {
        ASSERT_GT(canvas.scale, 0);
        ASSERT_FALSE(canvas.cells.isEmpty());
        for (qsizetype i = 0; i < canvas.cells.size(); ++i) {
            SCOPED_TRACE(canvas.names[i].toStdString());
            const QRectF onCanvas = canvas.cells[i];
            const QRectF inPrint(onCanvas.left() / canvas.scale, onCanvas.top() / canvas.scale,
                                 onCanvas.width() / canvas.scale, onCanvas.height() / canvas.scale);
            const QList<QRectF> shownParts = partsOf(onCanvas);
            const QList<QRectF> printedParts = partsOf(inPrint);
            for (int q = 0; q < shownParts.size(); ++q) {
                const QColor seen = meanOf(canvas.canvas, shownParts[q]);
                const QColor printed = meanOf(print, printedParts[q]);
                EXPECT_LE(distance(seen, printed), 24) << "part " << q << ": printed " << printed.name().toStdString()
                                                       << ", shown " << seen.name().toStdString();
            }
            if (canvas.missing[i]) {
                // Not blank: the sign in the middle, on the white of the
                // picture, on both; the canvas draws it at its own small
                // scale, its strokes thinner, so in fewer pixels dark
                // enough to count (a half to a third of the print's share).
                const double printedInk = double(inkIn(print, printedParts[4])) / (printedParts[4].width() * printedParts[4].height());
                const double shownInk = double(inkIn(canvas.canvas, shownParts[4])) / (shownParts[4].width() * shownParts[4].height());
                EXPECT_GT(printedInk, 0.02) << "the print's missing cell shows no missing-file picture";
                EXPECT_GT(shownInk, 0.01) << "the canvas's missing cell shows no missing-file picture";
                EXPECT_GT(meanOf(print, printedParts[0]).lightness(), 240) << "the missing-file picture is white";
            }
        }
    }

    // Each group command made on the album with every photo there and on
    // the album with some away (makeSpreads says which): the groups are
    // framed alike; once the files are back, the album edited meanwhile
    // prints as the one edited with every photo, and a cycle keeps its
    // crops.
    void editsAwayAndBack(const std::function<AwaySpreads()>& makeSpreads);

    // The group `four`, the photos `replaced` says holding other pictures,
    // written twice: complete, and with those pictures, its file newer than
    // them (as a Save or a copy leaves it). Each replaced photo is named once
    // as the album opens, and no other; Fill Page Width then frames the group
    // as in the complete album, each replaced photo keeps the attributes
    // `kept` (by their names' beginnings) it was read with, and every other
    // photo gets the complete album's.
    void expectFilledAsWhenComplete(const Group& four, const QString& stem, const std::function<bool(int)>& replaced,
                                    const QStringList& kept);

    TempHome home;
    App& app;
    ScriptedAnswers answers;
    QDir shoot;
    QDir kept;
    int number = 0;
    QStringList lastWarnings;
    QString lastHeading; // the last run's end heading
    QStringList names; // files that are whole while the album lacks files
    bool recordFrames = false; // the albums written record their photos' frames
};

TEST_F(MissingPhotosAlbum, MissingAndUnreadablePhotosKeepTheDesignOnEveryPathAndComeBackWithTheirCrops)
{
    const QSize landscape(600, 400);
    const QSize portrait(400, 600);
    constexpr int kSpreads = 4;
    Item colourBox;
    colourBox.colourBox = true;
    Item noHeight = photo(landscape);
    noHeight.noHeight = true;

    // Spread 1, shown when the album opens.
    Group opening{60, 180, 480, QStringLiteral("1|2"), {photo(landscape), photo(portrait), photo(landscape)}};
    // Spreads 2 and 3, never shown before the first print.
    Group gone{40, 120, 540, QStringLiteral("2|2"),
               {photo(landscape, State::Gone), photo(landscape), photo(portrait), photo(landscape)}};
    Group unreadable{640, 150, 500, QStringLiteral("1|2"),
                     {photo(portrait, State::ZeroLength), photo(landscape, State::HeaderOnly), photo(landscape)}};
    Group cut{20, 160, 560, QStringLiteral("2|1|2"),
              {photo(landscape, State::CutBeforeScan), photo(portrait), noHeight, photo(landscape), photo(portrait)}};
    Group withBox{660, 200, 480, QStringLiteral("1|2"), {colourBox, photo(portrait, State::Gone), photo(landscape)}};
    // Far enough from spread 2 that showing it lets spread 2's pictures go.
    Group filler{400, 220, 400, QStringLiteral("1|1"), {photo(landscape), photo(portrait)}};
    const QList<QList<Group>> spreads{{opening}, {gone, unreadable}, {filler}, {cut, withBox}};
    QStringList lacking;
    for (const QList<Group>& groups : spreads)
        for (const Group& g : groups)
            for (const Item& item : g.items)
                if (!item.colourBox)
                    (item.broken == State::Present ? names : lacking) << QFileInfo(item.path).fileName();
    ASSERT_EQ(lacking.size(), 5);

    // What the album prints with all its files.
    names += lacking;
    const QString complete = writeProject(spreads, QStringLiteral("Complete"), QStringLiteral("Whole"));
    ASSERT_NO_FATAL_FAILURE(open(complete, kSpreads));
    const QList<QImage> whole = zeel(complete, QStringLiteral("whole"));
    ASSERT_EQ(whole.size(), kSpreads);

    const QString file = writeProject(spreads, QStringLiteral("Lacking"));
    const QList<QStringList> read = layerAttributes(file);
    ASSERT_NO_FATAL_FAILURE(breakFiles(spreads));
    for (const QString& name : lacking)
        names.removeAll(name);

    QString opened = file;
    QList<QImage> firstPrint;
    QList<QStringList> firstSaved;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("cycle " + std::to_string(run + 1));
        ASSERT_NO_FATAL_FAILURE(open(opened, kSpreads));
        const QList<QImage> before = zeel(opened, QStringLiteral("before %1").arg(run));
        ASSERT_EQ(before.size(), kSpreads);
        const QStringList lines = runWarnings();
        for (const QString& name : lacking)
            EXPECT_EQ(lines.filter(name).size(), 1) << name.toStdString() << ": " << lines.join(" | ").toStdString();

        const QList<Shown> shown = pageThrough(kSpreads);
        const QString saved = home.path() + QStringLiteral("/Albums/Cycle %1.Folvane").arg(run + 1);
        ASSERT_NO_FATAL_FAILURE(saveAs(saved));
        const QList<QImage> after = zeel(saved, QStringLiteral("after %1").arg(run));
        ASSERT_EQ(after.size(), kSpreads);
        // The run after paging says what the run before it said.
        QStringList toldBefore = lines, toldAfter = runWarnings();
        toldBefore.sort();
        toldAfter.sort();
        EXPECT_EQ(toldAfter.join(" | ").toStdString(), toldBefore.join(" | ").toStdString());

        for (int s = 0; s < kSpreads; ++s) {
            SCOPED_TRACE("spread " + std::to_string(s + 1));
            int worst = 0;
            EXPECT_EQ(differingPixels(before[s], after[s], &worst), 0) << "never shown and shown differ, worst " << worst;
            expectCanvasIsPrint(shown[s], after[s]);
            if (run > 0) {
                EXPECT_EQ(differingPixels(before[s], firstPrint[s], &worst), 0) << "the runs differ, worst " << worst;
            }
        }
        if (run == 0)
            firstPrint = before;

        // Every layer attribute as read, whichever pictures came and when:
        // the zoom of a photo shown and the crop the file left without
        // height too.
        const QList<QStringList> written = layerAttributes(saved);
        ASSERT_EQ(written.size(), read.size());
        for (qsizetype i = 0; i < read.size(); ++i) {
            const QString path = read[i].filter(QStringLiteral("pictureImagePath=")).value(0);
            for (const QString& attribute : read[i]) {
                const QString name = attribute.section(QLatin1Char('='), 0, 0);
                EXPECT_TRUE(written[i].contains(attribute))
                    << "layer " << i << " (" << path.toStdString() << ") wrote "
                    << written[i].filter(name + QLatin1Char('=')).join(' ').toStdString() << " for "
                    << attribute.toStdString();
            }
        }
        if (run == 0)
            firstSaved = written;
        else
            EXPECT_EQ(joined(written), joined(firstSaved)) << "a later cycle changed what the first saved";
        opened = saved;
    }

    // The files come back: the album prints as the album with all its files.
    ASSERT_NO_FATAL_FAILURE(restoreFiles());
    names += lacking;
    ASSERT_NO_FATAL_FAILURE(open(opened, kSpreads));
    const QList<QImage> restored = zeel(opened, QStringLiteral("restored"));
    ASSERT_EQ(restored.size(), kSpreads);
    for (int s = 0; s < kSpreads; ++s) {
        int worst = 0;
        EXPECT_EQ(differingPixels(restored[s], whole[s], &worst), 0) << "spread " << s + 1 << ", worst " << worst;
    }
}

// A placed photo deleted while its album is open: once the program learns it
// (the window comes to the front again, a redraw, a print), canvas, spread
// strip and print show the same missing-file picture, and the run names the
// file. Relinked, it shows with its crop again.
TEST_F(MissingPhotosAlbum, APhotoDeletedWhileOpenShowsAsMissingEverywhereAndComesBackWhenRelinked)
{
    const QSize landscape(600, 400);
    const QSize portrait(400, 600);
    Group opening{60, 180, 480, QStringLiteral("1|2"), {photo(landscape), photo(portrait), photo(landscape)}};
    names << QStringLiteral("photo0.jpg") << QStringLiteral("photo1.jpg") << QStringLiteral("photo2.jpg");
    const QString file = writeProject({{opening}}, QStringLiteral("Deleted"));
    ASSERT_NO_FATAL_FAILURE(open(file, 1));
    ccZeel* editor = app.wm->CCZeel1();
    const QList<QImage> before = zeel(file, QStringLiteral("before"));
    ASSERT_EQ(before.size(), 1);
    const Shown whole = showCurrent();

    const QString deleted = opening.items[1].path;
    ASSERT_TRUE(QFile::remove(deleted));
    names.removeAll(QFileInfo(deleted).fileName());
    // The photographer comes back from the file manager.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(app.wm, &activate);
    // Told once the redraw that found it is over.
    EXPECT_TRUE(waitFor([&] { return answers.askedTexts().join(" | ").contains(QFileInfo(deleted).fileName()); }));
    ASSERT_TRUE(waitForEditorAtRest(editor));
    const Shown gone = showCurrent();
    ASSERT_EQ(gone.cells.size(), 3);
    EXPECT_TRUE(gone.missing[1]);
    EXPECT_TRUE(answers.askedTexts().join(" | ").contains(QFileInfo(deleted).fileName()))
        << "the photographer is told which file is gone: " << answers.askedTexts().join(" | ").toStdString();

    // The spread strip's thumbnail is made from the canvas's picture.
    const QImage thumbnail = editor->currentSpread->bufferThumbnail;
    if (!thumbnail.isNull()) {
        const double scale = double(thumbnail.width()) / gone.canvas.width();
        const QRectF cell(gone.cells[1].left() * scale, gone.cells[1].top() * scale, gone.cells[1].width() * scale,
                          gone.cells[1].height() * scale);
        EXPECT_LE(distance(meanOf(thumbnail.convertToFormat(QImage::Format_RGB32), partsOf(cell)[0]),
                           meanOf(gone.canvas, partsOf(gone.cells[1])[0])),
                  24)
            << "the spread strip still shows the deleted photo";
    }

    const QList<QImage> printed = zeel(file, QStringLiteral("deleted"));
    ASSERT_EQ(printed.size(), 1);
    expectCanvasIsPrint(gone, printed[0]);
    const QStringList lines = runWarnings();
    EXPECT_EQ(lines.filter(QFileInfo(deleted).fileName()).size(), 1) << lines.join(" | ").toStdString();

    // Put back and relinked: the photo prints with its crop as before.
    ASSERT_TRUE(QFile::copy(kept.filePath(QFileInfo(deleted).fileName()), deleted));
    answers.pushFile(deleted);
    names << QFileInfo(deleted).fileName();
    editor->ActionLinkToOriginal(editor->currentSpread->ZeelGroups.first()->baseLayer->sublayers[1]);
    const Shown back = showCurrent();
    EXPECT_FALSE(back.missing[1]);
    const QList<QImage> again = zeel(file, QStringLiteral("again"));
    ASSERT_EQ(again.size(), 1);
    int worst = 0;
    EXPECT_EQ(differingPixels(again[0], before[0], &worst), 0) << "worst " << worst;
    expectCanvasIsPrint(back, again[0]);
    Q_UNUSED(whole);
}

// A photo deleted while its album is open, on a spread the photographer
// has not looked at yet (one read beside the spread shown once the photo
// had gone, one never read) or has looked at before: when that spread is
// shown, the photo is named once, as for the spread on show.
TEST_F(MissingPhotosAlbum, APhotoGoneFromASpreadNotShownYetIsNamedWhenTheSpreadIsShown)
{
    struct Case {
        const char* name;
        int shownBefore;  // before the photo goes; -1: none
        int shownBetween; // after it went, before its spread; -1: none
    };
    const Case cases[] = {
        {"a spread read beside the one shown", -1, 2},
        {"a spread never read", -1, -1},
        {"a spread shown before", 3, -1},
    };
    constexpr int kDeletedOn = 3;
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QList<Group>> spreads;
        for (int s = 0; s < 4; ++s)
            spreads << QList<Group>{Group{60, 180, 480, QStringLiteral("1"), {photo(QSize(600, 400))}}};
        for (const QList<Group>& spread : spreads)
            names << QFileInfo(spread.first().items.first().path).fileName();
        const QString file = writeProject(spreads, QStringLiteral("Unseen%1").arg(++round));
        ASSERT_NO_FATAL_FAILURE(open(file, 4));
        ccZeel* editor = app.wm->CCZeel1();
        const auto show = [&](int spread) {
            editor->loadFolvaneProjectCurrentSpread(spread, true);
            return showCurrent();
        };
        if (c.shownBefore >= 0) {
            show(c.shownBefore);
            show(0);
        }
        const QString deleted = spreads[kDeletedOn].first().items.first().path;
        const QString name = QFileInfo(deleted).fileName();
        ASSERT_TRUE(QFile::remove(deleted));
        names.removeAll(name);
        answers.clear();
        if (c.shownBetween >= 0)
            show(c.shownBetween);
        const Shown shown = show(kDeletedOn);
        ASSERT_EQ(shown.missing.size(), 1);
        EXPECT_TRUE(shown.missing[0]);
        EXPECT_TRUE(waitFor([&] { return !answers.askedTexts().filter(name).isEmpty(); }));
        // Drawn again, the spread names it no more.
        editor->DrawPreview(true, -1);
        QApplication::processEvents();
        const QStringList told = answers.askedTexts().filter(name);
        ASSERT_EQ(told.size(), 1) << answers.askedTexts().join(" | ").toStdString();
        EXPECT_TRUE(told.first().startsWith(QStringLiteral("File not found: ") + QDir::toNativeSeparators(deleted)))
            << told.first().toStdString();
    }
}

// A photo of the spread shown emptied while its album is open, the
// photographer back from the file manager: the box names it by the cause
// its file has, not as a file not found.
TEST_F(MissingPhotosAlbum, APhotoEmptiedWhileOpenIsToldByItsCause)
{
    const Group g{60, 180, 480, QStringLiteral("1|2"),
                  {photo(QSize(600, 400)), photo(QSize(400, 600)), photo(QSize(600, 400))}};
    for (const Item& item : g.items)
        names << QFileInfo(item.path).fileName();
    const QString file = writeProject({{g}}, QStringLiteral("Emptied"));
    ASSERT_NO_FATAL_FAILURE(open(file, 1));
    const QString emptied = QFileInfo(g.items[1].path).absoluteFilePath();
    ASSERT_TRUE(JpegFixtures::writeFile(emptied, QByteArray()));
    answers.clear();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(app.wm, &activate);
    ASSERT_TRUE(waitFor([&] { return !answers.askedTexts().filter(QFileInfo(emptied).fileName()).isEmpty(); }));
    const QString told = answers.askedTexts().filter(QFileInfo(emptied).fileName()).join(" | ");
    EXPECT_TRUE(told.startsWith(QStringLiteral("No picture in the file: ") + QDir::toNativeSeparators(emptied)))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("not found"))) << told.toStdString();
}

// A photo emptied, made a folder or taken away while its album is open,
// then Zeel it! at once: the run goes to its end without a box, its report
// names the photo once by the cause its file has, and the canvas shows the
// missing-file picture with the same words.
TEST_F(MissingPhotosAlbum, APhotoFailingAtZeelTimeIsNamedByItsCauseInTheReportWithoutStoppingTheRun)
{
    const QSize landscape(600, 400);
    const QSize portrait(400, 600);
    struct Failure {
        State state;
        QString line;
    };
    const QList<Failure> failures{{State::ZeroLength, QStringLiteral("No picture in the file: ")},
                                  {State::Gone, QStringLiteral("File not found: ")},
                                  {State::Folder, QStringLiteral("File not found: ")}};
    QList<Group> groups;
    for (int g = 0; g < failures.size(); ++g)
        groups << Group{60, 180, 480, QStringLiteral("1|2"), {photo(landscape), photo(portrait), photo(landscape)}};
    QList<QList<Group>> spreads;
    for (const Group& g : groups) {
        spreads << QList<Group>{g};
        for (const Item& item : g.items)
            names << QFileInfo(item.path).fileName();
    }
    const QString file = writeProject(spreads, QStringLiteral("Failing at zeel"));
    ASSERT_NO_FATAL_FAILURE(open(file, int(spreads.size())));

    // Each spread's middle photo fails once the album is open: the one on
    // the spread shown and those on spreads not shown since.
    for (int g = 0; g < failures.size(); ++g) {
        const QString path = groups[g].items[1].path;
        names.removeAll(QFileInfo(path).fileName());
        ASSERT_TRUE(QFile::remove(path));
        if (failures[g].state == State::ZeroLength) {
            ASSERT_TRUE(JpegFixtures::writeFile(path, QByteArray()));
        }
        if (failures[g].state == State::Folder) {
            ASSERT_TRUE(QDir().mkdir(path));
        }
    }
    answers.clear();
    const QList<QImage> printed = zeel(file, QStringLiteral("failing"));
    ASSERT_EQ(printed.size(), spreads.size());
    EXPECT_EQ(answers.askedTexts(), QStringList()) << "a box during the run: " << answers.askedTexts().join(" | ").toStdString();
    const QStringList lines = runWarnings();
    for (int g = 0; g < failures.size(); ++g) {
        const QString path = QFileInfo(groups[g].items[1].path).absoluteFilePath();
        EXPECT_EQ(lines.filter(QFileInfo(path).fileName()).size(), 1) << lines.join(" | ").toStdString();
        EXPECT_TRUE(lines.contains(failures[g].line + path)) << failures[g].line.toStdString() << path.toStdString()
                                                             << ": " << lines.join(" | ").toStdString();
    }
    // The canvas of each spread shows what printed.
    const QList<Shown> shown = pageThrough(int(spreads.size()));
    for (int s = 0; s < int(spreads.size()); ++s) {
        SCOPED_TRACE("spread " + std::to_string(s + 1));
        ASSERT_TRUE(shown[s].missing.value(1));
        expectCanvasIsPrint(shown[s], printed[s]);
    }
}

// An album whose image list holds none of its photos (written by another
// program): the photo gone at opening is not in the image strip, so the
// message sends the photographer to the spread, and the canvas menu over the
// photo does offer Relink Image, which brings it back.
TEST_F(MissingPhotosAlbum, APhotoOnlyOnASpreadIsToldToBeRelinkedThereAndIsRelinkedThere)
{
    const QSize landscape(600, 400);
    Group opening{60, 180, 480, QStringLiteral("1|1"), {photo(landscape), photo(landscape, State::Gone)}};
    names << QFileInfo(opening.items[0].path).fileName();
    const QString file = writeProject({{opening}}, QStringLiteral("Unlisted"), QStringLiteral("Shoot"), false);
    ASSERT_NO_FATAL_FAILURE(breakFiles({{opening}}));
    const QString gonePath = opening.items[1].path;
    ASSERT_NO_FATAL_FAILURE(open(file, 1));
    ccZeel* editor = app.wm->CCZeel1();
    ASSERT_TRUE(waitFor([&] { return !answers.asked().isEmpty(); })) << "nothing said";
    EXPECT_EQ(answers.askedTexts(),
              QStringList{QStringLiteral("File not found: ") + QDir::toNativeSeparators(gonePath)
                          + QStringLiteral("\nIt shows as missing until it is relinked: right-click it on its spread "
                                           "and choose Relink Image, or put the file back and open the album again.")})
        << answers.askedTexts().join(" | ").toStdString();
    EXPECT_EQ(editor->ImageBrowser1()->indexOfPath(gonePath), -1) << "the strip does not hold it";

    // The way named: the canvas menu over the photo, Relink Image, the file.
    ASSERT_TRUE(waitForEditorAtRest(editor));
    const ZeelGroupPtr group = editor->currentSpread->ZeelGroups.first();
    const Layer& item = *group->baseLayer->sublayers.at(1);
    ASSERT_TRUE(item.photoMissing());
    const double R = ModuleImage::Retina;
    const QPoint over(int(std::ceil(editor->currentSpread->spreadRTLeft + (group->runTimeLeft() + item.left + item.Width / 2) / R)),
                      int(std::ceil(editor->currentSpread->spreadRTTop + (group->runTimeTop() + item.top + item.Height / 2) / R)));
    QMenu menu;
    editor->CanvasPreview_ConstructContextualMenu(&menu, over.x(), over.y());
    QAction* relink = nullptr;
    for (QAction* action : menu.actions())
        if (action->text() == QStringLiteral("Relink Image"))
            relink = action;
    ASSERT_TRUE(relink) << "the canvas menu over the missing photo offers no Relink Image";
    ASSERT_TRUE(QFile::copy(kept.filePath(QFileInfo(gonePath).fileName()), gonePath));
    answers.clear();
    answers.pushFile(gonePath);
    names << QFileInfo(gonePath).fileName();
    editor->CanvasPreview_ContextualMenuAction(relink);
    const Shown back = showCurrent();
    ASSERT_EQ(back.missing.size(), 2);
    EXPECT_FALSE(back.missing[1]);
    EXPECT_FALSE(editor->currentSpread->ZeelGroups.first()->baseLayer->sublayers.at(1)->photoMissing());
}

// A photo gone from an album that records its photos' frames, relinked to
// a file of another frame: the photographer chose that file, so it is the
// photo now (what was recorded of the former one goes), shown as itself and
// named as nothing else.
TEST_F(MissingPhotosAlbum, APhotoRelinkedToAFileOfAnotherFrameIsThatFile)
{
    recordFrames = true;
    const QSize landscape(600, 400);
    Group opening{60, 180, 480, QStringLiteral("1|1"), {photo(landscape), photo(landscape, State::Gone)}};
    names << QFileInfo(opening.items[0].path).fileName();
    const QString file = writeProject({{opening}}, QStringLiteral("Relinked"));
    ASSERT_NO_FATAL_FAILURE(breakFiles({{opening}}));
    ASSERT_NO_FATAL_FAILURE(open(file, 1));
    ccZeel* editor = app.wm->CCZeel1();
    ASSERT_TRUE(waitForEditorAtRest(editor));
    const ZeelGroupPtr group = editor->currentSpread->ZeelGroups.first();
    const Layer& item = *group->baseLayer->sublayers.at(1);
    ASSERT_TRUE(item.photoMissing());
    ASSERT_TRUE(item.recordedFrame());

    const QString square = shoot.filePath(QStringLiteral("square.jpg"));
    ASSERT_TRUE(JpegFixtures::writeFile(
        square, JpegFixtures::orientedJpeg(gradientPhoto(500, 500, 90), 1, JpegFixtures::srgbProfileBytes())));
    const double R = ModuleImage::Retina;
    const QPoint over(int(std::ceil(editor->currentSpread->spreadRTLeft + (group->runTimeLeft() + item.left + item.Width / 2) / R)),
                      int(std::ceil(editor->currentSpread->spreadRTTop + (group->runTimeTop() + item.top + item.Height / 2) / R)));
    QMenu menu;
    editor->CanvasPreview_ConstructContextualMenu(&menu, over.x(), over.y());
    QAction* relink = nullptr;
    for (QAction* action : menu.actions())
        if (action->text() == QStringLiteral("Relink Image"))
            relink = action;
    ASSERT_TRUE(relink);
    answers.clear();
    answers.pushFile(square);
    names << QStringLiteral("square.jpg");
    editor->CanvasPreview_ContextualMenuAction(relink);
    const Shown back = showCurrent();
    ASSERT_EQ(back.missing.size(), 2);
    EXPECT_FALSE(back.missing[1]);
    const Layer& relinked = *editor->currentSpread->ZeelGroups.first()->baseLayer->sublayers.at(1);
    EXPECT_EQ(relinked.ImagePath, square);
    EXPECT_FALSE(relinked.photoMissing());
    EXPECT_FALSE(relinked.shownInStoredCell()) << "the file chosen is taken for another picture";
    EXPECT_FALSE(relinked.recordedFrame()) << "the former file's frame is kept for the one chosen";
    EXPECT_EQ(answers.askedTexts().filter(QStringLiteral("square.jpg")), QStringList())
        << answers.askedTexts().join(" | ").toStdString();
}

// Relink Image, its file chosen: the photo relinked is decoded beside the
// window, as every photo the canvas shows, never on the window's thread (a
// 24-megapixel photo held the window some 70 ms there). Whether the photo
// was missing or another file replaces it, it then shows its picture.
TEST_F(MissingPhotosAlbum, ARelinkedPhotoIsDecodedBesideTheWindow)
{
    const QSize landscape(1800, 1200);
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "a missing photo put back" : "a photo pointed at another file");
        Group opening{60, 180, 480, QStringLiteral("1|1"),
                      {photo(landscape), photo(landscape, missing ? State::Gone : State::Present)}};
        names.clear();
        names << QFileInfo(opening.items[0].path).fileName();
        if (!missing)
            names << QFileInfo(opening.items[1].path).fileName();
        const QString file = writeProject({{opening}}, missing ? QStringLiteral("Gone") : QStringLiteral("Other"));
        ASSERT_NO_FATAL_FAILURE(breakFiles({{opening}}));
        ASSERT_NO_FATAL_FAILURE(open(file, 1));
        ccZeel* editor = app.wm->CCZeel1();
        const LayerPtr item = editor->currentSpread->ZeelGroups.first()->baseLayer->sublayers.at(1);
        ASSERT_EQ(item->photoMissing(), missing);
        // The file chosen: the one put back, or a photo the album has not met.
        QString chosen = opening.items[1].path;
        if (missing) {
            ASSERT_TRUE(QFile::copy(kept.filePath(QFileInfo(chosen).fileName()), chosen));
        } else {
            chosen = shoot.filePath(QStringLiteral("another.jpg"));
            QFile::remove(chosen);
            ASSERT_TRUE(JpegFixtures::writeFile(chosen, JpegFixtures::orientedJpeg(gradientPhoto(1800, 1200, 77), 1,
                                                                                  JpegFixtures::srgbProfileBytes())));
        }
        names << QFileInfo(chosen).fileName();
        answers.clear();
        answers.pushFile(chosen);
        {
            GuiThreadLoads loads;
            editor->ActionLinkToOriginal(item);
            ASSERT_TRUE(waitForEditorAtRest(editor));
            EXPECT_TRUE(loads.loads().filter(QFileInfo(chosen).fileName()).isEmpty())
                << "decoded on the window's thread: " << loads.loads().join(" | ").toStdString();
        }
        RenderSetup::installImagePipeline();
        EXPECT_FALSE(item->photoMissing());
        EXPECT_EQ(item->ImagePath, chosen);
        const Shown back = showCurrent();
        ASSERT_EQ(back.missing.size(), 2);
        EXPECT_FALSE(back.missing[1]);
        answers.pushButton(1); // Don't Save
        ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
    }
}

// Photos stored on their side (the orientation tags 5 to 8) among turned
// neighbours cropped off-centre at 60 %, on the spread shown at opening and
// on spreads never shown: one gone, one unreadable, one read at opening and
// removed while the album is open, two gone from one group, crops without
// height. Over three open, page and Save As cycles no crop of the file
// changes and the files saved are the same bytes; the print of a spread never
// shown is its print after paging, the canvas and the spread strip; a photo
// whose size is known (read before it went, or a header that still reads)
// leaves its neighbours where the whole album has them; a photo relinked,
// or the files back on disk, print as the album with all its files.
TEST_F(MissingPhotosAlbum, TurnedPhotosMissingKeepEveryCropOnEveryPathAndComeBackToTheExactPrint)
{
    // Large enough that no cell enlarges its crop (the canvas marks such a
    // cell, the print does not).
    const QSize landscape(900, 600);
    const QSize portrait(600, 900);
    const auto tag = [&](int orientation, QSize upright, State broken = State::Present) {
        return photo(upright, broken, orientation);
    };
    const auto withoutHeight = [](Item item) {
        item.noHeight = true;
        return item;
    };
    Item colourBox;
    colourBox.colourBox = true;

    // The cases, a group each.
    // Spread 1, shown when the album opens.
    const Group shownGone{60, 180, 480, QStringLiteral("1|2"),
                          {tag(6, portrait, State::Gone), tag(5, landscape), tag(8, landscape)}};
    const Group shownWhole{660, 170, 480, QStringLiteral("2|1"), {tag(7, landscape), tag(2, portrait), tag(6, portrait)}};
    // Spread 2, never shown before the first print.
    const Group goneAmongColumns{30, 150, 660, QStringLiteral("3|1|2"),
                                 {tag(5, portrait), tag(6, landscape, State::Gone), tag(7, portrait), colourBox,
                                  tag(8, landscape), tag(4, portrait)}};
    const Group transposedUnreadable{700, 180, 480, QStringLiteral("1|2"),
                                     {tag(7, portrait, State::ZeroLength), tag(1, portrait), tag(8, portrait)}};
    // Spread 3: showing it lets spread 2's pictures go. A crop whose height
    // was taken out by hand, beside a colour box.
    Item takenOut = withoutHeight(tag(5, portrait));
    takenOut.heightTakenOut = true;
    const Group handEdited{20, 160, 560, QStringLiteral("2|1|1"),
                           {takenOut, tag(2, portrait), colourBox, tag(8, portrait)}};
    const Group filler{700, 220, 400, QStringLiteral("1|1"), {tag(1, landscape), tag(6, portrait)}};
    // Spread 4, never shown either.
    const Group goneWhileOpen{20, 195, 560, QStringLiteral("3|1|2"),
                              {tag(8, portrait, State::GoneWhileOpen), tag(1, landscape), tag(4, landscape),
                               tag(5, portrait), tag(2, landscape), tag(7, landscape)}};
    const Group twoGone{700, 180, 440, QStringLiteral("2|2"),
                        {tag(5, landscape, State::Gone), tag(3, landscape), tag(6, portrait, State::Gone),
                         tag(1, portrait)}};
    // Spread 5: crops without height, of a photo there and of one gone.
    const Group noHeightThere{60, 150, 480, QStringLiteral("1|2"),
                              {withoutHeight(tag(6, landscape)), colourBox, tag(8, portrait, State::HeaderOnly)}};
    const Group noHeightGone{660, 160, 480, QStringLiteral("2|1"),
                             {withoutHeight(tag(5, portrait, State::Gone)), tag(3, landscape),
                              tag(7, landscape, State::CutBeforeScan)}};
    const QList<QList<Group>> spreads{{shownGone, shownWhole}, {goneAmongColumns, transposedUnreadable}, {handEdited, filler},
                                      {goneWhileOpen, twoGone}, {noHeightThere, noHeightGone}};
    const int spreadCount = int(spreads.size());

    QStringList lacking;
    // Photos whose neighbours lie as in the whole album: every photo of the
    // group lacking has a size the program knows (it read it before it went;
    // a header without scan data gives none).
    QStringList besideKnown;
    QStringList withoutHeights;
    for (const QList<Group>& groups : spreads)
        for (const Group& g : groups) {
            const bool known = std::all_of(g.items.cbegin(), g.items.cend(), [](const Item& item) {
                return item.broken == State::Present || item.broken == State::GoneWhileOpen;
            });
            for (const Item& item : g.items) {
                if (item.colourBox)
                    continue;
                const QString name = QFileInfo(item.path).fileName();
                (item.broken == State::Present ? names : lacking) << name;
                if (item.noHeight)
                    withoutHeights << name;
                if (known && item.broken == State::Present)
                    besideKnown << name;
            }
        }
    ASSERT_EQ(lacking.size(), 9);
    const QString removedWhileOpen = goneWhileOpen.items[0].path;

    // A window of a desktop's size: cells large enough on the canvas to
    // show what they hold.
    app.wm->resize(1600, 1000);
    QApplication::processEvents();

    // What the album prints with all its files.
    names += lacking;
    const QString complete = writeProject(spreads, QStringLiteral("Complete"), QStringLiteral("Whole"));
    ASSERT_NO_FATAL_FAILURE(open(complete, spreadCount));
    const QList<QImage> whole = zeel(complete, QStringLiteral("whole"));
    ASSERT_EQ(whole.size(), spreadCount);

    const QString file = writeProject(spreads, QStringLiteral("Turned lacking"));
    const QList<QStringList> readLayers = layerAttributes(file);
    const QList<QStringList> readGroups = layerAttributes(file, QStringLiteral("zeelgroup"));
    ASSERT_NO_FATAL_FAILURE(breakFiles(spreads));
    for (const QString& name : lacking)
        names.removeAll(name);

    QString opened = file;
    QList<QImage> firstPrint;
    QByteArray firstSaved;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("cycle " + std::to_string(run + 1));
        ASSERT_NO_FATAL_FAILURE(open(opened, spreadCount));
        if (run == 0) {
            // Read as the album opens (its spread is not shown: the image
            // strip reads it), then gone.
            ASSERT_TRUE(waitFor([&] { return ImageFileSizes::known(removedWhileOpen).has_value(); }));
            ASSERT_TRUE(QFile::remove(removedWhileOpen));
        }
        const QList<QImage> before = zeel(opened, QStringLiteral("before %1").arg(run));
        ASSERT_EQ(before.size(), spreadCount);
        const QList<Shown> shown = pageThrough(spreadCount);
        const QString saved = home.path() + QStringLiteral("/Albums/Turned cycle %1.Folvane").arg(run + 1);
        ASSERT_NO_FATAL_FAILURE(saveAs(saved));
        const QList<QImage> after = zeel(saved, QStringLiteral("after %1").arg(run));
        ASSERT_EQ(after.size(), spreadCount);

        for (int s = 0; s < spreadCount; ++s) {
            SCOPED_TRACE("spread " + std::to_string(s + 1));
            int worst = 0;
            EXPECT_EQ(differingPixels(before[s], after[s], &worst), 0) << "never shown and shown differ, worst " << worst;
            expectCanvasIsPrint(shown[s], after[s]);
            if (run > 0) {
                EXPECT_EQ(differingPixels(before[s], firstPrint[s], &worst), 0) << "the runs differ, worst " << worst;
            }
            const Shown& canvas = shown[s];
            const QImage strip =
                app.wm->currentProject->Spreads[s]->bufferThumbnail.convertToFormat(QImage::Format_RGB32);
            const double stripScale = strip.isNull() ? 0 : double(strip.width()) / kAlbumWidth;
            for (qsizetype i = 0; i < canvas.cells.size(); ++i) {
                SCOPED_TRACE(canvas.names[i].toStdString());
                const QRectF cell = canvas.cells[i];
                const QRectF inPrint(cell.left() / canvas.scale, cell.top() / canvas.scale,
                                     cell.width() / canvas.scale, cell.height() / canvas.scale);
                const QList<QRectF> printed = partsOf(inPrint);
                // The neighbours of photos of known size lie and print as
                // in the album with every file.
                if (besideKnown.contains(canvas.names[i])) {
                    for (int q = 0; q < 4; ++q)
                        EXPECT_LE(distance(meanOf(after[s], printed[q]), meanOf(whole[s], printed[q])), 6)
                            << "part " << q << " lies otherwise than in the whole album";
                }
                // The strip shows each cell as the print does.
                const QRectF inStrip(inPrint.left() * stripScale, inPrint.top() * stripScale,
                                     inPrint.width() * stripScale, inPrint.height() * stripScale);
                if (strip.isNull() || inStrip.width() < 12 || inStrip.height() < 12)
                    continue;
                const QList<QRectF> thumbnailed = partsOf(inStrip);
                if (canvas.missing[i]) {
                    // The sign and its words are a few pixels there: the
                    // cell is white, as the print's is.
                    EXPECT_GT(meanOf(strip, thumbnailed[0]).lightness(), 200) << "the strip shows no missing-file picture";
                    continue;
                }
                for (int q = 0; q < 4; ++q)
                    EXPECT_LE(distance(meanOf(strip, thumbnailed[q]), meanOf(after[s], printed[q])), 40)
                        << "the strip shows part " << q << " otherwise";
            }
        }
        if (run == 0)
            firstPrint = before;

        // No crop rewritten: every attribute as read, apart from those the
        // writer works out anew (the zoom of a photo measured on it, the
        // crop without height of a photo there, whether a group is centred).
        const QList<QStringList> writtenLayers = layerAttributes(saved);
        ASSERT_EQ(writtenLayers.size(), readLayers.size());
        for (qsizetype i = 0; i < readLayers.size(); ++i) {
            const QString path = readLayers[i].filter(QStringLiteral("pictureImagePath=")).value(0);
            const QString name = QFileInfo(path.section(QLatin1Char('='), 1)).fileName();
            const bool readable = !lacking.contains(name);
            for (const QString& attribute : readLayers[i]) {
                const QString key = attribute.section(QLatin1Char('='), 0, 0);
                if (readable && key == QLatin1String("zoomValue"))
                    continue;
                // The file gave no height: it keeps giving none.
                if (key == QLatin1String("pictureCropHeight") && withoutHeights.contains(name)
                    && writtenLayers[i].contains(QStringLiteral("pictureCropHeight=0")))
                    continue;
                EXPECT_TRUE(writtenLayers[i].contains(attribute))
                    << "layer " << i << " (" << name.toStdString() << ") wrote "
                    << writtenLayers[i].filter(key + QLatin1Char('=')).join(' ').toStdString() << " for "
                    << attribute.toStdString();
            }
        }
        const QList<QStringList> writtenGroups = layerAttributes(saved, QStringLiteral("zeelgroup"));
        ASSERT_EQ(writtenGroups.size(), readGroups.size());
        for (qsizetype g = 0; g < readGroups.size(); ++g) {
            for (const QString& attribute : readGroups[g]) {
                if (attribute.startsWith(QLatin1String("isCentered")))
                    continue;
                EXPECT_TRUE(writtenGroups[g].contains(attribute))
                    << "group " << g << " wrote "
                    << writtenGroups[g].filter(attribute.section(QLatin1Char('='), 0, 0) + QLatin1Char('=')).join(' ').toStdString()
                    << " for " << attribute.toStdString();
            }
        }
        QFile savedFile(saved);
        ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
        // Each Save As under another name is an album of its own identity.
        const QByteArray bytes = EarlierVersionFile::withoutIdentity(savedFile.readAll());
        if (run == 0) {
            firstSaved = bytes;
        } else if (bytes != firstSaved) {
            qsizetype at = 0;
            while (at < bytes.size() && at < firstSaved.size() && bytes[at] == firstSaved[at])
                ++at;
            ADD_FAILURE() << "a later cycle saved other bytes from byte " << at << ": ..."
                          << bytes.mid(std::max<qsizetype>(0, at - 150), 300).toStdString() << "... against ..."
                          << firstSaved.mid(std::max<qsizetype>(0, at - 150), 300).toStdString() << "...";
        }
        opened = saved;
    }

    // Relink Image on the gone photo of the spread shown: that spread prints
    // as with every file.
    const LayerPtr relinked = app.wm->currentProject->Spreads[0]->ZeelGroups[0]->baseLayer->sublayers[0];
    ASSERT_EQ(QFileInfo(relinked->ImagePath).fileName(), QFileInfo(shownGone.items[0].path).fileName());
    answers.pushFile(kept.filePath(QFileInfo(shownGone.items[0].path).fileName()));
    app.wm->CCZeel1()->ActionLinkToOriginal(relinked);
    names << QFileInfo(shownGone.items[0].path).fileName();
    const QList<QImage> relinkedPrint = zeel(opened, QStringLiteral("relinked"));
    ASSERT_EQ(relinkedPrint.size(), spreadCount);
    int worst = 0;
    EXPECT_EQ(differingPixels(relinkedPrint[0], whole[0], &worst), 0) << "relinked, worst " << worst;

    // The files back on disk: the album saved three times prints whole. The
    // relink is a change its file would record: the opening asks first.
    ASSERT_NO_FATAL_FAILURE(restoreFiles());
    names += lacking;
    answers.pushButton(1); // Don't Save
    ASSERT_NO_FATAL_FAILURE(open(opened, spreadCount));
    const QList<QImage> restored = zeel(opened, QStringLiteral("restored"));
    ASSERT_EQ(restored.size(), spreadCount);
    for (int s = 0; s < spreadCount; ++s) {
        EXPECT_EQ(differingPixels(restored[s], whole[s], &worst), 0) << "spread " << s + 1 << ", worst " << worst;
    }
}

} // namespace

namespace {
// Every attribute of the elements read, as written: those the writer works
// out anew aside (the zoom of a photo measured on its picture, whether a
// group is centred).
void expectAttributesAsRead(const QList<QStringList>& read, const QList<QStringList>& written,
                            const QStringList& lacking, const char* what)
{
    ASSERT_EQ(written.size(), read.size()) << what;
    for (qsizetype i = 0; i < read.size(); ++i) {
        const QString path = read[i].filter(QStringLiteral("pictureImagePath=")).value(0);
        const QString name = QFileInfo(path.section(QLatin1Char('='), 1)).fileName();
        for (const QString& attribute : read[i]) {
            const QString key = attribute.section(QLatin1Char('='), 0, 0);
            if ((!lacking.contains(name) && key == QLatin1String("zoomValue")) || key.startsWith(QLatin1String("isCentered")))
                continue;
            EXPECT_TRUE(written[i].contains(attribute))
                << what << " " << i << " (" << name.toStdString() << ") wrote "
                << written[i].filter(key + QLatin1Char('=')).join(' ').toStdString() << " for " << attribute.toStdString();
        }
    }
}
} // namespace

// Photos stored on their side whose files are there but do not give the
// picture the album was made with: no permission to read it (as a user who
// may not), a named pipe under its name, the same picture saved as PNG and
// as TIFF under its .jpg name, its EXIF block damaged so its orientation
// cannot be read; one in each group, among turned neighbours cropped off
// centre at 60 %, on the spread shown at opening and on spreads never
// shown. Each is named with its cause (at opening, or by the drawing that
// finds it), shows and prints the missing-file picture with words that say
// so (never "File not found"), and changes no neighbour: over three open,
// page and Save As cycles every attribute stays as read and the files saved
// are the same bytes, the print of a spread never shown is its print after
// paging and the canvas, and once the right files are back the album prints
// as the album with all its files.
TEST_F(MissingPhotosAlbum, TurnedPhotosThereThatGiveNoPictureKeepTheDesignAndComeBackToTheExactPrint)
{
    const QSize landscape(900, 600);
    const QSize portrait(600, 900);
    const auto tag = [&](int orientation, QSize upright, State broken = State::Present) {
        return photo(upright, broken, orientation);
    };
    // Spread 1, shown when the album opens.
    const Group unreadable{60, 180, 480, QStringLiteral("1|2"),
                           {tag(6, portrait, State::Unreadable), tag(5, landscape), tag(1, landscape)}};
    const Group pipe{660, 170, 480, QStringLiteral("2|1"),
                     {tag(8, landscape), tag(2, portrait), tag(7, portrait, State::Pipe)}};
    // Spread 2, never shown before the first print.
    const Group png{60, 150, 480, QStringLiteral("1|2"),
                    {tag(8, portrait, State::Png), tag(3, landscape), tag(6, landscape)}};
    const Group tiff{660, 160, 480, QStringLiteral("2|1"),
                     {tag(5, landscape, State::Tiff), tag(1, portrait), tag(4, portrait)}};
    // Spread 3, never shown either.
    const Group damaged{60, 160, 480, QStringLiteral("1|2"),
                        {tag(6, portrait, State::DamagedExif), tag(1, landscape), tag(8, portrait)}};
    const Group damagedBeside{700, 200, 400, QStringLiteral("1|1"),
                              {tag(1, landscape), tag(7, portrait, State::DamagedExif)}};
    const QList<QList<Group>> spreads{{unreadable, pipe}, {png, tiff}, {damaged, damagedBeside}};
    const int spreadCount = int(spreads.size());

    QStringList lacking;
    QMap<QString, QString> cause; // the line a run names each by
    for (const QList<Group>& groups : spreads)
        for (const Group& g : groups)
            for (const Item& item : g.items) {
                const QString name = QFileInfo(item.path).fileName();
                (item.broken == State::Present ? names : lacking) << name;
                const QString path = QFileInfo(item.path).absoluteFilePath();
                switch (item.broken) {
                case State::Unreadable: cause.insert(name, QStringLiteral("No permission to read: ") + path); break;
                case State::Pipe: cause.insert(name, QStringLiteral("Not a regular file: ") + path); break;
                case State::Png:
                case State::Tiff: cause.insert(name, QStringLiteral("Not a JPEG file: ") + path); break;
                case State::DamagedExif: cause.insert(name, QStringLiteral("Orientation cannot be read: ") + path); break;
                default: break;
                }
            }
    ASSERT_EQ(lacking.size(), 6);
    const QString lockedPath = unreadable.items[0].path;

    app.wm->resize(1600, 1000);
    QApplication::processEvents();

    names += lacking;
    const QString complete = writeProject(spreads, QStringLiteral("Complete"), QStringLiteral("Whole"));
    ASSERT_NO_FATAL_FAILURE(open(complete, spreadCount));
    const QList<QImage> whole = zeel(complete, QStringLiteral("whole"));
    ASSERT_EQ(whole.size(), spreadCount);

    const QString file = writeProject(spreads, QStringLiteral("Turned there"));
    const QList<QStringList> readLayers = layerAttributes(file);
    const QList<QStringList> readGroups = layerAttributes(file, QStringLiteral("zeelgroup"));
    ASSERT_NO_FATAL_FAILURE(breakFiles(spreads));
    for (const QString& name : lacking)
        names.removeAll(name);

    QString opened = file;
    QList<QImage> firstPrint;
    QByteArray firstSaved;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("cycle " + std::to_string(run + 1));
        QString saved;
        QList<QImage> before, after;
        QList<Shown> shown;
        {
            // The photographer may not read the locked photo.
            const ReadDenied denied({lockedPath}, home.path());
            ASSERT_TRUE(denied.ok()) << "the locked photo cannot be made unreadable";
            answers.clear();
            ASSERT_NO_FATAL_FAILURE(open(opened, spreadCount));
            if (run == 0) {
                // Named as the album opens, each by its cause.
                ASSERT_TRUE(waitFor([&] { return !answers.askedTexts().isEmpty(); })) << "nothing said";
                const QString told = answers.askedTexts().join(QLatin1Char('\n'));
                for (const Item& item : unreadable.items + pipe.items + png.items + tiff.items) {
                    const QString name = QFileInfo(item.path).fileName();
                    if (item.broken != State::Present)
                        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(item.path))) << name.toStdString() << ": "
                                                                                        << told.toStdString();
                }
                EXPECT_FALSE(told.contains(QStringLiteral("problem reading"))) << told.toStdString();
                EXPECT_FALSE(told.contains(QStringLiteral("not found"))) << told.toStdString();
            }
            before = zeel(opened, QStringLiteral("before %1").arg(run));
            ASSERT_EQ(before.size(), spreadCount);
            const QStringList lines = runWarnings();
            for (auto it = cause.cbegin(); it != cause.cend(); ++it)
                EXPECT_EQ(lines.filter(it.key()).size(), 1) << it.key().toStdString() << ": " << lines.join(" | ").toStdString();
            for (auto it = cause.cbegin(); it != cause.cend(); ++it)
                EXPECT_TRUE(lines.contains(it.value())) << it.value().toStdString() << ": " << lines.join(" | ").toStdString();
            EXPECT_TRUE(lines.filter(QStringLiteral("File not found")).isEmpty()) << lines.join(" | ").toStdString();
            shown = pageThrough(spreadCount);
            if (run == 0) {
                // The drawing that found the damaged ones said so.
                const QString told = answers.askedTexts().join(QLatin1Char('\n'));
                for (const Item& item : damaged.items + damagedBeside.items)
                    if (item.broken == State::DamagedExif)
                        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(item.path))) << told.toStdString();
            }
            saved = home.path() + QStringLiteral("/Albums/Turned there cycle %1.Folvane").arg(run + 1);
            ASSERT_NO_FATAL_FAILURE(saveAs(saved));
            after = zeel(saved, QStringLiteral("after %1").arg(run));
            ASSERT_EQ(after.size(), spreadCount);
        }

        for (int s = 0; s < spreadCount; ++s) {
            SCOPED_TRACE("spread " + std::to_string(s + 1));
            int worst = 0;
            EXPECT_EQ(differingPixels(before[s], after[s], &worst), 0) << "never shown and shown differ, worst " << worst;
            expectCanvasIsPrint(shown[s], after[s]);
            if (run > 0)
                EXPECT_EQ(differingPixels(before[s], firstPrint[s], &worst), 0) << "the runs differ, worst " << worst;
            // Every neighbour lies and prints as in the album with every file.
            const Shown& canvas = shown[s];
            for (qsizetype i = 0; i < canvas.cells.size(); ++i) {
                if (canvas.missing[i])
                    continue;
                SCOPED_TRACE(canvas.names[i].toStdString());
                const QRectF cell = canvas.cells[i];
                const QList<QRectF> printed = partsOf(QRectF(cell.left() / canvas.scale, cell.top() / canvas.scale,
                                                             cell.width() / canvas.scale, cell.height() / canvas.scale));
                for (int q = 0; q < 4; ++q)
                    EXPECT_LE(distance(meanOf(after[s], printed[q]), meanOf(whole[s], printed[q])), 6)
                        << "part " << q << " lies otherwise than in the whole album";
            }
        }
        if (run == 0)
            firstPrint = before;

        expectAttributesAsRead(readLayers, layerAttributes(saved), lacking, "layer");
        expectAttributesAsRead(readGroups, layerAttributes(saved, QStringLiteral("zeelgroup")), {}, "group");
        QFile savedFile(saved);
        ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
        // Each Save As under another name is an album of its own identity.
        const QByteArray bytes = EarlierVersionFile::withoutIdentity(savedFile.readAll());
        if (run == 0)
            firstSaved = bytes;
        else
            EXPECT_EQ(bytes, firstSaved) << "a later cycle saved other bytes";
        opened = saved;
    }

    // The right files back (the permission given back): the album saved
    // three times prints as the album with all its files.
    ASSERT_NO_FATAL_FAILURE(restoreFiles());
    names += lacking;
    ASSERT_NO_FATAL_FAILURE(open(opened, spreadCount));
    const QList<QImage> restored = zeel(opened, QStringLiteral("restored"));
    ASSERT_EQ(restored.size(), spreadCount);
    for (int s = 0; s < spreadCount; ++s) {
        int worst = 0;
        EXPECT_EQ(differingPixels(restored[s], whole[s], &worst), 0) << "spread " << s + 1 << ", worst " << worst;
    }
}

namespace {
void choose(ZSPopup* popup, const QString& text)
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

// The groups' size and place as a file holds them, by the group's id.
QMap<QString, QMap<QString, double>> groupFrames(const QList<QStringList>& groups)
{
    QMap<QString, QMap<QString, double>> frames;
    for (const QStringList& group : groups) {
        QMap<QString, double> frame;
        for (const QString& attribute : group)
            for (const char* key : {"left", "top", "width", "height"})
                if (attribute.section(QLatin1Char('='), 0, 0) == QLatin1String(key))
                    frame.insert(QLatin1String(key), attribute.section(QLatin1Char('='), 1).toDouble());
        frames.insert(group.filter(QStringLiteral("UniqueId=")).value(0), frame);
    }
    return frames;
}

// The same groups, each side and place within a pixel.
void expectFramedAlike(const QMap<QString, QMap<QString, double>>& framed,
                       const QMap<QString, QMap<QString, double>>& expected)
{
    ASSERT_EQ(framed.keys(), expected.keys());
    for (auto group = expected.cbegin(); group != expected.cend(); ++group)
        for (auto side = group->cbegin(); side != group->cend(); ++side)
            EXPECT_NEAR(framed[group.key()].value(side.key()), *side, 1.0)
                << group.key().toStdString() << " " << side.key().toStdString();
}

void MissingPhotosAlbum::expectFilledAsWhenComplete(const Group& four, const QString& stem,
                                                    const std::function<bool(int)>& replaced, const QStringList& kept)
{
    const QString complete = writeProject({{four}}, stem + QStringLiteral(" complete"), QStringLiteral("Whole"));
    ASSERT_NO_FATAL_FAILURE(open(complete, 1));
    app.wm->ArrangeFillPageWidth()->trigger();
    ASSERT_TRUE(waitForEditorAtRest(app.wm->CCZeel1()));
    const QString completeEdited = home.path() + QStringLiteral("/Albums/") + stem + QStringLiteral(" complete edited.Folvane");
    ASSERT_NO_FATAL_FAILURE(saveAs(completeEdited));

    const QString file = writeProject({{four}}, stem);
    ASSERT_NO_FATAL_FAILURE(breakFiles({{four}}));
    {
        QFile album(file);
        ASSERT_TRUE(album.open(QIODevice::ReadWrite));
        ASSERT_TRUE(album.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    }
    answers.clear();
    ASSERT_NO_FATAL_FAILURE(open(file, 1));
    const QStringList told = answers.askedTexts();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(told.filter(QFileInfo(four.items[i].path).fileName()).size(), replaced(i) ? 1 : 0)
            << "photo " << i << ": " << told.join(" | ").toStdString();
    app.wm->ArrangeFillPageWidth()->trigger();
    ASSERT_TRUE(waitForEditorAtRest(app.wm->CCZeel1()));
    const QString edited = home.path() + QStringLiteral("/Albums/") + stem + QStringLiteral(" edited.Folvane");
    ASSERT_NO_FATAL_FAILURE(saveAs(edited));

    expectFramedAlike(groupFrames(layerAttributes(edited, QStringLiteral("zeelgroup"))),
                      groupFrames(layerAttributes(completeEdited, QStringLiteral("zeelgroup"))));
    const QList<QStringList> read = layerAttributes(file);
    const QList<QStringList> written = layerAttributes(edited);
    const QList<QStringList> withEvery = layerAttributes(completeEdited);
    ASSERT_EQ(written.size(), 4);
    ASSERT_EQ(withEvery.size(), 4);
    const auto crop = [&kept](const QStringList& layer) {
        QStringList values;
        for (const QString& attribute : layer)
            if (std::any_of(kept.cbegin(), kept.cend(), [&](const QString& name) { return attribute.startsWith(name); }))
                values << attribute;
        return values;
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("photo " + std::to_string(i));
        EXPECT_EQ(crop(written[i]), crop(replaced(i) ? read[i] : withEvery[i]));
    }
}
} // namespace

void MissingPhotosAlbum::editsAwayAndBack(const std::function<AwaySpreads()>& makeSpreads)
{
    const GroupEdit edits[] = {
        {"step up twice",
         [this] {
             ccZeel* editor = app.wm->CCZeel1();
             for (const ZeelGroupPtr& group : editor->currentSpread->ZeelGroups)
                 group->selected = true;
             editor->ActionStepSizeUp();
             editor->ActionStepSizeUp();
         }},
        {"step down twice",
         [this] {
             ccZeel* editor = app.wm->CCZeel1();
             for (const ZeelGroupPtr& group : editor->currentSpread->ZeelGroups)
                 group->selected = true;
             editor->ActionStepSizeDown();
             editor->ActionStepSizeDown();
         }},
        {"a design from the grid",
         [this] {
             ccZeel* editor = app.wm->CCZeel1();
             const ZeelGroupPtr group = editor->currentSpread->ZeelGroups.first();
             // A click on the group's tallest photo selects it and fills the grid.
             const Layer* tallest = group->baseLayer->sublayers.first().get();
             for (const LayerPtr& item : group->baseLayer->sublayers)
                 if (item->Height > tallest->Height)
                     tallest = item.get();
             const double R = ModuleImage::Retina;
             const QPoint on(int(std::ceil(editor->currentSpread->spreadRTLeft
                                           + (group->runTimeLeft() + tallest->left + tallest->Width / 2) / R)),
                             int(std::ceil(editor->currentSpread->spreadRTTop
                                           + (group->runTimeTop() + tallest->top + tallest->Height / 2) / R)));
             QTest::mousePress(editor->CanvasPreview(), Qt::LeftButton, {}, on);
             QTest::mouseRelease(editor->CanvasPreview(), Qt::LeftButton, {}, on);
             ASSERT_TRUE(waitForEditorAtRest(editor));
             WQGridListbox* grid = editor->WQGridListboxDesigns();
             ASSERT_TRUE(waitFor([&] { return grid->CellTag(1, 0) != nullptr; })) << "no designs";
             // The first design of another layout than the group's.
             int row = 0;
             while (grid->CellTag(row, 0)
                    && (grid->CellTag(row, 0)->isCustomCell() || grid->CellTag(row, 0)->layoutString == group->LayoutCode))
                 ++row;
             ASSERT_TRUE(grid->CellTag(row, 0));
             const QString design = grid->CellTag(row, 0)->layoutString;
             grid->setScrollPosition(row);
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->positionRect(row, 0).center());
             ASSERT_TRUE(waitForEditorAtRest(editor));
             EXPECT_EQ(group->LayoutCode, design) << "the design was taken";
         }},
        {"Change Album Size",
         [this] {
             WindowMain* window = app.wm;
             window->_FileChangeAlbumSize_Action();
             auto* dialog = window->findChild<WindowResizeAlbum*>();
             ASSERT_TRUE(dialog);
             dialog->ZSButtonPicturePreset_Action();
             auto* resize = qobject_cast<CCPresetAlbum*>(dialog->CCPresetAlbum1());
             ASSERT_TRUE(resize);
             choose(resize->ZSPopupAlbumCompanies(), QStringLiteral("Artsy Couture"));
             choose(resize->ZSPopupAlbumSizes(), QStringLiteral("12x12"));
             // The album was just opened: the change asks only its own question.
             answers.pushYes();
             QTest::mouseClick(resize->ZSButtonPictureOK(), Qt::LeftButton);
             ASSERT_EQ(window->currentProject->Width(), 7200);
         }},
    };
    for (const GroupEdit& edit : edits) {
        SCOPED_TRACE(edit.name);
        const AwaySpreads away = makeSpreads();
        const QList<QList<Group>>& spreads = away.spreads;
        const int spreadCount = int(spreads.size());
        QStringList lacking;
        names.clear();
        for (const QList<Group>& groups : spreads)
            for (const Group& g : groups)
                for (const Item& item : g.items)
                    (item.broken == State::Present ? names : lacking) << QFileInfo(item.path).fileName();
        names += lacking;
        const QString stem = QString::fromLatin1(edit.name);

        // The edit with every photo there.
        const QString complete = writeProject(spreads, stem + QStringLiteral(" complete"), QStringLiteral("Whole"));
        ASSERT_NO_FATAL_FAILURE(open(complete, spreadCount));
        ASSERT_NO_FATAL_FAILURE(edit.make());
        ASSERT_TRUE(waitForEditorAtRest(app.wm->CCZeel1()));
        const QString completeEdited = home.path() + QStringLiteral("/Albums/") + stem + QStringLiteral(" complete edited.Folvane");
        ASSERT_NO_FATAL_FAILURE(saveAs(completeEdited));
        const QSize printSize(int(app.wm->currentProject->Width()), int(app.wm->currentProject->Height()));
        const QList<QImage> wholeEdited = zeel(completeEdited, stem + QStringLiteral(" whole edited"), printSize);
        ASSERT_EQ(wholeEdited.size(), spreadCount);

        // The same edit with the photos away.
        const QString file = writeProject(spreads, stem);
        ASSERT_NO_FATAL_FAILURE(breakFiles(spreads));
        for (const QString& name : lacking)
            names.removeAll(name);
        const QString awayEdited = home.path() + QStringLiteral("/Albums/") + stem + QStringLiteral(" away edited.Folvane");
        {
            const ReadDenied denied(away.denied, home.path());
            ASSERT_TRUE(denied.ok());
            ASSERT_NO_FATAL_FAILURE(open(file, spreadCount));
            ASSERT_NO_FATAL_FAILURE(edit.make());
            ASSERT_TRUE(waitForEditorAtRest(app.wm->CCZeel1()));
            ASSERT_NO_FATAL_FAILURE(saveAs(awayEdited));
        }
        // The groups are framed as with every photo there.
        expectFramedAlike(groupFrames(layerAttributes(awayEdited, QStringLiteral("zeelgroup"))),
                          groupFrames(layerAttributes(completeEdited, QStringLiteral("zeelgroup"))));

        // Back: the album edited meanwhile prints as the album edited with
        // every photo, and its crops stay over a cycle.
        ASSERT_NO_FATAL_FAILURE(restoreFiles());
        names += lacking;
        ASSERT_NO_FATAL_FAILURE(open(awayEdited, spreadCount));
        const QList<QImage> back = zeel(awayEdited, stem + QStringLiteral(" back"), printSize);
        ASSERT_EQ(back.size(), spreadCount);
        for (int s = 0; s < spreadCount; ++s) {
            int worst = 0;
            EXPECT_EQ(differingPixels(back[s], wholeEdited[s], &worst), 0) << "spread " << s + 1 << ", worst " << worst;
        }
        pageThrough(spreadCount);
        const QString again = home.path() + QStringLiteral("/Albums/") + stem + QStringLiteral(" back saved.Folvane");
        ASSERT_NO_FATAL_FAILURE(saveAs(again));
        expectAttributesAsRead(layerAttributes(awayEdited), layerAttributes(again), {}, "layer");
        expectAttributesAsRead(layerAttributes(awayEdited, QStringLiteral("zeelgroup")),
                               layerAttributes(again, QStringLiteral("zeelgroup")), {}, "group");
    }
}

// An edit made while photos stored on their side are away (one never read
// and gone, one that may not be read) lays the album out as the same edit
// does with every photo there: a step up twice on the shown spread's groups,
// and Change Album Size, which refits spreads never shown too. Once the
// files are back, the album edited meanwhile prints as the album edited with
// every photo, and opening, paging and saving it rewrites no crop.
TEST_F(MissingPhotosAlbum, EditsWhileTurnedPhotosAreAwayLayOutAsWithThePhotosAndRewriteNoCropOnceBack)
{
    const QSize landscape(900, 600);
    const QSize portrait(600, 900);
    app.wm->resize(1600, 1000);
    QApplication::processEvents();
    editsAwayAndBack([&] {
        const auto tag = [&](int orientation, QSize upright, State broken = State::Present) {
            return photo(upright, broken, orientation);
        };
        const Group gone{60, 180, 480, QStringLiteral("1|2"),
                         {tag(6, portrait, State::Gone), tag(5, landscape), tag(1, landscape)}};
        const Group locked{660, 170, 480, QStringLiteral("2|1"),
                           {tag(8, landscape), tag(2, portrait), tag(7, portrait, State::Unreadable)}};
        const Group neverShown{100, 150, 480, QStringLiteral("1|2"),
                               {tag(8, portrait, State::Gone), tag(3, landscape), tag(6, landscape)}};
        return AwaySpreads{{{gone, locked}, {neverShown}}, {locked.items[2].path}};
    });
}

// Two photos on their side away from one group, of several kinds of fault:
// the group as stored tells the share they take together, and, both turned
// the same way, the shape of each. Edited meanwhile, the album lays out as
// the one edited with the photos there and rewrites nothing once they are
// back.
TEST_F(MissingPhotosAlbum, EditsWhileTwoTurnedPhotosOfAGroupAreAwayLayOutAsWithThePhotos)
{
    const QSize landscape(900, 600);
    const QSize portrait(600, 900);
    app.wm->resize(1600, 1000);
    QApplication::processEvents();
    editsAwayAndBack([&] {
        const auto tag = [&](int orientation, QSize upright, State broken = State::Present) {
            return photo(upright, broken, orientation);
        };
        const Group two{60, 150, 520, QStringLiteral("2|1|2"),
                        {tag(6, portrait, State::Gone), tag(1, landscape), tag(3, portrait), tag(5, landscape),
                         tag(8, portrait, State::Pipe)}};
        const Group beside{660, 170, 480, QStringLiteral("2|1"),
                           {tag(6, landscape, State::Png), tag(2, portrait), tag(8, landscape, State::Unreadable)}};
        return AwaySpreads{{{two, beside}}, {beside.items[2].path}};
    });
}

// Every photo of a group beside a colour box missing, each failing in its
// own way and stored at its own turn, their frames recorded in the album:
// they lay out at the shapes their crops have on those frames, so on the
// album just opened every cell stands where it stands with the photos
// there, and after a step up the colour box's does.
TEST_F(MissingPhotosAlbum, AColourBoxStandsInItsCellWhenEveryPhotoOfItsGroupIsMissing)
{
    const QSize landscape(900, 600);
    const QSize portrait(600, 900);
    // Each item's cell as shares of its group's width.
    const auto cells = [this] {
        QList<QRectF> shares;
        for (const ZeelGroupPtr& group : app.wm->CCZeel1()->currentSpread->ZeelGroups)
            for (const LayerPtr& item : group->baseLayer->sublayers) {
                const double w = group->width();
                shares << QRectF(item->left / w, item->top / w, item->Width / w, item->Height / w);
            }
        return shares;
    };
    const auto stepUp = [this] {
        ccZeel* editor = app.wm->CCZeel1();
        for (const ZeelGroupPtr& group : editor->currentSpread->ZeelGroups)
            group->selected = true;
        editor->ActionStepSizeUp();
        ASSERT_TRUE(waitForEditorAtRest(editor));
    };
    recordFrames = true;
    {
        Item colourBox;
        colourBox.colourBox = true;
        // The colour boxes' places among the spread's items.
        constexpr qsizetype kBoxes[] = {1, 4};
        const QList<QList<Group>> spreads{
            {Group{60, 150, 480, QStringLiteral("1|2"),
                   {photo(portrait, State::Gone, 6), colourBox, photo(landscape, State::Pipe, 8)}},
             Group{660, 120, 480, QStringLiteral("2|1"),
                   {photo(landscape, State::Gone, 1), colourBox, photo(portrait, State::ZeroLength, 5)}}}};
        const QString complete = writeProject(spreads, QStringLiteral("Boxed complete"), QStringLiteral("Whole"));
        ASSERT_NO_FATAL_FAILURE(open(complete, 1));
        const QList<QRectF> opened = cells();
        ASSERT_NO_FATAL_FAILURE(stepUp());
        const QList<QRectF> stepped = cells();

        const QString file = writeProject(spreads, QStringLiteral("Boxed"));
        ASSERT_NO_FATAL_FAILURE(breakFiles(spreads));
        answers.pushButton(1); // Don't Save
        ASSERT_NO_FATAL_FAILURE(open(file, 1));
        const auto expectCells = [](const QList<QRectF>& now, const QList<QRectF>& expected,
                                    const QList<qsizetype>& items, const char* when) {
            ASSERT_EQ(now.size(), expected.size()) << when;
            for (const qsizetype i : items)
                for (const auto& [a, b, side] : {std::tuple{now[i].left(), expected[i].left(), "left"},
                                                 std::tuple{now[i].top(), expected[i].top(), "top"},
                                                 std::tuple{now[i].width(), expected[i].width(), "width"},
                                                 std::tuple{now[i].height(), expected[i].height(), "height"}})
                    EXPECT_NEAR(a, b, 1e-3) << when << ", item " << i << " " << side;
        };
        expectCells(cells(), opened, {0, 1, 2, 3, 4, 5}, "opened");
        ASSERT_NO_FATAL_FAILURE(stepUp());
        expectCells(cells(), stepped, {kBoxes[0], kBoxes[1]}, "stepped up");
        answers.pushButton(1); // Don't Save
        ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
        ASSERT_NO_FATAL_FAILURE(restoreFiles());
    }
}

// A photo saved over while its album is open by a picture of another frame
// (another shape standing the same way, the other way, or nearly its shape
// under a crop of nearly the whole photo): the zeel prints the picture its
// file gives, cut into the photo's cell as a new picture in the cell is cut
// (never blank, never squeezed), the canvas shows the same, the run names
// the photo as changed since the album was opened, and the album keeps its
// crop.
TEST_F(MissingPhotosAlbum, APhotoSavedOverWhileOpenPrintsThePictureItsFileGivesCutToItsCell)
{
    struct Case {
        const char* name;
        QRectF crop;     // fractions of the photo, 1200 x 800
        QSize savedOver; // the picture saved under its name
    };
    const QList<Case> cases{
        {"another frame", QRectF(0.5, 0.5, 0.1, 0.1), QSize(1200, 600)},
        {"the other way", QRectF(0.5, 0.5, 0.1, 0.1), QSize(800, 1200)},
        {"nearly its shape and nearly whole", QRectF(0.02, 0.02, 0.96, 0.96), QSize(1200, 1000)},
    };
    app.wm->resize(1600, 1000);
    QApplication::processEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Item one = photo(QSize(1200, 800));
        one.crop = c.crop;
        const Group g{200, 150, 480, QStringLiteral("1"), {one}};
        names.clear();
        names << QFileInfo(one.path).fileName();
        const QString file = writeProject({{g}}, QString::fromLatin1(c.name));
        const QList<QStringList> readLayers = layerAttributes(file);
        ASSERT_NO_FATAL_FAILURE(open(file, 1));

        ASSERT_TRUE(JpegFixtures::writeFile(
            one.path, JpegFixtures::orientedJpeg(gradientPhoto(c.savedOver.width(), c.savedOver.height(), 5), 1,
                                                 JpegFixtures::srgbProfileBytes())));
        const QList<QImage> printed = zeel(file, QString::fromLatin1(c.name) + QStringLiteral(" printed"));
        ASSERT_EQ(printed.size(), 1);
        EXPECT_EQ(runWarnings().filter(QFileInfo(one.path).fileName()),
                  QStringList{QStringLiteral("Changed since the album was opened: ") + QFileInfo(one.path).absoluteFilePath()})
            << runWarnings().join(" | ").toStdString();
        const Shown shown = showCurrent();
        ASSERT_EQ(shown.cells.size(), 1);
        expectCanvasIsPrint(shown, printed[0]);
        const QRectF cell(shown.cells[0].left() / shown.scale, shown.cells[0].top() / shown.scale,
                          shown.cells[0].width() / shown.scale, shown.cells[0].height() / shown.scale);
        AlbumTestParts::expectMiddleCutIn(printed[0], cell, c.savedOver);
        const QString saved = home.path() + QStringLiteral("/Albums/") + QString::fromLatin1(c.name)
                              + QStringLiteral(" saved.Folvane");
        ASSERT_NO_FATAL_FAILURE(saveAs(saved));
        expectAttributesAsRead(readLayers, layerAttributes(saved), {}, "layer");
    }
}

// Photos whose files hold another picture than the one their places were
// made with, saved over between two openings of an album that records its
// photos' frames: a square picture in place of turned photos, an upright
// photo's own frame tagged to stand on its side. Each lays out as with the
// photo gone: edited meanwhile, the album lays out as the one edited with
// the photos there and rewrites nothing once they are back.
TEST_F(MissingPhotosAlbum, EditsWhilePhotosHoldAnotherPictureLayOutAsWithThePhotosAndRewriteNoCropOnceBack)
{
    const QSize landscape(900, 600);
    const QSize portrait(600, 900);
    app.wm->resize(1600, 1000);
    QApplication::processEvents();
    recordFrames = true;
    editsAwayAndBack([&] {
        const auto tag = [&](int orientation, QSize upright, State broken = State::Present) {
            return photo(upright, broken, orientation);
        };
        const Group square{60, 180, 480, QStringLiteral("1|2"),
                           {tag(8, portrait, State::Square), tag(5, landscape), tag(1, landscape)}};
        const Group turnedOver{660, 170, 480, QStringLiteral("2|1"),
                               {tag(1, landscape, State::TurnedOver), tag(2, portrait), tag(7, portrait)}};
        const Group neverShown{100, 150, 480, QStringLiteral("2|2"),
                               {tag(6, portrait, State::Square), tag(7, landscape), tag(8, portrait), tag(5, landscape)}};
        return AwaySpreads{{{square, turnedOver}, {neverShown}}, {}};
    });
}

// A turned photo in two columns of turned photos, a square picture saved
// under its name between two openings: an album that records its photos'
// frames names that photo, and no other, as not fitting its place, and Max
// Page lays the group out as it does with every photo there, keeping that
// photo's crop and giving every other photo the crop it gives it with every
// photo there. An album without the record never names a neighbour.
TEST_F(MissingPhotosAlbum, APhotoReplacedByASquarePictureIsNamedItselfAndMaxPageRewritesNoOtherCrop)
{
    const QSize landscape(900, 600);
    const QSize portrait(600, 900);
    app.wm->resize(1600, 1000);
    QApplication::processEvents();
    // Any of the four replaced: each time it alone is named.
    for (int replaced = 0; replaced < 8; ++replaced) {
        recordFrames = replaced < 4;
        SCOPED_TRACE("photo " + std::to_string(replaced % 4) + " replaced"
                     + (recordFrames ? ", frames recorded" : ", no frames recorded"));
        const QList<int> tags{6, 7, 8, 5};
        Group four{60, 150, 480, QStringLiteral("2|2"), {}};
        for (int i = 0; i < 4; ++i)
            four.items << photo(i % 2 ? landscape : portrait, i == replaced % 4 ? State::Square : State::Present, tags[i]);
        names.clear();
        for (const Item& item : four.items)
            names << QFileInfo(item.path).fileName();
        const QString stem = QStringLiteral("Four %1").arg(replaced);
        if (!recordFrames) {
            const QString file = writeProject({{four}}, stem);
            ASSERT_NO_FATAL_FAILURE(breakFiles({{four}}));
            answers.clear();
            ASSERT_NO_FATAL_FAILURE(open(file, 1));
            const QStringList told = answers.askedTexts();
            for (int i = 0; i < 4; ++i)
                if (i != replaced % 4)
                    EXPECT_EQ(told.filter(QFileInfo(four.items[i].path).fileName()).size(), 0)
                        << "photo " << i << ": " << told.join(" | ").toStdString();
            continue;
        }

        ASSERT_NO_FATAL_FAILURE(expectFilledAsWhenComplete(
            four, stem, [replaced](int i) { return i == replaced; }, {QStringLiteral("pictureCrop")}));
    }
}

// Two or three turned photos of one group replaced by square pictures in an
// album that records its photos' frames, the album saved since (the photos
// older than its file): each is named once, as not fitting its place, and
// no other; Fill Page Width lays the group out as with every photo there,
// keeping the replaced photos' crops and giving every other photo the crop
// it gives it with every photo there.
TEST_F(MissingPhotosAlbum, TwoOrThreePhotosOfAGroupReplacedAreEachNamedAndEditsFrameTheGroupAsWithThePhotos)
{
    const QSize landscape(900, 600);
    const QSize portrait(600, 900);
    app.wm->resize(1600, 1000);
    QApplication::processEvents();
    recordFrames = true;
    for (const int replacedCount : {2, 3}) {
        SCOPED_TRACE(std::to_string(replacedCount) + " replaced");
        const QList<int> tags{6, 7, 8, 5};
        Group four{60, 150, 480, QStringLiteral("2|2"), {}};
        for (int i = 0; i < 4; ++i)
            four.items << photo(i % 2 ? landscape : portrait, i < replacedCount ? State::Square : State::Present, tags[i]);
        names.clear();
        for (const Item& item : four.items)
            names << QFileInfo(item.path).fileName();
        const QString stem = QStringLiteral("Replaced %1").arg(replacedCount);

        ASSERT_NO_FATAL_FAILURE(expectFilledAsWhenComplete(
            four, stem, [replacedCount](int i) { return i < replacedCount; },
            {QStringLiteral("pictureCrop"), QStringLiteral("uprightFrame")}));
        ASSERT_NO_FATAL_FAILURE(restoreFiles());
    }
}

// A photo found holding another picture as its album opens, its original
// put back while the album stays open: once Folvane looks (the window back
// at the front), the photo is itself again, and a zeel prints the album as
// the album with every photo prints, naming nothing.
TEST_F(MissingPhotosAlbum, APhotoFoundHoldingAnotherPictureIsItselfAgainOnceItsOriginalIsBack)
{
    const QSize landscape(900, 600);
    const QSize portrait(600, 900);
    recordFrames = true;
    app.wm->resize(1600, 1000);
    QApplication::processEvents();
    const Group four{60, 150, 480, QStringLiteral("2|2"),
                     {photo(portrait, State::Square, 6), photo(landscape, State::Present, 7),
                      photo(portrait, State::Present, 8), photo(landscape, State::Present, 5)}};
    for (const Item& item : four.items)
        names << QFileInfo(item.path).fileName();
    const QString complete = writeProject({{four}}, QStringLiteral("Back complete"), QStringLiteral("Whole"));
    ASSERT_NO_FATAL_FAILURE(open(complete, 1));
    const QList<QImage> whole = zeel(complete, QStringLiteral("whole"));
    ASSERT_EQ(whole.size(), 1);

    const QString file = writeProject({{four}}, QStringLiteral("Back"));
    ASSERT_NO_FATAL_FAILURE(breakFiles({{four}}));
    answers.clear();
    ASSERT_NO_FATAL_FAILURE(open(file, 1));
    ASSERT_EQ(answers.askedTexts().filter(QFileInfo(four.items[0].path).fileName()).size(), 1)
        << answers.askedTexts().join(" | ").toStdString();

    ASSERT_NO_FATAL_FAILURE(restoreFiles());
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(app.wm, &activate);
    ASSERT_TRUE(waitForEditorAtRest(app.wm->CCZeel1()));
    const QList<QImage> back = zeel(file, QStringLiteral("back"));
    ASSERT_EQ(back.size(), 1);
    EXPECT_TRUE(runWarnings().isEmpty()) << runWarnings().join(" | ").toStdString();
    int worst = 0;
    EXPECT_EQ(differingPixels(back[0], whole[0], &worst), 0) << "worst " << worst;
    expectCanvasIsPrint(showCurrent(), back[0]);
    EXPECT_FALSE(app.wm->currentProject->hasUnsavedChanges()) << "the album asks to be saved";
}

// Another photo of another shape saved under a turned photo's name while
// its album is open: paging away and back shows the new picture in the
// photo's cell, no neighbour moves, and the album saved keeps every crop as
// read; the original back, the album prints as it did.
TEST_F(MissingPhotosAlbum, AnotherPictureSavedUnderATurnedPhotosNameWhileOpenMovesNothing)
{
    const QSize landscape(900, 600);
    const QSize portrait(600, 900);
    const Group replaced{60, 180, 480, QStringLiteral("1|2"),
                         {photo(portrait, State::Present, 6), photo(landscape, State::Present, 5),
                          photo(landscape, State::Present, 1)}};
    const Group beside{660, 170, 480, QStringLiteral("2|1"),
                       {photo(landscape, State::Present, 8), photo(portrait, State::Present, 2),
                        photo(portrait, State::Present, 7)}};
    // Spreads far enough on that showing them lets the first one's
    // pictures go: back on it, they are read from the files again.
    const auto filler = [&](double left) {
        return Group{left, 150, 480, QStringLiteral("1|1"),
                     {photo(landscape, State::Present, 1), photo(portrait, State::Present, 6)}};
    };
    const QList<QList<Group>> spreads{{replaced, beside}, {filler(100)}, {filler(400)}, {filler(700)}};
    constexpr int kSpreads = 4;
    const QString file = writeProject(spreads, QStringLiteral("Replaced"));
    const QList<QStringList> readLayers = layerAttributes(file);
    app.wm->resize(1600, 1000);
    QApplication::processEvents();
    for (const QList<Group>& groups : spreads)
        for (const Group& g : groups)
            for (const Item& item : g.items)
                names << QFileInfo(item.path).fileName();
    ASSERT_NO_FATAL_FAILURE(open(file, kSpreads));
    const QList<QImage> whole = zeel(file, QStringLiteral("whole"), QSize(kAlbumWidth, kAlbumHeight));
    ASSERT_EQ(whole.size(), kSpreads);
    const QList<Shown> before = pageThrough(kSpreads);

    // Another photo, upright and landscape, under the turned portrait's name.
    const QString path = replaced.items[0].path;
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(JpegFixtures::writeFile(
        path, JpegFixtures::orientedJpeg(gradientPhoto(900, 600, 77), 1, JpegFixtures::srgbProfileBytes())));
    ccZeel* editor = app.wm->CCZeel1();
    for (int s = kSpreads - 2; s >= 0; --s) {
        emit editor->WQButtonIconPrevious()->Action();
        ASSERT_TRUE(waitFor([&] { return editor->currentSpread->Order == s; }));
        showCurrent();
    }
    const Shown shown = showCurrent();
    ASSERT_EQ(shown.cells.size(), before[0].cells.size());
    for (qsizetype i = 0; i < shown.cells.size(); ++i) {
        SCOPED_TRACE(shown.names[i].toStdString());
        EXPECT_NEAR(shown.cells[i].left(), before[0].cells[i].left(), 1.0);
        EXPECT_NEAR(shown.cells[i].top(), before[0].cells[i].top(), 1.0);
        EXPECT_NEAR(shown.cells[i].width(), before[0].cells[i].width(), 1.0);
        EXPECT_NEAR(shown.cells[i].height(), before[0].cells[i].height(), 1.0);
    }
    pageThrough(kSpreads);
    const QString saved = home.path() + QStringLiteral("/Albums/Replaced saved.Folvane");
    ASSERT_NO_FATAL_FAILURE(saveAs(saved));
    expectAttributesAsRead(readLayers, layerAttributes(saved), {}, "layer");

    // The original back: the album saved prints as the album did.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(kept.filePath(QFileInfo(path).fileName()), path));
    ASSERT_NO_FATAL_FAILURE(open(saved, kSpreads));
    const QList<QImage> back = zeel(saved, QStringLiteral("back"));
    ASSERT_EQ(back.size(), kSpreads);
    for (int s = 0; s < kSpreads; ++s) {
        int worst = 0;
        EXPECT_EQ(differingPixels(back[s], whole[s], &worst), 0) << "spread " << s + 1 << ", worst " << worst;
    }
}

// A photo stored on its side whose file fails as the album opens, in every
// way a file fails, one to a spread (the spreads after the first never
// shown): the zeel prints each photo as its file is when it reads it. Still
// failing, each prints its placeholder and is named once at the run's end
// by its cause, and the run says its spreads are not whole; the files put
// back while the album stays open (the permission given back), the next
// zeel prints the album as the album with all its files prints, says
// nothing of them, and the canvas shows what printed. The album is no more
// changed than it was read.
TEST_F(MissingPhotosAlbum, AZeelPrintsEachPhotoAsItsFileIsWhenItReadsIt)
{
    const QSize landscape(900, 600);
    const QSize portrait(600, 900);
    const QList<State> kinds{State::Gone, State::ZeroLength, State::CutBeforeScan, State::Png,
                             State::Pipe, State::Unreadable, State::Folder,        State::DamagedExif};
    QList<QList<Group>> spreads;
    QMap<QString, QString> cause; // the line a run names each failing photo by
    QString lockedPath;
    for (const State kind : kinds) {
        const Group g{60, 160, 480, QStringLiteral("1|2"),
                      {photo(portrait, kind, 6), photo(landscape, State::Present, 1), photo(portrait, State::Present, 8)}};
        spreads << QList<Group>{g};
        const QString path = QFileInfo(g.items[0].path).absoluteFilePath();
        QString line;
        switch (kind) {
        case State::Gone:
        case State::Folder: line = QStringLiteral("File not found: "); break;
        case State::ZeroLength:
        case State::CutBeforeScan: line = QStringLiteral("No picture in the file: "); break;
        case State::Png: line = QStringLiteral("Not a JPEG file: "); break;
        case State::Pipe: line = QStringLiteral("Not a regular file: "); break;
        case State::Unreadable: line = QStringLiteral("No permission to read: "); lockedPath = path; break;
        case State::DamagedExif: line = QStringLiteral("Orientation cannot be read: "); break;
        default: break;
        }
        cause.insert(QFileInfo(path).fileName(), line + path);
        names << QFileInfo(g.items[1].path).fileName() << QFileInfo(g.items[2].path).fileName();
    }
    const int spreadCount = int(spreads.size());
    app.wm->resize(1600, 1000);
    QApplication::processEvents();

    const QStringList present = names;
    names += cause.keys();
    const QString complete = writeProject(spreads, QStringLiteral("Complete"), QStringLiteral("Whole"));
    ASSERT_NO_FATAL_FAILURE(open(complete, spreadCount));
    const QList<QImage> whole = zeel(complete, QStringLiteral("whole"));
    ASSERT_EQ(whole.size(), spreadCount);
    names = present;

    const QString file = writeProject(spreads, QStringLiteral("Put back"));
    const QList<QStringList> readLayers = layerAttributes(file);
    ASSERT_NO_FATAL_FAILURE(breakFiles(spreads));
    {
        // The photographer may not read the locked photo.
        const ReadDenied denied({lockedPath}, home.path());
        ASSERT_TRUE(denied.ok()) << "the locked photo cannot be made unreadable";
        ASSERT_NO_FATAL_FAILURE(open(file, spreadCount));
        const QList<QImage> failing = zeel(file, QStringLiteral("failing"));
        ASSERT_EQ(failing.size(), spreadCount);
        const QStringList lines = runWarnings();
        for (auto it = cause.cbegin(); it != cause.cend(); ++it) {
            EXPECT_EQ(lines.filter(it.key()).size(), 1) << it.key().toStdString() << ": " << lines.join(" | ").toStdString();
            EXPECT_TRUE(lines.contains(it.value())) << it.value().toStdString() << ": " << lines.join(" | ").toStdString();
        }
        EXPECT_EQ(lastHeading.toStdString(), "Zeeling is complete: 0 of 8 spreads are whole. Please see the warnings!");
        const QList<Shown> shown = pageThrough(spreadCount);
        for (int s = 0; s < spreadCount; ++s) {
            SCOPED_TRACE("spread " + std::to_string(s + 1));
            ASSERT_TRUE(shown[s].missing.value(0));
            expectCanvasIsPrint(shown[s], failing[s]);
        }
    }

    // Every file back while the album stays open.
    ASSERT_NO_FATAL_FAILURE(restoreFiles());
    names += cause.keys();
    const QList<QImage> back = zeel(file, QStringLiteral("back"));
    ASSERT_EQ(back.size(), spreadCount);
    EXPECT_TRUE(runWarnings().isEmpty()) << runWarnings().join(" | ").toStdString();
    EXPECT_EQ(lastHeading.toStdString(), "Zeeling is complete. Whoop whoop!");
    for (int s = 0; s < spreadCount; ++s) {
        int worst = 0;
        EXPECT_EQ(differingPixels(back[s], whole[s], &worst), 0) << "spread " << s + 1 << ", worst " << worst;
    }
    // The canvas shows what printed: the photos, on every spread.
    ccZeel* editor = app.wm->CCZeel1();
    for (int s = spreadCount - 2; s >= 0; --s) {
        emit editor->WQButtonIconPrevious()->Action();
        ASSERT_TRUE(waitFor([&] { return editor->currentSpread->Order == s; }));
    }
    ASSERT_TRUE(waitForEditorAtRest(editor));
    const QList<Shown> shown = pageThrough(spreadCount);
    for (int s = 0; s < spreadCount; ++s) {
        SCOPED_TRACE("spread " + std::to_string(s + 1));
        expectCanvasIsPrint(shown[s], back[s]);
    }
    for (const std::shared_ptr<Spread>& spread : app.wm->currentProject->Spreads)
        for (const LayerPtr& item : spread->ZeelGroups.first()->baseLayer->sublayers)
            EXPECT_FALSE(item->photoMissing()) << item->ImagePath.toStdString();
    EXPECT_FALSE(app.wm->currentProject->hasUnsavedChanges()) << "the album asks to be saved";
    const QString saved = home.path() + QStringLiteral("/Albums/Put back saved.Folvane");
    ASSERT_NO_FATAL_FAILURE(saveAs(saved));
    expectAttributesAsRead(readLayers, layerAttributes(saved), {}, "layer");

    // A photo shown on the canvas that another picture's PNG replaces: the
    // zeel prints its placeholder and names it, and the canvas shows that.
    const QString replaced = spreads.last().first().items[0].path;
    QFile original(kept.filePath(QFileInfo(replaced).fileName()));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    ASSERT_TRUE(QFile::remove(replaced));
    ASSERT_TRUE(JpegFixtures::writeFile(replaced, sameInKind(original.readAll(), "PNG")));
    names.removeAll(QFileInfo(replaced).fileName());
    const QList<QImage> replacedPrint = zeel(saved, QStringLiteral("replaced"));
    ASSERT_EQ(replacedPrint.size(), spreadCount);
    EXPECT_EQ(runWarnings(), QStringList{QStringLiteral("Not a JPEG file: ") + QFileInfo(replaced).absoluteFilePath()})
        << runWarnings().join(" | ").toStdString();
    EXPECT_EQ(lastHeading.toStdString(), "Zeeling is complete: 7 of 8 spreads are whole. Please see the warnings!");
    ASSERT_EQ(editor->currentSpread->Order, spreadCount - 1);
    ASSERT_TRUE(waitForEditorAtRest(editor));
    const Shown now = showCurrent();
    ASSERT_TRUE(now.missing.value(0));
    expectCanvasIsPrint(now, replacedPrint.last());
    EXPECT_FALSE(app.wm->currentProject->hasUnsavedChanges()) << "the album asks to be saved";
}

// A turned photo replaced between two openings by another picture of
// another shape: the album lays its group out from the stored crops, shows
// the new picture cut to the photo's cell, says so once, and rewrites
// nothing; once the original is back the album prints as it did.
TEST_F(MissingPhotosAlbum, APhotoReplacedBetweenOpeningsKeepsItsCellAndIsToldOnce)
{
    const QSize landscape(900, 600);
    const QSize portrait(600, 900);
    const Group replaced{60, 180, 480, QStringLiteral("1|2"),
                         {photo(portrait, State::Present, 6), photo(landscape, State::Present, 5),
                          photo(landscape, State::Present, 1)}};
    const Group beside{660, 170, 480, QStringLiteral("2|1"),
                       {photo(landscape, State::Present, 8), photo(portrait, State::Present, 2),
                        photo(portrait, State::Present, 7)}};
    const Group later{100, 150, 480, QStringLiteral("1|1"),
                      {photo(landscape, State::Present, 1), photo(portrait, State::Present, 6)}};
    const QList<QList<Group>> spreads{{replaced, beside}, {later}};
    constexpr int kSpreads = 2;
    const QString file = writeProject(spreads, QStringLiteral("Replaced between"));
    const QList<QStringList> readLayers = layerAttributes(file);
    const QList<QStringList> readGroups = layerAttributes(file, QStringLiteral("zeelgroup"));
    app.wm->resize(1600, 1000);
    QApplication::processEvents();
    for (const QList<Group>& groups : spreads)
        for (const Group& g : groups)
            for (const Item& item : g.items)
                names << QFileInfo(item.path).fileName();
    ASSERT_NO_FATAL_FAILURE(open(file, kSpreads));
    const QList<QImage> whole = zeel(file, QStringLiteral("whole"));
    ASSERT_EQ(whole.size(), kSpreads);
    const QList<Shown> before = pageThrough(kSpreads);
    ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));

    // Another photo, upright and landscape, under the turned portrait's name.
    const QString path = replaced.items[0].path;
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(JpegFixtures::writeFile(
        path, JpegFixtures::orientedJpeg(gradientPhoto(900, 600, 77), 1, JpegFixtures::srgbProfileBytes())));
    answers.clear();
    ASSERT_NO_FATAL_FAILURE(open(file, kSpreads));
    const QList<Shown> shown = pageThrough(kSpreads);
    for (int s = 0; s < kSpreads; ++s) {
        ASSERT_EQ(shown[s].cells.size(), before[s].cells.size());
        for (qsizetype i = 0; i < shown[s].cells.size(); ++i) {
            SCOPED_TRACE(shown[s].names[i].toStdString());
            EXPECT_NEAR(shown[s].cells[i].left(), before[s].cells[i].left(), 1.0);
            EXPECT_NEAR(shown[s].cells[i].top(), before[s].cells[i].top(), 1.0);
            EXPECT_NEAR(shown[s].cells[i].width(), before[s].cells[i].width(), 1.0);
            EXPECT_NEAR(shown[s].cells[i].height(), before[s].cells[i].height(), 1.0);
        }
    }
    const QString name = QFileInfo(path).fileName();
    EXPECT_EQ(answers.askedTexts().filter(name).size(), 1) << answers.askedTexts().join(" | ").toStdString();
    const QString saved = home.path() + QStringLiteral("/Albums/Replaced between saved.Folvane");
    ASSERT_NO_FATAL_FAILURE(saveAs(saved));
    expectAttributesAsRead(readLayers, layerAttributes(saved), {}, "layer");
    expectAttributesAsRead(readGroups, layerAttributes(saved, QStringLiteral("zeelgroup")), {}, "group");
    EXPECT_EQ(answers.askedTexts().filter(name).size(), 1) << "told once: " << answers.askedTexts().join(" | ").toStdString();

    // The original back: the album saved prints as the album did.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(kept.filePath(name), path));
    ASSERT_NO_FATAL_FAILURE(open(saved, kSpreads));
    const QList<QImage> back = zeel(saved, QStringLiteral("back"));
    ASSERT_EQ(back.size(), kSpreads);
    for (int s = 0; s < kSpreads; ++s) {
        int worst = 0;
        EXPECT_EQ(differingPixels(back[s], whole[s], &worst), 0) << "spread " << s + 1 << ", worst " << worst;
    }
}
