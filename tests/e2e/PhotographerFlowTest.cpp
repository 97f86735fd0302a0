// The whole path a photographer takes, through the real application object
// and main window: make an album with folvane-new-album's writer, open it,
// drop a folder of photographs on the canvas, save, zeel, and find the
// print files; and a damaged project named on the command line.
#include "support/Patience.h"
#include "AlbumTestParts.h"
#include "ProgramReset.h"
#include "NewAlbum.h"
#include "../imaging/JpegFixtures.h"

#include "app/AppContext.h"
#include "albums/CCBaseCamp.h"
#include "albums/CCMyAlbums.h"
#include "albums/CCCustomAlbum.h"
#include "albums/CCPresetAlbum.h"
#include "albums/WindowResizeAlbum.h"
#include "albums/PaintedCanvas.h"
#include "albums/CCNewProject.h"
#include "shell/App.h"
#include "editor/ccZeel.h"
#include "editor/spreads/CCSpreadSelector.h"
#include "editor/spreads/SpreadThumbnailQueue.h"
#include "imaging/ModuleImage.h"
#include "imaging/pipeline/JpegEncoder.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"
#include "output/WindowZeelProgress.h"
#include "output/ZeelDriver.h"
#include "output/preview/PreviewCanvas.h"
#include "output/preview/WindowPreview.h"
#include "widgets/ZSRadioBox.h"
#include "widgets/controls/VQCheckBox.h"
#include "prefs/Preferences.h"
#include "prefs/ui/WindowSettings.h"
#include "prefs/ui/ccPreferences.h"
#include "render/DisplayFlags.h"
#include "suppliers/SupplierPreferences.h"
#include "support/DropsHandled.h"
#include "support/PhotographBox.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/MenuPopUp.h"
#include "widgets/WQListbox.h"
#include "widgets/ZSLabelLightSmall.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/DesktopOpen.h"
#include "gallery/GalleryUploadRun.h"
#include "gallery/ui/CCGalleryChoices.h"
#include "gallery/ui/CCGalleryOther.h"
#include "gallery/ui/WindowGallery.h"
#include "../imaging/JpegFixtures.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QMenu>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

using AlbumTestParts::waitFor;

constexpr int kSpreadWidth = 1200;
constexpr int kSpreadHeight = 600;

// FOLVANE_SCREENSHOTS=<folder>: the walk keeps what the photographer sees at
// a few moments as "<name>.png" in that folder (the user guide's pictures).
// Without it nothing is drawn or written and the walk checks what it always
// checks.
bool screenshotsWanted() { return !qEnvironmentVariableIsEmpty("FOLVANE_SCREENSHOTS"); }

void saveScreenshot(QWidget* window, const QString& name)
{
    if (!screenshotsWanted())
        return;
    ASSERT_TRUE(window) << name.toStdString();
    const QDir folder(qEnvironmentVariable("FOLVANE_SCREENSHOTS"));
    ASSERT_TRUE(QDir().mkpath(folder.path())) << folder.path().toStdString();
    // Pictures decoded on worker threads and timers' redraws land first.
    waitFor([] { return false; }, 300);
    const QString file = folder.filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
}

class PhotographerFlow : public ::testing::Test {
protected:
    PhotographerFlow() : app(*App::instance()) {}

    void SetUp() override { app.Event_Open(); }

    void TearDown() override
    {
        resetProgram(app);
        app.openByDoubleClick = false;
        app.doubleclickFolderItem.clear();
    }

    QString writeAlbum(const QString& name)
    {
        NewAlbum::Request request;
        request.projectFile = home.path() + QStringLiteral("/Albums/") + name + QStringLiteral(".Folvane");
        request.spreadSize = QSize(kSpreadWidth, kSpreadHeight);
        request.dpi = 100;
        request.spreads = 2;
        QString error;
        EXPECT_TRUE(NewAlbum::writeAlbum(request, error)) << error.toStdString();
        return request.projectFile;
    }

    // As the program starts: the main window opens and runs its start-up.
    WindowMain* openMainWindow()
    {
        app.createMainWindow();
        EXPECT_TRUE(waitFor([this] { return app.wm && app.wm->startupDone(); }));
        return app.wm;
    }

    // A drag of local files entering the canvas at a canvas point, moving
    // and dropping there, as the platform delivers it; answers the zone the
    // canvas named while the drag was over it.
    QString dropFiles(ccZeel& editor, const QStringList& files, QPointF at)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        QWidget* canvas = editor.CanvasPreview();
        const QPoint point = at.toPoint();
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &enter);
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        EXPECT_TRUE(move.isAccepted());
        const QString zone = editor.currentSpread->dropZone;
        QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &dropEvent);
        EXPECT_TRUE(waitForDropsHandled());
        return zone;
    }

    // The canvas point at a fraction of the drawn spread picture.
    static QPointF onSpread(const ccZeel& editor, double xFraction, double yFraction)
    {
        const Spread& spread = *editor.currentSpread;
        const double retina = ModuleImage::Retina > 0 ? ModuleImage::Retina : 1.0;
        return QPointF(spread.spreadRTLeft + spread.spreadRTWidth * xFraction / retina,
                       spread.spreadRTTop + spread.spreadRTHeight * yFraction / retina);
    }

    static bool nearWhite(QColor c) { return c.red() > 235 && c.green() > 235 && c.blue() > 235; }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
};

TEST_F(PhotographerFlow, ANewUserStartsOnTheHomeScreenOpensAnAlbumFromTheListAndReturnsHome)
{
    // A first start: nothing is recent, the new-album panel stands in the list's place.
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->ccState, QStringLiteral("ZuvoDivi"));
    CCBaseCamp* home = window->CCBaseCamp1();
    ASSERT_TRUE(home->isVisible());
    EXPECT_TRUE(home->CCNewProject1()->isVisible());
    EXPECT_FALSE(window->CCZeel1()->isVisible());
    EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join(" | ").toStdString();
    emit home->CCNewProject1()->GoToMyAlbums();
    EXPECT_TRUE(home->CCMyAlbums1()->isVisible());
    EXPECT_EQ(home->CCMyAlbums1()->ListboxMyAlbums()->count(), 0);

    // An album made elsewhere and opened once is listed at the next visit home.
    const QString file = writeAlbum(QStringLiteral("Wedding"));
    app.prefs->AddRecentProject(file);
    window->ccState = QStringLiteral("ZuvoDivi");
    window->SetCurrentContainerControl();
    CCMyAlbums* albums = home->CCMyAlbums1();
    ASSERT_EQ(albums->ListboxMyAlbums()->count(), 1);
    EXPECT_EQ(albums->ListboxMyAlbums()->item(0)->text(), QStringLiteral("Wedding"));
    ASSERT_TRUE(waitFor([albums] { return !albums->albumsPending(); }));
    // The card's details come once their look beside the window answers.
    EXPECT_TRUE(waitFor([albums] { return !albums->ZSLabelLightSpreadCount()->text().isEmpty(); }));

    emit albums->ZSButtonPicture1()->Action();
    // Whether the file opens is looked at beside the window first.
    ASSERT_TRUE(waitFor([window] { return window->currentProject != nullptr; }));
    EXPECT_EQ(window->currentProject->Name, QStringLiteral("Wedding"));
    EXPECT_EQ(window->ccState, QStringLiteral("Folvane"));
    EXPECT_TRUE(window->CCZeel1()->isVisible());
    EXPECT_FALSE(home->isVisible());

    window->CloseProject()->trigger();
    EXPECT_FALSE(window->currentProject);
    EXPECT_TRUE(home->isVisible());
    EXPECT_TRUE(albums->isVisible());
    EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join(" | ").toStdString();
}

