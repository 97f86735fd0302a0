// The main window's views, header buttons, start-up and close guard, with a
// recording stand-in for the application object.
#include "support/Patience.h"
#include "support/FakeHttpServer.h"
#include "app/HandOff.h"
#include "support/RefusingPort.h"
#include "support/ScriptedAnswers.h"
#include "support/FakeProofingServer.h"
#include "support/TempHome.h"
#include "model/GroupFixtures.h"
#include "net/NetTestHelpers.h"

#include "albums/CCBaseCamp.h"
#include "albums/CCMyAlbums.h"
#include "albums/CCNewProject.h"
#include "albums/CCCustomAlbum.h"
#include "albums/WindowResizeAlbum.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/controls/CCTextField.h"
#include "app/AppContext.h"
#include "editor/PanelTimer.h"
#include "editor/ccZeel.h"
#include "gallery/ui/GalleryMainHost.h"
#include "gallery/ui/WindowGallery.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/WindowMain.h"
#include "mainwindow/WindowMainHost.h"
#include "model/FolvaneProject.h"
#include "model/ModuleUndoRedo.h"
#include "model/Spread.h"
#include "model/Layer.h"
#include "model/ZeelGroup.h"
#include "model/UndoEditorLink.h"
#include "prefs/Preferences.h"
#include "proofing/GalvoAccount.h"
#include "proofing/ProofingSetup.h"
#include "proofing/ui/CCKestrixUpload.h"
#include "proofing/ui/FeedbackList.h"
#include "proofing/ui/WindowGalvo.h"
#include "proofing/ui/WindowGalvoLogin.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/WQListbox.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelLightSmall.h"
#include "slideshow/SlideshowWorkers.h"
#include "slideshow/WindowIPS.h"
#include "ui/StepAside.h"
#include <QThreadPool>
#include <functional>
#include <future>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QCloseEvent>
#include <QTest>
#include <new>
#include <gtest/gtest.h>

namespace {

class RecordingHost : public WindowMainHost {
public:
    bool isOpeningHandedOverProject() const override { return !handedOver.isEmpty(); }
    void deleteAutoSave(bool evenWhenNeverSaved) override { autosaveDeletes << evenWhenNeverSaved; }
    void mainWindowOpened(WindowMain* window) override
    {
        ++registrations;
        if (!handedOver.isEmpty()) {
            const QString file = handedOver;
            handedOver.clear();
            window->OpenRecentProject(file);
        }
    }
    bool isOnline(bool force) override
    {
        onlineAsks << force;
        return online;
    }
    StartupChecks::CatalogueStore supplierCatalogueStore() override { return store; }

    QString handedOver;
    QList<bool> autosaveDeletes;
    QList<bool> onlineAsks;
    int registrations = 0;
    bool online = true;
    StartupChecks::CatalogueStore store;
};

class WindowMainViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedPrefs = appContext().prefs;
        prefs = std::make_unique<Preferences>();
        appContext().prefs = prefs.get();
        appContext().clearSavedFlag = [this] {
            if (window && window->currentProject)
                window->currentProject->changes.wasSavedNSynched = false;
        };
        UndoEditorLink::install(std::make_shared<UndoEditor>());
    }
    void TearDown() override
    {
        window.reset();
        UndoEditorLink::install(nullptr);
        appContext().clearSavedFlag = {};
        appContext().prefs = m_savedPrefs;
    }

    QString writeAlbum(const QString& name)
    {
        FolvaneProject album;
        album.Name = name;
        album.setWidth(96);
        album.setHeight(32);
        album.DPI = 300;
        for (int i = 0; i < 2; ++i) {
            SpreadPtr spread = Spread::create();
            spread->vqp = &album;
            spread->Order = i;
            album.Spreads << spread;
        }
        album.vqp = dir.filePath(name + QStringLiteral(".Folvane"));
        EXPECT_TRUE(album.save(false, QString()));
        return album.vqp;
    }

    void openWindow()
    {
        window = std::make_unique<WindowMain>(&host);
        window->setScreenArea([] { return QRect(0, 25, 1920, 1055); });
        if (network)
            window->setStartupNetwork(*network);
        window->show();
        while (!window->startupDone())
            QApplication::processEvents();
    }

    void edit()
    {
        Spread* spread = window->CCZeel1()->currentSpread.get();
        ASSERT_TRUE(spread);
        // A colour no spread of the test albums has: a change the file records.
        spread->bgColor = Color::fromQColor(QColor(12, 34, 56));
        ModuleUndoRedo::AddState(spread, QStringLiteral("Background Color"));
    }

    QList<ZSButtonIcon*> headerButtons() const
    {
        return {window->ZSCyborgButtonAlbum(), window->ZSCyborgButtonAlbumGalvo(), window->ZSCyborgButtonGalleries(),
                window->ZSCyborgButtonSlideShow(), window->ZSCyborgButtonSettings()};
    }
    QStringList headerStates() const
    {
        QStringList states;
        for (const ZSButtonIcon* b : headerButtons())
            states << b->state();
        return states;
    }

    // Each test starts from an empty preferences folder: loading an album
    // saves the preferences.
    TempHome home;
    QTemporaryDir dir;
    RecordingHost host;
    std::optional<StartupNetwork> network;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<WindowMain> window;
    ScriptedAnswers answers;

private:
    Preferences* m_savedPrefs = nullptr;
};

TEST_F(WindowMainViews, StartsOnTheHomeScreenWithTheNewAlbumPanelWhenNothingIsRecent)
{
    openWindow();
    EXPECT_EQ(window->ccState, "ZuvoDivi");
    EXPECT_EQ(host.registrations, 1);
    EXPECT_TRUE(window->isRegistered());
    EXPECT_EQ(window->geometry(), QRect(320, 168, 1280, 768)) << "the first run's size, centred";
    CCBaseCamp* home = window->CCBaseCamp1();
    EXPECT_TRUE(home->isVisible());
    EXPECT_FALSE(window->CCZeel1()->isVisible());
    EXPECT_TRUE(home->CCNewProject1()->isVisible());
    EXPECT_FALSE(home->CCMyAlbums1()->isVisible());
    EXPECT_EQ(home->CCNewProject1()->pos(), home->CCMyAlbums1()->pos());
    // The home screen covers the header buttons' place and shows none.
    EXPECT_TRUE(window->Rectangle2()->isVisible());
    for (const ZSButtonIcon* b : headerButtons())
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_EQ(home->geometry(), QRect(0, 81, window->centralWidget()->width(), window->centralWidget()->height() - 81));
    // No album: nothing to save or arrange.
    EXPECT_FALSE(window->SaveProject()->isEnabled());
    EXPECT_FALSE(window->ArrangeMenu()->menuAction()->isEnabled());
    EXPECT_TRUE(window->Open()->isEnabled());
}

