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
#include "AlbumTestParts.h"
#include "ProgramReset.h"
#include "../imaging/JpegFixtures.h"

#include "app/AppContext.h"
#include "editor/ccZeel.h"
#include "mainwindow/MenuItemAccessors.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "output/WindowZeelProgress.h"
#include "prefs/Preferences.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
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

enum class State { Present, Gone, ZeroLength, HeaderOnly, CutBeforeScan };

struct Item {
    QString path;
    QSize size;          // the photo's pixels (upright, no orientation tag)
    State broken = State::Present; // what it is while the album lacks files
    bool noHeight = false;         // the file gives no "pictureCropHeight"
    bool colourBox = false;
};

struct Group {
    double left = 0, top = 0, width = 0;
    QString layout;
    QList<Item> items;
};

// The group's height when its columns (counts joined by "|") stand side by
// side, each as high as the group, every item at its crop's shape: 4:3, or
// the whole photo for the crop without height (that is what it stands for).
double heightOf(const Group& g)
{
    double widthPerHeight = 0;
    qsizetype next = 0;
    for (const QString& count : g.layout.split(QLatin1Char('|'))) {
        double heightPerWidth = 0;
        for (int i = 0; i < count.toInt(); ++i, ++next) {
            const Item& item = g.items[next];
            const double aspect = item.noHeight ? double(item.size.width()) / item.size.height() : kCropAspect;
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
    const QSizeF basis = basisOf(item.size);
    const QRectF crop = cropFractions(item.size);
    const QString height = item.noHeight ? QString()
                                         : QStringLiteral("pictureCropHeight=\"%1\" ")
                                               .arg(numberText(crop.height() * basis.height()));
    return QStringLiteral("<layer %1pictureCropLeft=\"%2\" pictureCropTop=\"%3\" pictureCropWidth=\"%4\" "
                          "zoomValue=\"60\" pictureImagePath=\"%5\"/>")
        .arg(height, numberText(crop.left() * basis.width()), numberText(crop.top() * basis.height()),
             numberText(crop.width() * basis.width()), item.path.toHtmlEscaped());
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

// Every attribute of every layer, in the file's order: "name=value".
QList<QStringList> layerAttributes(const QString& file);

std::string joined(const QList<QStringList>& layers)
{
    QStringList lines;
    for (const QStringList& layer : layers)
        lines << layer.join(QLatin1Char(' '));
    return lines.join(QLatin1Char('\n')).toStdString();
}

QList<QStringList> layerAttributes(const QString& file)
{
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    QDomDocument document;
    EXPECT_TRUE(document.setContent(&in));
    QList<QStringList> layers;
    const QDomNodeList nodes = document.elementsByTagName(QStringLiteral("layer"));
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

    Item photo(QSize size, State broken = State::Present)
    {
        const QString name = QStringLiteral("photo%1.jpg").arg(number);
        const QByteArray bytes =
            JpegFixtures::orientedJpeg(gradientPhoto(size.width(), size.height(), number), 1,
                                       JpegFixtures::srgbProfileBytes());
        ++number;
        EXPECT_TRUE(JpegFixtures::writeFile(shoot.filePath(name), bytes));
        EXPECT_TRUE(JpegFixtures::writeFile(kept.filePath(name), bytes));
        // A copy for the album with all its files, whose reads leave nothing
        // the program learns about the files of the album that lacks some.
        EXPECT_TRUE(JpegFixtures::writeFile(home.path() + QStringLiteral("/Whole/") + name, bytes));
        return Item{shoot.filePath(name), size, broken};
    }

    // Puts each file of the album in the state it has while files lack.
    void breakFiles(const QList<QList<Group>>& spreads)
    {
        for (const QList<Group>& groups : spreads)
            for (const Group& g : groups)
                for (const Item& item : g.items) {
                    if (item.colourBox || item.broken == State::Present)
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
                    case State::Present: break;
                    }
                    ASSERT_GT(bytes.size() + (item.broken == State::ZeroLength ? 1 : 0), 0);
                    ASSERT_TRUE(JpegFixtures::writeFile(item.path, bytes));
                }
    }

    void restoreFiles()
    {
        for (const QString& name : kept.entryList(QDir::Files)) {
            QFile::remove(shoot.filePath(name));
            ASSERT_TRUE(QFile::copy(kept.filePath(name), shoot.filePath(name)));
        }
    }

    // The album's project file; its photos in `folder` of the home.
    QString writeProject(const QList<QList<Group>>& spreads, const QString& name,
                         const QString& folder = QStringLiteral("Shoot"))
    {
        // The album's image strip lists every photo, as the program writes it.
        QString images;
        for (const QList<Group>& groups : spreads)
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

    QList<QImage> zeel(const QString& file, const QString& keptAs)
    {
        const QString keptFolder = zeelAndKeep(*app.wm, file, keptAs, answers);
        // The run's warnings; its window goes, so the next run's is the one
        // read next.
        lastWarnings.clear();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<WindowZeelProgress*>(widget)) {
                if (progress->isVisible())
                    lastWarnings = progress->warningsText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                progress->close();
            }
        return printsIn(keptFolder, QSize(kAlbumWidth, kAlbumHeight));
    }

    // The warnings of the last run.
    QStringList runWarnings() const { return lastWarnings; }

    Shown showCurrent()
    {
        ccZeel* editor = app.wm->CCZeel1();
        EXPECT_TRUE(waitFor([editor] { return !editor->TimerFuzzyLoad()->isActive() && editor->picturesSettled(); }, 20000));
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
            EXPECT_TRUE(waitFor([&] { return editor->currentSpread->Order == s; }, 5000));
            shown << showCurrent();
        }
        return shown;
    }

    void saveAs(const QString& copy)
    {
        answers.pushFile(copy);
        app.wm->SaveAsProject()->trigger();
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(copy); }, 10000)) << answers.askedTexts().join(" | ").toStdString();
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
                // picture, at the same share of the cell on both.
                const double printedInk = double(inkIn(print, printedParts[4])) / (printedParts[4].width() * printedParts[4].height());
                const double shownInk = double(inkIn(canvas.canvas, shownParts[4])) / (shownParts[4].width() * shownParts[4].height());
                EXPECT_GT(printedInk, 0.02) << "the print's missing cell shows no missing-file picture";
                EXPECT_GT(shownInk, 0.02) << "the canvas's missing cell shows no missing-file picture";
                EXPECT_GT(meanOf(print, printedParts[0]).lightness(), 240) << "the missing-file picture is white";
            }
        }
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
    QDir shoot;
    QDir kept;
    int number = 0;
    QStringList lastWarnings;
    QStringList names; // files that are whole while the album lacks files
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

        // Every layer attribute as read; the zoom of a photo shown and the
        // crop the file left without height are worked out once, then kept.
        const QList<QStringList> written = layerAttributes(saved);
        ASSERT_EQ(written.size(), read.size());
        for (qsizetype i = 0; i < read.size(); ++i) {
            const QString path = read[i].filter(QStringLiteral("pictureImagePath=")).value(0);
            const bool readable = !lacking.contains(QFileInfo(path.section(QLatin1Char('='), 1)).fileName());
            const bool repaired = readable && path.endsWith(QFileInfo(noHeight.path).fileName());
            for (const QString& attribute : read[i]) {
                const QString name = attribute.section(QLatin1Char('='), 0, 0);
                if ((readable && name == QLatin1String("zoomValue")) || repaired)
                    continue;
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

} // namespace