TEST_F(PhotographerFlow, DropsAFolderOnBothPagesSavesAndZeelsThePrintFiles)
{
    app.prefs->setValue("useSameFolder", "true");
    app.prefs->setValue("zeelas", "spreads");
    const QString file = writeAlbum(QStringLiteral("Wedding"));
    QString error;
    const QString shoot = home.path() + QStringLiteral("/Shoot");
    // Photos of a camera's size for the pictures, so none shows as too small.
    const int longEdge = screenshotsWanted() ? 1600 : 96;
    ASSERT_EQ(NewAlbum::writeSamplePhotos(shoot, 6, error, longEdge).size(), 6) << error.toStdString();

    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    window->OpenRecentProject(file);
    ASSERT_TRUE(window->currentProject);
    ASSERT_EQ(window->currentProject->Spreads.size(), 2);
    ccZeel* editor = window->CCZeel1();
    ASSERT_TRUE(editor->isVisible());
    ASSERT_TRUE(editor->currentSpread);
    const SpreadPtr spread = editor->currentSpread;

    // The folder on the left third, then on the right third of the spread.
    EXPECT_EQ(dropFiles(*editor, {shoot}, onSpread(*editor, 0.1, 0.5)), QStringLiteral("west coast"));
    ASSERT_TRUE(waitFor([&] { return spread->ZeelGroups.size() == 1 && !editor->inMouseDrop; }));
    EXPECT_EQ(dropFiles(*editor, {shoot}, onSpread(*editor, 0.9, 0.5)), QStringLiteral("east coast"));
    ASSERT_TRUE(waitFor([&] { return spread->ZeelGroups.size() == 2 && !editor->inMouseDrop; }));
    EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join(" | ").toStdString();

    const ZeelGroup& west = *spread->ZeelGroups.at(0);
    const ZeelGroup& east = *spread->ZeelGroups.at(1);
    for (const ZeelGroup* group : {&west, &east}) {
        ASSERT_TRUE(group->baseLayer);
        EXPECT_EQ(group->baseLayer->sublayers.size(), 6);
        EXPECT_GT(group->width(), 0);
        EXPECT_GT(group->height(), 0);
        EXPECT_LE(group->width(), kSpreadWidth / 2.0);
        EXPECT_LE(group->top + group->height(), kSpreadHeight + 0.5);
    }
    EXPECT_GE(west.left, 0);
    EXPECT_LE(west.left + west.width(), kSpreadWidth / 2.0 + 0.5) << "on the left page";
    EXPECT_GE(east.left, kSpreadWidth / 2.0) << "on the right page";
    EXPECT_LE(east.left + east.width(), kSpreadWidth + 0.5);
    // The strip's import of the dropped files ends before the save.
    ASSERT_TRUE(waitFor([&] { return !editor->importingImages; }));
    saveScreenshot(window, QStringLiteral("editor"));

    // Saving writes both groups and the album's images into the project file.
    window->SaveProjectShared();
    EXPECT_TRUE(window->currentProject->changes.wasSavedNSynched);
    {
        const FolvaneProject reread(file, true);
        EXPECT_TRUE(reread.lastReadError.isEmpty()) << reread.lastReadError.toStdString();
        ASSERT_EQ(reread.Spreads.size(), 2);
        EXPECT_EQ(reread.Spreads.at(0)->ZeelGroups.size(), 2);
        EXPECT_EQ(reread.Images.size(), 6) << "each photograph once";
    }

    emit editor->WQButtonZeel()->Action();
    ASSERT_TRUE(window->zeelATronEntireProcessList()) << answers.askedTexts().join(" | ").toStdString();
    ASSERT_TRUE(waitFor([&] { return !window->zeelATronEntireProcessList(); })) << "the run did not end";
    if (screenshotsWanted()) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<WindowZeelProgress*>(w); progress && progress->isVisible())
                saveScreenshot(progress, QStringLiteral("zeel"));
    }

    const QDir out(QFileInfo(file).absoluteDir().filePath(QStringLiteral("Wedding Zeeled!")));
    const QStringList files = out.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(", ").toStdString();
    int withPhotographs = 0;
    for (const QString& name : files) {
        QImageReader reader(out.filePath(name));
        EXPECT_EQ(reader.size(), QSize(kSpreadWidth, kSpreadHeight)) << name.toStdString();
        const QImage printed = reader.read();
        ASSERT_FALSE(printed.isNull()) << name.toStdString();
        const auto centre = [&](const ZeelGroup& g) {
            return printed.pixelColor(static_cast<int>(g.left + g.width() / 2), static_cast<int>(g.top + g.height() / 2));
        };
        if (!nearWhite(centre(west)) && !nearWhite(centre(east)))
            ++withPhotographs;
        else
            EXPECT_TRUE(nearWhite(printed.pixelColor(printed.width() / 4, printed.height() / 2))) << name.toStdString();
    }
    EXPECT_EQ(withPhotographs, 1) << "the first spread carries both groups, the second stays empty";

    // Back home, the saved album listed with its cover.
    if (screenshotsWanted()) {
        window->CloseProject()->trigger();
        saveScreenshot(window, QStringLiteral("home"));
    }
}

