// Albums written by another tool, with photographs stored turned or mirrored
// as cameras and phones store them (the orientation tag of every kind), in
// groups of several columns on spreads the editor never shows. The project
// file is XML text written here with each crop on the 1280 basis of the frame
// the file stores, as such files hold it. Through the application object
// and the main window: a zeel run at once, paging through every spread, Save
// As with no edit, and a second run. Each spread must print the same before
// and after it was shown, as the canvas shows it cell by cell, and the saved
// file must hold the crops it was read with.
#include "AlbumTestParts.h"
#include "ProgramReset.h"
#include "../imaging/JpegFixtures.h"

#include "app/AppContext.h"
#include "shell/App.h"
#include "editor/ccZeel.h"
#include "mainwindow/MenuItemAccessors.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "suppliers/SupplierPreferences.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/PictureResources.h"
#include "widgets/ZSButtonPicture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLocale>
#include <QThread>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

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
using AlbumTestParts::kCropAspect;

constexpr int kAlbumWidth = 1200;
constexpr int kAlbumHeight = 600;

// A photograph as a group item: its file, the frame the file stores, whether
// its tag turns it on its side, and its crop as fractions of the upright
// picture. A colour box has no file.
struct Item {
    QString path;
    QSize stored;
    bool sideways = false;
    QRectF crop; // fractions of the upright picture
    bool colourBox = false;
    // Crop attributes as a hand-edited file holds them (left, top, width,
    // height on the basis), in place of those the fractions give.
    QStringList edited;
};

struct Group {
    double left = 0, top = 0, width = 0;
    QString layout;
    QList<Item> items;
};

// The group's height when every item's crop is 4:3 and there are no
// margins: its columns (counts joined by "|") stand side by side, each as
// high as the group.
double heightOf(const Group& g)
{
    double widthPerHeight = 0;
    for (const QString& count : g.layout.split(QLatin1Char('|')))
        widthPerHeight += kCropAspect / count.toDouble();
    return g.width / widthPerHeight;
}

Item photoItem(const QString& path, QSize stored, bool sideways)
{
    const QSize upright = sideways ? stored.transposed() : stored;
    return Item{path, stored, sideways, cropFractions(upright), false};
}

QString itemXml(const Item& item)
{
    if (item.colourBox)
        return QStringLiteral("<layer pictureCropHeight=\"300\" pictureCropLeft=\"0\" pictureCropTop=\"0\" "
                              "pictureCropWidth=\"400\" zoomValue=\"100\" pictureImagePath=\"THISISACOLORLAYER=\">"
                              "<colorPicture bgCol=\"200,60,90\" colorHeight=\"300\" colorWidth=\"400\"/></layer>");
    const QSizeF basis = basisOf(item.stored);
    QStringList crop{numberText(item.crop.left() * basis.width()), numberText(item.crop.top() * basis.height()),
                     numberText(item.crop.width() * basis.width()), numberText(item.crop.height() * basis.height())};
    if (!item.edited.isEmpty())
        crop = item.edited;
    return QStringLiteral("<layer pictureCropHeight=\"%1\" pictureCropLeft=\"%2\" pictureCropTop=\"%3\" "
                          "pictureCropWidth=\"%4\" zoomValue=\"60\" pictureImagePath=\"%5\"/>")
        .arg(crop[3], crop[0], crop[1], crop[2], item.path.toHtmlEscaped());
}

QString groupXml(const Group& g, int index)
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
        xml += itemXml(item);
    return xml + QStringLiteral("</zeelgroup>");
}

// Every crop attribute of every layer, in the file's order.
QStringList cropAttributes(const QString& file)
{
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QDomDocument document;
    EXPECT_TRUE(document.setContent(&in));
    QStringList values;
    const QDomNodeList layers = document.elementsByTagName(QStringLiteral("layer"));
    for (int i = 0; i < layers.size(); ++i) {
        const QDomElement layer = layers.at(i).toElement();
        for (const char* name : {"pictureCropLeft", "pictureCropTop", "pictureCropWidth", "pictureCropHeight"})
            values << layer.attribute(QLatin1String(name));
    }
    return values;
}

