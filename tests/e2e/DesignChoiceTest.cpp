// A design chosen for a group, from the designs grid or by Mix It Up's design
// step, is whole when the click ends: the group stands fitted to its page
// where it is kept so, centred where it asks to be, and a Save right after
// the click writes what the canvas then shows, whether the canvas drew
// nothing and no picture was decoded before the click, drew the spread and
// its pictures at once (the cells whose pictures came last drawn in place),
// drew it only once a long drawing under way had let the window go, or the
// spread's pictures came after the click. Through the application object
// and the main window, on albums another tool wrote (one of panorama pages
// with a photo standing the other way among its group's, with that photo
// there and gone) and on one made by dropping photos, saved and opened
// again.
#include "AlbumTestParts.h"
#include "NewAlbum.h"
#include "ProgramReset.h"
#include "../imaging/JpegFixtures.h"

#include "app/GuiGiveWay.h"
#include "editor/ccZeel.h"
#include "editor/pictures/EditorPictures.h"
#include "mainwindow/MenuItemAccessors.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"
#include "prefs/Preferences.h"
#include "render/DisplayFlags.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/grid/WQGridListbox.h"

#include <QAction>
#include <QSet>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using AlbumTestParts::difference;
using AlbumTestParts::numberText;
using AlbumTestParts::waitFor;
using AlbumTestParts::waitForEditorAtRest;

// Pages higher than wide: a tall design fitted by its size class alone is
// wider than its page, and only the fit to the page brings it back.
constexpr int kAlbumWidth = 1000;
constexpr int kAlbumHeight = 700;
// Panorama pages: a design of the group's one upright photo beside the
// others is as high as the album before it is laid out.
constexpr int kPanoramaWidth = 2400;
constexpr int kPanoramaHeight = 600;

enum class Album {
    Written,      // by another tool, on pages higher than wide
    Panorama,     // by another tool, on panorama pages
    PanoramaAway, // the same, two photos stored on their side gone, one in each group of several
    Dropped,      // made in the program by dropping photos
};

constexpr Album kAlbums[] = {Album::Written, Album::Panorama, Album::PanoramaAway, Album::Dropped};

const char* nameOf(Album album)
{
    switch (album) {
    case Album::Written:
        return "written";
    case Album::Panorama:
        return "panorama";
    case Album::PanoramaAway:
        return "panorama, photos away";
    case Album::Dropped:
        return "dropped";
    }
    return "";
}

// When the canvas draws the command's change.
enum class Drawing {
    HeldBack,         // nothing drawn and no picture decoded from the opening until the click has ended
    AtOnce,           // the spread drawn with its pictures, those that came last drawn into their cells, before the click
    BeforePictures,   // the spread just shown, its pictures still to come
    AfterLongDrawing, // the click answered while a long drawing lets the window go: drawn once it ends
};

constexpr Drawing kDrawings[] = {Drawing::HeldBack, Drawing::AtOnce, Drawing::BeforePictures,
                                 Drawing::AfterLongDrawing};

const char* nameOf(Drawing drawing)
{
    switch (drawing) {
    case Drawing::HeldBack:
        return "held back";
    case Drawing::AtOnce:
        return "drawn at once";
    case Drawing::BeforePictures:
        return "before the pictures";
    case Drawing::AfterLongDrawing:
        return "drawn after a long drawing";
    }
    return "";
}

class DesignChoice : public ::testing::Test {
protected:
    DesignChoice() : app(*App::instance()) {}

    void SetUp() override
    {
        app.Event_Open();
        app.createMainWindow();
        ASSERT_TRUE(waitFor([this] { return app.wm && app.wm->startupDone(); }));
        app.wm->resize(1600, 1000);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        ModuleImage::DrawPreviewOn = true;
        GuiGiveWay::setTiming(GuiGiveWay::kFirstAfterMs, GuiGiveWay::kEveryMs);
        resetProgram(app);
    }

    WindowMain& window() const { return *app.wm; }
    ccZeel& editor() const { return *app.wm->CCZeel1(); }
    FolvaneProject& album() const { return *app.wm->currentProject; }
    QByteArray bytes() const { return album().documentBytes(false); }

    QString photo(QSize upright, int orientation)
    {
        const QString path = home.path() + QStringLiteral("/Shoot/photo%1.jpg").arg(++photos);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(JpegFixtures::writeFile(
            path, JpegFixtures::orientedJpeg(AlbumTestParts::gradientPhoto(upright.width(), upright.height(), photos),
                                             orientation)));
        return path;
    }

    // A layer of the photo, its crop 4:3 on the upright photo.
    QString layerOf(QSize upright, int orientation)
    {
        return AlbumTestParts::layerXml(photo(upright, orientation), upright, orientation);
    }