// The photographer designs on small exports of the shoot and prints from the
// full-size photos, or the other way round: photos dropped on the canvas,
// one zoomed in and moved off its middle, the album saved and closed, the
// files under the photos' names replaced by the same pictures at the other
// size (a turned one exported upright). Opened again, no photo is named,
// each crop covers the same part of its picture on the canvas and in print,
// and a zoom then a Save keep the framing: the crop zoomed about the same
// centre, the frame the album recorded kept.
TEST_F(PhotographerFlow, DesignsOnProofsAndPrintsFromTheFullSizePhotosEitherWay)
{
    app.prefs->setValue("useSameFolder", "true");
    app.prefs->setValue("zeelas", "spreads");
    struct Shot {
        QString name;
        QSize full; // upright
        int orientation;
        QSize proof;
    };
    const QList<Shot> shots{{QStringLiteral("IMG_0001.jpg"), QSize(1500, 1000), 1, QSize(600, 400)},
                            {QStringLiteral("IMG_0002.jpg"), QSize(1000, 1500), 1, QSize(400, 600)},
                            {QStringLiteral("IMG_0003.jpg"), QSize(1500, 1000), 6, QSize(600, 400)}};
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    for (const bool proofsFirst : {true, false}) {
        SCOPED_TRACE(proofsFirst ? "designed on proofs, printed from full size" : "designed full size, printed from proofs");
        const QString name = proofsFirst ? QStringLiteral("Proofs first") : QStringLiteral("Full size first");
        const QDir shoot(home.path() + QStringLiteral("/") + name);
        ASSERT_TRUE(QDir().mkpath(shoot.path()));
        // Each picture is a gradient, the same picture at every size.
        const auto write = [&](bool full) {
            for (int i = 0; i < shots.size(); ++i) {
                const Shot& shot = shots[i];
                const QSize size = full ? shot.full : shot.proof;
                ASSERT_TRUE(JpegFixtures::writeFile(
                    shoot.filePath(shot.name),
                    JpegFixtures::orientedJpeg(AlbumTestParts::gradientPhoto(size.width(), size.height(), i),
                                               full ? shot.orientation : 1)));
            }
        };
        ASSERT_NO_FATAL_FAILURE(write(!proofsFirst));
        const QString file = writeAlbum(name);
        window->OpenRecentProject(file);
        ASSERT_TRUE(window->currentProject);
        ccZeel* editor = window->CCZeel1();
        SpreadPtr spread = editor->currentSpread;
        ASSERT_TRUE(spread);
        dropFiles(*editor, {shoot.path()}, onSpread(*editor, 0.1, 0.5));
        ASSERT_TRUE(waitFor([&] { return spread->ZeelGroups.size() == 1 && !editor->inMouseDrop; }));
        ASSERT_TRUE(waitFor([&] { return !editor->importingImages; }));
        ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));

        // The first photo zoomed to 70 % and moved right of and below its
        // middle, as the crop slider and a drag leave it.
        const auto photoNamed = [&](const SpreadPtr& on, const QString& photo) -> LayerPtr {
            for (const LayerPtr& item : on->ZeelGroups.at(0)->baseLayer->sublayers)
                if (QFileInfo(item->ImagePath).fileName() == photo)
                    return item;
            return nullptr;
        };
        LayerPtr zoomed = photoNamed(spread, shots[0].name);
        ASSERT_TRUE(zoomed);
        zoomed->setZoom(70);
        const QSizeF space = zoomed->cropSpace();
        const std::optional<QRectF> atMiddle = zoomed->cropIn(space);
        ASSERT_TRUE(atMiddle);
        zoomed->setCropIn(atMiddle->translated(atMiddle->left() * 0.6, atMiddle->top() * 0.5), space);
        editor->addUndoState(QStringLiteral("Adjusting zoom"));
        ASSERT_EQ(window->SaveProjectShared(), SaveResult::Saved);
        ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
        QHash<QString, QRectF> parts;
        for (const LayerPtr& item : spread->ZeelGroups.at(0)->baseLayer->sublayers)
            parts.insert(QFileInfo(item->ImagePath).fileName(), item->cropStandsFor().value_or(QRectF()));
        const QString before = AlbumTestParts::zeelAndKeep(*window, file, name + QStringLiteral(" before"), answers);
        const QImage printedBefore = AlbumTestParts::printsIn(before, QSize(kSpreadWidth, kSpreadHeight)).value(0);
        ASSERT_FALSE(printedBefore.isNull());
        QString recorded;
        {
            QFile saved(file);
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            recorded = QString::fromUtf8(saved.readAll());
        }
        ASSERT_TRUE(AlbumTestParts::closeAlbum(*window));

        // The same pictures at the other size under the photos' names.
        ASSERT_NO_FATAL_FAILURE(write(proofsFirst));
        const int asked = int(answers.askedTexts().size());
        ASSERT_TRUE(AlbumTestParts::openAlbum(*window, file));
        editor = window->CCZeel1();
        spread = editor->currentSpread;
        ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
        for (const QString& text : answers.askedTexts().mid(asked))
            for (const Shot& shot : shots)
                EXPECT_FALSE(text.contains(shot.name)) << text.toStdString();
        for (const LayerPtr& item : spread->ZeelGroups.at(0)->baseLayer->sublayers) {
            const QString photo = QFileInfo(item->ImagePath).fileName();
            SCOPED_TRACE(photo.toStdString());
            EXPECT_FALSE(item->shownInStoredCell());
            const QRectF part = item->cropStandsFor().value_or(QRectF());
            const QRectF was = parts.value(photo);
            EXPECT_NEAR(part.left(), was.left(), 1e-9);
            EXPECT_NEAR(part.top(), was.top(), 1e-9);
            EXPECT_NEAR(part.width(), was.width(), 1e-9);
            EXPECT_NEAR(part.height(), was.height(), 1e-9);
        }
        // Printed: each photo's cell holds the same colours, quarter by
        // quarter, as the print made before.
        const QString after = AlbumTestParts::zeelAndKeep(*window, file, name + QStringLiteral(" after"), answers);
        const QImage printedAfter = AlbumTestParts::printsIn(after, QSize(kSpreadWidth, kSpreadHeight)).value(0);
        ASSERT_FALSE(printedAfter.isNull());
        const ZeelGroup& group = *spread->ZeelGroups.at(0);
        const double scale = spread->spreadRTScale;
        ASSERT_GT(scale, 0);
        for (const LayerPtr& item : group.baseLayer->sublayers) {
            const QRectF cell((group.runTimeLeft() + item->left) / scale, (group.runTimeTop() + item->top) / scale,
                              item->Width / scale, item->Height / scale);
            for (int quarter = 0; quarter < 4; ++quarter) {
                const QRectF inside(cell.left() + cell.width() * (quarter % 2 ? 0.55 : 0.1),
                                    cell.top() + cell.height() * (quarter / 2 ? 0.55 : 0.1), cell.width() * 0.35,
                                    cell.height() * 0.35);
                EXPECT_LE(AlbumTestParts::distance(AlbumTestParts::meanOf(printedAfter, inside),
                                                   AlbumTestParts::meanOf(printedBefore, inside)),
                          8)
                    << QFileInfo(item->ImagePath).fileName().toStdString() << " quarter " << quarter;
            }
        }

        // A zoom nudge and a Save: the framing zoomed about its centre, on
        // the frame the album recorded.
        zoomed = photoNamed(spread, shots[0].name);
        ASSERT_TRUE(zoomed);
        const QRectF was = zoomed->cropStandsFor().value_or(QRectF());
        const double zoom = zoomed->zoomValue();
        zoomed->setZoom(zoom - 5);
        editor->addUndoState(QStringLiteral("Adjusting zoom"));
        ASSERT_EQ(window->SaveProjectShared(), SaveResult::Saved);
        const FolvaneProject reread(file, true);
        ASSERT_TRUE(reread.lastReadError.isEmpty());
        const QStringList frameWas = recorded.split(QStringLiteral("uprightFrame=\"")).mid(1);
        QString saved;
        {
            QFile savedFile(file);
            ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
            saved = QString::fromUtf8(savedFile.readAll());
        }
        QStringList framesNow = saved.split(QStringLiteral("uprightFrame=\"")).mid(1);
        ASSERT_EQ(framesNow.size(), frameWas.size());
        for (qsizetype i = 0; i < framesNow.size(); ++i)
            EXPECT_EQ(framesNow[i].section(QLatin1Char('"'), 0, 0), frameWas[i].section(QLatin1Char('"'), 0, 0));
        const QRectF now = zoomed->cropStandsFor().value_or(QRectF());
        EXPECT_NEAR(now.center().x(), was.center().x(), 1e-9);
        EXPECT_NEAR(now.center().y(), was.center().y(), 1e-9);
        EXPECT_NEAR(now.width() / was.width(), (zoom - 5) / zoom, 1e-9);
        ASSERT_TRUE(AlbumTestParts::closeAlbum(*window));
    }
}

