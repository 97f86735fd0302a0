// An album made outside the program, zeeled through the real application
// object and main window: the project file is XML text written here, the
// photographs are small JPEG files stored turned or mirrored as cameras and
// phones store them (all eight orientation tags), some groups ask to be
// centred on spreads the editor never shows, one file cannot be read and one
// photograph is far too small for its frame. The print must hold every
// photograph upright, the centred groups centred, a placeholder for the
// unreadable file, and the run must say what it found.
#include "AlbumTestParts.h"
#include "ProgramReset.h"
#include "../imaging/JpegFixtures.h"

#include "app/AppContext.h"
#include "shell/App.h"
#include "editor/ccZeel.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "output/WindowZeelProgress.h"
#include "prefs/Preferences.h"
#include "render/DisplayFlags.h"
#include "suppliers/SupplierPreferences.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/ZSButtonPicture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QThread>
#include <QUrl>
#include <functional>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

using AlbumTestParts::albumXml;
using AlbumTestParts::writeTextFile;
using AlbumTestParts::waitFor;
using AlbumTestParts::editorAtRest;
using AlbumTestParts::waitForEditorAtRest;

constexpr int kAlbumWidth = 1200;
constexpr int kAlbumHeight = 600;
// Every photograph is 3:2 upright, so a row of them lays out in equal cells.
constexpr int kPhotoWidth = 240;
constexpr int kPhotoHeight = 160;

// Eight colours far apart; photograph i has the four colours from i on in
// its quadrants, so no turned, mirrored or swapped photograph passes for it.
const QColor kPalette[8] = {QColor(220, 30, 30),  QColor(30, 200, 40),  QColor(30, 40, 220),  QColor(230, 220, 30),
                            QColor(30, 210, 220), QColor(220, 40, 210), QColor(240, 140, 20), QColor(120, 60, 20)};

QColor quadrantColour(int photo, int quadrant)
{
    return kPalette[(photo + quadrant) % 8];
}

QImage uprightPhoto(int photo, int width = kPhotoWidth, int height = kPhotoHeight)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, width / 2, height / 2, quadrantColour(photo, 0));
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, quadrantColour(photo, 1));
    painter.fillRect(0, height / 2, width / 2, height - height / 2, quadrantColour(photo, 2));
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, quadrantColour(photo, 3));
    return picture;
}

int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// One image of a group as the file gives it: its photograph and its crop on
// the 1280 basis of the frame the file stores (the whole picture).
struct Item {
    QString path;
    double basisWidth = 1280;
    double basisHeight = std::round(1280.0 * kPhotoHeight / kPhotoWidth);
};

// A 3:2 photograph stored for the orientation tag: the tags 5 to 8 store it
// on its side, so the frame and its basis stand the other way.
Item storedFor(const QString& path, int orientation)
{
    Item item{path};
    if (orientation >= 5)
        std::swap(item.basisWidth, item.basisHeight);
    return item;
}

struct Group {
    double left = 0, top = 0, width = 0, height = 0;
    QString layout;
    bool centred = false;
    bool centredOnSpread = false;
    QList<Item> items;
};

QString groupXml(const Group& g, int index)
{
    QString xml = QStringLiteral("<zeelgroup border=\"0\" height=\"%1\" isCentered=\"%2\" isCenteredOnSpread=\"%3\" "
                                 "persistMaxPage=\"false\" persistMaxSpread=\"false\" drawMaxVert=\"false\" "
                                 "transparentMargin=\"false\" layoutCode=\"%4\" left=\"%5\" margin=\"0\" "
                                 "marginColor=\"255,255,255\" roundedCorner=\"0\" spreadIndex=\"%6\" top=\"%7\" "
                                 "UniqueId=\"group%6x%5\" width=\"%8\" strokeColor=\"0,0,0\" strokeWidth=\"0\" "
                                 "insideStrokeWidth=\"0\" overallTransparency=\"0\">")
                      .arg(g.height)
                      .arg(g.centred ? "true" : "false")
                      .arg(g.centredOnSpread ? "true" : "false")
                      .arg(g.layout)
                      .arg(g.left)
                      .arg(index)
                      .arg(g.top)
                      .arg(g.width);
    for (const Item& item : g.items)
        xml += QStringLiteral("<layer pictureCropHeight=\"%1\" pictureCropLeft=\"0\" pictureCropTop=\"0\" "
                              "pictureCropWidth=\"%2\" zoomValue=\"100\" pictureImagePath=\"%3\"/>")
                   .arg(item.basisHeight)
                   .arg(item.basisWidth)
                   .arg(item.path.toHtmlEscaped());
    return xml + QStringLiteral("</zeelgroup>");
}