TEST_F(WindowMainViews, StartsOnTheAlbumListWhenAlbumsAreRecentAndReturnsThereAfterClosing)
{
    const QString older = writeAlbum(QStringLiteral("Older"));
    const QString newer = writeAlbum(QStringLiteral("Newer"));
    prefs->AddRecentProject(older);
    prefs->AddRecentProject(newer);
    openWindow();
    CCMyAlbums* list = window->CCBaseCamp1()->CCMyAlbums1();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->ListboxMyAlbums()->count(), 2);
    EXPECT_EQ(list->ListboxMyAlbums()->item(0)->text(), "Newer");
    EXPECT_EQ(window->OpenRecent()->actions().size(), 2);

    // Opening from the list shows the editor with the header buttons.
    list->ListboxMyAlbums()->setCurrentRow(1);
    list->OpenRecentProjectMA();
    // Whether the file opens is looked at beside the window first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->currentProject != nullptr; }, Patience::kMs));
    EXPECT_EQ(window->currentProject->Name, "Older");
    EXPECT_EQ(window->ccState, "Folvane");
    EXPECT_TRUE(window->CCZeel1()->isVisible());
    EXPECT_FALSE(window->CCBaseCamp1()->isVisible());
    EXPECT_FALSE(window->Rectangle2()->isVisible());
    for (const ZSButtonIcon* b : headerButtons())
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_EQ(headerStates(), QStringList({"down", "up", "up", "up", "up"}));
    EXPECT_TRUE(window->SaveProject()->isEnabled());

    // Closing the album goes home; the list reads the new order.
    window->CloseProject()->trigger();
    EXPECT_FALSE(window->currentProject);
    EXPECT_EQ(window->ccState, "ZuvoDivi");
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->ListboxMyAlbums()->item(0)->text(), "Older");
    // The card shows the closed album once the list has read it.
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->albumsPending() && !list->coverPending(); }, Patience::kMs));
    ASSERT_TRUE(list->rowProject(0));
    EXPECT_EQ(list->rowProject(0)->vqp, QFileInfo(older).absoluteFilePath());
    EXPECT_EQ(list->cp, list->rowProject(0));
    EXPECT_EQ(list->ZSLabelHeadingAlbumName()->text(), "Older");
    EXPECT_EQ(list->ZSLabelLightAlbumSize()->text(), "2 spreads");
    EXPECT_EQ(list->coverMessage(), "");
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join('|').toStdString();
}

TEST_F(WindowMainViews, HeaderButtonsActOnlyInTheEditorAndMissingViewsAreDisabled)
{
    openWindow();
    // On the home screen the editor and settings buttons do nothing.
    int settingsOpened = 0;
    QDialog settings;
    window->setSettingsWindowOpener([&](WindowMain*) -> QWidget* {
        ++settingsOpened;
        settings.show();
        return &settings;
    });
    window->ZSCyborgButtonAlbum_Action();
    window->ZSCyborgButtonSettings_Action();
    EXPECT_EQ(window->ccState, "ZuvoDivi");
    EXPECT_EQ(settingsOpened, 0);

    window->OpenRecentProject(writeAlbum(QStringLiteral("Trip")));
    ASSERT_EQ(window->ccState, "Folvane");
    // A press flips the sticky button; the action puts the editor back down.
    window->ZSCyborgButtonAlbum()->setState("up");
    window->ZSCyborgButtonAlbum_Action();
    EXPECT_EQ(headerStates(), QStringList({"down", "up", "up", "up", "up"}));

    window->ZSCyborgButtonSettings_Action();
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(window->ccState, "Folvane") << "the settings are a window of their own";
    EXPECT_EQ(headerStates(), QStringList({"up", "up", "up", "up", "down"}));
    // Stepping aside for the sharpening preview and back, the settings are
    // still the open view.
    StepAside::hide(&settings);
    QApplication::processEvents();
    EXPECT_EQ(headerStates(), QStringList({"up", "up", "up", "up", "down"}));
    StepAside::showAgain(&settings);
    QApplication::processEvents();
    EXPECT_EQ(headerStates(), QStringList({"up", "up", "up", "up", "down"}));
    settings.close();
    QApplication::processEvents();
    EXPECT_EQ(headerStates(), QStringList({"down", "up", "up", "up", "up"}));

    EXPECT_EQ(window->ccState, "Folvane");

    EXPECT_TRUE(window->ZSCyborgButtonAlbumGalvo()->isEnabled());

    // A name of no view changes nothing but the header cover.
    window->ccState = "Nowhere";
    window->SetCurrentContainerControl();
    EXPECT_TRUE(window->CCZeel1()->isVisible());
    EXPECT_FALSE(window->Rectangle2()->isVisible());
}

TEST_F(WindowMainViews, NewGoesHomeToTheNewAlbumPanelAfterTheSaveQuestion)
{
    openWindow();
    window->OpenRecentProject(writeAlbum(QStringLiteral("Edited")));
    edit();
    answers.pushButton(2); // Cancel
    window->FileNew()->trigger();
    EXPECT_EQ(window->ccState, "Folvane");
    const QString albumTitle = window->windowTitle();
    EXPECT_TRUE(albumTitle.endsWith(" - Edited")) << albumTitle.toStdString();

    answers.pushButton(1); // Don't Save
    window->FileNew()->trigger();
    EXPECT_EQ(window->ccState, "ZuvoDivi");
    // The home screen shows no album: the title names none.
    EXPECT_EQ(window->windowTitle(), WindowMain::programTitle(QCoreApplication::applicationVersion()));
    CCNewProject* panel = window->CCBaseCamp1()->CCNewProject1();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->y(), 14);
    EXPECT_FALSE(window->CCBaseCamp1()->CCMyAlbums1()->isVisible());
    EXPECT_EQ(host.autosaveDeletes, QList<bool>{true});
}