TEST_F(PhotographerFlow, MakesACustomSizeAlbumOnTheHomeScreenFillsItAndZeelsIt)
{
    app.prefs->setValue("useSameFolder", "true");
    app.prefs->setValue("zeelas", "spreads");
    QString error;
    const QString shoot = home.path() + QStringLiteral("/Shoot");
    ASSERT_EQ(NewAlbum::writeSamplePhotos(shoot, 4, error, 96).size(), 4) << error.toStdString();

    // New album, custom size: 6 x 6 inch pages at 100 DPI, ten spreads.
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    CCNewProject* panel = window->CCBaseCamp1()->CCNewProject1();
    ASSERT_TRUE(panel->isVisible());
    emit panel->ZSButtonIconCustom()->Action();
    auto* form = qobject_cast<CCCustomAlbum*>(panel->CCCustomAlbum1());
    ASSERT_TRUE(form) << "the custom form stands in its place";
    ASSERT_TRUE(form->isVisible());
    form->TextFieldName()->setTextDefault(QStringLiteral("Garden Party"));
    form->TextFieldWidth()->setTextDefault(QStringLiteral("6"));
    form->TextFieldHeight()->setTextDefault(QStringLiteral("6"));
    form->TextFieldTrim()->setTextDefault(QStringLiteral("0"));
    form->TextFieldDPI()->setTextDefault(QStringLiteral("100"));
    form->ZSPopupSpreadCount()->setCurrentText(QStringLiteral("10"));
    form->Canvas1()->repaint();
    ASSERT_TRUE(form->validSize);
    saveScreenshot(window, QStringLiteral("new-album"));
    emit form->ZSButtonPicture1()->Action();

    // The editor opens on the first of ten empty spreads.
    ASSERT_TRUE(window->currentProject);
    FolvaneProject& album = *window->currentProject;
    EXPECT_EQ(album.Name, QStringLiteral("Garden Party"));
    EXPECT_EQ(album.Width(), kSpreadWidth);
    EXPECT_EQ(album.Height(), kSpreadHeight);
    ASSERT_EQ(album.Spreads.size(), 10);
    EXPECT_EQ(window->ccState, QStringLiteral("Folvane"));
    EXPECT_FALSE(window->currentProject->changes.wasSavedNSynched);
    ccZeel* editor = window->CCZeel1();
    ASSERT_TRUE(editor->isVisible());
    ASSERT_TRUE(editor->currentSpread);
    EXPECT_EQ(editor->currentSpread, album.Spreads.first());
    EXPECT_TRUE(editor->currentSpread->ZeelGroups.isEmpty());
    EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join(" | ").toStdString();

    // Photographs dropped on the left page become a group there.
    const SpreadPtr spread = editor->currentSpread;
    dropFiles(*editor, {shoot}, onSpread(*editor, 0.1, 0.5));
    ASSERT_TRUE(waitFor([&] { return spread->ZeelGroups.size() == 1 && !editor->inMouseDrop; }));
    ASSERT_TRUE(waitFor([&] { return !editor->importingImages; }));

    // Saved once (the file dialog answered), then zeeled.
    const QString file = home.path() + QStringLiteral("/Albums/Garden Party.Folvane");
    QDir().mkpath(QFileInfo(file).absolutePath());
    answers.pushFile(file);
    window->SaveProjectShared();
    ASSERT_TRUE(QFileInfo::exists(file)) << answers.askedTexts().join(" | ").toStdString();
    emit editor->WQButtonZeel()->Action();
    ASSERT_TRUE(window->zeelATronEntireProcessList()) << answers.askedTexts().join(" | ").toStdString();
    ASSERT_TRUE(waitFor([&] { return !window->zeelATronEntireProcessList(); })) << "the run did not end";
    const QDir out(QFileInfo(file).absoluteDir().filePath(QStringLiteral("Garden Party Zeeled!")));
    const QStringList files = out.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 10) << files.join(", ").toStdString();
    QImageReader reader(out.filePath(files.first()));
    EXPECT_EQ(reader.size(), QSize(kSpreadWidth, kSpreadHeight));
    const ZeelGroup& group = *spread->ZeelGroups.first();
    const QImage printed = reader.read();
    EXPECT_FALSE(nearWhite(printed.pixelColor(static_cast<int>(group.left + group.width() / 2),
                                              static_cast<int>(group.top + group.height() / 2))));
}

// Clicks a drawn pop-up and picks the item of that text from its menu.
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

TEST_F(PhotographerFlow, MakesAnAlbumOfAMakersSizeZeelsItAndMovesItToAnotherMakersSize)
{
    app.prefs->setValue("useSameFolder", "true");
    app.prefs->setValue("zeelas", "spreads");
    QString error;
    const QString shoot = home.path() + QStringLiteral("/Shoot");
    ASSERT_EQ(NewAlbum::writeSamplePhotos(shoot, 3, error, 96).size(), 3) << error.toStdString();

    // A first start: the built-in catalogue is there; the panel opens on Preset.
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    CCNewProject* panel = window->CCBaseCamp1()->CCNewProject1();
    auto* form = qobject_cast<CCPresetAlbum*>(panel->CCPresetAlbum1());
    ASSERT_TRUE(form) << "the preset form stands in its place";
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->ZSPopupAlbumCompanies()->Options.size(), 67);
    choose(form->ZSPopupAlbumCompanies(), QStringLiteral("Artsy Couture"));
    EXPECT_EQ(form->ZSPopupAlbumSizes()->Options, (QStringList{"10x10", "12x12"}));
    choose(form->ZSPopupAlbumSizes(), QStringLiteral("10x10"));
    choose(form->ZSPopupSpreadCount(), QStringLiteral("12"));
    QTest::keyClicks(form->TextFieldName()->TextField1(), QStringLiteral("Lake Wedding"));
    form->Canvas1()->repaint();
    QTest::mouseClick(form->ZSButtonPicture1(), Qt::LeftButton);

    // The editor opens on an album of the maker's pixels, trim and DPI.
    ASSERT_TRUE(window->currentProject);
    FolvaneProject& album = *window->currentProject;
    EXPECT_EQ(album.Name, QStringLiteral("Lake Wedding"));
    EXPECT_EQ(album.AlbumCompany, QStringLiteral("Artsy Couture"));
    EXPECT_EQ(album.Width(), 6000);
    EXPECT_EQ(album.Height(), 3000);
    EXPECT_EQ(album.Trim, 38) << "3.175 mm at 300 DPI";
    EXPECT_EQ(album.DPI, 300);
    EXPECT_EQ(album.Units, QStringLiteral("inches"));
    ASSERT_EQ(album.Spreads.size(), 12);
    ccZeel* editor = window->CCZeel1();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join(" | ").toStdString();

    // Photographs dropped on the left page; saved; this spread zeeled.
    const SpreadPtr spread = editor->currentSpread;
    dropFiles(*editor, {shoot}, onSpread(*editor, 0.1, 0.5));
    ASSERT_TRUE(waitFor([&] { return spread->ZeelGroups.size() == 1 && !editor->inMouseDrop; }));
    ASSERT_TRUE(waitFor([&] { return !editor->importingImages; }));
    const QString file = home.path() + QStringLiteral("/Albums/Lake Wedding.Folvane");
    QDir().mkpath(QFileInfo(file).absolutePath());
    answers.pushFile(file);
    window->SaveProjectShared();
    ASSERT_TRUE(QFileInfo::exists(file)) << answers.askedTexts().join(" | ").toStdString();
    editor->ZeelEntireAlbum = false;
    emit editor->WQButtonZeel()->Action();
    ASSERT_TRUE(window->zeelATronEntireProcessList()) << answers.askedTexts().join(" | ").toStdString();
    ASSERT_TRUE(waitFor([&] { return !window->zeelATronEntireProcessList(); })) << "the run did not end";
    const QDir out(QFileInfo(file).absoluteDir().filePath(QStringLiteral("Lake Wedding Zeeled!")));
    const QStringList files = out.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
    EXPECT_EQ(QImageReader(out.filePath(files.first())).size(), QSize(6000, 3000));

    // File › Change Album Size…: the preset form, filled from the album.
    answers.clear();
    window->_FileChangeAlbumSize_Action();
    auto* dialog = window->findChild<WindowResizeAlbum*>();
    ASSERT_TRUE(dialog);
    auto* resize = qobject_cast<CCPresetAlbum*>(dialog->CCPresetAlbum1());
    ASSERT_TRUE(resize);
    EXPECT_TRUE(resize->isVisible());
    EXPECT_EQ(resize->ZSPopupAlbumSizes()->CurrentText(), QStringLiteral("10x10"));
    EXPECT_TRUE(resize->ZSButtonPictureOK()->isVisible());
    choose(resize->ZSPopupAlbumCompanies(), QStringLiteral("PictoBooks"));
    EXPECT_EQ(resize->ZSPopupAlbumSizes()->CurrentText(), QStringLiteral("8x8"));
    answers.pushYes();
    QTest::mouseClick(resize->ZSButtonPictureOK(), Qt::LeftButton);
    // (The command may first offer to save the album; the change asks once.)
    ASSERT_FALSE(answers.asked().isEmpty());
    EXPECT_TRUE(answers.askedTexts().last().startsWith(QStringLiteral("Changing album sizes is a oneway process.")))
        << answers.askedTexts().join(" | ").toStdString();
    EXPECT_EQ(album.Width(), 4800);
    EXPECT_EQ(album.Height(), 2400);
    EXPECT_EQ(album.Trim, 38) << "3.175 mm at 300 DPI";
    EXPECT_EQ(album.AlbumCompany, QStringLiteral("PictoBooks"));
    EXPECT_TRUE(album.hasUnsavedChanges());
    const ZeelGroup& group = *spread->ZeelGroups.first();
    EXPECT_LE(group.left + group.width(), 4800.5);
    EXPECT_LE(group.top + group.height(), 2400.5);
    ASSERT_TRUE(waitFor([&] { return !window->findChild<WindowResizeAlbum*>() || !dialog->isVisible(); }))
        << "the window closes after the change";
}