class OutsideAlbum : public ::testing::Test {
protected:
    OutsideAlbum() : app(*App::instance()) {}

    void SetUp() override { app.Event_Open(); }

    void TearDown() override
    {
        resetProgram(app);
    }

    QString photo(const QString& name, int index, int orientation, int width = kPhotoWidth,
                  int height = kPhotoHeight)
    {
        const QString path = shoot.filePath(name);
        EXPECT_TRUE(JpegFixtures::writeFile(path, JpegFixtures::orientedJpeg(uprightPhoto(index, width, height),
                                                                             orientation,
                                                                             JpegFixtures::srgbProfileBytes())));
        return path;
    }

    QString writeProject(const QList<QList<Group>>& spreads)
    {
        QList<QStringList> groups;
        for (const QList<Group>& spread : spreads) {
            groups << QStringList();
            for (int g = 0; g < spread.size(); ++g)
                groups.last() << groupXml(spread[g], g);
        }
        const QString file = home.path() + QStringLiteral("/Albums/Outside.Folvane");
        EXPECT_TRUE(writeTextFile(file, albumXml(kAlbumWidth, kAlbumHeight, groups)));
        return file;
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
    QDir shoot;
};

// The cell of one photograph: every quadrant's middle shows the upright
// photograph's colour there.
void expectUprightPhoto(const QImage& print, const QRectF& cell, int photo, const std::string& what)
{
    const double fx[2] = {0.25, 0.75};
    const double fy[2] = {0.25, 0.75};
    for (int q = 0; q < 4; ++q) {
        const QPoint at(static_cast<int>(cell.left() + cell.width() * fx[q % 2]),
                        static_cast<int>(cell.top() + cell.height() * fy[q / 2]));
        const QColor seen = print.pixelColor(at);
        EXPECT_LE(distance(seen, quadrantColour(photo, q)), 40)
            << what << ", quadrant " << q << " at " << at.x() << "," << at.y() << ": " << seen.name().toStdString()
            << " instead of " << quadrantColour(photo, q).name().toStdString();
    }
}

TEST_F(OutsideAlbum, ZeelsEveryPhotoUprightCentredWithPlaceholderAndWarnings)
{
    app.prefs->setValue("useSameFolder", "true");
    app.prefs->setValue("zeelas", "spreads");
    app.prefs->setValue("zeelasFormat", "jpg");
    QDir().mkpath(home.path() + QStringLiteral("/Shoot"));
    shoot = QDir(home.path() + QStringLiteral("/Shoot"));

    // Spread 1, shown when the album opens: two groups of four, one
    // photograph for each orientation tag.
    Group first{30, 100, 540, 360, QStringLiteral("2/2"), false, false, {}};
    Group second{630, 100, 540, 360, QStringLiteral("2/2"), false, false, {}};
    for (int o = 1; o <= 8; ++o)
        (o <= 4 ? first : second).items << storedFor(photo(QStringLiteral("tag%1.jpg").arg(o), o - 1, o), o);

    // Spread 2, never shown: groups that ask to be centred on their page,
    // left where another tool put them.
    Group leftCentred{0, 0, 400, 400.0 / 3, QStringLiteral("2/0"), true, false, {}};
    leftCentred.items << storedFor(photo(QStringLiteral("phone6.jpg"), 0, 6), 6)
                      << storedFor(photo(QStringLiteral("phone8.jpg"), 1, 8), 8);
    Group rightCentred{700, 10, 270, 180, QStringLiteral("1/0"), true, false, {}};
    rightCentred.items << storedFor(photo(QStringLiteral("phone5.jpg"), 2, 5), 5);

    // Spread 3, never shown: a small photograph enlarged far beyond its
    // pixels, centred on the spread; and a file that is no JPEG at all.
    Group spreadCentred{0, 0, 450, 300, QStringLiteral("1/0"), false, true, {}};
    spreadCentred.items << storedFor(photo(QStringLiteral("small.jpg"), 3, 7, 48, 32), 7);
    const QString unreadable = shoot.filePath(QStringLiteral("unreadable.jpg"));
    ASSERT_TRUE(uprightPhoto(4, 64, 64).save(unreadable, "PNG"));
    Group placeholder{0, 0, 200, 200, QStringLiteral("1/0"), false, false, {}};
    placeholder.items << Item{unreadable, 1280, 1280};

    const QString file = writeProject({{first, second}, {leftCentred, rightCentred}, {spreadCentred, placeholder}});

    app.createMainWindow();
    QApplication::processEvents();
    WindowMain* window = app.wm;
    ASSERT_TRUE(window);
    window->OpenRecentProject(file);
    ASSERT_TRUE(window->currentProject);
    ASSERT_EQ(window->currentProject->Spreads.size(), 3);
    ccZeel* editor = window->CCZeel1();
    ASSERT_TRUE(editor->currentSpread);
    ASSERT_EQ(editor->currentSpread->Order, 0);
    // The editor's deferred reload of the shown spread, as after a pause.
    ASSERT_TRUE(waitForEditorAtRest(editor));

    emit editor->WQButtonZeel()->Action();
    ASSERT_TRUE(window->zeelATronEntireProcessList()) << answers.askedTexts().join(" | ").toStdString();
    ASSERT_TRUE(waitFor([&] { return !window->zeelATronEntireProcessList(); })) << "the run did not end";

    const QDir out(QFileInfo(file).absoluteDir().filePath(QStringLiteral("Outside Zeeled!")));
    const QStringList files = out.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files, QStringList({"Outside 01.jpg", "Outside 02.jpg", "Outside 03.jpg"}));
    QList<QImage> prints;
    for (const QString& name : files) {
        prints << QImageReader(out.filePath(name)).read();
        ASSERT_EQ(prints.last().size(), QSize(kAlbumWidth, kAlbumHeight)) << name.toStdString();
    }

