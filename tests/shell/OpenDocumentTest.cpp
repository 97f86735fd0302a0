#include "support/Patience.h"
#include "ShellFixture.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "suppliers/SupplierAlbum.h"

#include "mainwindow/ProjectOpenRead.h"
#include "app/GuiGiveWay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>

namespace {
const QByteArray kNoSpreads = "<?xml version=\"1.0\"?><root><album/></root>";

// Runs the events until done() holds (or a minute has passed); its answer.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return done();
}

// An edit of the first spread, as the editor records one: a change its file
// would record.
void editFirstSpread(FolvaneProject& album)
{
    album.Spreads[0]->bgColor = Color::fromQColor(QColor(12, 34, 56));
    album.changes.wasSavedNSynched = false;
    album.Spreads[0]->History = {{"Beginning State"}, {"Add item to spread"}};
}
} // namespace

TEST_F(ShellTest, ProjectHandedOverBeforeTheWindowExistsOpensOnceWhenItOpens)
{
    app.Event_Open();
    const QString first = home.path() + "/First.Folvane";
    const QString second = home.path() + "/Second.Folvane";
    writeFile(first, kTwoSpreads);
    writeFile(second, kTwoSpreads);

    app.Event_OpenDocument(first);
    app.Event_OpenDocument(second);
    // The hand-over timer fires with no window: it waits.
    ASSERT_TRUE(app.opt);
    EXPECT_TRUE(waitFor([this] { return !app.opt->isActive(); }));
    EXPECT_TRUE(app.openByDoubleClick);

    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    // The window takes the waiting hand-over once its start-up has run, in
    // a turn of its own after it.
    EXPECT_TRUE(waitFor([&] { return !app.openByDoubleClick && !window->openingAlbum() && window->currentProject; }));
    ASSERT_TRUE(window->currentProject);
    EXPECT_EQ(window->currentProject->Name, "Second");
    EXPECT_FALSE(app.prefs->getRecentProjects().contains(QFileInfo(first).absoluteFilePath()));
    EXPECT_EQ(app.prefs->getRecentProjects().value(0), QFileInfo(second).absoluteFilePath());
}

TEST_F(ShellTest, AHandedOverFileIsReadBeforeTheAlbumOnShowIsAskedAbout)
{
    app.Event_Open();
    const QString empty = home.path() + "/Empty.Folvane";
    const QString junk = home.path() + "/Junk.Folvane";
    writeFile(empty, kNoSpreads);
    writeFile(junk, "\xff\xd8 not xml");
    const auto [open, next, window] = showTwoAlbums();
    ASSERT_TRUE(window && window->currentProject);
    const auto handOver = [&](const QString& file) {
        app.Event_OpenDocument(file);
        EXPECT_TRUE(app.openByDoubleClick);
        EXPECT_TRUE(waitFor([this] { return !app.openByDoubleClick; }));
    };

    // Handed over, an album asks about the one on show, changed or not.
    ScriptedAnswers answers;
    answers.pushButton(1); // Don't Save
    handOver(next);
    EXPECT_EQ(window->currentProject->Name, "Next");
    EXPECT_EQ(answers.askedTexts(), QStringList{"Would you like to save the current project : Open?"});
    answers.clear();

    // An edited one is asked about, once the file has been read.
    window->OpenRecentProject(open);
    editFirstSpread(*window->currentProject);
    answers.pushButton(-1); // Cancel: nothing changes
    handOver(next);
    EXPECT_EQ(answers.askedTexts(), QStringList{"Would you like to save the current project : Open?"});
    EXPECT_EQ(window->currentProject->Name, "Open");

    // A file without spreads, or no album at all: the album on show stays
    // and is not asked about; only the file that is no album is told.
    answers.clear();
    handOver(empty);
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join(u'|').toStdString();
    handOver(junk);
    EXPECT_EQ(answers.askedTexts(),
              QStringList{QStringLiteral("\u201CJunk.Folvane\u201D could not be read as a Folvane album, so it was not opened.")});
    EXPECT_EQ(window->currentProject->Name, "Open");
    EXPECT_TRUE(window->hasUnsavedChanges());

    answers.clear();
    answers.pushButton(1); // Don't Save
    handOver(next);
    EXPECT_EQ(window->currentProject->Name, "Next");
    EXPECT_EQ(answers.asked().size(), 1); // the one question, from the opening
}