// The mean colour of a part of a picture, leaving out the pixels `skip`
// holds (where that part is given in the picture's own pixels).
QColor meanOf(const QImage& picture, const QRectF& part, const std::function<bool(QPointF)>& skip)
{
    const QRect area = part.toAlignedRect().intersected(picture.rect());
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (skip(QPointF(x, y)))
                continue;
            const QRgb pixel = picture.pixel(x, y);
            r += qRed(pixel);
            g += qGreen(pixel);
            b += qBlue(pixel);
            ++n;
        }
    if (n == 0)
        return QColor();
    return QColor(int(r / n), int(g / n), int(b / n));
}

// The inner part of each quarter of a cell: sharp edges at a cell's border
// fall outside it at either scale.
QList<QRectF> quarters(const QRectF& cell)
{
    QList<QRectF> parts;
    for (int q = 0; q < 4; ++q) {
        const double x = cell.left() + cell.width() * (q % 2 ? 0.55 : 0.1);
        const double y = cell.top() + cell.height() * (q / 2 ? 0.55 : 0.1);
        parts << QRectF(x, y, cell.width() * 0.35, cell.height() * 0.35);
    }
    return parts;
}

// What the canvas showed of one spread: its picture of the spread, its scale
// and the cell of each item in canvas pixels.
struct Shown {
    QImage canvas;
    double scale = 0;
    QList<QRectF> cells;
    // Where the canvas marks an enlarged photo, in canvas pixels (empty
    // where it marks none): the print has no such mark.
    QList<QRectF> marks;
    QStringList names;
};

class TurnedPhotosAlbum : public ::testing::Test {
protected:
    TurnedPhotosAlbum() : app(*App::instance()) {}

    void SetUp() override
    {
        app.Event_Open();
        app.prefs->setValue("useSameFolder", "true");
        app.prefs->setValue("zeelas", "spreads");
        app.prefs->setValue("zeelasFormat", "jpg");
        QDir().mkpath(home.path() + QStringLiteral("/Shoot"));
        shoot = QDir(home.path() + QStringLiteral("/Shoot"));
    }

    void TearDown() override
    {
        resetProgram(app);
    }

    // A photograph stored for the tag, upright `upright`.
    Item taggedPhoto(int orientation, QSize upright, int number)
    {
        const QString path = shoot.filePath(QStringLiteral("tag%1-%2.jpg").arg(orientation).arg(number));
        EXPECT_TRUE(JpegFixtures::writeFile(
            path, JpegFixtures::orientedJpeg(gradientPhoto(upright.width(), upright.height(), number), orientation,
                                             JpegFixtures::srgbProfileBytes())));
        const bool sideways = orientation >= 5;
        return photoItem(path, sideways ? upright.transposed() : upright, sideways);
    }

    QString writeProject(const QList<QList<Group>>& spreads)
    {
        QList<QStringList> groups;
        for (const QList<Group>& spread : spreads) {
            groups << QStringList();
            for (int g = 0; g < spread.size(); ++g)
                groups.last() << groupXml(spread[g], g);
        }
        const QString file = home.path() + QStringLiteral("/Albums/Turned.Folvane");
        EXPECT_TRUE(writeTextFile(file, albumXml(kAlbumWidth, kAlbumHeight, groups)));
        return file;
    }

    // One zeel run of the open album; the prints it wrote, its folder moved
    // aside so that the next run writes afresh.
    QList<QImage> zeel(const QString& file, const QString& keptAs)
    {
        return printsIn(zeelAndKeep(*app.wm, file, keptAs, answers), QSize(kAlbumWidth, kAlbumHeight));
    }