    // Spread 1: each 2/2 group is two rows of two equal cells 270 x 180.
    for (int o = 1; o <= 8; ++o) {
        const Group& g = o <= 4 ? first : second;
        const int i = (o - 1) % 4;
        const QRectF cell(g.left + (i % 2) * 270, g.top + (i / 2) * 180, 270, 180);
        expectUprightPhoto(prints[0], cell, o - 1, "spread 1, orientation " + std::to_string(o));
    }

    // Spread 2: centred on their pages although never shown.
    expectUprightPhoto(prints[1], QRectF(100, (600 - 400.0 / 3) / 2, 200, 400.0 / 3), 0, "left-centred, first");
    expectUprightPhoto(prints[1], QRectF(300, (600 - 400.0 / 3) / 2, 200, 400.0 / 3), 1, "left-centred, second");
    expectUprightPhoto(prints[1], QRectF(765, 210, 270, 180), 2, "right-centred");
    EXPECT_GT(prints[1].pixelColor(50, 50).lightness(), 240) << "nothing is left where the file put the groups";

    // Spread 3: the small photograph centred on the spread, the unreadable
    // file's placeholder where the file put it.
    expectUprightPhoto(prints[2], QRectF(375, 150, 450, 300), 3, "spread-centred small photograph");
    int marked = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (prints[2].pixelColor(x, y).lightness() < 200)
                ++marked;
    EXPECT_GT(marked, 50) << "the unreadable file's cell shows the placeholder";

    // The run's warnings: the enlarged photograph and the unreadable file,
    // each once; every other photograph carries its colour profile.
    WindowZeelProgress* progress = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<WindowZeelProgress*>(widget))
            progress = w;
    ASSERT_TRUE(progress);
    const QStringList lines = progress->warningsText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter(QStringLiteral("small.jpg on Spread 3 has been scaled to 938%, this may cause pixelation")).size(), 1)
        << lines.join(" | ").toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("unreadable.jpg")).size(), 1) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines.size(), 2) << lines.join(" | ").toStdString();
}

