// Seeded runs of random presses, drags, wheel turns and keys over the
// editor's canvas, its photos' toolbars (the zoom knob among them) and the
// groups' handles and gaps, with the canvas menu, swaps, Undo and Redo among
// them, sent to the canvas through the application object and the main
// window on albums of 1, 12 and 46 photos: nothing breaks, and undoing every
// step gives back the album as it was opened, as its writer writes it.
#include "GestureRun.h"
#include "ProgramReset.h"

#include "dialogs/DialogOpenersSetup.h"
#include "prefs/Preferences.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"

#include <QTimer>

namespace {

using GestureRun::Album;

// The steps of one run on each album: a few thousand, Undo and Redo among
// them.
constexpr int kSteps = 3000;

using GestureRun::SentEvents;

class RandomGestures : public ::testing::TestWithParam<Album> {
protected:
    RandomGestures() : app(*App::instance()) {}

    void SetUp() override
    {
        app.Event_Open();
        Dialogs::installOpeners();
        // A menu the canvas or a photo's toolbar opens is let go again.
        QObject::connect(&menuWatch, &QTimer::timeout, [] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                menu->close();
        });
        menuWatch.start(20);
    }

    void TearDown() override
    {
        Dialogs::removeOpeners();
        resetProgram(app);
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
    SentEvents input;
    GestureRun::Run run{input};
    QTimer menuWatch;
};

TEST_P(RandomGestures, NothingBreaksAndUndoingEveryStepGivesBackTheAlbumAsOpened)
{
    const Album album = GetParam();
    app.createMainWindow();
    QApplication::processEvents();
    ASSERT_TRUE(app.wm);
    app.wm->resize(1000, 700);
    ASSERT_NO_FATAL_FAILURE(run.open(app.wm, GestureRun::writeAlbum(home.path(), album.groups)));
    run.stepsThenUndoAll(album.seed, kSteps);
}

INSTANTIATE_TEST_SUITE_P(Albums, RandomGestures, ::testing::ValuesIn(GestureRun::albums()), GestureRun::albumName);

} // namespace