TEST_F(WindowMainViews, ChangeAlbumSizeOpensTheResizeWindowAndAppliesTheNewSize)
{
    openWindow();
    EXPECT_FALSE(window->FileChangeAlbumSize()->isEnabled()) << "not on the home screen";
    window->OpenRecentProject(writeAlbum(QStringLiteral("Resized")));
    ASSERT_TRUE(window->FileChangeAlbumSize()->isEnabled());

    edit();
    answers.pushButton(2); // Cancel in the save question stops the command
    window->FileChangeAlbumSize()->trigger();
    EXPECT_FALSE(window->findChild<WindowResizeAlbum*>());
    answers.pushButton(1); // Don't Save opens the window
    window->FileChangeAlbumSize()->trigger();
    auto* dialog = window->findChild<WindowResizeAlbum*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    CCCustomAlbum* form = dialog->CCCustomAlbum1();
    EXPECT_EQ(form->x(), 395) << "an album of no company opens on the custom pane";
    EXPECT_EQ(form->TextFieldName()->textDefault(), "Resized");
    EXPECT_TRUE(form->ZSButtonPictureOK()->isVisibleTo(form));

    form->TextFieldWidth()->setTextDefault("1");
    form->TextFieldHeight()->setTextDefault("2");
    form->TextFieldDPI()->setTextDefault("300");
    answers.pushYes();
    emit form->ZSButtonPictureOK()->Action();
    ASSERT_TRUE(window->currentProject);
    EXPECT_EQ(window->currentProject->Width(), 600);
    EXPECT_EQ(window->currentProject->Height(), 600);
    EXPECT_EQ(window->currentProject->AlbumCompany, "Custom");
    EXPECT_TRUE(window->currentProject->hasUnsavedChanges()) << "a new size is a change until it is saved";
    EXPECT_FALSE(dialog->isVisible()) << "closed after the resize";
}

// Change Album Size keeps every group's size: on a smaller page a group
// moved inside it may reach over the spine and under the other page's
// group, and a print would hide its photos there. The photographer is told
// once, when the change ends, which spreads hold such groups; a spread whose
// groups still stand apart is not named.
TEST_F(WindowMainViews, ChangeAlbumSizeNamesOnceTheSpreadsWherePhotosAreNowHidden)
{
    FolvaneProject made;
    made.Name = QStringLiteral("Square");
    made.DPI = 300;
    made.Units = QStringLiteral("mm");
    made.setWidth(300 / 25.4 * 2 * 300); // pages of 300 x 200 mm
    made.setHeight(200 / 25.4 * 300);
    const double W = made.Width();
    int photo = 0;
    const auto groupAt = [&](double left, double top, double width) {
        auto group = GroupFixtures::group({{300, 200}, {300, 200}}, "2/0", width);
        group->getOutputSizes(true);
        for (const LayerPtr& item : group->baseLayer->sublayers) {
            const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(photo++));
            EXPECT_TRUE(item->origPicture().save(path, "JPEG"));
            item->ImagePath = path;
        }
        group->left = left;
        group->top = top;
        return group;
    };
    for (int s = 0; s < 2; ++s) {
        SpreadPtr spread = Spread::create();
        spread->vqp = &made;
        spread->Order = s;
        made.Spreads << spread;
    }
    // Spread 1: the left page's group made smaller and moved right, the
    // right page's group beside it; spread 2: small groups near the pages'
    // outer edges.
    made.Spreads[0]->ZeelGroups << groupAt(800, 400, 2400) << groupAt(W / 2 + 5, 300, 3000);
    made.Spreads[1]->ZeelGroups << groupAt(100, 100, 1000) << groupAt(W / 2 + 100, 100, 1000);
    made.vqp = dir.filePath(QStringLiteral("Square.Folvane"));
    ASSERT_TRUE(made.save(false, QString()));
    openWindow();
    window->OpenRecentProject(made.vqp);
    ASSERT_TRUE(window->currentProject);
    const std::shared_ptr<FolvaneProject> album = window->currentProject;
    answers.clear();
    window->FileChangeAlbumSize()->trigger();
    auto* dialog = window->findChild<WindowResizeAlbum*>();
    ASSERT_TRUE(dialog) << answers.askedTexts().join(u'|').toStdString();
    CCCustomAlbum* form = dialog->CCCustomAlbum1();
    form->ZSPopupUnits()->setCurrentText(QStringLiteral("inches"));
    form->TextFieldWidth()->setTextDefault("8");
    form->TextFieldHeight()->setTextDefault("8");
    form->TextFieldDPI()->setTextDefault("300");
    answers.pushYes(); // the resize question
    emit form->ZSButtonPictureOK()->Action();
    ASSERT_EQ(album->Width(), 4800);
    ASSERT_EQ(album->Height(), 2400);
    // The groups kept their sizes.
    EXPECT_NEAR(album->Spreads[0]->ZeelGroups[0]->width(), 2400, 1);
    EXPECT_NEAR(album->Spreads[0]->ZeelGroups[1]->width(), 3000, 1);

    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.asked().size() >= 2; }, Patience::kMs))
        << answers.askedTexts().join(u'|').toStdString();
    QApplication::processEvents();
    const QStringList told = answers.askedTexts().mid(1);
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("photos or text boxes on Spread 1 lie under another item or "
                                                     "cross the edge of a page")))
        << told.first().toStdString();
    EXPECT_FALSE(told.first().contains(QStringLiteral("Spread 2"))) << told.first().toStdString();
}

