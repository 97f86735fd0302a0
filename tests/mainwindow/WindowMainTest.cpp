// The main window holding the editor, tried as a user would: an album made
// and saved at test time is opened, shown in the editor and zeeled.
#include "support/Patience.h"
#include "support/ScriptedAnswers.h"
#include "support/HeldUsedImagesExport.h"

#include "app/AppContext.h"
#include "app/FileTypes.h"
#include "albums/WindowResizeAlbum.h"
#include "editor/ccZeel.h"
#include "editor/strip/UsedImagesExportRun.h"
#include "mainwindow/HeaderCanvas.h"
#include "mainwindow/MenuBar1.h"

#include <QElapsedTimer>
#include "mainwindow/SpreadPointer.h"
#include "mainwindow/WindowMain.h"
#include "mainwindow/WindowMainHost.h"
#include "model/FolvaneProject.h"
#include "model/ModuleUndoRedo.h"
#include "model/Spread.h"
#include "model/UndoEditorLink.h"
#include "output/WindowZeelProgress.h"
#include "output/ZeelDriver.h"
#include "prefs/Preferences.h"
#include "widgets/ZSButtonPicture.h"

#include <QApplication>
#include <QScopeGuard>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Records the first-run tips the window asks the application for.
class TipRecordingHost : public WindowMainHost {
public:
    struct Tip {
        QPoint at;
        QString heading, text, arrow;
        int number;
    };
    bool isOpeningHandedOverProject() const override { return false; }
    void deleteAutoSave(bool) override {}
    void mainWindowOpened(WindowMain*) override {}
    void showFirstRunTip(int x, int y, const QString& heading, const QString& text, const QString& arrow,
                         const QString&, const QString&, int tip) override
    {
        tips.append({QPoint(x, y), heading, text, arrow, tip});
    }
    QList<Tip> tips;
};

const QColor kColours[] = {QColor(200, 30, 40), QColor(30, 160, 60), QColor(40, 60, 190)};

class WindowMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedPrefs = appContext().prefs;
        m_savedProject = appContext().currentProject;
        prefs = std::make_unique<Preferences>();
        appContext().prefs = prefs.get();
        // As the application links them: an edit marks the window's album
        // unsaved, and undo reaches an editor.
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
        appContext().currentProject = m_savedProject;
    }

    // Recolours the spread on show, recorded as one editing action.
    void editShownSpread(const QColor& colour)
    {
        Spread* spread = window->CCZeel1()->currentSpread.get();
        ASSERT_TRUE(spread);
        spread->bgColor = Color::fromQColor(colour);
        ModuleUndoRedo::AddState(spread, QStringLiteral("Background Color"));
    }

    void openAlbumOfThreePhotos();

    QString saveQuestion(const QString& name) const
    {
        return QStringLiteral("Would you like to save the current project : ") + name + QStringLiteral("?");
    }

    // Writes an album of three coloured spreads (96 x 32 pixels at 300 dpi)
    // with the project writer and answers its path.
    QString writeAlbum(const QString& name, const QString& folder = QString())
    {
        FolvaneProject album;
        album.Name = name;
        album.setWidth(96);
        album.setHeight(32);
        album.DPI = 300;
        for (int i = 0; i < 3; ++i) {
            SpreadPtr spread = Spread::create();
            spread->vqp = &album;
            spread->Order = i;
            spread->bgColor = Color::fromQColor(kColours[i]);
            album.Spreads << spread;
        }
        QDir(dir.path()).mkpath(folder.isEmpty() ? QStringLiteral(".") : folder);
        album.vqp = QDir(QDir(dir.path()).filePath(folder)).filePath(name + QStringLiteral(".Folvane"));
        EXPECT_TRUE(album.save(false, QString()));
        return album.vqp;
    }

    void openWindow(WindowMainHost* host = nullptr)
    {
        window = std::make_unique<WindowMain>(host);
        window->setScreenArea([] { return QRect(0, 25, 1920, 1055); });
        window->show();
        while (!window->startupDone())
            QApplication::processEvents();
    }

    QRect contentArea() const
    {
        const QWidget* content = window->centralWidget();
        return QRect(0, 81, content->width(), content->height() - 81);
    }

    QTemporaryDir dir;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<WindowMain> window;
    ScriptedAnswers answers;