// Photographs dropped on the canvas, the spread left by the next-spread
// arrow and shown again by the previous-spread arrow: the images now hold the
// strip's thumbnails, and every cell prints as the canvas shows it.
TEST_F(OutsideAlbum, DroppedPhotosPrintAsTheCanvasShowsThemAfterTheArrowsLeaveAndComeBack)
{
    app.prefs->setValue("useSameFolder", "true");
    app.prefs->setValue("zeelas", "spreads");
    app.prefs->setValue("zeelasFormat", "jpg");
    QDir().mkpath(home.path() + QStringLiteral("/Shoot"));
    shoot = QDir(home.path() + QStringLiteral("/Shoot"));
    for (int k = 0; k < 4; ++k)
        photo(QStringLiteral("shot%1.jpg").arg(k), k, 1, 1200, 800);
    const QString file = writeProject({{}, {}});

    app.createMainWindow();
    QApplication::processEvents();
    WindowMain* window = app.wm;
    ASSERT_TRUE(window);
    window->OpenRecentProject(file);
    ccZeel* editor = window->CCZeel1();
    ASSERT_TRUE(editor->currentSpread);
    ASSERT_TRUE(waitForEditorAtRest(editor));

    // The folder dropped on the left third of the spread.
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(shoot.absolutePath())});
        const Spread& shown = *editor->currentSpread;
        const double retina = ModuleImage::Retina > 0 ? ModuleImage::Retina : 1.0;
        const QPointF at(shown.spreadRTLeft + shown.spreadRTWidth * 0.1 / retina,
                         shown.spreadRTTop + shown.spreadRTHeight * 0.5 / retina);
        QWidget* canvas = editor->CanvasPreview();
        AlbumTestParts::dragAndDrop(canvas, at, &data);
    }
    const SpreadPtr spread = editor->currentSpread;
    ASSERT_TRUE(waitFor([&] { return spread->ZeelGroups.size() == 1 && !editor->inMouseDrop && !editor->importingImages; }));
    ASSERT_TRUE(waitForEditorAtRest(editor));

    emit editor->WQButtonIconNext()->Action();
    ASSERT_TRUE(waitFor([&] { return editor->currentSpread->Order == 1 && editorAtRest(*editor); }));
    emit editor->WQButtonIconPrevious()->Action();
    ASSERT_TRUE(waitFor([&] { return editor->currentSpread == spread && editorAtRest(*editor); }));
    const QImage canvas = editor->currentPreviewPicture.copy();
    ASSERT_FALSE(canvas.isNull());

    emit editor->WQButtonZeel()->Action();
    ASSERT_TRUE(window->zeelATronEntireProcessList()) << answers.askedTexts().join(" | ").toStdString();
    ASSERT_TRUE(waitFor([&] { return !window->zeelATronEntireProcessList(); })) << "the run did not end";
    const QDir out(QFileInfo(file).absoluteDir().filePath(QStringLiteral("Outside Zeeled!")));
    const QImage print = QImageReader(out.filePath(QStringLiteral("Outside 01.jpg"))).read();
    ASSERT_EQ(print.size(), QSize(kAlbumWidth, kAlbumHeight));

    // Each image's cell: on the canvas in its drawn pixels, in the print at
    // the same place in output pixels.
    const ZeelGroup& group = *spread->ZeelGroups[0];
    const double scale = spread->spreadRTScale;
    ASSERT_GT(scale, 0);
    ASSERT_EQ(group.baseLayer->sublayers.size(), 4);
    for (const LayerPtr& item : group.baseLayer->sublayers) {
        const QRectF onCanvas(group.runTimeLeft() + item->left, group.runTimeTop() + item->top, item->Width, item->Height);
        const QRectF inPrint(onCanvas.left() / scale, onCanvas.top() / scale, onCanvas.width() / scale,
                             onCanvas.height() / scale);
        for (double fx : {0.25, 0.75}) {
            for (double fy : {0.25, 0.75}) {
                const QColor shown = canvas.pixelColor(int(onCanvas.left() + onCanvas.width() * fx),
                                                       int(onCanvas.top() + onCanvas.height() * fy));
                const QColor printed = print.pixelColor(int(inPrint.left() + inPrint.width() * fx),
                                                        int(inPrint.top() + inPrint.height() * fy));
                EXPECT_LE(distance(shown, printed), 40)
                    << QFileInfo(item->ImagePath).fileName().toStdString() << " at " << fx << "," << fy << ": printed "
                    << printed.name().toStdString() << ", shown " << shown.name().toStdString();
            }
        }
    }
}