    static QString groupXml(int index, double left, double top, double width, double height, const QString& layout,
                            const QString& flags, const QString& layers)
    {
        return AlbumTestParts::groupXml(index, QStringLiteral("g%1").arg(index), QRectF(left, top, width, height),
                                        layout, flags, layers);
    }

    QString write(Album album)
    {
        switch (album) {
        case Album::Written:
            return writeByAnotherTool();
        case Album::Panorama:
            return writePanorama(false);
        case Album::PanoramaAway:
            return writePanorama(true);
        case Album::Dropped:
            return writeByDropping();
        }
        return QString();
    }

    // As another tool writes it: on the first spread a group centred on the
    // spread and one kept to its page, on the second a plain group of four.
    QString writeByAnotherTool()
    {
        const QSize landscape(900, 600);
        const QSize portrait(600, 900);
        const QString onSpread = groupXml(
            0, 210, 220, 580, 260, QStringLiteral("1|2"),
            QStringLiteral("isCentered=\"false\" isCenteredOnSpread=\"true\" persistMaxPage=\"false\" "
                           "persistMaxSpread=\"false\""),
            layerOf(landscape, 1) + layerOf(portrait, 6) + layerOf(landscape, 3));
        const QString keptToPage = groupXml(
            1, 500, 200, 500, 300, QStringLiteral("1|2"),
            QStringLiteral("isCentered=\"true\" isCenteredOnSpread=\"false\" persistMaxPage=\"true\" "
                           "persistMaxSpread=\"false\""),
            layerOf(portrait, 8) + layerOf(landscape, 1) + layerOf(landscape, 6));
        const QString plain = groupXml(
            0, 60, 60, 400, 380, QStringLiteral("2|2"),
            QStringLiteral("isCentered=\"false\" isCenteredOnSpread=\"false\" persistMaxPage=\"false\" "
                           "persistMaxSpread=\"false\""),
            layerOf(landscape, 1) + layerOf(portrait, 1) + layerOf(landscape, 8) + layerOf(portrait, 6));
        const QString file = home.path() + QStringLiteral("/Albums/Written.Folvane");
        EXPECT_TRUE(AlbumTestParts::writeTextFile(
            file, AlbumTestParts::albumXml(kAlbumWidth, kAlbumHeight, {{onSpread, keptToPage}, {plain}})));
        return file;
    }

    // As another tool writes it, on panorama pages: on the first spread a
    // row of photos standing across with one upright among them, stored on
    // its side, and a group kept to its page of one standing across beside
    // an upright one; on the second a plain group of three whose upright
    // photo is stored on its side. `away`: the upright photos stored on
    // their side gone from both groups of several photos, laid out at the
    // shapes their groups as stored give them.
    QString writePanorama(bool away)
    {
        const QSize landscape(900, 600);
        const QSize portrait(600, 900);
        QStringList gone;
        const auto goneLayer = [&](QSize upright, int orientation) {
            gone << photo(upright, orientation);
            return AlbumTestParts::layerXml(gone.last(), upright, orientation);
        };
        const QString row = groupXml(
            0, 120, 100, 900, 240, QStringLiteral("4"),
            QStringLiteral("isCentered=\"true\" isCenteredOnSpread=\"false\" persistMaxPage=\"false\" "
                           "persistMaxSpread=\"false\""),
            layerOf(landscape, 1) + layerOf(landscape, 3) + goneLayer(portrait, 6) + layerOf(landscape, 1));
        const QString keptToPage = groupXml(
            1, 1500, 100, 600, 300, QStringLiteral("2"),
            QStringLiteral("isCentered=\"true\" isCenteredOnSpread=\"false\" persistMaxPage=\"true\" "
                           "persistMaxSpread=\"false\""),
            layerOf(landscape, 1) + layerOf(portrait, 8));
        const QString plain = groupXml(
            0, 300, 80, 700, 420, QStringLiteral("1|2"),
            QStringLiteral("isCentered=\"false\" isCenteredOnSpread=\"false\" persistMaxPage=\"false\" "
                           "persistMaxSpread=\"false\""),
            goneLayer(portrait, 6) + layerOf(landscape, 1) + layerOf(landscape, 1));
        const QString file = home.path() + (away ? QStringLiteral("/Albums/Panorama away.Folvane")
                                                 : QStringLiteral("/Albums/Panorama.Folvane"));
        EXPECT_TRUE(AlbumTestParts::writeTextFile(
            file, AlbumTestParts::albumXml(kPanoramaWidth, kPanoramaHeight, {{row, keptToPage}, {plain}})));
        if (away)
            for (const QString& path : gone)
                EXPECT_TRUE(QFile::remove(path)) << path.toStdString();
        return file;
    }