private:
    Preferences* m_savedPrefs = nullptr;
    std::function<FolvaneProject*()> m_savedProject;
};

TEST_F(WindowMainTest, OpensAnAlbumIntoTheEditorAndFollowsResizes)
{
    const QString file = writeAlbum(QStringLiteral("Holiday"));
    openWindow();
    ccZeel* editor = window->CCZeel1();
    EXPECT_FALSE(editor->isVisible()); // no album yet
    EXPECT_EQ(editor->parentWindow, window.get());

    window->OpenRecentProject(file);
    ASSERT_TRUE(window->currentProject);
    EXPECT_EQ(window->currentProject->Spreads.size(), 3);
    EXPECT_EQ(editor->ZSPopupSpreads()->Options.size(), 3);
    EXPECT_EQ(editor->currentSpread, window->currentProject->Spreads[0]);
    EXPECT_EQ(window->ccState, "Folvane");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->geometry(), contentArea());
    EXPECT_EQ(prefs->getRecentProjects().value(0), QFileInfo(file).absoluteFilePath());

    // The canvas shows the first spread: its colour fills the picture's middle.
    const QImage& picture = editor->currentPreviewPicture;
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2).rgb(), kColours[0].rgb());
    QImage screen(editor->CanvasPreview()->size(), QImage::Format_RGB32);
    editor->CanvasPreview()->render(&screen);
    const QPointF middle(editor->currentSpread->spreadRTLeft + picture.width() / 4.0,
                         editor->currentSpread->spreadRTTop + picture.height() / 2.0);
    EXPECT_EQ(screen.pixelColor(middle.toPoint()).rgb(), kColours[0].rgb());

    for (const QSize size : {QSize(1500, 900), QSize(1300, 700)}) {
        window->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(editor->geometry(), contentArea()) << size.width();
    }
    // The editor's canvas keeps its distances to the panel's edges.
    EXPECT_EQ(editor->width() - editor->CanvasPreview()->geometry().right(),
              ccZeel::DesignWidth - (40 + 605 - 1));

    window->close();
    EXPECT_EQ(prefs->getValue("windowwidth").toInt(), window->width());
}

TEST_F(WindowMainTest, HeaderShowsTheLogoTenPixelsFromItsRightEdgeAtEveryWidth)
{
    openWindow();
    auto* header = window->findChild<HeaderCanvas*>(QStringLiteral("CanvasHeader"));
    ASSERT_TRUE(header);
    const QColor dark(0x33, 0x33, 0x33);
    for (const int width : {1280, 1700}) {
        window->resize(width, 800);
        QApplication::processEvents();
        const QRect logo = header->logoFrame();
        ASSERT_FALSE(logo.isEmpty());
        EXPECT_EQ(header->width() - logo.right() - 1, 10) << width;
        EXPECT_EQ(logo.top(), 12);
        EXPECT_LE(logo.bottom(), header->height() - 1);
        const QImage drawn = header->grab().toImage();
        EXPECT_EQ(drawn.pixelColor(2, 2).rgb(), dark.rgb());
        EXPECT_EQ(drawn.pixelColor(header->width() - 5, 30).rgb(), dark.rgb()) << "the margin right of the logo";
        int lit = 0;
        for (int y = logo.top(); y <= logo.bottom(); ++y)
            for (int x = logo.left(); x <= logo.right(); ++x)
                lit += drawn.pixelColor(x, y).rgb() != dark.rgb();
        EXPECT_GT(lit, logo.width() * logo.height() / 10) << "the logo is drawn at " << width;
    }
}

TEST_F(WindowMainTest, SpreadButtonsStepThroughTheAlbumAndBeepAtItsEnds)
{
    openWindow();
    window->OpenRecentProject(writeAlbum(QStringLiteral("Steps")));
    ccZeel* editor = window->CCZeel1();
    int beeps = 0;
    QObject::connect(editor, &ccZeel::beep, [&] { ++beeps; });
    const auto& spreads = window->currentProject->Spreads;

    emit editor->WQButtonIconPrevious()->Action();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(editor->currentSpread, spreads[0]);
    for (int i = 1; i <= 3; ++i)
        emit editor->WQButtonIconNext()->Action();
    EXPECT_EQ(editor->currentSpread, spreads[2]);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(editor->ZSPopupSpreads()->CurrentText(), "Spread 3");
    const QImage& picture = editor->currentPreviewPicture;
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2).rgb(), kColours[2].rgb());
    EXPECT_EQ(prefs->getValue("PrevSpread").toString(), "1");
}