// A photograph cut off half way, used on two spreads: opened without a word
// (the import named it), printed grey where its data ends, and named once in
// the run's warnings.
TEST_F(OutsideAlbum, APhotoCutOffIsNamedOnceInTheRunsWarnings)
{
    app.prefs->setValue("useSameFolder", "true");
    app.prefs->setValue("zeelas", "spreads");
    app.prefs->setValue("zeelasFormat", "jpg");
    QDir().mkpath(home.path() + QStringLiteral("/Shoot"));
    shoot = QDir(home.path() + QStringLiteral("/Shoot"));
    const QByteArray whole = JpegFixtures::orientedJpeg(uprightPhoto(2, 480, 320), 1, JpegFixtures::srgbProfileBytes());
    const QString cut = shoot.filePath(QStringLiteral("cut.jpg"));
    // Cut half way through the picture's data.
    const qsizetype scan = whole.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(scan, 0);
    ASSERT_TRUE(JpegFixtures::writeFile(cut, whole.left(scan + (whole.size() - scan) / 2)));
    Group left{30, 100, 480, 320, QStringLiteral("1/0"), false, false, {}};
    left.items << Item{cut};
    const QString file = writeProject({{left}, {left}});

    app.createMainWindow();
    QApplication::processEvents();
    WindowMain* window = app.wm;
    ASSERT_TRUE(window);
    window->OpenRecentProject(file);
    ccZeel* editor = window->CCZeel1();
    ASSERT_TRUE(editor->currentSpread);
    ASSERT_TRUE(waitForEditorAtRest(editor));
    EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join(" | ").toStdString();

    emit editor->WQButtonZeel()->Action();
    ASSERT_TRUE(window->zeelATronEntireProcessList()) << answers.askedTexts().join(" | ").toStdString();
    ASSERT_TRUE(waitFor([&] { return !window->zeelATronEntireProcessList(); })) << "the run did not end";
    WindowZeelProgress* progress = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<WindowZeelProgress*>(widget))
            progress = w;
    ASSERT_TRUE(progress);
    const QStringList lines = progress->warningsText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines, QStringList{QStringLiteral("cut.jpg is damaged: part of the picture is missing.")})
        << lines.join(" | ").toStdString();
    const QDir out(QFileInfo(file).absoluteDir().filePath(QStringLiteral("Outside Zeeled!")));
    EXPECT_EQ(out.entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 2);
}

// A pipe and a device where photographs should be: each named once when the
// album opens and is shown, whatever number of pictures the editor asks of it.
TEST_F(OutsideAlbum, APipeOrADeviceAsAPhotoIsNamedOnce)
{
    QDir().mkpath(home.path() + QStringLiteral("/Shoot"));
    shoot = QDir(home.path() + QStringLiteral("/Shoot"));
    const QString pipe = shoot.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    Group left{30, 100, 480, 320, QStringLiteral("2/0"), false, false, {}};
    left.items << Item{pipe} << Item{QStringLiteral("/dev/zero")};
    const QString file = writeProject({{left}, {left}});

    app.createMainWindow();
    QApplication::processEvents();
    WindowMain* window = app.wm;
    ASSERT_TRUE(window);
    window->OpenRecentProject(file);
    ccZeel* editor = window->CCZeel1();
    ASSERT_TRUE(editor->currentSpread);
    ASSERT_TRUE(waitForEditorAtRest(editor));
    const SpreadPtr first = editor->currentSpread;
    emit editor->WQButtonIconNext()->Action();
    ASSERT_TRUE(waitFor([&] { return editor->currentSpread != first && editorAtRest(*editor); }));
    emit editor->WQButtonIconPrevious()->Action();
    ASSERT_TRUE(waitFor([&] { return editor->currentSpread == first && editorAtRest(*editor); }));
    const QStringList told = answers.askedTexts();
    EXPECT_EQ(told.filter(QStringLiteral("pipe.jpg")).size(), 1) << told.join(" | ").toStdString();
    EXPECT_EQ(told.filter(QStringLiteral("/dev/zero")).size(), 1) << told.join(" | ").toStdString();
}

} // namespace
