// The editor's canvas worked with the mouse and the keyboard of a real
// display (the X server's own input, through the window manager), on albums
// of 1, 12 and 46 photos: every control of each photo's toolbar (the zoom
// knob dragged, the lock, crop, more and delete buttons clicked), each
// handle of each group and each gap between its photos dragged, each
// changing only what it is for and undone whole; and a seeded run of random
// presses, drags, wheel turns, keys, menu commands, swaps, Undo and Redo
// after which Undo all gives back the album as opened.
#include "../GestureRun.h"
#include "../ProgramReset.h"
#include "RealDisplay.h"

#include "dialogs/DialogOpenersSetup.h"
#include "prefs/Preferences.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"

#include <QDrag>
#include <QWindow>
#include <QPointer>
#include <QTimer>

#include <map>
#include <tuple>

namespace {

using GestureRun::Album;

// The steps of one random run on a real display.
constexpr int kSteps = 600;

// The steps as the window system's input: the X server's test extension
// moves the pointer, presses its buttons and types, and each step waits
// until the program has taken what it gave.
class WindowSystemInput : public GestureRun::Input {
public:
    QPointer<QWidget> window;

    // A press and a release (xdotool's own click waits a tenth of a second
    // after it).
    static QString click(int button) { return QStringLiteral("mousedown %1 mouseup %1").arg(button); }
    static QString moveTo(QWidget* canvas, QPoint at)
    {
        const QPoint global = canvas->mapToGlobal(at);
        return QStringLiteral("mousemove %1 %2").arg(global.x()).arg(global.y());
    }
    // A button let go reaches the program's window some turns after the
    // mark that follows it: a step that lets one go waits until the
    // window has been given each.
    class Releases : public QObject {
    public:
        Releases() { qApp->installEventFilter(this); }
        ~Releases() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* receiver, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QWindow*>(receiver))
                ++count;
            return false;
        }
        int count = 0;
    };
    Releases releases;

    void give(const QStringList& commands, int released = 0)
    {
        const int target = releases.count + released;
        EXPECT_TRUE(RealDisplay::pointer(commands)) << commands.join(u' ').toStdString();
        taken();
        EXPECT_TRUE(RealDisplay::waitFor([&] { return releases.count >= target; }))
            << "the window was never given the button let go";
    }
    void taken() { EXPECT_TRUE(RealDisplay::inputTaken(window)) << "the program never took the input"; }

    // Each move on its own, as a hand gives them: the program draws
    // between them.
    void gesture(QWidget* canvas, QPoint from, const QList<QPoint>& through) override
    {
        if (through.isEmpty()) {
            give({moveTo(canvas, from), click(1)}, 1);
            return;
        }
        give({moveTo(canvas, from), QStringLiteral("mousedown 1")});
        for (const QPoint& p : through)
            give({moveTo(canvas, p)});
        // A drag the press began and the watch ended has let the button go
        // already (its end stands for the release it took): the release
        // given then reaches no window.
        give({QStringLiteral("mouseup 1")}, RealDisplay::buttonHeld(1) ? 1 : 0);
    }
    // By way of the point beside it: the pointer may be there already (a
    // click there before), and the window system tells no move then.
    void hover(QWidget* canvas, QPoint at) override { give({moveTo(canvas, at + QPoint(1, 0)), moveTo(canvas, at)}); }
    void wheel(QWidget* canvas, QPoint at, bool up) override
    {
        give({moveTo(canvas, at), click(up ? 4 : 5)});
    }
    void key(QWidget*, const GestureRun::Key& key, bool shift) override
    {
        const QString name = QString::fromLatin1(key.name);
        give({QStringLiteral("key --clearmodifiers ") + (shift ? QStringLiteral("shift+") + name : name)});
    }
    void doubleClick(QWidget* canvas, QPoint at) override
    {
        give({moveTo(canvas, at), click(1) + u' ' + click(1)}, 2);
    }
    // A right-click: the menu that opens is answered by the watch.
    void menuCommand(ccZeel& editor, QPoint at, const std::function<int(int)>& choose) override
    {
        chooseCommand = choose;
        give({moveTo(editor.CanvasPreview(), at), click(3)}, 1);
    }
    void undo(WindowMain&) override { give({QStringLiteral("key --clearmodifiers ctrl+z")}); }
    void redo(WindowMain&) override { give({QStringLiteral("key --clearmodifiers ctrl+shift+z")}); }

    // A menu the canvas or a photo's toolbar opened: one of its commands
    // clicked when one is to be chosen, else Escape typed.
    std::function<int(int)> chooseCommand;
    int menusShown = 0;
};