TEST_F(WindowMainTest, ZeelButtonRendersTheSavedAlbumIntoItsFolder)
{
    prefs->setValue("useSameFolder", "true");
    prefs->setValue("zeelas", "spreads");
    const QString file = writeAlbum(QStringLiteral("Tiny"));
    openWindow();
    window->OpenRecentProject(file);
    ccZeel* editor = window->CCZeel1();

    editor->inMouseDown = true; // a gesture in progress: nothing starts
    emit editor->WQButtonZeel()->Action();
    EXPECT_FALSE(window->zeelDriver()->running());
    EXPECT_EQ(prefs->getValue("ZeelButtonCounter").toString(), "");
    editor->inMouseDown = false;

    emit editor->WQButtonZeel()->Action();
    EXPECT_EQ(prefs->getValue("ZeelButtonCounter").toString(), "1");
    EXPECT_TRUE(window->zeelATronEntireProcessList());
    while (window->zeelATronEntireProcessList())
        QApplication::processEvents(QEventLoop::AllEvents, 20);

    const QDir out(QDir(dir.path()).filePath("Tiny Zeeled!"));
    const QStringList files = out.entryList({"*.jpg"}, QDir::Files, QDir::Name);
    EXPECT_EQ(files.size(), 3) << files.join(", ").toStdString();
    EXPECT_FALSE(editor->currentPreviewPicture.isNull()); // redrawn after the run
}

// A quit during a run stops the run as its window's Cancel does and closes
// the window (nothing to ask of a saved album) instead of being refused.
TEST_F(WindowMainTest, AQuitDuringARunStopsTheRunAndCloses)
{
    prefs->setValue("useSameFolder", "true");
    prefs->setValue("zeelas", "spreads");
    openWindow();
    window->OpenRecentProject(writeAlbum(QStringLiteral("Tiny")));
    emit window->CCZeel1()->WQButtonZeel()->Action();
    ASSERT_TRUE(window->zeelATronEntireProcessList());
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->zeelDriver()->running());
    EXPECT_FALSE(window->zeelATronEntireProcessList());
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join(" | ").toStdString();
}

// The progress window has the keyboard right after Zeel it!: Ctrl+Q there
// quits as from the main window, stopping the run and asking about unsaved
// changes.
TEST_F(WindowMainTest, CtrlQInTheProgressWindowQuits)
{
    prefs->setValue("useSameFolder", "true");
    prefs->setValue("zeelas", "spreads");
    openWindow();
    window->OpenRecentProject(writeAlbum(QStringLiteral("Tiny")));
    emit window->CCZeel1()->WQButtonZeel()->Action();
    WindowZeelProgress* progress = window->zeelDriver()->window();
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(progress)) << "the progress window takes the keyboard";
    answers.pushButton(1); // an album changed meanwhile: "Don't Save"
    editShownSpread(QColor(1, 2, 3));
    QTest::keyClick(progress, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible()) << "the program quits";
    EXPECT_FALSE(window->zeelDriver()->running());
    EXPECT_EQ(answers.askedTexts(), QStringList{saveQuestion(QStringLiteral("Tiny"))});
}

TEST_F(WindowMainTest, ClosingTheProgressWindowPointsTheTipAtTheCogButton)
{
    prefs->setValue("useSameFolder", "true");
    const QString file = writeAlbum(QStringLiteral("Tiny"));
    TipRecordingHost host;
    openWindow(&host);
    window->OpenRecentProject(file);
    ccZeel* editor = window->CCZeel1();
    emit editor->WQButtonZeel()->Action();
    WindowZeelProgress* progress = window->zeelDriver()->window();
    ASSERT_NE(progress, nullptr);
    while (window->zeelATronEntireProcessList())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    host.tips.clear(); // whatever else the editor offered meanwhile
    progress->openFolder = [](const QString&) {};

    emit progress->ZSButtonPictureOpenFiles()->Action(); // the done view closes after opening
    ASSERT_EQ(host.tips.size(), 1);
    const TipRecordingHost::Tip& tip = host.tips.first();
    const ZSButtonPicture* cog = editor->WQButtonConfigureZeel();
    const QPoint cogTop = cog->mapTo(window.get(), QPoint(0, 0));
    EXPECT_EQ(tip.at, window->geometry().topLeft() + QPoint(cogTop.x() + cog->width() / 2, cogTop.y()));
    EXPECT_EQ(tip.heading, "Cog Icon");
    EXPECT_EQ(tip.text,
              "Zeel as spreads, pages, first and last as pages with the rest as spreads, this spread or the whole album.");
    EXPECT_EQ(tip.arrow, "SE");
    EXPECT_EQ(tip.number, 8);
}