// An album handed over while a long drawing of the album on show lets the
// window answer (a resize of a large group) waits for that work: it is not
// opened from under the drawing, and opens once the drawing has ended.
TEST_F(ShellTest, AnAlbumHandedOverDuringALongDrawingOpensOnceItHasEnded)
{
    app.Event_Open();
    const auto [open, next, window] = showTwoAlbums();
    ASSERT_TRUE(window && window->currentProject);
    const FolvaneProject* onShow = window->currentProject.get();
    ScriptedAnswers answers;
    answers.pushButton(1); // Don't Save, once it opens

    GuiGiveWay::setTiming(0, 0);
    const auto timing =
        qScopeGuard([] { GuiGiveWay::setTiming(GuiGiveWay::kFirstAfterMs, GuiGiveWay::kEveryMs); });
    bool sameAlbumThroughout = true;
    const bool whole = GuiGiveWay::run({}, [&] {
        app.Event_OpenDocument(next);
        // The drawing's steps, each letting the window answer, until the
        // hand-over has been looked at.
        EXPECT_TRUE(waitFor([&] {
            GuiGiveWay::betweenSteps();
            sameAlbumThroughout = sameAlbumThroughout && window->currentProject.get() == onShow;
            return app.handOversHeld() > 0 || !sameAlbumThroughout;
        }));
    });
    EXPECT_TRUE(whole);
    EXPECT_TRUE(sameAlbumThroughout) << "an album was opened in the midst of the drawing";
    EXPECT_TRUE(waitFor([&] { return !app.openByDoubleClick && !window->openingAlbum(); }));
    ASSERT_TRUE(window->currentProject);
    EXPECT_EQ(window->currentProject->Name, "Next");
}

// The album on show handed over itself: asked about first, changed or not;
// Cancel keeps it as it is, Save and Don't Save open it again from its file
// (with what Save wrote).
TEST_F(ShellTest, TheAlbumOnShowHandedOverIsAskedAboutAndOpenedAgain)
{
    app.Event_Open();
    const QString open = home.path() + "/Open.Folvane";
    writeFile(open, kTwoSpreads);
    WindowMain* window = openMainWindow();
    const struct {
        const char* name;
        int button;
        bool edited;
        bool openedAgain;
        bool editKept;
    } cases[] = {
        {"Cancel", 2, true, false, true},
        {"Don't Save", 1, true, true, false},
        {"Save", 0, true, true, true},
        {"unchanged, Don't Save", 1, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->OpenRecentProject(open);
        ASSERT_TRUE(window->currentProject);
        if (c.edited)
            editFirstSpread(*window->currentProject);
        const auto shown = window->currentProject;
        ScriptedAnswers answers;
        answers.pushButton(c.button);
        app.Event_OpenDocument(open);
        EXPECT_TRUE(waitFor([this] { return !app.openByDoubleClick; }));
        EXPECT_EQ(answers.askedTexts(), QStringList{"Would you like to save the current project : Open?"});
        EXPECT_EQ(window->currentProject != shown, c.openedAgain);
        EXPECT_EQ(window->currentProject->Spreads[0]->bgColor == Color::fromQColor(QColor(12, 34, 56)), c.editKept);
        EXPECT_EQ(window->hasUnsavedChanges(), c.editKept && !c.openedAgain);
        writeFile(open, kTwoSpreads);
        window->currentProject->changes.wasSavedNSynched = true;
        window->currentProject->settleChanges();
    }
}

TEST_F(ShellTest, AFileThatIsNoAlbumNamedAtTheStartIsToldOnceAndTheHomeScreenShows)
{
    app.Event_Open();
    const QString junk = home.path() + "/Junk.Folvane";
    writeFile(junk, "\xff\xd8 not xml");
    ScriptedAnswers answers;
    app.Event_OpenDocument(junk);
    EXPECT_TRUE(answers.asked().isEmpty()) << "nothing is read before the window opens it";
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app.openByDoubleClick; }, Patience::kMs));
    EXPECT_FALSE(window->currentProject);
    EXPECT_EQ(answers.askedTexts(),
              QStringList{QStringLiteral("\u201CJunk.Folvane\u201D could not be read as a Folvane album, so it was not opened.")});
}

// A start that names an album that is not there says so, naming the file
// and its folder; the home screen shows.
TEST_F(ShellTest, AnAlbumNamedAtTheStartThatIsNotThereIsTold)
{
    app.Event_Open();
    ScriptedAnswers answers;
    app.Event_OpenDocument(home.path() + "/Gone/Missing.Folvane");
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(waitFor([this] { return !app.openByDoubleClick; }));
    EXPECT_FALSE(window->currentProject);
    EXPECT_EQ(answers.askedTexts(), QStringList{QStringLiteral("\u201CMissing.Folvane\u201D was not opened: there is "
                                                               "no such file in ")
                                                + QDir::toNativeSeparators(home.path() + "/Gone") + "."});
}