TEST_F(PhotographerFlow, AfterAChangeOfAlbumSizeEachSpreadsThumbnailAndPrintShowWhatItsCanvasShows)
{
    QString error;
    const QString shoot = home.path() + QStringLiteral("/Shoot");
    ASSERT_EQ(NewAlbum::writeSamplePhotos(shoot, 3, error, 96).size(), 3) << error.toStdString();
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    CCNewProject* panel = window->CCBaseCamp1()->CCNewProject1();
    emit panel->ZSButtonIconCustom()->Action();
    auto* form = qobject_cast<CCCustomAlbum*>(panel->CCCustomAlbum1());
    ASSERT_TRUE(form);
    choose(form->ZSPopupUnits(), QStringLiteral("mm"));
    form->TextFieldName()->setTextDefault(QStringLiteral("Wide"));
    form->TextFieldWidth()->setTextDefault(QStringLiteral("300"));
    form->TextFieldHeight()->setTextDefault(QStringLiteral("200"));
    form->TextFieldTrim()->setTextDefault(QStringLiteral("3"));
    form->TextFieldDPI()->setTextDefault(QStringLiteral("300"));
    form->Canvas1()->repaint();
    emit form->ZSButtonPicture1()->Action();
    ASSERT_TRUE(window->currentProject);
    FolvaneProject& album = *window->currentProject;
    ccZeel* editor = window->CCZeel1();

    // Photographs on the left page of the first spread, the right page of
    // the second and across the third.
    const double places[] = {0.1, 0.9, 0.5};
    for (int i = 0; i < 3; ++i) {
        editor->loadFolvaneProjectCurrentSpread(i, true);
        const SpreadPtr spread = editor->currentSpread;
        dropFiles(*editor, {shoot}, onSpread(*editor, places[i], 0.5));
        ASSERT_TRUE(waitFor([&] { return spread->ZeelGroups.size() == 1 && !editor->inMouseDrop; })) << i;
        ASSERT_TRUE(waitFor([&] { return !editor->importingImages; }));
    }
    editor->loadFolvaneProjectCurrentSpread(0, true);
    const QString file = home.path() + QStringLiteral("/Albums/Wide.Folvane");
    QDir().mkpath(QFileInfo(file).absolutePath());
    answers.pushFile(file);
    window->SaveProjectShared();
    ASSERT_TRUE(QFileInfo::exists(file)) << answers.askedTexts().join(" | ").toStdString();

    // To a square maker's size.
    window->_FileChangeAlbumSize_Action();
    auto* dialog = window->findChild<WindowResizeAlbum*>();
    ASSERT_TRUE(dialog);
    dialog->ZSButtonPicturePreset_Action();
    auto* resize = qobject_cast<CCPresetAlbum*>(dialog->CCPresetAlbum1());
    ASSERT_TRUE(resize);
    choose(resize->ZSPopupAlbumCompanies(), QStringLiteral("Artsy Couture"));
    choose(resize->ZSPopupAlbumSizes(), QStringLiteral("12x12"));
    answers.pushYes();
    answers.pushYes();
    QTest::mouseClick(resize->ZSButtonPictureOK(), Qt::LeftButton);
    ASSERT_EQ(album.Width(), 7200);
    ASSERT_EQ(album.Height(), 3600);

    // The whole album printed before the editor showed spreads 2 and 3.
    app.prefs->setValue("useSameFolder", "true");
    app.prefs->setValue("zeelas", "spreads");
    editor->ZeelEntireAlbum = true;
    emit editor->WQButtonZeel()->Action();
    ASSERT_TRUE(window->zeelATronEntireProcessList()) << answers.askedTexts().join(" | ").toStdString();
    ASSERT_TRUE(waitFor([&] { return !window->zeelATronEntireProcessList(); })) << "the run did not end";
    const QDir out(QFileInfo(file).absoluteDir().filePath(QStringLiteral("Wide Zeeled!")));
    const QStringList prints = out.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_GE(prints.size(), 3) << prints.join(", ").toStdString();

    // Each spread as the strip shows it, before and after the canvas shows
    // it, and as it printed, against the canvas.
    CCSpreadSelector* strip = editor->CCSpreadSelector1();
    const auto stripPicture = [&](int i) {
        EXPECT_TRUE(waitFor([&] { return strip->thumbnails().pending() == 0; }));
        QApplication::processEvents();
        const WQCellRef cell = strip->CellBrowser1.getCell(i);
        return cell ? cell->thumbnail() : QImage();
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRectF before = photographBox(stripPicture(i));
        editor->loadFolvaneProjectCurrentSpread(i, true);
        ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
        const QRectF canvas = photographBox(editor->currentSpread->buffer);
        ASSERT_FALSE(canvas.isEmpty());
        const QRectF after = photographBox(stripPicture(i));
        const QRectF printed = photographBox(QImage(out.filePath(prints.at(i))).scaled(720, 360));
        for (const QRectF& shown : {before, after, printed}) {
            EXPECT_NEAR(shown.left(), canvas.left(), 0.03);
            EXPECT_NEAR(shown.top(), canvas.top(), 0.03);
            EXPECT_NEAR(shown.width(), canvas.width(), 0.03);
            EXPECT_NEAR(shown.height(), canvas.height(), 0.03);
        }
    }
}