// The result of a run goes with its album: after Close Project the home
// screen shows no window of it, and no tip points at the editor's cog.
TEST_F(WindowMainTest, TheRunsResultWindowGoesWithItsAlbum)
{
    prefs->setValue("useSameFolder", "true");
    TipRecordingHost host;
    openWindow(&host);
    window->OpenRecentProject(writeAlbum(QStringLiteral("Tiny")));
    emit window->CCZeel1()->WQButtonZeel()->Action();
    const QPointer<WindowZeelProgress> progress = window->zeelDriver()->window();
    ASSERT_NE(progress, nullptr);
    while (window->zeelATronEntireProcessList())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(progress && progress->isVisible());
    host.tips.clear();

    window->CloseProject()->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(!progress || !progress->isVisible());
    EXPECT_TRUE(host.tips.isEmpty());
}

TEST_F(WindowMainTest, ZeelButtonAsksForAFirstSave)
{
    openWindow();
    auto album = std::make_shared<FolvaneProject>();
    album->Name = QStringLiteral("Unsaved");
    album->Spreads << Spread::create();
    window->currentProject = album;
    window->CCZeel1()->LoadFolvaneProject();
    emit window->CCZeel1()->WQButtonZeel()->Action();
    EXPECT_EQ(answers.askedTexts(), QStringList({"Please save the current Album before Zeeling"}));
    EXPECT_FALSE(window->zeelDriver()->running());
}

TEST_F(WindowMainTest, AFailedOrCancelledSaveAtQuitKeepsTheWindowAndTheAlbum)
{
    const QString file = writeAlbum(QStringLiteral("Wedding"), QStringLiteral("Shoot"));
    openWindow();
    window->OpenRecentProject(file);
    editShownSpread(Qt::white);
    const auto album = window->currentProject;

    // The album's folder has become a plain file: no save can succeed
    // there, whoever runs the program.
    const QString folder = QFileInfo(file).absolutePath();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    answers.pushButton(0); // Save
    EXPECT_FALSE(window->close());
    ASSERT_EQ(answers.asked().size(), 2);
    EXPECT_EQ(answers.askedTexts()[0], saveQuestion("Wedding"));
    EXPECT_TRUE(answers.askedTexts()[1].startsWith("Save error: ")) << answers.askedTexts()[1].toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->currentProject, album);
    EXPECT_EQ(window->CCZeel1()->currentSpread->bgColor, Color::fromQColor(Qt::white));
    EXPECT_FALSE(window->currentProject->changes.wasSavedNSynched);

    // Switching to another album or closing it stops there too.
    answers.clear();
    answers.pushButton(0);
    window->OpenRecentProject(writeAlbum(QStringLiteral("Other")));
    EXPECT_EQ(window->currentProject, album);
    answers.pushButton(0);
    window->CloseProject()->trigger();
    EXPECT_EQ(window->currentProject, album);
    EXPECT_EQ(answers.asked().size(), 4);

    // An album never saved: the file dialog cancelled keeps it open, with
    // nothing more said.
    auto fresh = std::make_shared<FolvaneProject>();
    fresh->Name = QStringLiteral("Fresh");
    fresh->Spreads << Spread::create();
    window->currentProject = fresh;
    window->CCZeel1()->LoadFolvaneProject();
    editShownSpread(Qt::black);
    answers.clear();
    answers.pushButton(0); // Save, then no file chosen
    EXPECT_FALSE(window->close());
    ASSERT_EQ(answers.asked().size(), 2);
    EXPECT_EQ(answers.asked()[1].kind, Question::Kind::SaveFile);
    EXPECT_EQ(window->currentProject, fresh);

    answers.pushButton(1); // Don't Save lets it go
    EXPECT_TRUE(window->close());
}