    Shown showCurrent()
    {
        ccZeel* editor = app.wm->CCZeel1();
        // The editor's deferred reload of the shown spread, and its photos
        // decoded for the canvas.
        EXPECT_TRUE(waitFor([editor] { return !editor->TimerFuzzyLoad()->isActive() && editor->picturesSettled(); }));
        const QSize mark = PictureResources::picture(QStringLiteral("bluewarning")).size();
        Shown shown;
        // The canvas's picture of the spread, under the guides, handles and
        // warning marks the editor draws over it.
        shown.canvas = editor->currentSpread->buffer.copy().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.canvas.size(), editor->currentPreviewPicture.size());
        shown.scale = editor->currentSpread->spreadRTScale;
        for (const ZeelGroupPtr& group : editor->currentSpread->ZeelGroups)
            for (const LayerPtr& item : group->baseLayer->sublayers) {
                const QRectF cell(group->runTimeLeft() + item->left, group->runTimeTop() + item->top, item->Width,
                                  item->Height);
                shown.cells << cell;
                // Drawn at the cell's lower right corner, 5 pixels in; a
                // pixel around it for the scaling of its edges.
                shown.marks << (item->pixelationPercent > 0
                                    ? QRectF(std::trunc(cell.right() - mark.width() - 5) - 1,
                                             std::trunc(cell.bottom() - mark.height() - 5) - 1, mark.width() + 2,
                                             mark.height() + 2)
                                    : QRectF());
                shown.names << QFileInfo(item->ImagePath).fileName();
            }
        return shown;
    }

    // The whole road: open, print at once, page through every spread, Save
    // As, print again; then the three comparisons. No drawing changes a crop:
    // Save As writes every crop as read and the second print is the first.
    // cropsKept: every crop fits its photo; a file edited by hand has its
    // misfits shown refitted, the same whichever way it is drawn.
    // windowSize: the main window's size as the album opens, where given
    // (the editor's canvas grows with it).
    void checkRoad(const QString& file, int spreadCount, bool cropsKept = true, QSize windowSize = QSize())
    {
        app.createMainWindow();
        QApplication::processEvents();
        WindowMain* window = app.wm;
        ASSERT_TRUE(window);
        if (!windowSize.isEmpty()) {
            window->resize(windowSize);
            QApplication::processEvents();
        }
        window->OpenRecentProject(file);
        ASSERT_TRUE(window->currentProject);
        ASSERT_EQ(window->currentProject->Spreads.size(), spreadCount);
        ccZeel* editor = window->CCZeel1();
        ASSERT_TRUE(editor->currentSpread);
        ASSERT_TRUE(waitForEditorAtRest(editor));

        const QList<QImage> before = zeel(file, QStringLiteral("before"));
        ASSERT_EQ(before.size(), spreadCount);

        QList<Shown> shown;
        shown << showCurrent();
        for (int s = 1; s < spreadCount; ++s) {
            emit editor->WQButtonIconNext()->Action();
            ASSERT_TRUE(waitFor([&] { return editor->currentSpread->Order == s; }));
            shown << showCurrent();
        }

        const QString copy = QFileInfo(file).absoluteDir().filePath(QStringLiteral("Turned again.Folvane"));
        answers.pushFile(copy);
        window->SaveAsProject()->trigger();
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(copy); })) << answers.askedTexts().join(" | ").toStdString();
        const QStringList read = cropAttributes(file);
        const QStringList saved = cropAttributes(copy);
        ASSERT_EQ(saved.size(), read.size());
        for (qsizetype i = 0; i < read.size(); ++i)
            EXPECT_EQ(saved[i].toStdString(), read[i].toStdString())
                << "paging through and saving changed layer " << i / 4 << "'s crop value " << i % 4;

        const QList<QImage> after = zeel(copy, QStringLiteral("after"));
        ASSERT_EQ(after.size(), spreadCount);

        for (int s = 0; s < spreadCount; ++s) {
            SCOPED_TRACE("spread " + std::to_string(s + 1));
            // The print of a spread never shown is the print of it shown.
            qint64 differing = 0;
            int worst = 0;
            for (int y = 0; y < kAlbumHeight; ++y)
                for (int x = 0; x < kAlbumWidth; ++x) {
                    const int d = JpegFixtures::channelDistance(before[s].pixel(x, y), after[s].pixel(x, y));
                    worst = std::max(worst, d);
                    if (d > 8)
                        ++differing;
                }
            EXPECT_EQ(differing, 0) << "worst " << worst;
            // A crop that reaches off its photo is refitted to the frame it
            // is drawn in, whose whole pixels differ on a small canvas: the
            // canvas is compared only where every crop fits its photo.
            if (!cropsKept)
                continue;

            // The print shows every cell as the canvas shows it.
            const Shown& canvas = shown[s];
            ASSERT_GT(canvas.scale, 0);
            ASSERT_FALSE(canvas.cells.isEmpty());
            for (qsizetype i = 0; i < canvas.cells.size(); ++i) {
                const QRectF onCanvas = canvas.cells[i];
                const QRectF inPrint(onCanvas.left() / canvas.scale, onCanvas.top() / canvas.scale,
                                     onCanvas.width() / canvas.scale, onCanvas.height() / canvas.scale);
                const QList<QRectF> shownParts = quarters(onCanvas);
                const QList<QRectF> printedParts = quarters(inPrint);
                const QRectF mark = canvas.marks[i];
                const double scale = canvas.scale;
                const auto onMark = [&](QPointF at) { return mark.contains(at); };
                const auto underMark = [&](QPointF at) { return mark.contains(at * scale); };
                for (int q = 0; q < 4; ++q) {
                    const QColor seen = meanOf(canvas.canvas, shownParts[q], onMark);
                    const QColor printed = meanOf(after[s], printedParts[q], underMark);
                    if (!seen.isValid() || !printed.isValid())
                        continue; // the quarter lies under the mark
                    EXPECT_LE(distance(seen, printed), 24)
                        << canvas.names[i].toStdString() << " quarter " << q << ": printed "
                        << printed.name().toStdString() << ", shown " << seen.name().toStdString();
                }
            }
        }
    }

    // A file edited by hand: on spreads never shown, crops that reach past
    // the photo's right edge, start left of it, or have no height; and, in
    // the group beside them, one reaching past its photo's edge, which lays
    // its neighbours out into frames their crops then misfit.
    QString handEditedAlbum()
    {
        const QSize landscape(600, 400);
        const QSize portrait(400, 600);
        int number = 0;
        auto tag = [&](int orientation, QSize upright) { return taggedPhoto(orientation, upright, number++); };
        auto edited = [](Item item, const QStringList& crop) {
            item.edited = crop;
            return item;
        };
        Group opening{60, 180, 480, QStringLiteral("1|2"), {tag(1, landscape), tag(6, portrait), tag(3, landscape)}};
        // Stored 600 x 400 on their side: the basis is 1280 x 853.
        Group misfits{100, 150, 520, QStringLiteral("1|2"),
                      {edited(tag(7, portrait), {"700", "123.2", "1024", "682.4"}),
                       edited(tag(6, landscape), {"85.3", "64", "682.4", "0"}),
                       edited(tag(8, portrait), {"-150", "234.6", "1152", "383.85"})}};
        Group right{700, 180, 480, QStringLiteral("2|1|2"),
                    {tag(5, portrait), edited(tag(6, portrait), {"300", "0", "1280", "640"}), tag(3, portrait),
                     tag(1, landscape), tag(8, landscape)}};
        return writeProject({{opening}, {misfits, right}});
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
    QDir shoot;
};