// A custom album of dropped photographs, resized to a maker's size and
// saved at once: paging, a zeel and closing ask nothing, because the file
// holds every group where the canvas then shows it. Opened as after a new
// start with its photo folder renamed (no photo's shape known), and again
// with it back, paging asks nothing either.
TEST_F(PhotographerFlow, AResizedAlbumSavedAtOnceHoldsWhatTheScreenShowsAndOpensUnpluggedUnchanged)
{
    app.prefs->setValue("useSameFolder", "true");
    app.prefs->setValue("zeelas", "spreads");
    const QString shoot = home.path() + QStringLiteral("/Shoot");
    const int counts[] = {12, 12, 8, 14};
    QStringList folders;
    // Photos of a camera's shapes, some of them turned by their tags.
    const int orientations[] = {1, 6, 1, 8, 3, 1, 6};
    int written = 0;
    for (int i = 0; i < 4; ++i) {
        folders << shoot + QStringLiteral("/Part %1").arg(i + 1);
        QDir().mkpath(folders.last());
        for (int k = 0; k < counts[i]; ++k, ++written) {
            const int orientation = orientations[written % 7];
            const QSize upright = written % 3 == 1 ? QSize(400, 600) : QSize(600, 400);
            ASSERT_TRUE(JpegFixtures::writeFile(
                folders.last() + QStringLiteral("/IMG_%1.jpg").arg(written, 4, 10, QLatin1Char('0')),
                JpegFixtures::orientedJpeg(AlbumTestParts::gradientPhoto(upright.width(), upright.height(), written),
                                           orientation)));
        }
    }
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    CCNewProject* panel = window->CCBaseCamp1()->CCNewProject1();
    emit panel->ZSButtonIconCustom()->Action();
    auto* form = qobject_cast<CCCustomAlbum*>(panel->CCCustomAlbum1());
    ASSERT_TRUE(form);
    choose(form->ZSPopupUnits(), QStringLiteral("mm"));
    form->TextFieldName()->setTextDefault(QStringLiteral("Harbour"));
    form->TextFieldWidth()->setTextDefault(QStringLiteral("300"));
    form->TextFieldHeight()->setTextDefault(QStringLiteral("200"));
    form->TextFieldTrim()->setTextDefault(QStringLiteral("3"));
    form->TextFieldDPI()->setTextDefault(QStringLiteral("300"));
    form->Canvas1()->repaint();
    emit form->ZSButtonPicture1()->Action();
    ASSERT_TRUE(window->currentProject);
    ccZeel* editor = window->CCZeel1();
    ASSERT_GE(window->currentProject->Spreads.size(), 4);

    // The left page, the right page, the upper middle (two groups) and
    // across the spread.
    const QPointF places[] = {{0.1, 0.5}, {0.9, 0.5}, {0.5, 0.2}, {0.5, 0.5}};
    for (int i = 0; i < 4; ++i) {
        editor->loadFolvaneProjectCurrentSpread(i, true);
        const SpreadPtr spread = editor->currentSpread;
        dropFiles(*editor, {folders[i]}, onSpread(*editor, places[i].x(), places[i].y()));
        ASSERT_TRUE(waitFor([&] { return !spread->ZeelGroups.isEmpty() && !editor->inMouseDrop; })) << i;
        ASSERT_TRUE(waitFor([&] { return !editor->importingImages; }));
        ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
    }
    editor->loadFolvaneProjectCurrentSpread(0, true);
    const QString file = home.path() + QStringLiteral("/Albums/Harbour.Folvane");
    QDir().mkpath(QFileInfo(file).absolutePath());
    answers.pushFile(file);
    window->SaveProjectShared();
    ASSERT_TRUE(QFileInfo::exists(file)) << answers.askedTexts().join(" | ").toStdString();

    // To a maker's size, saved right away.
    window->_FileChangeAlbumSize_Action();
    auto* dialog = window->findChild<WindowResizeAlbum*>();
    ASSERT_TRUE(dialog);
    dialog->ZSButtonPicturePreset_Action();
    auto* resize = qobject_cast<CCPresetAlbum*>(dialog->CCPresetAlbum1());
    ASSERT_TRUE(resize);
    choose(resize->ZSPopupAlbumCompanies(), QStringLiteral("Queensberry"));
    choose(resize->ZSPopupAlbumSizes(), QStringLiteral("Q Book - 10x7h"));
    answers.pushYes();
    QTest::mouseClick(resize->ZSButtonPictureOK(), Qt::LeftButton);
    FolvaneProject* album = window->currentProject.get();
    ASSERT_EQ(album->Width(), 5000);
    ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
    window->SaveProject()->trigger();
    ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
    ASSERT_FALSE(album->hasUnsavedChanges());
    const QByteArray saved = album->documentBytes(false);

    // Every spread shown where the file puts it, then printed.
    for (int i = 0; i < int(album->Spreads.size()); ++i) {
        SCOPED_TRACE(i);
        editor->loadFolvaneProjectCurrentSpread(i, true);
        ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
        const Spread& spread = *editor->currentSpread;
        for (const ZeelGroupPtr& group : spread.ZeelGroups) {
            EXPECT_EQ(group->runTimeLeft(), std::round(group->left * spread.spreadRTScale));
            EXPECT_EQ(group->runTimeTop(), std::round(group->top * spread.spreadRTScale));
        }
    }
    EXPECT_EQ(AlbumTestParts::difference(album->documentBytes(false), saved), std::string()) << "paging moved a group";
    editor->ZeelEntireAlbum = true;
    emit editor->WQButtonZeel()->Action();
    ASSERT_TRUE(window->zeelATronEntireProcessList()) << answers.askedTexts().join(" | ").toStdString();
    ASSERT_TRUE(waitFor([&] { return !window->zeelATronEntireProcessList(); })) << "the run did not end";
    EXPECT_EQ(AlbumTestParts::difference(album->documentBytes(false), saved), std::string()) << "the zeel moved a group";
    EXPECT_FALSE(album->hasUnsavedChanges()) << "a save question after saving and only looking";

    // The same album of copies of its photos that the program has never
    // read (as after a new start), their folder renamed, then back: each
    // time only looked at.
    window->SaveProject()->trigger();
    ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
    ASSERT_TRUE(AlbumTestParts::closeAlbum(*window));
    const QString copies = home.path() + QStringLiteral("/Copies");
    for (int i = 0; i < 4; ++i) {
        const QDir from(folders[i]);
        const QString to = copies + QStringLiteral("/Part %1").arg(i + 1);
        ASSERT_TRUE(QDir().mkpath(to));
        for (const QString& name : from.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(from.filePath(name), to + QLatin1Char('/') + name));
    }
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString copied = home.path() + QStringLiteral("/Albums/Harbour copies.Folvane");
    ASSERT_TRUE(AlbumTestParts::writeTextFile(copied, QString::fromUtf8(in.readAll()).replace(shoot, copies)));
    in.close();
    for (const bool unplugged : {true, false}) {
        SCOPED_TRACE(unplugged ? "unplugged" : "plugged in again");
        if (unplugged)
            ASSERT_TRUE(QDir().rename(copies, copies + QStringLiteral(" elsewhere")));
        else
            ASSERT_TRUE(QDir().rename(copies + QStringLiteral(" elsewhere"), copies));
        ASSERT_TRUE(AlbumTestParts::openAlbum(*window, copied));
        album = window->currentProject.get();
        ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
        const QByteArray opened = album->documentBytes(false);
        for (int i = 0; i < int(album->Spreads.size()); ++i) {
            editor->loadFolvaneProjectCurrentSpread(i, true);
            ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
        }
        EXPECT_EQ(AlbumTestParts::difference(album->documentBytes(false), opened), std::string());
        EXPECT_FALSE(album->hasUnsavedChanges()) << "a save question after only looking";
        ASSERT_TRUE(AlbumTestParts::closeAlbum(*window));
    }
}