TEST_F(WindowMainTest, UndoAfterASaveIsAChangeTheQuitAsksToSave)
{
    const QString file = writeAlbum(QStringLiteral("Undo"));
    openWindow();
    window->OpenRecentProject(file);
    editShownSpread(Qt::white);
    window->SaveProject()->trigger();
    ASSERT_TRUE(window->currentProject->changes.wasSavedNSynched);
    EXPECT_EQ(FolvaneProject(file, true).Spreads[0]->bgColor, Color::fromQColor(Qt::white));

    window->EditUndo()->trigger();
    EXPECT_EQ(window->CCZeel1()->currentSpread->bgColor, Color::fromQColor(kColours[0]));
    EXPECT_FALSE(window->currentProject->changes.wasSavedNSynched);

    answers.pushButton(0); // Save
    EXPECT_TRUE(window->close());
    EXPECT_EQ(answers.askedTexts(), QStringList{saveQuestion("Undo")});
    // The file holds what was on screen at the quit.
    EXPECT_EQ(FolvaneProject(file, true).Spreads[0]->bgColor, Color::fromQColor(kColours[0]));
}

TEST_F(WindowMainTest, PhotosImportedIntoTheStripAloneAreAChangeTheQuitAsksToSave)
{
    const QString file = writeAlbum(QStringLiteral("Strip"));
    const QString shoot = QDir(dir.path()).filePath(QStringLiteral("shoot"));
    QDir().mkpath(shoot);
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(shoot + QStringLiteral("/a.jpg")));
    openWindow();
    window->OpenRecentProject(file);
    // As the application links it: the strip adds to the open album.
    appContext().currentProject = [this] { return window ? window->currentProject.get() : nullptr; };

    answers.pushFiles({shoot + QStringLiteral("/a.jpg")});
    window->FileImport()->trigger();
    QElapsedTimer waited;
    waited.start();
    while (window->currentProject->Images.isEmpty() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(window->currentProject->Images.size(), 1);

    answers.pushButton(2); // Cancel
    EXPECT_FALSE(window->close());
    EXPECT_EQ(answers.askedTexts().mid(1), QStringList{saveQuestion("Strip")});

    // Once saved, the same strip is no change.
    window->SaveProject()->trigger();
    ASSERT_TRUE(window->currentProject->changes.wasSavedNSynched);
    EXPECT_EQ(FolvaneProject(file, true).Images.size(), 1);
    answers.clear();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join(u'|').toStdString();
}

TEST_F(WindowMainTest, SwitchingAlbumsAsksOnlyAboutChanges)
{
    const QString first = writeAlbum(QStringLiteral("First"));
    const QString second = writeAlbum(QStringLiteral("Second"));
    openWindow();
    window->OpenRecentProject(first);
    // Shown, stepped through and saved, but not changed: no question.
    emit window->CCZeel1()->WQButtonIconNext()->Action();
    window->OpenRecentProject(second);
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join(u'|').toStdString();
    EXPECT_EQ(window->currentProject->Name, "Second");
    window->SaveProject()->trigger();
    window->CloseProject()->trigger();
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join(u'|').toStdString();
    EXPECT_FALSE(window->currentProject);

    // Changed: asked, and Cancel stays.
    window->OpenRecentProject(first);
    editShownSpread(Qt::white);
    answers.pushButton(2);
    window->OpenRecentProject(second);
    EXPECT_EQ(answers.askedTexts(), QStringList{saveQuestion("First")});
    EXPECT_EQ(window->currentProject->Name, "First");
}

TEST_F(WindowMainTest, SpreadPointerIsMinusOneWithoutEditorSpread)
{
    EXPECT_EQ(Globals::spreadMouseX(nullptr, QPoint(10, 10)), -1);
    openWindow();
    EXPECT_EQ(Globals::spreadMouseY(window.get(), QPoint(10, 10)), -1); // no album, no spread

    window->OpenRecentProject(writeAlbum(QStringLiteral("Pointer")));
    ccZeel* editor = window->CCZeel1();
    editor->currentSpread->spreadRTLeft = 12.5;
    editor->currentSpread->spreadRTTop = 20;
    const QPoint canvas = window->centralWidget()->mapToGlobal(editor->pos() + editor->CanvasPreview()->pos());
    EXPECT_EQ(Globals::spreadMouseX(window.get(), canvas + QPoint(22, 0)), 9);  // 9.5 cut toward zero
    EXPECT_EQ(Globals::spreadMouseY(window.get(), canvas + QPoint(0, 27)), 7);
    EXPECT_EQ(Globals::spreadMouseX(window.get(), canvas), -12); // left of the picture: not clamped
}