TEST_F(TurnedPhotosAlbum, EveryTagInMultiColumnGroupsPrintsAsShownAndSavesItsCropsUnchanged)
{
    const QSize landscape(600, 400);
    const QSize portrait(400, 600);
    int number = 0;
    auto tag = [&](int orientation, QSize upright) { return taggedPhoto(orientation, upright, number++); };
    Item colourBox;
    colourBox.colourBox = true;

    // Spread 1, shown when the album opens.
    Group opening{60, 180, 480, QStringLiteral("1|2"), {tag(1, landscape), tag(6, portrait), tag(3, landscape)}};
    // Spread 2, never shown before the first run: a colour box among the
    // columns, and photos of every turn in landscape and portrait.
    Group withBox{30, 150, 660, QStringLiteral("3|1|2"),
                  {tag(5, portrait), tag(6, landscape), tag(7, portrait), colourBox, tag(8, landscape), tag(4, portrait)}};
    Group right{700, 180, 480, QStringLiteral("1|2"), {tag(6, portrait), tag(1, portrait), tag(8, portrait)}};
    // Spread 3, never shown either.
    Group five{20, 195, 560, QStringLiteral("2|1|2"),
               {tag(7, landscape), tag(5, landscape), tag(2, portrait), tag(3, portrait), tag(6, landscape)}};
    Group six{700, 210, 440, QStringLiteral("3|1|2"),
              {tag(8, portrait), tag(1, landscape), tag(4, landscape), tag(5, portrait), tag(2, landscape),
               tag(7, landscape)}};
    const QString file = writeProject({{opening}, {withBox, right}, {five, six}});
    checkRoad(file, 3);
}

