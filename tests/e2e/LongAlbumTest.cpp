// A long album through the application object and the main window, as a
// photographer pages through a wedding: the memory the editor holds stays
// within its budget however many spreads were shown, the spreads far from
// the one on screen hold no more than the strip's thumbnails, and a saved
// file keeps every crop; the tips close with their view or album.
#include "AlbumTestParts.h"
#include "ProgramReset.h"
#include "../imaging/JpegFixtures.h"

#include "app/AppContext.h"
#include "shell/App.h"
#include "editor/ccZeel.h"
#include "editor/pictures/EditorPictures.h"
#include "mainwindow/MenuItemAccessors.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/LayoutStrings.h"
#include "model/Spread.h"
#include "model/Template.h"
#include "prefs/Preferences.h"
#include "suppliers/SupplierPreferences.h"
#include "support/ResidentMemory.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/controls/TipOverlay.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

using AlbumTestParts::waitFor;

constexpr int kSpreads = 30;
constexpr int kPhotosPerSpread = 6;
constexpr int kDistinctPhotos = 12;
// What paging through the whole album may add to the memory held once the
// first spread and its neighbours are shown and the strip is full: the
// canvas pictures of the spreads kept at hand come and go, nothing stays for
// a spread left behind. Before, each spread shown kept its "Medium"
// pictures: six photos of 3000 x 2000 held 26 MB more each time.
constexpr qint64 kPagingBudgetKb = 100 * 1024;

class LongAlbum : public ::testing::Test {
protected:
    LongAlbum() : app(*App::instance()) {}

    void SetUp() override { app.Event_Open(); }

    void TearDown() override
    {
        resetProgram(app);
    }

    // Six photos of 3000 x 2000 a spread in two groups, each path a file of
    // its own (links to a few photos), crops on the 1280 basis.
    QString writeAlbum()
    {
        const QDir shoot(home.path());
        QStringList distinct;
        for (int i = 0; i < kDistinctPhotos; ++i) {
            distinct << shoot.filePath(QStringLiteral("photo%1.jpg").arg(i));
            EXPECT_TRUE(JpegFixtures::writeFile(
                distinct.last(), JpegFixtures::encodeRgb(JpegFixtures::flat(3000, 2000, QColor::fromHsv(29 * i, 180, 200)), 85)));
        }
        QImage shape(1153, 768, QImage::Format_RGB32);
        shape.fill(Qt::gray);
        FolvaneProject album;
        album.setWidth(7200);
        album.setHeight(3600);
        album.DPI = 300;
        album.Units = QStringLiteral("inches");
        int n = 0;
        for (int s = 0; s < kSpreads; ++s) {
            SpreadPtr spread = Spread::create();
            spread->vqp = &album;
            spread->Order = s;
            for (int g = 0; g < 2; ++g) {
                ZeelGroupPtr group = ZeelGroup::create();
                group->t = std::make_shared<Template>();
                group->baseLayer = Layer::create();
                for (int i = 0; i < kPhotosPerSpread / 2; ++i, ++n) {
                    const QString file = shoot.filePath(QStringLiteral("album%1.jpg").arg(n));
                    EXPECT_TRUE(QFile::link(distinct.at(n % kDistinctPhotos), file));
                    album.Images << file;
                    LayerPtr item = Layer::create();
                    item->ImagePath = file;
                    // A stand-in of the crop's shape lays the group out
                    // without decoding a photo.
                    item->setP(shape);
                    group->baseLayer->sublayers << item;
                }
                group->LayoutCode = ModuleImage::getDefaultLayoutString(kPhotosPerSpread / 2);
                group->setWidth(3300);
                group->loadFullsizeTemplate();
                group->getOutputSizes(true);
                group->setHeight(group->baseLayer->Height);
                // As a project file holds them: no pictures, crops on the
                // 1280 basis, of the stand-in's shape.
                for (int i = 0; i < group->baseLayer->sublayers.size(); ++i) {
                    const LayerPtr& item = group->baseLayer->sublayers.at(i);
                    item->blowAwayPics();
                    item->pictureCropLeft = 64.5 + i;
                    item->pictureCropTop = 42.25;
                    item->pictureCropWidth = 1152.75;
                    item->pictureCropHeight = 768.5;
                }
                group->left = 150 + 3600 * g;
                group->top = 400;
                group->UniqueId = QStringLiteral("s%1g%2").arg(s).arg(g);
                spread->ZeelGroups << group;
            }
            album.Spreads << spread;
        }
        const QString file = home.path() + QStringLiteral("/Long.Folvane");
        QSaveFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(album.MapProjectToXML());
        EXPECT_TRUE(out.commit());
        return file;
    }