// Change Album Size refits a long album a spread at a time with the window
// answering between. Meanwhile the resize window stays (neither its close
// nor Escape takes it away), no other album is opened, and the quit keys
// pressed in it are not lost: the close waits for the whole refit, then
// asks about the album as it is then, once.
TEST_F(WindowMainViews, AQuitDuringChangeAlbumSizeWaitsForTheWholeRefitAndThenAsksOnce)
{
    FolvaneProject made;
    made.Name = QStringLiteral("Long");
    made.DPI = 300;
    made.setWidth(6000);
    made.setHeight(3000);
    for (int s = 0; s < 6; ++s) {
        SpreadPtr spread = Spread::create();
        spread->vqp = &made;
        spread->Order = s;
        auto page = GroupFixtures::group({{400, 300}, {300, 400}}, "2", 3000);
        page->getOutputSizes(true);
        int n = 0;
        for (const LayerPtr& item : page->baseLayer->sublayers) {
            const QString path = dir.filePath(QStringLiteral("s%1-%2.jpg").arg(s).arg(n++));
            ASSERT_TRUE(item->origPicture().save(path, "JPEG"));
            item->ImagePath = path;
        }
        spread->ZeelGroups << page;
        made.Spreads << spread;
    }
    made.vqp = dir.filePath(QStringLiteral("Long.Folvane"));
    ASSERT_TRUE(made.save(false, QString()));
    const QString other = writeAlbum(QStringLiteral("Other"));
    openWindow();
    window->OpenRecentProject(made.vqp);
    ASSERT_TRUE(window->currentProject);
    const std::shared_ptr<FolvaneProject> album = window->currentProject;
    window->refitAnswersEveryMs = 0;
    ASSERT_TRUE(window->FileChangeAlbumSize()->isEnabled()) << window->ccState.toStdString();
    window->FileChangeAlbumSize()->trigger();
    QPointer<WindowResizeAlbum> dialog = window->findChild<WindowResizeAlbum*>();
    ASSERT_TRUE(dialog) << answers.askedTexts().join(u'|').toStdString();
    CCCustomAlbum* form = dialog->CCCustomAlbum1();
    form->TextFieldWidth()->setTextDefault("4");
    form->TextFieldHeight()->setTextDefault("2");
    form->TextFieldDPI()->setTextDefault("300");

    const auto groupsFit = [&] {
        for (const SpreadPtr& spread : album->Spreads)
            for (const ZeelGroupPtr& group : spread->ZeelGroups)
                if (group->left + group->width() > album->Width() + 0.5
                    || group->top + group->height() > album->Height() + 0.5)
                    return false;
        return true;
    };
    bool duringTheRefit = false;
    bool dialogStayed = false;
    QTimer::singleShot(0, window.get(), [&] {
        duringTheRefit = window->refittingAlbum();
        dialog->close();
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialogStayed = dialog && dialog->isVisible();
        window->OpenRecentProject(other);
        QTest::keyClick(dialog, Qt::Key_Q, Qt::ControlModifier);
    });
    bool wholeWhenAsked = false;
    answers.onAsked = [&](const Question& q) {
        if (q.text.startsWith(QLatin1String("Would you like to save")))
            wholeWhenAsked = !window->refittingAlbum() && !(dialog && dialog->isVisible()) && groupsFit();
    };
    answers.pushYes();     // the resize question
    answers.pushButton(1); // Don't Save, asked by the quit
    emit form->ZSButtonPictureOK()->Action();

    EXPECT_TRUE(duringTheRefit) << "the window answered only once the refit was done";
    EXPECT_TRUE(dialogStayed);
    EXPECT_EQ(window->currentProject, album) << "no album is opened during the refit";
    EXPECT_EQ(album->Width(), 2400);
    EXPECT_EQ(album->Height(), 600);
    EXPECT_TRUE(groupsFit());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, Patience::kMs)) << "the quit was lost";
    ASSERT_EQ(answers.asked().size(), 2) << answers.askedTexts().join(u'|').toStdString();
    EXPECT_EQ(answers.asked().last().text, QStringLiteral("Would you like to save the current project : Long?"));
    EXPECT_TRUE(wholeWhenAsked) << "asked about half an album";
}

// Memory that runs out during Change Album Size ends the refit, not the
// window: the album keeps its size, the next change of size is taken, and
// a quit pressed meanwhile still closes the window once the refit is over.
TEST_F(WindowMainViews, MemoryThatRunsOutInARefitEndsItAndAQuitMeanwhileStillCloses)
{
    openWindow();
    window->OpenRecentProject(writeAlbum(QStringLiteral("Short")));
    ASSERT_TRUE(window->currentProject);
    const std::shared_ptr<FolvaneProject> album = window->currentProject;
    const double width = album->storedWidth();
    EXPECT_THROW(window->resizeOpenAlbum([&](FolvaneProject& a) {
        a.setWidth(width / 2);
        window->close(); // the quit keys, while the refit runs
        throw std::bad_alloc();
    }),
                 std::bad_alloc);
    EXPECT_FALSE(window->refittingAlbum());
    EXPECT_EQ(album->storedWidth(), width) << "the album keeps its size";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, Patience::kMs)) << "the quit was lost";
}

TEST_F(WindowMainViews, CloseGuardAsksOnlyAboutChangesAndDeletesTheAutosaveCopyOtherwise)
{
    // No album: closes at once.
    openWindow();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_EQ(host.autosaveDeletes, QList<bool>{false});

    // An album shown but unchanged: no question either.
    host.autosaveDeletes.clear();
    openWindow();
    window->OpenRecentProject(writeAlbum(QStringLiteral("Quiet")));
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_EQ(host.autosaveDeletes, QList<bool>{false});

    // Changed: Cancel keeps it, Don't Save lets it go without the copy.
    host.autosaveDeletes.clear();
    openWindow();
    const QString file = writeAlbum(QStringLiteral("Changed"));
    window->OpenRecentProject(file);
    edit();
    answers.pushButton(2);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    answers.pushButton(1);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(host.autosaveDeletes, QList<bool>{true});
    EXPECT_EQ(answers.asked().size(), 2);
}