// A file in UTF-32 without a byte-order mark, named at the start and then
// handed over by a second start: each refused by its first zero byte and
// told once by its cause; the program goes on, the album on show stays.
TEST_F(ShellTest, AFileTheParserWouldReadAsUtf32IsRefusedNamedAtTheStartOrHandedOver)
{
    app.Event_Open();
    const QByteArray ascii = "<root><album><spread>" + QByteArray("<a>").repeated(5000) + QByteArray("</a>").repeated(5000)
                             + "</spread></album></root>";
    QByteArray utf32;
    for (const char c : ascii)
        utf32 += QByteArray(3, '\0') + c;
    const QString wide = home.path() + "/Wide.Folvane";
    const QString open = home.path() + "/Open.Folvane";
    writeFile(wide, utf32);
    writeFile(open, kTwoSpreads);
    const QString refusal = QStringLiteral("This project file has a zero byte (byte 1), which the UTF-8 text of a "
                                           "project file cannot have (UTF-16 and UTF-32 text has them), so it was not "
                                           "opened.");
    ScriptedAnswers answers;
    app.Event_OpenDocument(wide); // on the command line
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([this] { return !app.openByDoubleClick; }));
    EXPECT_FALSE(window->currentProject);
    EXPECT_EQ(answers.askedTexts(), QStringList{refusal});

    window->OpenRecentProject(open);
    ASSERT_TRUE(window->currentProject);
    answers.clear();
    app.Event_OpenDocument(wide); // from a second start
    ASSERT_TRUE(waitFor([this] { return !app.openByDoubleClick; }));
    EXPECT_EQ(answers.askedTexts(), QStringList{refusal});
    ASSERT_TRUE(window->currentProject);
    EXPECT_EQ(window->currentProject->Name, "Open");
    EXPECT_TRUE(window->isVisible());
}

// The real close of the real window while a handed-over album is read: the
// album on show is asked about once, the read is abandoned, and nothing
// comes into the closed window.
TEST_F(ShellTest, ClosingTheWindowWhileAHandedOverAlbumIsReadAsksOnceAndTakesNothingIn)
{
    app.Event_Open();
    const auto [open, next, window] = showTwoAlbums();
    ASSERT_TRUE(window && window->currentProject);
    editFirstSpread(*window->currentProject);
    const auto shown = window->currentProject;

    auto release = std::make_shared<std::atomic<bool>>(false);
    auto started = std::make_shared<std::atomic<bool>>(false);
    ProjectOpening::installReader([release, started](FolvaneProject& album, const QString& path) {
        *started = true;
        while (!*release)
            QThread::msleep(1);
        return album.LoadProjectFromFile(path, false);
    });
    const auto restore = qScopeGuard([release] {
        *release = true;
        QTest::qWaitFor([] { return ProjectOpening::readsUnderway() == 0; }, Patience::kMs);
        ProjectOpening::installReader({});
    });
    ScriptedAnswers answers;
    answers.pushButton(1); // Don't Save
    // The close comes from the window's events while the file is read.
    QTimer closer;
    closer.setInterval(1);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!started->load())
            return;
        closer.stop();
        window->close();
    });
    closer.start();
    app.Event_OpenDocument(next);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app.openByDoubleClick; }, Patience::kMs));
    EXPECT_EQ(ProjectOpening::readsUnderway(), 1) << "the read was left to end on its own";
    *release = true;
    EXPECT_TRUE(QTest::qWaitFor([] { return ProjectOpening::readsUnderway() == 0; }, Patience::kMs));
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->currentProject, shown);
    EXPECT_EQ(answers.askedTexts(), QStringList{"Would you like to save the current project : Open?"});
}

TEST_F(ShellTest, WhatTheReadingRepairsIsToldOnceWhenAFileIsHandedOver)
{
    app.Event_Open();
    WindowMain* window = openMainWindow();
    const QString project = home.path() + "/Repaired.Folvane";
    writeFile(project, "<root><album appVersion=\"214\"><spread order=\"0\"><zeelgroup layoutCode=\"3|1|2\">"
                       "<layer/><layer/><layer/><layer/><layer/></zeelgroup></spread></album></root>");
    ScriptedAnswers answers;
    app.Event_OpenDocument(project);
    EXPECT_TRUE(waitFor([this] { return !app.openByDoubleClick; }));
    ASSERT_TRUE(window->currentProject) << answers.askedTexts().join(u'|').toStdString();
    EXPECT_EQ(window->currentProject->Name, "Repaired");
    EXPECT_EQ(answers.askedTexts(), QStringList{
        "We had to repair Spread 1. Please check this spread since the layout may have changed :)"});
}