class CanvasOnDisplay : public ::testing::TestWithParam<Album> {
protected:
    CanvasOnDisplay() : app(*App::instance()) {}

    void SetUp() override
    {
        ASSERT_TRUE(RealDisplay::present()) << "runs on a real display only (tests/support/real-display)";
        app.Event_Open();
        Dialogs::installOpeners();
        // Run from a timer: a menu's and a drag's own loops hold the step
        // that opened them until they end.
        QObject::connect(&watch, &QTimer::timeout, [this] { answerMenuOrDrag(); });
        watch.start(20);
    }

    void TearDown() override
    {
        watch.stop();
        Dialogs::removeOpeners();
        resetProgram(app);
    }

    void answerMenuOrDrag()
    {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            if (menu == answered) {
                // A click that left it open (on a separator, a sub-menu).
                if (++answeredTurns > 50)
                    menu->close();
                return;
            }
            answered = menu;
            answeredTurns = 0;
            ++input.menusShown;
            const QList<QAction*> choices = GestureRun::commandsToChoose(*menu);
            if (input.chooseCommand && !choices.isEmpty()) {
                QAction* chosen = choices.at(input.chooseCommand(int(choices.size())));
                const QPoint at = menu->mapToGlobal(menu->actionGeometry(chosen).center());
                RealDisplay::pointer({QStringLiteral("mousemove %1 %2").arg(at.x()).arg(at.y()),
                                      WindowSystemInput::click(1)});
            } else {
                RealDisplay::type(QStringLiteral("Escape"));
            }
            input.chooseCommand = {};
            return;
        }
        // A picked-up photo dragged out starts the window system's drag;
        // the button is let go where the pointer is, and it drops there.
        if (run.editor)
            for (QDrag* drag : run.canvas()->findChildren<QDrag*>())
                if (drag != dropped) {
                    dropped = drag;
                    // The drag takes the button's release, which no window
                    // is then given: the drag's end stands for it.
                    QObject::connect(drag, &QObject::destroyed, &input.releases, [this] { ++input.releases.count; });
                    RealDisplay::pointer({QStringLiteral("mouseup 1")});
                }
    }

    // The album open in the main window on the display, with the keyboard.
    void open(const Album& album)
    {
        app.createMainWindow();
        ASSERT_TRUE(RealDisplay::waitFor([this] { return app.wm && app.wm->isVisible(); }));
        app.wm->resize(1580, 1150);
        input.window = app.wm.data();
        ASSERT_TRUE(RealDisplay::waitForTheKeyboard(app.wm));
        ASSERT_NO_FATAL_FAILURE(run.open(app.wm, GestureRun::writeAlbum(home.path(), album.groups)));
        run.canvas()->setFocus();
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
    WindowSystemInput input;
    GestureRun::Run run{input};
    QTimer watch;
    QPointer<QMenu> answered;
    int answeredTurns = 0;
    QPointer<QDrag> dropped;
};

using GestureRun::Control;
using GestureRun::controlsOf;
using GestureRun::PhotoPart;
using GestureRun::photoParts;