// Memory that runs out while the quit asks about the album (or saves it)
// ends that quit, not every later one: the next quit asks again and closes.
TEST_F(WindowMainViews, MemoryThatRunsOutInTheQuitsQuestionLeavesTheNextQuitToClose)
{
    openWindow();
    window->OpenRecentProject(writeAlbum(QStringLiteral("Changed")));
    edit();
    bool thrown = false;
    answers.onAsked = [&](const Question& q) {
        if (!thrown && q.text.startsWith(QLatin1String("Would you like to save"))) {
            thrown = true;
            throw std::bad_alloc();
        }
    };
    QCloseEvent quit;
    EXPECT_THROW(QCoreApplication::sendEvent(window.get(), &quit), std::bad_alloc);
    ASSERT_TRUE(thrown);
    EXPECT_TRUE(window->isVisible());
    answers.pushButton(1); // Don't Save
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(answers.asked().size(), 2) << "asked again";
}

// Memory that keeps running out while its message is up (each event the
// box's own loop runs failing again) is told in that one box, not in a box
// over a box; once the box is answered a new failure is told again.
TEST_F(WindowMainViews, MemoryThatRunsOutAgainWhileItIsToldIsToldOnce)
{
    openWindow();
    window->OpenRecentProject(writeAlbum(QStringLiteral("Short")));
    int nested = 0;
    answers.onAsked = [&](const Question&) {
        if (nested++ < 3)
            window->memoryRanOut(); // the events the box's loop runs
    };
    window->memoryRanOut();
    EXPECT_EQ(answers.asked().size(), 1) << answers.askedTexts().join(u'|').toStdString();
    window->memoryRanOut();
    EXPECT_EQ(answers.asked().size(), 2) << "a later failure is a failure of its own";
}

// Whether closing loses anything is the open album's own question, asked by
// one rule at Close Project and at the window's close (the quit): a new size
// asks until it is saved, and nothing of one album counts for the next.
TEST_F(WindowMainViews, CloseAndQuitAskTheOpenAlbumsOwnQuestionByOneRule)
{
    const QString resized = writeAlbum(QStringLiteral("Resized"));
    const QString other = writeAlbum(QStringLiteral("Other"));
    openWindow();
    window->OpenRecentProject(resized);
    window->FileChangeAlbumSize()->trigger();
    auto* dialog = window->findChild<WindowResizeAlbum*>();
    ASSERT_TRUE(dialog);
    CCCustomAlbum* form = dialog->CCCustomAlbum1();
    form->TextFieldWidth()->setTextDefault("2");
    form->TextFieldHeight()->setTextDefault("1");
    answers.pushYes();
    emit form->ZSButtonPictureOK()->Action();
    ASSERT_EQ(window->currentProject->Width(), 1200);
    answers.clear();

    // Changed: asked; Cancel keeps it open.
    answers.pushButton(2);
    window->CloseProject()->trigger();
    EXPECT_EQ(answers.askedTexts(), QStringList{QStringLiteral("Would you like to save the current project : Resized?")});
    ASSERT_TRUE(window->currentProject);

    // Saved: neither the close nor, for the album reopened or another one,
    // the quit asks any more.
    answers.clear();
    ASSERT_EQ(window->SaveProjectShared(), SaveResult::Saved);
    window->CloseProject()->trigger();
    EXPECT_FALSE(window->currentProject);
    window->OpenRecentProject(resized);
    window->CloseProject()->trigger();
    window->OpenRecentProject(other);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join(u'|').toStdString();

    // A brand-new album nothing was done to: Close Project asks, as it asks
    // about every album never written; the quit asks only about changes. A
    // photo taken into its strip is a change to both.
    for (const bool quit : {false, true}) {
        for (const bool photoTaken : {false, true}) {
            SCOPED_TRACE(std::string(quit ? "quit" : "Close Project") + (photoTaken ? ", a photo in the strip" : ""));
            if (!window->isVisible())
                openWindow();
            auto album = std::make_shared<FolvaneProject>();
            album->Name = QStringLiteral("Fresh");
            album->setWidth(96);
            album->setHeight(32);
            album->Spreads << Spread::create();
            window->openCreatedAlbum(album);
            window->showEditorForNewAlbum();
            if (photoTaken)
                album->Images << dir.filePath(QStringLiteral("photo.jpg"));
            answers.clear();
            host.autosaveDeletes.clear();
            answers.pushButton(1); // Don't Save, when asked
            if (quit)
                EXPECT_TRUE(window->close());
            else
                window->CloseProject()->trigger();
            EXPECT_FALSE(!quit && window->currentProject) << "closed";
            EXPECT_EQ(answers.askedTexts(),
                      photoTaken || !quit
                          ? QStringList{QStringLiteral("Would you like to save the current project : Fresh?")}
                          : QStringList());
            if (!quit)
                EXPECT_TRUE(host.autosaveDeletes.contains(true)) << "Don't Save takes the autosave copy too";
        }
    }
}

TEST_F(WindowMainViews, CtrlWClosesTheAlbumAndWithoutOneNeverTheProgram)
{
    openWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 2000));
    window->OpenRecentProject(writeAlbum(QStringLiteral("Keys")));
    QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(window->currentProject) << "Ctrl+Shift+W is not the shortcut";
    QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window->currentProject);
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier);
    window->CloseProject()->trigger();
    EXPECT_TRUE(window->isVisible()) << "Close Project without an album does nothing; Quit ends the program";
    EXPECT_EQ(window->ccState, "ZuvoDivi");
}

// Send To Gallery needs an album: on the home screen it says so and opens
// nothing, so no editor without an album is left behind, and a gallery
// window that closes after its album went brings the home screen back.
TEST_F(WindowMainViews, SendToGalleryWithoutAnAlbumSaysWhyAndLeavesTheHomeScreen)
{
    openWindow();
    ASSERT_EQ(window->ccState, "ZuvoDivi");
    ASSERT_TRUE(window->GalleryItem()->isEnabled());
    window->GalleryItem()->trigger();
    EXPECT_EQ(answers.askedTexts(), QStringList{"Send To Gallery sends the spreads of an open album. Open or create "
                                                "an album first."});
    EXPECT_FALSE(WindowGallery::existing());
    EXPECT_EQ(window->ccState, "ZuvoDivi");
    EXPECT_FALSE(window->CCZeel1()->isVisible());
    EXPECT_FALSE(window->SaveProject()->isEnabled());

    // Opened with an album that then goes: closing it shows the home screen.
    window->OpenRecentProject(writeAlbum(QStringLiteral("Sent")));
    window->GalleryItem()->trigger();
    QPointer<WindowGallery> gallery = WindowGallery::existing();
    ASSERT_TRUE(gallery);
    window->CloseProject()->trigger();
    ASSERT_FALSE(window->currentProject);
    gallery->close();
    QApplication::processEvents();
    EXPECT_EQ(window->ccState, "ZuvoDivi");
    EXPECT_FALSE(window->CCZeel1()->isVisible());
    EXPECT_TRUE(window->CCBaseCamp1()->isVisible());
}