TEST_F(ShellTest, AutosaveThroughTheAppKeepsTheAlbumAndTheWindowsFlag)
{
    app.Event_Open();
    const QString project = home.path() + "/Wedding.Folvane";
    writeFile(project, kTwoSpreads);
    WindowMain* window = openMainWindow();
    window->OpenRecentProject(project);
    window->currentProject->galvoAlbumId = "77";
    window->currentProject->changes.wasSavedNSynched = false;

    app.autosave(true);
    const QString copy = home.path() + "/Wedding autosave.Folvane";
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_EQ(window->currentProject->Name, "Wedding");
    EXPECT_EQ(window->currentProject->vqp, project);
    EXPECT_EQ(window->currentProject->galvoAlbumId, "77");
    EXPECT_FALSE(window->currentProject->changes.wasSavedNSynched);
    EXPECT_EQ(window->currentProject->autoSavedPeriodicFilePath, copy);
    EXPECT_FALSE(app.prefs->getRecentProjects().contains(copy)); // copies never enter the list

    // Closing with a saved album deletes the copy.
    window->currentProject->changes.wasSavedNSynched = true;
    window->currentProject->settleChanges();
    window->close();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(QFileInfo::exists(project));
}

TEST_F(ShellTest, FailingAutosavePutsTheAlbumBack)
{
    app.Event_Open();
    WindowMain* window = openMainWindow();
    auto album = std::make_shared<FolvaneProject>();
    album->Name = "Trip";
    album->Spreads << std::make_shared<Spread>();
    // Its project file lies "below" a regular file: no copy can be written there.
    writeFile(home.path() + "/plain", "x");
    album->vqp = home.path() + "/plain/Trip.Folvane";
    window->currentProject = album;
    window->currentProject->changes.wasSavedNSynched = true;

    ScriptedAnswers answers;
    app.autosave(true);
    EXPECT_EQ(album->Name, "Trip");
    EXPECT_EQ(album->vqp, home.path() + "/plain/Trip.Folvane");
    EXPECT_TRUE(window->currentProject->changes.wasSavedNSynched);
    EXPECT_TRUE(album->autoSavedPeriodicFilePath.isEmpty());
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_TRUE(answers.askedTexts()[0].startsWith("Save error: "));
}

TEST_F(ShellTest, ClosingWithUnsavedEditsAsksAndCancelKeepsTheWindow)
{
    app.Event_Open();
    const QString project = home.path() + "/Edit.Folvane";
    writeFile(project, kTwoSpreads);
    WindowMain* window = openMainWindow();
    window->OpenRecentProject(project);
    editFirstSpread(*window->currentProject);

    ScriptedAnswers answers;
    answers.pushButton(-1);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.asked()[0].buttons, (QStringList{"Save", "Don't Save", "Cancel"}));
}

TEST_F(ShellTest, DontSaveDeletesTheDesktopCopyOfANeverSavedAlbum)
{
    app.Event_Open();
    WindowMain* window = openMainWindow();
    auto album = std::make_shared<FolvaneProject>();
    album->Name = "Unsaved";
    album->Spreads << std::make_shared<Spread>();
    window->currentProject = album;
    app.autosave(true);
    const QString copy = home.desktopDir() + "/Unsaved autosave.Folvane";
    ASSERT_TRUE(QFileInfo::exists(copy));

    app.deleteAutoSave(false); // never saved: the copy stays
    EXPECT_TRUE(QFileInfo::exists(copy));

    ScriptedAnswers answers;
    answers.pushButton(1); // Don't Save
    EXPECT_FALSE(window->PromptToSave());
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST_F(ShellTest, SupplierSizeRequirementsOverrideThePreferences)
{
    app.Event_Open();
    app.prefs->setValue("ColorProfile", QString("Adobe RGB (1998)"));
    EXPECT_EQ(app.getSupplierRequirement("ColorProfile"), "Adobe RGB (1998)"); // no album open

    WindowMain* window = openMainWindow();
    auto album = std::make_shared<FolvaneProject>();
    window->currentProject = album;
    EXPECT_EQ(app.getSupplierRequirement("ColorProfile"), "Adobe RGB (1998)"); // custom album

    album->currentSupplier = std::make_shared<Supplier>();
    album->currentSupplierAlbum = std::make_shared<SupplierAlbum>();
    EXPECT_EQ(app.getSupplierRequirement("ColorProfile"), "Adobe RGB (1998)"); // size leaves it empty
    album->currentSupplierAlbum->ColorProfile = "sRGB - Perceptual";
    EXPECT_EQ(app.getSupplierRequirement("ColorProfile"), "sRGB - Perceptual");
    album->currentSupplierAlbum->maxSpreadCount = 40;
    EXPECT_EQ(app.getSupplierRequirement("maxSpreadCount"), "40");
}