    static QStringList cropAttributes(const QString& file)
    {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QDomDocument document;
        EXPECT_TRUE(document.setContent(&in));
        QStringList values;
        const QDomNodeList layers = document.elementsByTagName(QStringLiteral("layer"));
        for (int i = 0; i < layers.size(); ++i)
            for (const char* name : {"pictureCropLeft", "pictureCropTop", "pictureCropWidth", "pictureCropHeight"})
                values << layers.at(i).toElement().attribute(QLatin1String(name));
        return values;
    }

    WindowMain* openMainWindow()
    {
        app.createMainWindow();
        EXPECT_TRUE(waitFor([this] { return app.wm && app.wm->startupDone(); }));
        return app.wm;
    }

    static bool settled(ccZeel* editor)
    {
        return !editor->importingImages && !editor->TimerFuzzyLoad()->isActive() && editor->picturesSettled()
               && editor->pictures().idle();
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
};

} // namespace

TEST_F(LongAlbum, PagingThroughEverySpreadStaysWithinTheEditorsMemoryBudgetAndKeepsEveryCrop)
{
    const QString file = writeAlbum();
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    window->OpenRecentProject(file);
    ASSERT_TRUE(window->currentProject);
    ASSERT_EQ(window->currentProject->Spreads.size(), kSpreads);
    ccZeel* editor = window->CCZeel1();
    ASSERT_TRUE(waitFor([editor] { return settled(editor); }));
    emit editor->WQButtonIconNext()->Action();
    ASSERT_TRUE(waitFor([editor] { return settled(editor); }));

    const qint64 before = ResidentMemoryWatch::residentKb();
    for (int s = 2; s < kSpreads; ++s) {
        emit editor->WQButtonIconNext()->Action();
        ASSERT_EQ(editor->currentSpread->Order, s);
        ASSERT_TRUE(waitFor([editor] { return settled(editor); }));
    }
    const qint64 grown = ResidentMemoryWatch::residentKb() - before;
    if (ResidentMemoryWatch::kMeaningful) {
        EXPECT_LE(grown, kPagingBudgetKb) << "paging through " << kSpreads << " spreads added " << grown / 1024 << " MB";
    }

    // Only the spread shown and the one before it hold more than thumbnails.
    const QList<SpreadPtr>& spreads = window->currentProject->Spreads;
    for (int s = 0; s < kSpreads - 2; ++s)
        for (const ZeelGroupPtr& group : spreads[s]->ZeelGroups)
            for (const LayerPtr& item : group->baseLayer->sublayers) {
                const QImage held = item->origPicture();
                EXPECT_LE(std::max(held.width(), held.height()), 320) << "spread " << s + 1;
            }

    // Saved with no edit after paging, every crop is the one read.
    const QString copy = home.path() + QStringLiteral("/Long again.Folvane");
    answers.pushFile(copy);
    window->SaveAsProject()->trigger();
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(copy); })) << answers.askedTexts().join(" | ").toStdString();
    EXPECT_EQ(cropAttributes(copy), cropAttributes(file));
}

TEST_F(LongAlbum, ATipClosesWhenItsViewOrItsAlbumEnds)
{
    const QString file = writeAlbum();
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    window->OpenRecentProject(file);
    ccZeel* editor = window->CCZeel1();
    ASSERT_TRUE(waitFor([editor] { return settled(editor); }));

    // A tip shown on the editor (0: not a once-only tip) goes when the
    // settings window comes over it.
    app.showTip(400, 300, QStringLiteral("Heading"), QStringLiteral("Text"), QStringLiteral("NE"), QString(), QString(),
                Globals::FirstRunTip::None);
    ASSERT_EQ(TipOverlay::openCount(), 1);
    window->MenuActionPreferences();
    EXPECT_EQ(TipOverlay::openCount(), 0);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && !qobject_cast<TipOverlay*>(top))
            top->close();
    window->ccState = QStringLiteral("Folvane");
    window->SetCurrentContainerControl();

    // One shown for the album goes with it when the album is closed.
    app.showTip(400, 300, QStringLiteral("Heading"), QStringLiteral("Text"), QStringLiteral("NE"), QString(), QString(),
                Globals::FirstRunTip::None);
    ASSERT_EQ(TipOverlay::openCount(), 1);
    window->currentProject->changes.wasSavedNSynched = true;
    window->CloseProject()->trigger();
    ASSERT_FALSE(window->currentProject);
    EXPECT_EQ(TipOverlay::openCount(), 0);
}
