// Closing the slideshow hands the editor the spread that was on show.
#include "SlideshowFixtures.h"

#include "app/AppContext.h"
#include "editor/EditorCanvas.h"
#include "editor/EditorHost.h"
#include "editor/ImageBrowser.h"
#include "editor/ccZeel.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "slideshow/Slideshow.h"
#include "slideshow/WindowIPS.h"
#include "widgets/grid/WQCell.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace SlideshowFixtures;

namespace {
class CountingHost : public EditorHost {
public:
    QRect windowFrame() const override { return QRect(0, 0, 1100, 700); }
    bool zeelATronEntireProcessList() const override { return false; }
    void refreshHeaderButtons() override {}
    void showTip(int, int, const QString&, const QString&, const QString&, const QString&, const QString&,
                 int) override
    {
    }
    FolvaneProject* openAlbum() const override { return album; }
    void autosave() override { ++autosaves; }
    FolvaneProject* album = nullptr;
    int autosaves = 0;
};
} // namespace

class SlideshowLeaving : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = appContext().prefs;
        appContext().prefs = &prefs;
        project = album(dir.path(), 4);
        host.album = project.get();
        editor = std::make_unique<ccZeel>();
        editor->show();
        QApplication::processEvents();
        editor->Event_Open(&host);
    }
    void TearDown() override
    {
        closeWindows();
        editor.reset();
        appContext().prefs = saved;
    }
    // Opens the slideshow, steps to `index` and closes it.
    void showAndLeave(qint64 index)
    {
        WindowIPS* w = Slideshow::open(project, {editor.get(), [this] { ++editorViews; }});
        while (w->CurrentSpreadIndex < index)
            w->nextSpread();
        w->close();
    }
    QTemporaryDir dir;
    Preferences prefs;
    Preferences* saved = nullptr;
    std::shared_ptr<FolvaneProject> project;
    CountingHost host;
    std::unique_ptr<ccZeel> editor;
    int editorViews = 0;
};

TEST_F(SlideshowLeaving, TheEditorOpensTheSpreadOnShowAfterAnAutosaveOfAnEditedSpread)
{
    editor->loadFolvaneProjectCurrentSpread(2, true);
    ASSERT_EQ(editor->currentSpread, project->Spreads[2]);
    // One more state beyond the "Beginning State": the spread was edited.
    project->Spreads[2]->History.append(project->Spreads[2]->History.at(0));
    ASSERT_EQ(project->Spreads[2]->History.lastIndex(), 1);
    showAndLeave(0);
    EXPECT_EQ(host.autosaves, 1);
    EXPECT_EQ(editor->currentSpread, project->Spreads[0]);
    EXPECT_EQ(editorViews, 1);
    EXPECT_TRUE(editor->CanvasPreview()->isEnabled());
}

TEST_F(SlideshowLeaving, CasesThatWriteNoAutosave)
{
    struct Case {
        const char* what;
        qint64 editorAt; // -1: no spread open
        qint64 shown;
    };
    for (const Case& c : {Case{"same spread", 1, 1}, Case{"one undo state", 1, 3}, Case{"no current spread", -1, 2}}) {
        SCOPED_TRACE(c.what);
        editor->currentSpread.reset();
        if (c.editorAt >= 0)
            editor->loadFolvaneProjectCurrentSpread(c.editorAt, true);
        const int views = editorViews;
        showAndLeave(c.shown);
        EXPECT_EQ(host.autosaves, 0);
        EXPECT_EQ(editor->currentSpread, project->Spreads[c.shown]);
        EXPECT_EQ(editorViews, views + 1);
    }
}

TEST_F(SlideshowLeaving, ABusyEditorOrNoEditorIsLeftAlone)
{
    editor->loadFolvaneProjectCurrentSpread(2, true);
    editor->gettingLayouts = true;
    showAndLeave(0);
    EXPECT_EQ(editor->currentSpread, project->Spreads[2]);
    EXPECT_EQ(editorViews, 0);
    editor->gettingLayouts = false;

    WindowIPS* w = Slideshow::open(project, {});
    w->close();
    EXPECT_EQ(editor->currentSpread, project->Spreads[2]);
}

TEST_F(SlideshowLeaving, AnIndexOutsideTheAlbumStopsQuietly)
{
    editor->loadFolvaneProjectCurrentSpread(1, true);
    WindowIPS* w = Slideshow::open(project, {editor.get(), [this] { ++editorViews; }});
    w->CurrentSpreadIndex = 9;
    w->close();
    EXPECT_EQ(editor->currentSpread, project->Spreads[1]);
    EXPECT_EQ(editorViews, 0);
}

TEST_F(SlideshowLeaving, ADoubleClickOnTheStripAsksForThePreviewAtTheFirstSelectedCell)
{
    ImageBrowser* strip = editor->ImageBrowser1();
    strip->cells.clear();
    for (int i = 0; i < 3; ++i) {
        WQCellRef cell = WQCell::create();
        cell->filePath = QStringLiteral("/nowhere/%1.jpg").arg(i);
        cell->selected = i >= 1;
        strip->cells << cell;
    }
    QSignalSpy asked(editor.get(), &ccZeel::reviewFilesRequested);
    emit strip->DoubleClick();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0][0].toLongLong(), 1);
}
