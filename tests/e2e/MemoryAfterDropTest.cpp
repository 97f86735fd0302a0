// Memory after a large drop. What the drop, its Undo and Redo, the group's
// deletion and the album's close take is given back with the album. And
// memory that runs out after a large drop: the drop of hundreds of photos
// out of the strip, its Undo, then Redo, File › Save and Quit in a process
// whose address space is held to what it has plus a little (as `ulimit -v`
// holds it): whatever could or could not be done, the design stays whole,
// the file saved holds what the spread shows, what could not be done is told
// once, and the program ends as a quit ends it.
#include "AlbumTestParts.h"
#include "ProgramReset.h"

#include "app/FreedMemory.h"
#include "app/HandOff.h"
#include "editor/ImageBrowser.h"
#include "editor/pictures/DecodingThreads.h"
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
#include <QThreadPool>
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

    // `count` photos of 640 × 427 in the shoot's folder; those written.
    QStringList shoot(int count)
    {
        QStringList photos;
        QDir().mkpath(home.path() + "/Shoot");
        for (int i = 0; i < count; ++i) {
            const QString photo = home.path() + QStringLiteral("/Shoot/p%1.jpg").arg(i);
            if (AlbumTestParts::gradientPhoto(640, 427, i).save(photo, "JPEG"))
                photos << photo;
        }
        return photos;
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
    const QStringList photos = shoot(kPhotos);
    ASSERT_EQ(photos.size(), kPhotos);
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

namespace {

// The mappings of this process now (its lines in /proc/self/maps).
qsizetype mappingsNow()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll().count('\n') : -1;
}

// Everything handed to a worker has ended: the album let go, the strip's
// cells freed, the decodes done, what they handed back taken, and the freed
// memory given back to the system.
bool workersDone()
{
    for (int round = 0; round < 3; ++round) {
        HandOff::waitForDone(*QThreadPool::globalInstance());
        HandOff::waitForDone(DecodingThreads::pool());
        QApplication::processEvents();
    }
    return AlbumTestParts::waitFor([] { return !FreedMemory::returningToSystem(); });
}

} // namespace

// A drop of hundreds of photos, Undo, Redo, Undo and Redo again, the group
// deleted, the album closed: every picture the drop and its steps made goes
// with the album. Done twice over, the second time leaves the process with
// the mappings and the resident memory the first left it with (the workers'
// threads, the C library's heaps and Qt's caches are made once, in the
// first), where pictures held past their album (the strip's thumbnails, the
// photos' cuts, what Undo and Redo gave back) would leave their memory
// behind, and a mid-sized one its own mapping as well.
TEST_F(MemoryAfterDrop, ADropItsStepsAndTheAlbumClosedLeaveNoPictureBehind)
{
    if (!ResidentMemoryWatch::kMeaningful)
        GTEST_SKIP() << "the sanitizers keep freed memory aside";
    constexpr int kPhotos = 300;
    const QStringList photos = shoot(kPhotos);
    ASSERT_EQ(photos.size(), kPhotos);
    const QString file = home.path() + "/Albums/Drop.Folvane";
    const QString album = albumXml(1200, 600, {{AlbumTestParts::onePhotoGroupXml(photos.first(), 600)}},
                                   AlbumTestParts::stripXml(photos));
    Answers::setTestHook([](const Question&) { return Answer{true, 0, {}}; }); // "Add All" of a drop of more than 40
    app.Event_Open();
    app.createMainWindow();
    QApplication::processEvents();
    ASSERT_TRUE(app.wm);
    MainMenuBar& menus = *app.wm->menus();
    QList<qsizetype> mappings;
    QList<qint64> resident;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        // As it was: the close's question is answered Yes as well.
        ASSERT_TRUE(writeTextFile(file, album));
        ASSERT_TRUE(AlbumTestParts::openAlbum(*app.wm, file));
        ccZeel* editor = app.wm->CCZeel1();
        ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
        ASSERT_EQ(editor->ImageBrowser1()->cellCount(), kPhotos);
        ASSERT_TRUE(editor->currentSpread);
        ASSERT_EQ(editor->currentSpread->ZeelGroups.size(), 1);
        std::unique_ptr<QMimeData> data(StripFiles::makeDragData(editor->ImageBrowser1()->cells.mid(1)));
        dropOnTheFirstPhoto(*editor, *editor->currentSpread->ZeelGroups.first(), *data);
        ASSERT_TRUE(waitForDropsHandled());
        ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
        ASSERT_EQ(photosOn(*editor->currentSpread), kPhotos);
        for (const char* step : {"EditUndo", "EditRedo", "EditUndo", "EditRedo"}) {
            menus.item(QLatin1String(step))->trigger();
            ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor)) << step;
        }
        ASSERT_EQ(photosOn(*editor->currentSpread), kPhotos);
        for (const ZeelGroupPtr& group : editor->currentSpread->ZeelGroups)
            group->selected = true;
        editor->ActionDeleteZGs();
        ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
        ASSERT_EQ(photosOn(*editor->currentSpread), 0);
        ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
        ASSERT_TRUE(workersDone());
        mappings << mappingsNow();
        resident << ResidentMemoryWatch::residentKb() * 1024;
    }
    // A handful of mappings and a few megabytes either way: Qt's and the C
    // library's own comings and goings.
    EXPECT_LE(mappings[1], mappings[0] + 32) << "after the first round " << mappings[0];
    EXPECT_LE(resident[1], resident[0] + (qint64(16) << 20)) << "after the first round " << resident[0];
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