TEST_F(WindowMainViews, StartupDownloadsANewerCatalogueFromTheServerAndOpensAHandedOverProject)
{
    FakeHttpServer server;
    server.setReply("/crm_scripts/folvane/v2/softwareupdatesupplierv1.txt",
                    FakeHttpServer::Reply::text("majorversion=5<newItem>minorversion=0<newItem>file=s5.txt"));
    const QByteArray catalogue = "<PreferenceItem>Acmesuppliername<PreferenceValue>Acme\n"
                                 "<PreferenceItem>AcmeA1albumname<PreferenceValue>A1\n"
                                 "<PreferenceItem>AcmeA1width<PreferenceValue>3000\n"
                                 "<PreferenceItem>AcmeA1height<PreferenceValue>2000\n"
                                 "<PreferenceItem>AcmeA1dpi<PreferenceValue>300\n"
                                 "<PreferenceItem>This is the End\n";
    server.setReply("/crm_scripts/folvane/v2/s5.txt", FakeHttpServer::Reply::text(catalogue));
    StartupNetwork net;
    net.fetch = StartupChecks::fetchHoldingUserInput;
    net.isOnline = [] { return true; };
    net.serverAddress = server.url(QString());

    net.versionTimeoutSeconds = 1;
    net.catalogueTimeoutSeconds = 1;
    network = net;
    int reloads = 0;
    host.store.file = dir.filePath("suppliers.txt");
    host.store.reload = [&] { ++reloads; };
    openWindow();
    EXPECT_EQ(reloads, 1);
    QFile written(host.store.file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), catalogue);
    EXPECT_EQ(window->ccState, "ZuvoDivi");

    // A project handed over before the window existed: the editor, no checks.
    server.clearRequests();
    host.handedOver = writeAlbum(QStringLiteral("Handed"));
    openWindow();
    ASSERT_TRUE(window->currentProject);
    EXPECT_EQ(window->currentProject->Name, "Handed");
    EXPECT_EQ(window->ccState, "Folvane");
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(WindowMainViews, OnlineCheckIsForcedAndSkippedWhileAnOutputJobRuns)
{
    openWindow();
    EXPECT_EQ(window->TimerOnlineChecker()->interval(), 500000);
    EXPECT_TRUE(window->TimerOnlineChecker()->isActive());
    EXPECT_TRUE(host.onlineAsks.isEmpty()) << "the first check comes with the first tick";
    window->zeelATronEntireProcessListFlag = true;
    window->TimerOnlineChecker_Action();
    EXPECT_TRUE(host.onlineAsks.isEmpty());
    window->zeelATronEntireProcessListFlag = false;
    window->TimerOnlineChecker_Action();
    EXPECT_EQ(host.onlineAsks, QList<bool>{true});
}

} // namespace

TEST_F(WindowMainViews, ArrangeAndEditMenuItemsActOnTheEditorsSelection)
{
    openWindow();
    window->OpenRecentProject(writeAlbum(QStringLiteral("Arranged")));
    ccZeel* editor = window->CCZeel1();
    ASSERT_TRUE(editor->currentSpread);
    Spread& spread = *editor->currentSpread;
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QList<ZeelGroupPtr> groups;
    for (int i = 0; i < 2; ++i) {
        ZeelGroupPtr g = ZeelGroup::create();
        g->addImage(picture, QStringLiteral("THISISACOLORLAYER=color"), QStringLiteral("Medium"), nullptr, nullptr);
        g->setWidth(20);
        g->setHeight(15);
        g->left = 30 + 10 * i;
        g->top = 5;
        groups << g;
    }
    spread.ZeelGroups = groups;
    spread.ResetZGIndexes();
    groups[0]->selected = true;
    editor->currentZG = groups[0];
    window->showhidemenuItems();
    WindowMain* m = window.get();
    auto lastLabel = [&] { return spread.History.at(spread.History.lastIndex())->Description; };

    m->ArrangeMovetoleftedge()->trigger();
    EXPECT_EQ(groups[0]->left, 0);
    EXPECT_EQ(lastLabel(), "Moving to left");
    m->MenuItemFront()->trigger();
    EXPECT_EQ(spread.ZeelGroups.last(), groups[0]);
    EXPECT_EQ(lastLabel(), "Moving to foreground");
    m->EditCopy()->trigger();
    m->EditPaste()->trigger();
    EXPECT_EQ(spread.ZeelGroups.size(), 3);
    EXPECT_EQ(lastLabel(), "Pasting images");
    m->EditCut()->trigger();
    EXPECT_EQ(spread.ZeelGroups.size(), 2);
    EXPECT_EQ(lastLabel(), "Cut Images");
}