    // Made in the program: sample photos dropped on the left page of the
    // first spread and on the second spread's middle, saved.
    QString writeByDropping()
    {
        NewAlbum::Request request;
        request.projectFile = home.path() + QStringLiteral("/Albums/Dropped.Folvane");
        request.spreadSize = QSize(kAlbumWidth, kAlbumHeight);
        request.dpi = 100;
        request.spreads = 2;
        QString error;
        EXPECT_TRUE(NewAlbum::writeAlbum(request, error)) << error.toStdString();
        const QString shoot = home.path() + QStringLiteral("/Samples");
        EXPECT_EQ(NewAlbum::writeSamplePhotos(shoot, 5, error, 240).size(), 5) << error.toStdString();
        open(request.projectFile);
        for (const auto& [spread, x] : {std::pair{0, 0.1}, std::pair{1, 0.5}}) {
            editor().loadFolvaneProjectCurrentSpread(spread, true);
            EXPECT_TRUE(waitForEditorAtRest(&editor()));
            drop(shoot, x);
            EXPECT_TRUE(waitFor([&] { return !editor().currentSpread->ZeelGroups.isEmpty() && !editor().inMouseDrop; }));
            EXPECT_TRUE(waitForEditorAtRest(&editor()));
        }
        EXPECT_EQ(window().SaveProjectShared(), SaveResult::Saved);
        return request.projectFile;
    }

    void drop(const QString& folder, double xFraction)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(folder)});
        const Spread& spread = *editor().currentSpread;
        const double retina = ModuleImage::Retina > 0 ? ModuleImage::Retina : 1.0;
        const QPoint at(int(spread.spreadRTLeft + spread.spreadRTWidth * xFraction / retina),
                        int(spread.spreadRTTop + spread.spreadRTHeight * 0.5 / retina));
        QWidget* canvas = editor().CanvasPreview();
        AlbumTestParts::dragAndDrop(canvas, at, &data);
    }

    // Opens the file; with `atRest`, once its pictures have come.
    void open(const QString& file, bool atRest = true)
    {
        if (app.wm->currentProject && album().hasUnsavedChanges())
            answers.pushButton(1); // Don't Save
        ASSERT_TRUE(AlbumTestParts::openAlbum(window(), file));
        if (atRest)
            ASSERT_TRUE(waitForEditorAtRest(&editor()));
    }

    // The album opened and the group made current on its spread, shown as
    // `drawing` has it. Held back, the canvas draws nothing until the click
    // has ended, and no event comes between the opening and the click to
    // bring a picture decoded meanwhile.
    ZeelGroupPtr showGroup(const QString& file, int spread, int group, Drawing drawing)
    {
        const bool waits = drawing == Drawing::AtOnce || drawing == Drawing::AfterLongDrawing;
        if (drawing == Drawing::HeldBack)
            ModuleImage::DrawPreviewOn = false;
        open(file, waits);
        editor().loadFolvaneProjectCurrentSpread(spread, true);
        if (waits)
            EXPECT_TRUE(waitForEditorAtRest(&editor()));
        if (drawing == Drawing::AtOnce) {
            // The spread's pictures decoded again: the canvas draws each
            // into its cell as it comes, the spread drawn whole before.
            editor().pictures().reloadShown();
            EXPECT_TRUE(waitForEditorAtRest(&editor()));
        }
        const QList<ZeelGroupPtr>& groups = editor().currentSpread->ZeelGroups;
        if (group >= groups.size())
            return nullptr;
        for (const ZeelGroupPtr& g : groups)
            g->selected = false;
        editor().setCurrentZeelGroup(group, true, true, -1.0);
        groups.at(group)->selected = true;
        return groups.at(group);
    }

    // Runs the click as `drawing` has the canvas draw it; the bytes a Save
    // would write right after it.
    QByteArray click(const std::function<void()>& make, Drawing drawing)
    {
        QByteArray right;
        if (drawing != Drawing::AfterLongDrawing) {
            make();
            right = bytes();
            ModuleImage::DrawPreviewOn = true;
            return right;
        }
        // A long drawing lets the window answer at every look: the click is
        // answered in its midst, and the canvas draws it once that ends.
        GuiGiveWay::setTiming(0, 0);
        bool answered = false;
        GuiGiveWay::run(
            [&] {
                if (std::exchange(answered, true))
                    return;
                make();
                right = bytes();
            },
            [&] {
                // The long loops look at the clock every so many steps.
                for (int step = 0; step < 1000 && !answered; ++step)
                    GuiGiveWay::now();
            });
        GuiGiveWay::setTiming(GuiGiveWay::kFirstAfterMs, GuiGiveWay::kEveryMs);
        EXPECT_TRUE(answered);
        return right;
    }

    // What paging through every spread, once the click's drawing and
    // pictures have come, leaves of the album.
    QByteArray afterPaging()
    {
        EXPECT_TRUE(waitForEditorAtRest(&editor()));
        for (qsizetype s = 0; s < album().Spreads.size(); ++s) {
            editor().loadFolvaneProjectCurrentSpread(s, true);
            EXPECT_TRUE(waitForEditorAtRest(&editor()));
        }
        return bytes();
    }

    // Every group of several photos, as (spread, group).
    QList<std::pair<int, int>> groupsOfSeveral() const
    {
        QList<std::pair<int, int>> groups;
        for (int s = 0; s < int(album().Spreads.size()); ++s)
            for (int g = 0; g < int(album().Spreads.at(s)->ZeelGroups.size()); ++g)
                if (album().Spreads.at(s)->ZeelGroups.at(g)->itemCount() > 1)
                    groups.append({s, g});
        return groups;
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
    int photos = 0;
};