TEST_F(PhotographerFlow, ADamagedProjectOnTheCommandLineIsReportedAndTheWindowStaysUsable)
{
    const QString damaged = home.path() + QStringLiteral("/Broken.Folvane");
    {
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<?xml version=\"1.0\"?><root><album><spread order=\"0\"/><spread order=");
    }
    const QString expected
        = QStringLiteral("\u201CBroken.Folvane\u201D could not be read as a Folvane album, so it was not opened.");

    // As the start-up does with the files named on the command line.
    app.Event_OpenDocument(damaged);
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return !app.openByDoubleClick; })); // the hand-over's reading
    EXPECT_EQ(answers.askedTexts(), QStringList{expected});
    EXPECT_FALSE(window->currentProject);
    EXPECT_FALSE(window->CCZeel1()->isVisible());
    EXPECT_TRUE(window->isVisible());

    // The window goes on: the next album opens in the editor.
    window->OpenRecentProject(writeAlbum(QStringLiteral("Next")));
    ASSERT_TRUE(window->currentProject);
    EXPECT_EQ(window->currentProject->Name, QStringLiteral("Next"));
    EXPECT_TRUE(window->CCZeel1()->isVisible());
    EXPECT_EQ(answers.askedTexts().size(), 1);
}

} // namespace

TEST_F(PhotographerFlow, OffersToFixAnUnreadablePhotoOpensItInTheEditorAndExportsTheUsedImages)
{
    app.prefs->setValue("useSameFolder", "true");
    app.prefs->setValue("firstruntips", "0");
    app.prefs->setValue("imageEditor", "");
    QStringList opened;
    DesktopOpen::setOpener([&opened](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
    const QString file = writeAlbum(QStringLiteral("Wedding"));
    const QString shoot = home.path() + QStringLiteral("/Shoot");
    QDir().mkpath(shoot);
    const QString photo = shoot + QStringLiteral("/IMG_0412.JPG");
    QImage picture(96, 64, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    JpegEncoder::Settings broken;
    broken.exif = QByteArray("Exif\0\0XX\0\x2A not a TIFF header", 28);
    JpegEncoder::writeFile(picture, photo, broken);

    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    window->OpenRecentProject(file);
    ccZeel* editor = window->CCZeel1();
    ASSERT_TRUE(editor->isVisible());

    // File › Import of the photograph; the import ends with the offer to fix
    // the photograph whose orientation cannot be read, accepted. Its EXIF
    // block is what cannot be read: a copy would carry it and stand as the
    // photograph does, so none is made, and the box says why.
    answers.pushFiles({photo});
    answers.pushYes();
    window->FileImport()->trigger();
    const QString notFixed = QStringLiteral(
        "The image could not be fixed:\nIMG_0412.JPG: its orientation cannot be read: its EXIF block is damaged (no "
        "TIFF header), and a copy would carry the same block; it still shows as it is stored");
    ASSERT_TRUE(waitFor([&] { return answers.askedTexts().contains(notFixed); }))
        << answers.askedTexts().join(" | ").toStdString();
    ASSERT_TRUE(waitFor([&] { return !editor->decodingFiles(); }));
    EXPECT_TRUE(editor->noOrientation.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(shoot + QStringLiteral("/IMG_0412-Fixed.JPG")));
    EXPECT_GE(editor->ImageBrowser1()->indexOfPath(photo), 0);

    // Open in Editor from the strip, the first time without an editor: Yes
    // opens the settings; their OK opens the photograph.
    for (const WQCellRef& cell : editor->ImageBrowser1()->cells)
        cell->selected = cell->filePath == photo;
    answers.clear();
    answers.pushYes();
    editor->ImageBrowser1_ContextualMenuAction(editor->ImageBrowser1(), QStringLiteral("Open in Editor"));
    // Whether the photo's folder is there is looked at beside the window first.
    ASSERT_TRUE(waitFor([&] { return !answers.askedTexts().isEmpty(); }));
    EXPECT_EQ(answers.askedTexts(), QStringList{QStringLiteral("No image editor set, would you like to do that now?")});
    EXPECT_TRUE(opened.isEmpty());
    QPointer<WindowSettings> settings;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<WindowSettings*>(w); s && s->isVisible())
            settings = s;
    ASSERT_TRUE(settings);
    saveScreenshot(settings, QStringLiteral("settings"));
    EXPECT_EQ(settings->ccPreferences1()->ccState, QStringLiteral("Output"));
    EXPECT_EQ(settings->ccPreferences1()->fileToOpen, photo);
    editor->TimerDelayRefresh()->setPeriod(50);
    settings->ccPreferences1()->ZSButtonPicture2_Action();
    EXPECT_EQ(opened, QStringList{photo});

    // Edited outside; the offer that follows reloads it.
    answers.pushYes();
    ASSERT_TRUE(waitFor([&] { return answers.askedTexts().contains(
                                  QStringLiteral("Would you like to refresh these file(s)?")); }, Patience::kMs));

    // On the spread, saved, and exported.
    const SpreadPtr spread = editor->currentSpread;
    dropFiles(*editor, {photo}, onSpread(*editor, 0.25, 0.5));
    ASSERT_TRUE(waitFor([&] { return spread->ZeelGroups.size() == 1 && !editor->inMouseDrop; }));
    window->SaveProjectShared();
    answers.clear();
    editor->ImageBrowser1_ContextualMenuAction(editor->ImageBrowser1(), QStringLiteral("Export Used Images"));
    // The copying runs beside the window, which answers meanwhile, and so
    // does the folder's opening that its message follows.
    ASSERT_TRUE(waitFor([&] { return !editor->exportingUsedImages() && !answers.askedTexts().isEmpty(); }));
    const QString folder = QFileInfo(file).absolutePath() + QStringLiteral("/Wedding Used Images");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("IMG_0412.JPG")});
    EXPECT_EQ(answers.askedTexts().last(), QStringLiteral("All Done. Exported to ") + folder);
    EXPECT_EQ(opened.last(), folder);
    DesktopOpen::setOpener({});
    if (settings)
        settings->close();
}