TEST_F(WindowMainViews, ProofingButtonOpensTheProofingWindowForASavedAlbum)
{
    openWindow();
    EXPECT_TRUE(GalvoAccount::instance().afterReply) << "account replies reach the home screen";
    prefs->setValue("GalvoAlbumName", "left from the last album");
    window->OpenRecentProject(writeAlbum(QStringLiteral("Proofed")));
    ASSERT_TRUE(window->currentProject);
    EXPECT_EQ(prefs->getValue("GalvoAlbumName").toString(), "") << "loading an album empties the kept form";

    window->ZSCyborgButtonAlbumGalvo_Action();
    EXPECT_EQ(window->ccState, "Kestrix");
    ASSERT_TRUE(WindowGalvo::existing());
    EXPECT_TRUE(WindowGalvo::existing()->isVisible());
    EXPECT_FALSE(window->CCZeel1()->isVisible());
    EXPECT_EQ(headerStates(), QStringList({"up", "down", "up", "up", "up"}));
    // No stored login: the panel asks for one.
    ASSERT_TRUE(WindowGalvoLogin::existing());
    EXPECT_TRUE(WindowGalvoLogin::existing()->isVisible());
    EXPECT_TRUE(answers.asked().isEmpty());

    // Cancelling the sign-in gives up the proofing view.
    WindowGalvoLogin::existing()->ZSButtonPicture2_Action();
    QApplication::processEvents();
    EXPECT_EQ(window->ccState, "Folvane");
    EXPECT_TRUE(window->CCZeel1()->isVisible());
    EXPECT_FALSE(WindowGalvo::existing() && WindowGalvo::existing()->isVisible());

    // An album without its file is asked to be saved first.
    window->currentProject->vqp.clear();
    window->ZSCyborgButtonAlbumGalvo_Action();
    EXPECT_EQ(answers.askedTexts(), QStringList{"Please save your project before syncing to Galvorin"});
    EXPECT_EQ(window->ccState, "Folvane");
    EXPECT_EQ(headerStates(), QStringList({"down", "up", "up", "up", "up"}));

    window.reset();
    EXPECT_FALSE(GalvoAccount::instance().afterReply);
}

TEST_F(WindowMainViews, ProofingRoadAsAPhotographerWalksIt)
{
    FakeProofingServer proofing;
    proofing.pointProgramHere();
    const qint64 account = proofing.addAccount("pat@studio.test", "proof-1234", "Pat");
    const qint64 onService = proofing.addAlbum(account, "Smith Wedding", "sam@smith.test", "Sam", "rings");
    const qint64 number = proofing.addSpread(onService, 1);
    proofing.addComment(onService, number, "C", "Could the cover be brighter?", "2024-07-01 10:00:00");
    ProofingHost proofingHost;
    proofingHost.isOnline = [] { return true; };
    Proofing::install(proofingHost);
    appContext().currentProject = [this] { return window ? window->currentProject.get() : nullptr; };
    GalvoAccount::instance().signOut();

    // A saved album that is on the service.
    FolvaneProject linked;
    linked.Name = QStringLiteral("Smith Wedding");
    linked.setWidth(96);
    linked.setHeight(32);
    linked.DPI = 300;
    linked.GalvoAlbID = onService;
    SpreadPtr spread = Spread::create();
    spread->vqp = &linked;
    spread->setGalvoSpreadNumber(number);
    linked.Spreads << spread;
    linked.vqp = dir.filePath(QStringLiteral("Smith Wedding.Folvane")); // the name keeps the link
    ASSERT_TRUE(linked.save(false, QString()));

    openWindow();
    window->OpenRecentProject(linked.vqp);
    ASSERT_TRUE(window->currentProject);
    ASSERT_TRUE(waitUntil([] { return !GalvoAccount::instance().requestOut(); }));
    window->ZSCyborgButtonAlbumGalvo_Action();
    ASSERT_TRUE(WindowGalvoLogin::existing());
    CCKestrixUpload* panel = WindowGalvo::existing()->CCKestrixUpload1();
    auto signIn = [&](const QString& password) {
        WindowGalvoLogin* login = WindowGalvoLogin::existing();
        login->CCTextFieldEmail()->setTextDefault("pat@studio.test");
        login->CCTextFieldPassword()->setTextDefault(password);
        login->ZSButtonPicture1_Action();
        return waitUntil([&] { return panel->ProgressWheel1()->isHidden(); });
    };

    // A wrong password is said and asked again; the right one shows the
    // album's feedback.
    ASSERT_TRUE(signIn("guess"));
    EXPECT_EQ(answers.askedTexts(), QStringList{"Your email and password do not match"});
    ASSERT_TRUE(WindowGalvoLogin::existing());
    EXPECT_TRUE(WindowGalvoLogin::existing()->isVisible());
    answers.clear();
    ASSERT_TRUE(signIn("proof-1234"));
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_EQ(panel->ZSLabelLight1()->text(), "Logout of Galvorin");
    EXPECT_FALSE(panel->CanvasExisting()->isHidden());
    FeedbackList* feedback = panel->ListboxAlbumGalvoNotifications();
    ASSERT_EQ(feedback->ListCount(), 1);
    EXPECT_EQ(feedback->Cell(0), "Could the cover be brighter?");
    EXPECT_NE(prefs->getValue("galvoAdminPassword").toString(), "proof-1234"); // kept enciphered only

    // The server gone: opening the view again says so and why, and signs
    // nobody out.
    const RefusingPort refusing;
    qputenv("FOLVANE_SETTING_SERVERADDRESS", refusing.url().toUtf8());
    panel->Setup();
    ASSERT_TRUE(waitUntil([&] { return panel->ProgressWheel1()->isHidden(); }));
    ASSERT_EQ(answers.askedTexts().size(), 1);
    EXPECT_EQ(answers.askedTexts()[0],
              "It looks like we couldn't contact our server. Please make sure you are online: the server could not be "
              "reached.");
    EXPECT_FALSE(WindowGalvoLogin::existing() && WindowGalvoLogin::existing()->isVisible());
    EXPECT_EQ(panel->ZSLabelLight1()->text(), "Logout of Galvorin");

    // Logout forgets the login.
    panel->ZSLabelLight1_MouseUp();
    EXPECT_EQ(prefs->getValue("galvoAdminEmail").toString(), "");
    EXPECT_TRUE(proofing.violations().isEmpty());

    window.reset();
    GalvoAccount::instance().signOut();
    appContext().currentProject = {};
    Proofing::uninstall();
    for (const QString& line : proofing.settingsLines())
        qunsetenv(line.section(u'=', 0, 0).toLatin1().constData());
}