TEST_P(CanvasOnDisplay, EachToolbarControlHandleAndGapChangesWhatItIsForAndIsUndoneWhole)
{
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    QStringList recorded;
    QObject::connect(run.editor, &ccZeel::undoStateRecorded, [&recorded](const QString& label) { recorded << label; });
    std::map<Control, int> reached;
    int gapsMoved = 0;
    int handlesMoved = 0;
    int menusOfMore = 0;
    QString before;
    // Undone until the album is as it was before the gesture.
    const auto undoToBefore = [&] {
        while (run.spread().CurrentStateIndex > 0) {
            input.undo(*run.window);
            ASSERT_NO_FATAL_FAILURE(run.settle());
        }
        EXPECT_EQ(AlbumTestParts::difference(run.xml(), before), "");
        // A press while the layouts are worked out again is refused: the
        // next gesture comes once they are in.
        ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(run.editor));
    };
    // Group `gi` selected by a click in the middle of the photo half the
    // group away from photo `pi` (of `pi` itself in a group of one): far
    // enough from the toolbar of `pi` that a click there next is no
    // double-click, and off the group's handles.
    const auto select = [&](qsizetype gi, qsizetype pi) {
        const ZeelGroupPtr g = run.spread().ZeelGroups.at(gi);
        const LayerList& photos = g->baseLayer->sublayers;
        const qsizetype away = (pi + photos.size() / 2) % photos.size();
        input.gesture(run.canvas(), run.photoMiddle(*g, *photos.at(away)), {});
        ASSERT_NO_FATAL_FAILURE(run.settle());
        ASSERT_TRUE(run.spread().ZeelGroups.at(gi)->selected);
    };
    const qsizetype groups = run.spread().ZeelGroups.size();
    for (qsizetype gi = 0; gi < groups; ++gi) {
        const qsizetype photos = run.spread().ZeelGroups.at(gi)->baseLayer->sublayers.size();
        for (qsizetype pi = 0; pi < photos; ++pi) {
            SCOPED_TRACE(testing::Message() << "group " << gi << ", photo " << pi);
            ZeelGroupPtr g = run.spread().ZeelGroups.at(gi);
            before = run.xml();
            const QList<PhotoPart> parts = photoParts(run.spread());
            // The group selected by a click on the photo, its toolbar drawn.
            ASSERT_NO_FATAL_FAILURE(select(gi, pi));
            LayerPtr item = run.hoverPhoto(gi, pi);
            ASSERT_TRUE(item) << "the photo has no toolbar";
            g = run.spread().ZeelGroups.at(gi);
            std::map<Control, QPoint> controls = controlsOf(run, *g, *item);
            ASSERT_FALSE(controls.empty());

            if (controls.count(Control::Slider)) {
                // The knob dragged 35 points right in steps of 5: this
                // photo's zoom (out, as far as its frame lets it), one
                // state, no other photo's zoom or place.
                recorded.clear();
                const QPoint knob = controls.at(Control::Slider);
                QList<QPoint> along;
                for (int dx = 5; dx <= 35; dx += 5)
                    along << knob + QPoint(dx, 0);
                input.gesture(run.canvas(), knob, along);
                ASSERT_NO_FATAL_FAILURE(run.settle());
                EXPECT_EQ(recorded, QStringList{UndoLabels::kAdjustingZoom});
                const QList<PhotoPart> after = photoParts(run.spread());
                ASSERT_EQ(after.size(), parts.size());
                for (qsizetype i = 0; i < parts.size(); ++i) {
                    PhotoPart was = parts.at(i);
                    if (was.path == item->ImagePath) {
                        EXPECT_LE(after.at(i).zoom, was.zoom);
                        was.zoom = after.at(i).zoom;
                    }
                    EXPECT_EQ(after.at(i), was) << "photo " << i << " changed";
                }
                ++reached[Control::Slider];
                // Now cropped, the photo has its lock: clicked, it keeps
                // the design.
                g = run.spread().ZeelGroups.at(gi);
                const auto samePhoto = [&item](const LayerPtr& p) { return p && p->ImagePath == item->ImagePath; };
                const auto& now = g->baseLayer->sublayers;
                const qsizetype at = std::find_if(now.cbegin(), now.cend(), samePhoto) - now.cbegin();
                if (LayerPtr shown = run.hoverPhoto(gi, at)) {
                    g = run.spread().ZeelGroups.at(gi);
                    const std::map<Control, QPoint> shownControls = controlsOf(run, *g, *shown);
                    if (shownControls.count(Control::Lock)) {
                        const QList<PhotoPart> locked = photoParts(run.spread());
                        input.gesture(run.canvas(), shownControls.at(Control::Lock), {});
                        ASSERT_NO_FATAL_FAILURE(run.settle());
                        EXPECT_EQ(photoParts(run.spread()), locked);
                        ++reached[Control::Lock];
                    }
                }
                ASSERT_NO_FATAL_FAILURE(undoToBefore());
                // Selected again, the photo hovered again for the next control.
                ASSERT_NO_FATAL_FAILURE(select(gi, pi));
                item = run.hoverPhoto(gi, pi);
                ASSERT_TRUE(item) << "the photo has no toolbar after the undo";
                g = run.spread().ZeelGroups.at(gi);
                controls = controlsOf(run, *g, *item);
            }
            if (controls.count(Control::Crop)) {
                // The crop panel opens on the photo; closed, nothing changed.
                input.gesture(run.canvas(), controls.at(Control::Crop), {});
                EXPECT_TRUE(run.editor->CCCrop1()->isVisible());
                ASSERT_NO_FATAL_FAILURE(run.settle());
                EXPECT_EQ(AlbumTestParts::difference(run.xml(), before), "");
                ++reached[Control::Crop];
                item = run.hoverPhoto(gi, pi);
                ASSERT_TRUE(item);
                g = run.spread().ZeelGroups.at(gi);
                // Where the drawing now puts the bar's controls.
                controls = controlsOf(run, *g, *item);
            }
            if (controls.count(Control::More)) {
                // Its menu shows and goes with Escape; nothing changed.
                const int menus = input.menusShown;
                input.gesture(run.canvas(), controls.at(Control::More), {});
                ASSERT_NO_FATAL_FAILURE(run.settle());
                EXPECT_EQ(AlbumTestParts::difference(run.xml(), before), "");
                ++reached[Control::More];
                menusOfMore += input.menusShown - menus;
                item = run.hoverPhoto(gi, pi);
                ASSERT_TRUE(item);
                g = run.spread().ZeelGroups.at(gi);
                // Where the drawing now puts the bar's controls.
                controls = controlsOf(run, *g, *item);
            }
            if (controls.count(Control::Delete)) {
                // The photo leaves its group, one state; undone, it is back.
                recorded.clear();
                const QString path = item->ImagePath;
                input.gesture(run.canvas(), controls.at(Control::Delete), {});
                ASSERT_NO_FATAL_FAILURE(run.settle());
                const QList<PhotoPart> after = photoParts(run.spread());
                EXPECT_EQ(after.size(), parts.size() - 1);
                EXPECT_TRUE(std::none_of(after.cbegin(), after.cend(), [&](const PhotoPart& p) { return p.path == path; }));
                EXPECT_EQ(recorded.size(), 1) << recorded.join(", ").toStdString();
                ++reached[Control::Delete];
                ASSERT_NO_FATAL_FAILURE(undoToBefore());
            }
        }

        // Each handle of the group dragged 20 points outwards, each gap
        // right of a photo 10 points along: no photo lost, one state at
        // most, undone whole.
        const ZeelGroupPtr g = run.spread().ZeelGroups.at(gi);
        const double L = g->runTimeLeft(), T = g->runTimeTop(), R = L + g->runTimeWidth(), B = T + g->runTimeHeight();
        const double mx = (L + R) / 2, my = (T + B) / 2;
        const QList<std::tuple<const char*, QPointF, QPoint>> handles{
            {"TopLeft", {L - 2, T - 2}, {-20, -20}},  {"TopCenter", {mx, T - 2}, {0, -20}},
            {"TopRight", {R + 2, T - 2}, {20, -20}},  {"RightCenter", {R + 2, my}, {20, 0}},
            {"BottomRight", {R + 2, B + 2}, {20, 20}}, {"BottomCenter", {mx, B + 2}, {0, 20}},
            {"BottomLeft", {L - 2, B + 2}, {-20, 20}}, {"LeftCenter", {L - 2, my}, {-20, 0}}};
        QList<std::pair<QPoint, QPoint>> drags;
        for (const auto& [name, at, by] : handles)
            drags.append({run.atPixel(at.x(), at.y()), by});
        const qsizetype handleCount = drags.size();
        for (const LayerPtr& item : g->baseLayer->sublayers)
            drags.append({run.rightOfPhoto(*g, *item, 0.5), QPoint(10, 0)});
        for (qsizetype d = 0; d < drags.size(); ++d) {
            SCOPED_TRACE(testing::Message() << "group " << gi << (d < handleCount ? ", handle " : ", gap right of photo ")
                                            << (d < handleCount ? std::get<0>(handles.at(d)) : std::to_string(d - handleCount)));
            before = run.xml();
            const qsizetype photosBefore = photoParts(run.spread()).size();
            // Selected or not (a press on its handle or gap takes it either way).
            const ZeelGroupPtr now = run.spread().ZeelGroups.at(gi);
            input.gesture(run.canvas(), run.photoMiddle(*now, *now->baseLayer->sublayers.at(0)), {});
            ASSERT_NO_FATAL_FAILURE(run.settle());
            recorded.clear();
            const auto [from, by] = drags.at(d);
            QList<QPoint> along;
            for (int i = 1; i <= 4; ++i)
                along << from + by * i / 4;
            input.gesture(run.canvas(), from, along);
            ASSERT_NO_FATAL_FAILURE(run.settle());
            EXPECT_EQ(photoParts(run.spread()).size(), photosBefore);
            EXPECT_LE(recorded.size(), 1) << recorded.join(", ").toStdString();
            if (!recorded.isEmpty())
                ++(d < handleCount ? handlesMoved : gapsMoved);
            ASSERT_NO_FATAL_FAILURE(undoToBefore());
        }
    }
    EXPECT_EQ(handlesMoved, 8 * groups) << "of the " << 8 * groups << " handles";
    EXPECT_EQ(menusOfMore, reached[Control::More]) << "of " << reached[Control::More] << " more buttons clicked";
    // A toolbar too narrow for the knob has the more button in its place.
    EXPECT_GT(reached[Control::Slider] + reached[Control::More], 0);
    EXPECT_GT(reached[Control::Crop] + reached[Control::More], 0);
    if (photoParts(run.spread()).size() > 1) {
        EXPECT_GT(gapsMoved, 0);
    }
    RecordProperty("slider", reached[Control::Slider]);
    RecordProperty("lock", reached[Control::Lock]);
    RecordProperty("crop", reached[Control::Crop]);
    RecordProperty("more", reached[Control::More]);
    RecordProperty("delete", reached[Control::Delete]);
    RecordProperty("gaps", gapsMoved);
    RecordProperty("handles", handlesMoved);
    RecordProperty("menusOfMore", menusOfMore);
}

TEST_P(CanvasOnDisplay, RandomStepsBreakNothingAndUndoingEveryOneGivesBackTheAlbumAsOpened)
{
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    // The photos of the album of four groups are too small on this window
    // for the knob: the more button stands in its place.
    run.stepsThenUndoAll(GetParam().seed, kSteps, GetParam().groups.size() == 1);
}

// One suite an album, each a case of its own on its own display.
INSTANTIATE_TEST_SUITE_P(OnePhoto, CanvasOnDisplay, ::testing::Values(GestureRun::albums().at(0)), GestureRun::albumName);
INSTANTIATE_TEST_SUITE_P(TwelvePhotos, CanvasOnDisplay, ::testing::Values(GestureRun::albums().at(1)),
                         GestureRun::albumName);
INSTANTIATE_TEST_SUITE_P(FortySixPhotos, CanvasOnDisplay, ::testing::Values(GestureRun::albums().at(2)),
                         GestureRun::albumName);

} // namespace
