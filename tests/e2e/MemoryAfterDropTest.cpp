// Memory that runs out after a large drop: the drop of hundreds of photos
// out of the strip, its Undo, then Redo, File › Save and Quit in a process
// whose address space is held to what it has plus a little (as `ulimit -v`
// holds it): whatever could or could not be done, the design stays whole,
// the file saved holds what the spread shows, what could not be done is told
// once, and the program ends as a quit ends it.
#include "AlbumTestParts.h"
#include "ProgramReset.h"

#include "editor/ImageBrowser.h"
#include "editor/ccZeel.h"
#include "editor/strip/StripFiles.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/DropsHandled.h"
#include "support/ResidentMemory.h"
#include "support/TempHome.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

using AlbumTestParts::albumXml;
using AlbumTestParts::writeTextFile;

class MemoryAfterDrop : public ::testing::Test {
protected:
    MemoryAfterDrop() : app(*App::instance()) {}
    void TearDown() override
    {
        Answers::setTestHook({});
        resetProgram(app);
    }

    TempHome home;
    App& app;
};

qsizetype photosOn(const Spread& spread)
{
    qsizetype photos = 0;
    for (const ZeelGroupPtr& group : spread.ZeelGroups)
        photos += group ? group->itemCount() : 0;
    return photos;
}

// A drag out of the strip onto the lower half of the group's first photo
// (where a drop joins the group).
void dropOnTheFirstPhoto(ccZeel& editor, const ZeelGroup& group, const QMimeData& data)
{
    const Layer& first = *group.baseLayer->sublayers.first();
    const double s = group.runTimeScale();
    const QPoint at(int(editor.currentSpread->spreadRTLeft + group.runTimeLeft() + (first.left + first.Width / 2) * s),
                    int(editor.currentSpread->spreadRTTop + group.runTimeTop() + (first.top + first.Height * 3 / 4) * s));
    AlbumTestParts::dragAndDrop(editor.CanvasPreview(), at, &data);
}

} // namespace