TEST_F(WindowMainViews, GalleriesButtonOpensTheGalleryWindowForASavedAlbum)
{
    openWindow();
    // On the home screen, and without an album, the button does nothing.
    window->ZSCyborgButtonGalleries_Action();
    EXPECT_FALSE(WindowGallery::existing());
    EXPECT_TRUE(window->ZSCyborgButtonGalleries()->isEnabled());

    window->OpenRecentProject(writeAlbum(QStringLiteral("Uploaded")));
    ASSERT_TRUE(window->currentProject);
    window->currentProject->vqp.clear();
    window->ZSCyborgButtonGalleries_Action();
    EXPECT_EQ(answers.askedTexts(), QStringList{"Please save your project before uploading to a Gallery"});
    EXPECT_EQ(window->ccState, "Folvane");
    EXPECT_FALSE(WindowGallery::existing());
    EXPECT_EQ(headerStates(), QStringList({"down", "up", "up", "up", "up"}));

    window->currentProject->vqp = dir.filePath("Uploaded.Folvane");
    window->ZSCyborgButtonGalleries_Action();
    EXPECT_EQ(window->ccState, "Galleries");
    QPointer<WindowGallery> gallery = WindowGallery::existing();
    ASSERT_TRUE(gallery);
    EXPECT_TRUE(gallery->isVisible());
    EXPECT_EQ(gallery->windowTitle(), "Send To Gallery");
    EXPECT_EQ(gallery->ccstate(), "choices");
    EXPECT_EQ(gallery->wm->currentProject(), window->currentProject.get());
    EXPECT_FALSE(window->CCZeel1()->isVisible());
    EXPECT_EQ(headerStates(), QStringList({"up", "up", "up", "up", "up"}));

    // Closing the gallery window brings the editor back.
    gallery->close();
    QApplication::processEvents();
    EXPECT_EQ(window->ccState, "Folvane");
    EXPECT_TRUE(window->CCZeel1()->isVisible());
    EXPECT_EQ(headerStates(), QStringList({"down", "up", "up", "up", "up"}));
}

// With the slideshow on another display the main window is in reach: the
// album it shows may be closed, or another opened in its place (from the
// window, or handed over by a second start). The slideshow goes with its
// album, handing the editor nothing, and lets the album go.
TEST_F(WindowMainViews, TheSlideshowGoesWithItsAlbum)
{
    openWindow();
    const QString shownFile = writeAlbum(QStringLiteral("Show"));
    const QString otherFile = writeAlbum(QStringLiteral("Other"));
    const struct {
        const char* name;
        std::function<void()> albumGoes;
        QString viewAfter;
    } cases[] = {
        {"Close Project", [&] { window->_CloseProject_Action(0); }, "ZuvoDivi"},
        {"another album opened", [&] { window->OpenRecentProject(otherFile); }, "Folvane"},
        {"another album handed over by a second start",
         [&] {
             answers.pushButton(1); // Don't Save: its opening asks about the album on show
             window->openHandedOver(otherFile);
         },
         "Folvane"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->OpenRecentProject(shownFile);
        ASSERT_EQ(window->currentProject->Name, "Show");
        // The slideshow's renders are still to run when the album goes.
        std::promise<void> gate;
        const std::shared_future<void> renderersFree = gate.get_future().share();
        for (int i = 0; i < SlideshowWorkers::pool().maxThreadCount(); ++i)
            HandOff::start(SlideshowWorkers::pool(), [renderersFree] { renderersFree.wait(); });
        const auto freeRenderers = qScopeGuard([&] {
            gate.set_value();
            HandOff::waitForDone(SlideshowWorkers::pool());
        });
        window->ZSCyborgButtonSlideShow_Action();
        QPointer<WindowIPS> show = WindowIPS::existing();
        ASSERT_TRUE(show);
        show->nextSpread(); // the second spread on show
        ASSERT_EQ(show->CurrentSpreadIndex, 1);
        const std::weak_ptr<FolvaneProject> shownAlbum = window->currentProject;

        c.albumGoes();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(show);
        // A slideshow left behind would hand its spread to the album now open.
        if (show)
            QTest::keyClick(show, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window->ccState, c.viewAfter);
        if (window->currentProject) {
            EXPECT_EQ(window->currentProject->Name, "Other");
            EXPECT_EQ(window->CCZeel1()->currentSpread, window->currentProject->Spreads.value(0));
        }
        // The album that went is taken apart from the window, its sockets
        // with it, never at the end of a render that was still to run.
        HandOff::waitForDone(*QThreadPool::globalInstance());
        EXPECT_TRUE(shownAlbum.expired());
    }
}

TEST_F(WindowMainViews, TheSlideshowViewShowsTheAlbumAndClosingReturnsToTheEditor)
{
    openWindow();
    // On the home screen the slideshow button does nothing.
    window->ZSCyborgButtonSlideShow_Action();
    EXPECT_EQ(window->ccState, "ZuvoDivi");
    EXPECT_FALSE(WindowIPS::existing());

    window->OpenRecentProject(writeAlbum(QStringLiteral("Show")));
    ASSERT_EQ(window->ccState, "Folvane");
    EXPECT_TRUE(window->ZSCyborgButtonSlideShow()->isEnabled());
    window->ZSCyborgButtonSlideShow_Action();
    EXPECT_EQ(window->ccState, "Slideshow");
    WindowIPS* show = WindowIPS::existing();
    ASSERT_TRUE(show);
    EXPECT_EQ(show->currentProject, window->currentProject);
    EXPECT_EQ(show->CurrentSpreadIndex, 0);
    EXPECT_TRUE(show->isVisible());
    EXPECT_FALSE(window->CCZeel1()->isVisible());
    EXPECT_FALSE(window->CCBaseCamp1()->isVisible());
    EXPECT_EQ(headerStates(), QStringList({"up", "up", "up", "up", "up"}));

    // Escape: back in the editor, at the spread that was on show.
    QTest::keyClick(show, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(WindowIPS::existing());
    EXPECT_EQ(window->ccState, "Folvane");
    EXPECT_TRUE(window->CCZeel1()->isVisible());
    EXPECT_EQ(window->CCZeel1()->currentSpread, window->currentProject->Spreads.value(0));
    EXPECT_EQ(headerStates(), QStringList({"down", "up", "up", "up", "up"}));

    // The canvas menu's item opens it over the editor, which stays.
    emit window->CCZeel1()->slideshowRequested();
    ASSERT_TRUE(WindowIPS::existing());
    EXPECT_EQ(window->ccState, "Folvane");
    EXPECT_TRUE(window->CCZeel1()->isVisible());
    WindowIPS::existing()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Renders under way end before the album and the application go.
    HandOff::waitForDone(SlideshowWorkers::pool());
}