// The editor's preview command: the spread compared unsharpened and
// sharpened at the divider and at 100 %, Expert chosen and stored with OK;
// the next zeel run prints with it, and the editor's spread is untouched.
TEST_F(PhotographerFlow, JudgesTheSharpeningInThePreviewAndZeelsWithIt)
{
    app.prefs->setValue("useSameFolder", "true");
    app.prefs->setValue("zeelas", "spreads");
    app.prefs->setValue("sharpenBasic", "true");
    app.prefs->setValue("sharpenAmountv2", "20");
    const QString file = writeAlbum(QStringLiteral("Sharp"));
    QString error;
    const QString shoot = home.path() + QStringLiteral("/Shoot");
    ASSERT_EQ(NewAlbum::writeSamplePhotos(shoot, 3, error, 96).size(), 3) << error.toStdString();
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    window->OpenRecentProject(file);
    ccZeel* editor = window->CCZeel1();
    ASSERT_TRUE(editor->currentSpread);
    const SpreadPtr spread = editor->currentSpread;
    dropFiles(*editor, {shoot}, onSpread(*editor, 0.1, 0.5));
    ASSERT_TRUE(waitFor([&] { return spread->ZeelGroups.size() == 1 && !editor->inMouseDrop; }));
    ASSERT_TRUE(waitFor([&] { return !editor->importingImages; }));

    editor->ActionPreview();
    QPointer<WindowPreview> preview;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<WindowPreview*>(w))
            preview = p;
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    ASSERT_TRUE(waitFor([&] { return !preview->rendering(); }, Patience::kMs));
    ASSERT_FALSE(preview->SpreadPictureSharpened.isNull());
    EXPECT_TRUE(preview->SpreadPictureViewAt100Original.isNull()) << "nothing at print size in the fitted view";

    // The divider, then the 100 % view panned by a drag.
    PreviewCanvas* canvas = preview->CanvasPreview();
    canvas->repaint();
    const int y = canvas->height() / 2;
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(canvas->width() / 2, y));
    QTest::mouseMove(canvas, QPoint(canvas->width() / 3, y));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(canvas->width() / 3, y));
    EXPECT_LT(preview->dividerSplitter, canvas->width() / 2);
    QTest::mouseClick(preview->VQCheckBoxViewAt100(), Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(5, 5));
    const QPoint far(5 - canvas->width(), 5 - canvas->height());
    QTest::mouseMove(canvas, far);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, far);
    EXPECT_EQ(preview->viewAt100X, std::max(0, kSpreadWidth - canvas->width()));
    // What the 100 % view shows there comes, at print size.
    ASSERT_TRUE(waitFor([&] { return !preview->rendering(); }, Patience::kMs));
    const QRect shown = QRect(int(preview->viewAt100X), int(preview->viewAt100Y), canvas->width(), canvas->height())
                        & QRect(0, 0, kSpreadWidth, kSpreadHeight);
    EXPECT_TRUE(preview->SpreadPictureViewAt100Region.contains(shown));
    EXPECT_EQ(preview->SpreadPictureViewAt100Sharpened.size(), preview->SpreadPictureViewAt100Region.size());

    // Expert, stored with OK.
    QTest::mouseClick(preview->WQRadioBoxExpert(), Qt::LeftButton, {}, QPoint(5, 10));
    ASSERT_TRUE(waitFor([&] { return !preview->rendering(); }, Patience::kMs));
    QTest::mouseClick(preview->ZSButtonPictureOK(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitFor([&] { return preview.isNull(); }));
    EXPECT_EQ(app.prefs->getValue("sharpenBasic").toString(), "false");
    EXPECT_EQ(spread->ZeelGroups.size(), 1);
    for (const LayerPtr& item : spread->ZeelGroups.at(0)->baseLayer->sublayers)
        EXPECT_FALSE(item->shouldSharpen) << "the editor's spread is not the preview's";

    emit editor->WQButtonZeel()->Action();
    ASSERT_TRUE(window->zeelATronEntireProcessList());
    ASSERT_TRUE(waitFor([&] { return !window->zeelATronEntireProcessList(); }));
    const QDir out(QFileInfo(file).absoluteDir().filePath(QStringLiteral("Sharp Zeeled!")));
    EXPECT_EQ(out.entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 2);
}

// Send To Gallery for a file-only service, after a print run, on an album
// whose photographs were dropped: one too small for its frame (the run warns
// of pixelation) and one without a colour profile (the run warns and takes it
// as sRGB). Every spread lands in "Gallery Files" of the output folder, the
// photographs drawn, for each service in turn.
TEST_F(PhotographerFlow, SendsADroppedAlbumToEachFileOnlyGalleryAfterAPrintRun)
{
    app.prefs->setValue("useSameFolder", "true");
    app.prefs->setValue("zeelas", "spreads");
    QStringList opened;
    DesktopOpen::setOpener([&opened](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    const QString file = writeAlbum(QStringLiteral("Wedding"));
    QString error;
    const QString shoot = home.path() + QStringLiteral("/Shoot");
    ASSERT_EQ(NewAlbum::writeSamplePhotos(shoot, 2, error, 96).size(), 2) << error.toStdString();
    const QString plain = home.path() + QStringLiteral("/Plain/IMG_0007.JPG");
    QDir().mkpath(QFileInfo(plain).path());
    ASSERT_TRUE(JpegFixtures::writeFile(plain, JpegFixtures::encodeCamera(JpegFixtures::quadrants(900, 600), false)));

    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    window->OpenRecentProject(file);
    ccZeel* editor = window->CCZeel1();
    ASSERT_TRUE(editor->currentSpread);
    const SpreadPtr spread = editor->currentSpread;
    dropFiles(*editor, {shoot}, onSpread(*editor, 0.1, 0.5));
    ASSERT_TRUE(waitFor([&] { return spread->ZeelGroups.size() == 1 && !editor->inMouseDrop; }));
    dropFiles(*editor, {plain}, onSpread(*editor, 0.9, 0.5));
    ASSERT_TRUE(waitFor([&] { return spread->ZeelGroups.size() == 2 && !editor->inMouseDrop; }));
    ASSERT_TRUE(waitFor([&] { return !editor->importingImages; }));
    window->SaveProjectShared();
    ASSERT_TRUE(window->currentProject->changes.wasSavedNSynched);

    // The print run that works, with its warnings.
    emit editor->WQButtonZeel()->Action();
    ASSERT_TRUE(window->zeelATronEntireProcessList());
    ASSERT_TRUE(waitFor([&] { return !window->zeelATronEntireProcessList(); }));
    answers.clear();

    const QDir galleryFiles(home.desktopDir() + QStringLiteral("/Wedding Zeeled!/Gallery Files"));
    const ZeelGroup& west = *spread->ZeelGroups.at(0);
    const ZeelGroup& east = *spread->ZeelGroups.at(1);
    for (const QString service : {"Pixieset", "Pic-Time", "Pass", "Other ..."}) {
        SCOPED_TRACE(service.toStdString());
        QDir(galleryFiles).removeRecursively();
        answers.clear();
        ASSERT_TRUE(window->_GalleryItem_Action());
        QPointer<WindowGallery> gallery = WindowGallery::existing();
        ASSERT_TRUE(gallery);
        CCGalleryChoices* choices = gallery->CCGalleryChoices1();
        choices->ZSPopupGalleryCompanies()->setCurrentText(service);
        choices->ZSPopupGalleryCompanies_Change(service);
        choices->ZSButtonPictureOK_Action();
        ASSERT_EQ(gallery->ccstate(), QStringLiteral("other"));
        CCGalleryOther* panel = gallery->CCGalleryOther1();
        panel->setProgressInterval(10);
        QSignalSpy finished(panel->uploadRun(), &GalleryUploadRun::finished);
        QTest::mouseClick(panel->ZSButtonPictureUpload(), Qt::LeftButton, {}, QPoint(10, 10));
        ASSERT_TRUE(waitFor([&] { return finished.count() > 0 && gallery.isNull(); }, Patience::kMs));

        ASSERT_EQ(answers.askedTexts().size(), 1);
        EXPECT_TRUE(answers.askedTexts().first().startsWith(QStringLiteral("All good, 2 images created.")))
            << answers.askedTexts().first().toStdString();
        const QStringList files = galleryFiles.entryList(QDir::Files, QDir::Name);
        ASSERT_EQ(files, (QStringList{QStringLiteral("Spread 01.jpg"), QStringLiteral("Spread 02.jpg")}));
        const QImage first(galleryFiles.filePath(files.first()));
        ASSERT_EQ(first.size(), QSize(2048, 1024));
        const double scale = 2048.0 / kSpreadWidth;
        for (const ZeelGroup* group : {&west, &east})
            EXPECT_FALSE(nearWhite(first.pixelColor(int((group->left + group->width() / 2) * scale),
                                                    int((group->top + group->height() / 2) * scale))));
    }
    EXPECT_TRUE(opened.contains(QUrl::fromLocalFile(galleryFiles.path()).toString()));
    DesktopOpen::setOpener({});
}