TEST_F(MemoryAfterDrop, RedoSaveAndQuitShortOfMemoryKeepTheDesignWholeAndTheFileAsTheSpreadShowsIt)
{
    if (!ResidentMemoryWatch::kMeaningful)
        GTEST_SKIP() << "the sanitizers reserve more address space than a limit on it leaves";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 400 photos whose strip thumbnails are some 270 KB each: a Redo that cut
    // one for each photo would want a hundred megabytes more.
    constexpr int kPhotos = 400;
    QStringList photos;
    QDir().mkpath(home.path() + "/Shoot");
    for (int i = 0; i < kPhotos; ++i) {
        photos << home.path() + QStringLiteral("/Shoot/p%1.jpg").arg(i);
        ASSERT_TRUE(AlbumTestParts::gradientPhoto(640, 427, i).save(photos.last(), "JPEG"));
    }
    const QString file = home.path() + "/Albums/Drop.Folvane";
    ASSERT_TRUE(writeTextFile(
        file, albumXml(1200, 600, {{AlbumTestParts::onePhotoGroupXml(photos.first(), 600)}}, AlbumTestParts::stripXml(photos))));

    // The address space left for Redo, Save and Quit beyond what the program
    // holds after the Undo: nothing to speak of, a few megabytes, plenty.
    for (const int marginMb : {0, 16, 2048}) {
        SCOPED_TRACE(marginMb);
        EXPECT_EXIT(
            {
                QStringList told;
                Answers::setTestHook([&told](const Question& question) {
                    told << question.text;
                    return Answer{true, 0, {}}; // "Add All" of a drop of more than 40
                });
                app.Event_Open();
                ccZeel* editor = AlbumTestParts::openInNewWindow(app, file);
                if (!editor || editor->ImageBrowser1()->cellCount() != kPhotos)
                    std::_Exit(2);
                const ZeelGroupPtr target = editor->currentSpread->ZeelGroups.first();
                std::unique_ptr<QMimeData> data(StripFiles::makeDragData(editor->ImageBrowser1()->cells.mid(1)));
                dropOnTheFirstPhoto(*editor, *target, *data);
                if (!waitForDropsHandled() || !AlbumTestParts::waitForEditorAtRest(editor)
                    || photosOn(*editor->currentSpread) != kPhotos)
                    std::_Exit(3);
                MainMenuBar& menus = *app.wm->menus();
                menus.item(QStringLiteral("EditUndo"))->trigger();
                if (!AlbumTestParts::waitForEditorAtRest(editor) || photosOn(*editor->currentSpread) != 1)
                    std::_Exit(4);
                told.clear();

                rlimit room{};
                getrlimit(RLIMIT_AS, &room);
                room.rlim_cur = rlim_t(ResidentMemoryWatch::addressSpaceBytes() + (qint64(marginMb) << 20));
                if (setrlimit(RLIMIT_AS, &room) != 0)
                    std::_Exit(5);
                menus.item(QStringLiteral("EditRedo"))->trigger();
                AlbumTestParts::waitForEditorAtRest(editor, 30000);
                const qsizetype shown = photosOn(*editor->currentSpread);
                menus.item(QStringLiteral("SaveProject"))->trigger();
                QFile saved(file);
                const qsizetype written = saved.open(QIODevice::ReadOnly) ? saved.readAll().count("<layer ") : -1;
                // Quit: nothing is left to save, so nothing is asked.
                QTimer::singleShot(0, &app, [this] { app.wm->menus()->item(QStringLiteral("FileQuit"))->trigger(); });
                const int code = app.run();
                std::fprintf(stderr, "shown %lld, written %lld, quit %d, told: %s\n", qlonglong(shown),
                             qlonglong(written), code, qPrintable(told.join(QLatin1Char('|')).left(600)));
                const bool redone = shown == kPhotos && told.isEmpty();
                const bool refused = shown == 1 && told.size() == 1
                                     && told.first().startsWith(
                                         QStringLiteral("Redo could not be done: there was not enough memory"));
                std::_Exit(written == shown && code == 0 && (redone || refused) ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "shown");
    }
}

// Memory that runs out in the middle of any event's work that nothing on
// the way catches (here a step that has taken the spread's groups away when
// it throws): the program goes on, the spread shows its design as last
// recorded, and the photographer is told once.
TEST_F(MemoryAfterDrop, MemoryThatRunsOutInAnyEventKeepsTheProgramAndTheRecordedDesign)
{
    QStringList photos;
    QDir().mkpath(home.path() + "/Shoot");
    QString layers;
    for (int i = 0; i < 2; ++i) {
        photos << home.path() + QStringLiteral("/Shoot/p%1.jpg").arg(i);
        ASSERT_TRUE(AlbumTestParts::gradientPhoto(120, 80, i).save(photos.last(), "JPEG"));
        layers += QStringLiteral("<layer pictureImagePath=\"%1\"/>").arg(photos.last().toHtmlEscaped());
    }
    const QString group = QStringLiteral("<zeelgroup height=\"400\" layoutCode=\"1|1\" left=\"100\" top=\"100\" "
                                         "width=\"600\" UniqueId=\"g\">%1</zeelgroup>")
                              .arg(layers);
    const QString file = home.path() + "/Albums/Short.Folvane";
    ASSERT_TRUE(writeTextFile(file, albumXml(1200, 600, {{group}})));
    QStringList told;
    Answers::setTestHook([&told](const Question& question) {
        told << question.text;
        return Answer{true, 0, {}};
    });
    app.Event_Open();
    ccZeel* editor = AlbumTestParts::openInNewWindow(app, file);
    ASSERT_TRUE(editor);
    const SpreadPtr spread = editor->currentSpread;
    ASSERT_EQ(photosOn(*spread), 2);
    told.clear();

    bool ran = false;
    QTimer::singleShot(0, &app, [&] {
        ran = true;
        spread->ZeelGroups.clear();
        throw std::bad_alloc();
    });
    ASSERT_TRUE(AlbumTestParts::waitFor([&] { return ran; }));
    QApplication::processEvents();

    EXPECT_FALSE(app.ending()) << "the program goes on";
    EXPECT_EQ(editor->currentSpread, spread);
    EXPECT_EQ(photosOn(*spread), 2) << "the design as last recorded";
    EXPECT_EQ(told, QStringList{QStringLiteral("There was not enough memory to finish what was asked. The spread "
                                               "shows its design as last recorded. Try closing any running "
                                               "programs.")});
}