// A file edited by hand (handEditedAlbum). The repairs the renderer shows of
// it (an empty crop taking its cell's shape, a crop whose shape drifts from
// its frame refitted on its photo) are the same for the print of a spread
// never shown as for the print of it after it was shown, and the file keeps
// every crop as read.
TEST_F(TurnedPhotosAlbum, HandEditedCropsAreRepairedAlikeOnEveryPath)
{
    checkRoad(handEditedAlbum(), 2, false);
}

// The same road in a window of another size, and so on a canvas of another
// scale: the canvas refits the crops the print refits, to the crops the
// print gives them, so what it saves prints as the file printed at once.
class TurnedPhotosAlbumInWindow : public TurnedPhotosAlbum, public ::testing::WithParamInterface<QSize> {};

TEST_P(TurnedPhotosAlbumInWindow, HandEditedCropsAreRepairedAsPrintedWhateverTheCanvasSize)
{
    checkRoad(handEditedAlbum(), 2, false, GetParam());
}

// Canvases of about a half, three quarters and the whole of the print's size.
INSTANTIATE_TEST_SUITE_P(CanvasSizes, TurnedPhotosAlbumInWindow,
                         ::testing::Values(QSize(1000, 700), QSize(1200, 800), QSize(1600, 1000)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

// The camera files that come with Debian's goexif package (each orientation
// tag, and a camera's portrait shot), with a file whose tag is damaged.
TEST_F(TurnedPhotosAlbum, CameraFilesAndADamagedTagPrintAsShownAndSaveTheirCropsUnchanged)
{
    const QDir samples("/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples");
    if (!samples.exists(QStringLiteral("f1-exif.jpg")) || !samples.exists(QStringLiteral("has-lens-info.jpg")))
        GTEST_SKIP() << "golang-github-rwcarlsen-goexif-dev is not installed";
    // f1 to f4 are stored 40 x 80 as they stand, f5 to f8 80 x 40 on their
    // side; the lens file is stored 205 x 102 with the tag 6.
    QList<Item> tagged;
    for (int o = 1; o <= 8; ++o) {
        const QString copied = shoot.filePath(QStringLiteral("f%1-exif.jpg").arg(o));
        ASSERT_TRUE(QFile::copy(samples.filePath(QStringLiteral("f%1-exif.jpg").arg(o)), copied));
        tagged << photoItem(copied, o <= 4 ? QSize(40, 80) : QSize(80, 40), o >= 5);
    }
    const QString lens = shoot.filePath(QStringLiteral("has-lens-info.jpg"));
    ASSERT_TRUE(QFile::copy(samples.filePath(QStringLiteral("has-lens-info.jpg")), lens));

    // The tag 6 written in the wrong byte order: no orientation can be
    // read, and the photo stands as stored.
    QByteArray exif = JpegFixtures::exifBlock(6);
    const qsizetype at = exif.indexOf(QByteArray("\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00", 10));
    ASSERT_GE(at, 0);
    exif[at + 8] = 0;
    exif[at + 9] = 6;
    const QString damaged = shoot.filePath(QStringLiteral("damaged-tag.jpg"));
    ASSERT_TRUE(JpegFixtures::writeFile(damaged, JpegFixtures::withMarkers(JpegFixtures::encodeRgb(gradientPhoto(300, 200, 3)),
                                                                           exif, JpegFixtures::srgbProfileBytes())));
    Item colourBox;
    colourBox.colourBox = true;

    Group opening{60, 180, 480, QStringLiteral("1|2"), {tagged[0], tagged[5], photoItem(damaged, {300, 200}, false)}};
    Group five{20, 195, 560, QStringLiteral("2|1|2"), {tagged[0], tagged[1], tagged[2], tagged[3], tagged[4]}};
    Group six{640, 150, 540, QStringLiteral("3|1|2"),
              {tagged[5], tagged[6], tagged[7], colourBox, photoItem(lens, {205, 102}, true),
               photoItem(damaged, {300, 200}, false)}};
    const QString file = writeProject({{opening}, {five, six}});
    checkRoad(file, 2);
}

} // namespace