TEST(FileTypes, FiltersAndMatches)
{
    EXPECT_EQ(FileTypes1::FolvaneProject().filter(), "FolvaneProject (*.Folvane *.folvane *.FOLVANE)");
    EXPECT_EQ(FileTypes1::SpecialFolder().filter(), "special/folder");
    EXPECT_TRUE(FileTypes1::Jpeg().matches("/a/B.JPG"));
    EXPECT_FALSE(FileTypes1::Jpeg().matches("/a/b.png"));
    EXPECT_EQ(FileTypes1::All().size(), 4);
}

} // namespace

// The save question asks exactly when the album's file, saved now, would
// record something else than it does: every command that changes what the
// file holds counts, whether or not it leaves an undo state, and nothing
// else does (paging, an edit undone again, a step that changed nothing, the
// proofing sync's marks).
TEST_F(WindowMainTest, TheQuitAsksExactlyWhenTheFileWouldRecordAChange)
{
    const QString shoot = QDir(dir.path()).filePath(QStringLiteral("shoot"));
    QDir().mkpath(shoot);
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QString a = shoot + QStringLiteral("/a.jpg"), b = shoot + QStringLiteral("/b.jpg"),
                  c = shoot + QStringLiteral("/c.jpg");
    for (const QString& path : {a, b, c})
        ASSERT_TRUE(photo.save(path));
    QString file;
    {
        FolvaneProject album(writeAlbum(QStringLiteral("Asked")), true);
        album.Images = QStringList{a, b};
        ASSERT_TRUE(album.save(false, QString()));
        file = album.vqp;
    }
    // As the application links it: the strip works on the open album.
    appContext().currentProject = [this] { return window ? window->currentProject.get() : nullptr; };
    openWindow();

    struct Case {
        const char* what;
        std::function<void(ccZeel&)> act;
        bool asks;
    };
    const auto shownSpread = [](ccZeel& editor) { return editor.currentSpread.get(); };
    const QList<Case> cases{
        {"Delete Image(s) in the strip",
         [&](ccZeel& editor) {
             ImageBrowser* strip = editor.ImageBrowser1();
             for (const WQCellRef& cell : strip->cells)
                 cell->selected = cell->filePath == a;
             editor.ImageBrowser1_ContextualMenuAction(strip, QStringLiteral("Delete Image(s)"));
         },
         true},
        {"a photo relinked", [&](ccZeel& editor) { editor.replaceImageAlbumAndImageBrowser(b, c); }, true},
        {"an edit", [&](ccZeel&) { editShownSpread(QColor(1, 2, 3)); }, true},
        {"paging there and back",
         [&](ccZeel& editor) {
             emit editor.WQButtonIconNext()->Action();
             emit editor.WQButtonIconPrevious()->Action();
         },
         false},
        {"an edit undone",
         [&](ccZeel&) {
             editShownSpread(QColor(1, 2, 3));
             window->EditUndo()->trigger();
         },
         false},
        {"a step that changed nothing",
         [&](ccZeel& editor) { ModuleUndoRedo::AddState(shownSpread(editor), QStringLiteral("Mixitup (Change Designs)")); },
         false},
        {"the proofing sync's mark", [&](ccZeel&) { appContext().clearSavedFlag(); }, false},
        {"Change Album Size opened and closed",
         [&](ccZeel&) {
             window->FileChangeAlbumSize()->trigger();
             auto* dialog = window->findChild<WindowResizeAlbum*>();
             ASSERT_TRUE(dialog);
             dialog->close();
         },
         false},
        {"sorting the strip",
         [&](ccZeel& editor) {
             editor.ImageBrowser1_ContextualMenuAction(editor.ImageBrowser1(), QStringLiteral("Sort by Filename (desc)"));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->OpenRecentProject(file);
        ASSERT_TRUE(window->currentProject);
        ccZeel& editor = *window->CCZeel1();
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor.ImageBrowser1()->cells.size() == 2; }, Patience::kMs));
        answers.clear();
        c.act(editor);
        EXPECT_EQ(window->hasUnsavedChanges(), c.asks);
        answers.pushButton(2); // Cancel, when asked
        EXPECT_EQ(window->close(), !c.asks);
        EXPECT_EQ(answers.askedTexts(), c.asks ? QStringList{saveQuestion("Asked")} : QStringList());
        if (!window->isVisible())
            openWindow();
        else
            window->currentProject->settleChanges(); // let it go unasked for the next case
    }
}