// Every design of each group, chosen from the grid, gives one result for one
// click, however the canvas comes to draw it; a Save right after the click
// writes that result, and paging afterwards changes nothing.
TEST_F(DesignChoice, AGridDesignIsWholeWhenTheClickEnds)
{
    for (const Album source : kAlbums) {
        const QString file = write(source);
        ASSERT_NO_FATAL_FAILURE(open(file));
        const QList<std::pair<int, int>> groups = groupsOfSeveral();
        ASSERT_GE(groups.size(), source == Album::Dropped ? 2 : 3);
        for (const auto& [spread, group] : groups) {
            // The first design and the last. The grid lists the same designs
            // however the spread is drawn: it is counted on the group just
            // shown, without waiting for its pictures.
            showGroup(file, spread, group, Drawing::BeforePictures);
            int designs = 0;
            for (const WQGridListbox* grid = editor().WQGridListboxDesigns(); designs < grid->ListCount(); ++designs)
                if (const WQCellRef cell = grid->CellTag(designs, 0);
                    !cell || cell->layoutString.compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0)
                    break;
            ASSERT_GE(designs, 2);
            for (const int row : QSet<int>{0, designs - 1}) {
                SCOPED_TRACE(std::string(nameOf(source)) + ", spread " + std::to_string(spread) + ", group "
                             + std::to_string(group) + ", row " + std::to_string(row));
                std::optional<QByteArray> first;
                for (const Drawing drawing : kDrawings) {
                    SCOPED_TRACE(nameOf(drawing));
                    const ZeelGroupPtr current = showGroup(file, spread, group, drawing);
                    ASSERT_TRUE(current);
                    WQGridListbox* grid = editor().WQGridListboxDesigns();
                    const WQCellRef cell = grid->CellTag(row, 0);
                    ASSERT_TRUE(cell);
                    const QByteArray saved = click(
                        [&] {
                            grid->DeselectAllSILENT();
                            grid->SelectCell(row, 0, true);
                        },
                        drawing);
                    EXPECT_EQ(current->LayoutCode, cell->layoutString);
                    EXPECT_EQ(difference(afterPaging(), saved), std::string()) << "the click's result changed later";
                    if (!first)
                        first = saved;
                    EXPECT_EQ(difference(saved, *first), std::string()) << "another result for the same click";
                }
            }
        }
    }
}

// Mix It Up's design step steps a group to its next design through the same
// grid: one result for one press, whenever the canvas draws it.
TEST_F(DesignChoice, MixItUpsDesignStepIsWholeWhenThePressEnds)
{
    app.prefs->setValue("mixitup", "New ( cycle possible designs )");
    for (const Album source : kAlbums) {
        const QString file = write(source);
        ASSERT_NO_FATAL_FAILURE(open(file));
        for (const auto& [spread, group] : groupsOfSeveral()) {
            SCOPED_TRACE(std::string(nameOf(source)) + ", spread " + std::to_string(spread) + ", group "
                         + std::to_string(group));
            std::optional<QByteArray> first;
            for (const Drawing drawing : kDrawings) {
                SCOPED_TRACE(nameOf(drawing));
                const ZeelGroupPtr current = showGroup(file, spread, group, drawing);
                ASSERT_TRUE(current);
                const QString before = current->LayoutCode;
                const QByteArray saved = click([&] { window().ArrangeMixItUp()->trigger(); }, drawing);
                EXPECT_NE(current->LayoutCode, before) << "the press stepped to another design";
                EXPECT_EQ(difference(afterPaging(), saved), std::string()) << "the press's result changed later";
                if (!first)
                    first = saved;
                EXPECT_EQ(difference(saved, *first), std::string()) << "another result for the same press";
            }
        }
    }
}

} // namespace