// An album whose second spread holds three photos of the shoot, open in
// the window, Export Used Images writing into the album's folder.
void WindowMainTest::openAlbumOfThreePhotos()
{
    prefs->setValue("useSameFolder", "true");
    const QString shoot = QDir(dir.path()).filePath(QStringLiteral("shoot"));
    QDir().mkpath(shoot);
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QStringList photos;
    for (int i = 0; i < 3; ++i) {
        photos << shoot + QStringLiteral("/p%1.jpg").arg(i);
        ASSERT_TRUE(photo.save(photos.last()));
    }
    QString file;
    {
        FolvaneProject album(writeAlbum(QStringLiteral("Export")), true);
        auto group = ZeelGroup::create();
        group->baseLayer = Layer::create();
        group->LayoutCode = QStringLiteral("3/0");
        for (const QString& path : photos) {
            LayerPtr item = Layer::create();
            item->ImagePath = path;
            group->baseLayer->sublayers << item;
        }
        album.Spreads[1]->ZeelGroups << group;
        ASSERT_TRUE(album.save(false, QString()));
        file = album.vqp;
    }
    appContext().currentProject = [this] { return window ? window->currentProject.get() : nullptr; };
    openWindow();
    window->OpenRecentProject(file);
}

// A quit while Export Used Images copies is answered at once: the copy in
// hand is abandoned, the progress window goes, and nothing more is told.
TEST_F(WindowMainTest, AQuitDuringExportUsedImagesStopsItAndCloses)
{
    ASSERT_NO_FATAL_FAILURE(openAlbumOfThreePhotos());
    HeldUsedImagesExport hold(1);
    ccZeel* editor = window->CCZeel1();
    editor->ActionExportUsed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hold.held(); }, Patience::kMs));
    ASSERT_TRUE(editor->exportingUsedImages());
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(editor->exportingUsedImages());
    EXPECT_FALSE(editor->usedImagesExportWindow());
    QApplication::processEvents();
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join(" | ").toStdString();
    EXPECT_TRUE(QFileInfo(QDir(dir.path()).filePath("Export Used Images/p0.jpg")).isFile());
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath("Export Used Images/p2.jpg")));
}

// A quit the photographer takes back at the save question (Cancel) leaves
// Export Used Images copying: the run goes on to its end and its report,
// never ended half-way without a word.
TEST_F(WindowMainTest, AQuitRefusedDuringExportUsedImagesLeavesItGoingToItsEnd)
{
    ASSERT_NO_FATAL_FAILURE(openAlbumOfThreePhotos());
    HeldUsedImagesExport hold(1);
    ccZeel* editor = window->CCZeel1();
    editShownSpread(Qt::magenta);
    ASSERT_TRUE(window->hasUnsavedChanges());
    editor->ActionExportUsed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hold.held(); }, Patience::kMs));
    answers.clear();
    answers.pushButton(2); // Cancel
    EXPECT_FALSE(window->close());
    EXPECT_EQ(answers.askedTexts(), QStringList{saveQuestion(QStringLiteral("Export"))});
    EXPECT_TRUE(editor->exportingUsedImages()) << "the quit taken back ended the export";
    EXPECT_TRUE(editor->usedImagesExportWindow());
    hold.letGo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->exportingUsedImages(); }, Patience::kMs));
    for (const char* copy : {"p0.jpg", "p1.jpg", "p2.jpg"})
        EXPECT_TRUE(QFileInfo(QDir(dir.path()).filePath(QStringLiteral("Export Used Images/") + copy)).isFile())
            << copy;
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.asked().size() == 2; }, Patience::kMs));
    EXPECT_TRUE(answers.askedTexts().last().startsWith(QStringLiteral("All Done. Exported to ")))
        << answers.askedTexts().last().toStdString();
    EXPECT_TRUE(window->hasUnsavedChanges());
}
