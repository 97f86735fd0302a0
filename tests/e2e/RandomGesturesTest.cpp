// Seeded runs of random presses, drags, wheel turns and keys over the
// editor's canvas, its photos' toolbars (the zoom knob among them) and the
// groups' handles and gaps, with the canvas menu, swaps, Undo and Redo among
// them, through the application object and the main window on albums of 1,
// 12 and 46 photos written here: nothing breaks, and undoing every step
// gives back the album as it was opened, as its writer writes it.
#include "AlbumTestParts.h"
#include "ProgramReset.h"
#include "../imaging/JpegFixtures.h"

#include "dialogs/DialogOpenersSetup.h"
#include "editor/EditorCanvas.h"
#include "editor/ccZeel.h"
#include "editor/crop/CCCrop.h"
#include "mainwindow/MenuItemAccessors.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/LayoutStrings.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "render/DisplayFlags.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/DropsHandled.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <random>

namespace {

using AlbumTestParts::difference;
using AlbumTestParts::numberText;

// The steps of one run; a few thousand over the three albums.
constexpr int kSteps = 900;

struct Album {
    const char* name;
    QList<int> groups; // photos in each group, placed side by side
    unsigned seed;
};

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

    // Groups of small landscape photos, whole crops, a margin between them
    // (the gaps a drag resizes), side by side across the spread.
    QString writeAlbum(const QList<int>& counts)
    {
        const QDir shoot(home.path());
        const double width = 1100.0 / counts.size() - 40;
        QString groupsXml;
        int number = 0;
        for (int g = 0; g < counts.size(); ++g) {
            QString layers;
            for (int i = 0; i < counts[g]; ++i, ++number) {
                const QString path = shoot.filePath(QStringLiteral("p%1.jpg").arg(number));
                EXPECT_TRUE(JpegFixtures::writeFile(
                    path, JpegFixtures::encodeRgb(AlbumTestParts::gradientPhoto(120, 80, number), 90)));
                layers += QStringLiteral("<layer pictureCropHeight=\"853\" pictureCropLeft=\"0\" "
                                         "pictureCropTop=\"0\" pictureCropWidth=\"1280\" zoomValue=\"100\" "
                                         "pictureImagePath=\"%1\"/>")
                              .arg(path.toHtmlEscaped());
            }
            groupsXml += AlbumTestParts::groupXml(
                g, QStringLiteral("g%1").arg(g), QRectF(50 + g * (width + 40), 60, width, 300),
                ModuleImage::getDefaultLayoutString(counts[g]),
                QStringLiteral("isCentered=\"false\" isCenteredOnSpread=\"false\" persistMaxPage=\"false\" "
                               "persistMaxSpread=\"false\""),
                layers);
        }
        const QString file = home.path() + QStringLiteral("/Albums/Random.Folvane");
        EXPECT_TRUE(AlbumTestParts::writeTextFile(file, AlbumTestParts::albumXml(1200, 600, {{groupsXml}})));
        return file;
    }

    void open(const QList<int>& counts)
    {
        app.createMainWindow();
        QApplication::processEvents();
        window = app.wm;
        ASSERT_TRUE(window);
        window->resize(1000, 700);
        window->OpenRecentProject(writeAlbum(counts));
        ASSERT_TRUE(window->currentProject);
        editor = window->CCZeel1();
        ASSERT_TRUE(editor && editor->currentSpread);
        settle();
        ASSERT_EQ(spread().CurrentStateIndex, 0);
    }

    // What the step posted runs before the next one, as between two of the
    // photographer's clicks; a crop panel a toolbar opened is closed again.
    void settle()
    {
        QApplication::processEvents();
        ASSERT_TRUE(AlbumTestParts::waitFor(
            [this] { return !editor->TimerFuzzyLoad()->isActive() && editor->picturesSettled(); }, 60000));
        if (editor->CCCrop1()->isVisible())
            editor->CCCrop1()->Cancel();
        if (editor->currentDragLayer)
            editor->CanvasPreview_MouseExit();
    }

    QString xml() const { return QString::fromUtf8(window->currentProject->MapProjectToXML()); }
    EditorCanvas* canvas() const { return editor->CanvasPreview(); }
    Spread& spread() const { return *editor->currentSpread; }

    int below(int n) { return n > 0 ? int(random() % unsigned(n)) : 0; }
    double unit() { return std::uniform_real_distribution<double>(0, 1)(random); }

    // The canvas point over spread pixel (X, Y).
    QPoint atPixel(double X, double Y) const
    {
        const double R = ModuleImage::Retina;
        return QPoint(int(std::ceil(spread().spreadRTLeft + X / R)), int(std::ceil(spread().spreadRTTop + Y / R)));
    }
    ZeelGroupPtr anyGroup()
    {
        const QList<ZeelGroupPtr>& groups = spread().ZeelGroups;
        return groups.isEmpty() ? nullptr : groups.at(below(int(groups.size())));
    }
    // A point of the group: inside it, on or beside a handle, or in a gap
    // between two of its photos.
    QPoint onGroup(const ZeelGroup& g)
    {
        const double L = g.runTimeLeft(), T = g.runTimeTop(), W = g.runTimeWidth(), H = g.runTimeHeight();
        switch (below(3)) {
        case 0:
            return atPixel(L + unit() * W, T + unit() * H);
        case 1: {
            const double fx = below(3) / 2.0, fy = below(3) / 2.0;
            return atPixel(L + fx * W + below(7) - 3, T + fy * H + below(7) - 3);
        }
        default: {
            const LayerList& items = g.baseLayer ? g.baseLayer->sublayers : LayerList();
            if (items.isEmpty() || !items.at(0))
                return atPixel(L, T);
            const Layer& item = *items.at(below(int(items.size())));
            const double s = g.runTimeScale();
            return atPixel(L + (item.left + item.Width) * s + 1, T + (item.top + unit() * item.Height) * s);
        }
        }
    }
    QPoint anywhere() { return QPoint(below(canvas()->width()), below(canvas()->height())); }
    QPoint somewhere()
    {
        const ZeelGroupPtr g = anyGroup();
        return g && below(5) > 0 ? onGroup(*g) : anywhere();
    }
    QList<QPoint> pathFrom(QPoint from, int steps, int reach)
    {
        QList<QPoint> through;
        QPoint p = from;
        for (int i = 0; i < steps; ++i) {
            p += QPoint(below(2 * reach + 1) - reach, below(2 * reach + 1) - reach);
            through << p;
        }
        return through;
    }

    // A photo of a selected group hovered, its toolbar drawn, and a press
    // on the toolbar dragged along it: the zoom knob, the lock, the delete,
    // crop or more button.
    void toolbarGesture()
    {
        const ZeelGroupPtr g = anyGroup();
        if (!g || !g->baseLayer || g->baseLayer->sublayers.isEmpty())
            return;
        AlbumTestParts::mouseGesture(canvas(), onGroup(*g), {});
        settle();
        const LayerList items = g->baseLayer ? g->baseLayer->sublayers : LayerList();
        if (items.isEmpty())
            return;
        const LayerPtr item = items.at(below(int(items.size())));
        if (!item)
            return;
        const double s = g->runTimeScale();
        const QPoint middle = atPixel(g->runTimeLeft() + (item->left + item->Width / 2) * s,
                                      g->runTimeTop() + (item->top + item->Height / 2) * s);
        AlbumTestParts::mouseMoveTo(canvas(), middle);
        canvas()->repaint();
        if (item->toolsWidth <= 0 || item->toolsHeight <= 0)
            return;
        const QPoint press(int(spread().spreadRTLeft + item->toolsLeft + unit() * item->toolsWidth),
                           int(spread().spreadRTTop + item->toolsTop + unit() * item->toolsHeight));
        QList<QPoint> along;
        const int dx = below(81) - 40;
        for (int i = 1; i <= 4; ++i)
            along << press + QPoint(dx * i / 4, below(3) - 1);
        AlbumTestParts::mouseMoveTo(canvas(), press);
        QTest::mousePress(canvas(), Qt::LeftButton, {}, press);
        for (const QPoint& p : along)
            AlbumTestParts::mouseMoveTo(canvas(), p, Qt::LeftButton);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, along.last());
    }

    void key()
    {
        static const QList<std::pair<Qt::Key, QString>> keys{
            {Qt::Key_Left, {}},  {Qt::Key_Right, {}}, {Qt::Key_Up, {}},    {Qt::Key_Down, {}},
            {Qt::Key_Space, " "}, {Qt::Key_S, "s"},   {Qt::Key_D, "d"},   {Qt::Key_F, "f"},
            {Qt::Key_Escape, {}}, {Qt::Key_Delete, {}}, {Qt::Key_Backspace, {}}};
        const auto& [k, text] = keys.at(below(int(keys.size())));
        const Qt::KeyboardModifiers mods = below(4) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(canvas(), &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QApplication::sendEvent(canvas(), &release);
    }

    void wheel()
    {
        const QPoint at = somewhere();
        QWheelEvent turn(at, canvas()->mapToGlobal(at), QPoint(), QPoint(0, below(2) ? 120 : -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas(), &turn);
    }

    // The canvas menu over a point, and one of its commands that needs no
    // window of its own.
    void menuCommand()
    {
        const QPoint p = somewhere();
        QMenu menu(canvas());
        editor->CanvasPreview_ConstructContextualMenu(&menu, p.x(), p.y());
        static const QStringList safe{QStringLiteral("Remove from group"), QStringLiteral("Delete from spread"),
                                      QStringLiteral("Copy"), QStringLiteral("Cut"), QStringLiteral("Paste")};
        QList<QAction*> choices;
        for (QAction* action : menu.actions())
            if (action->isEnabled() && safe.contains(action->text()))
                choices << action;
        if (!choices.isEmpty())
            editor->CanvasPreview_ContextualMenuAction(choices.at(below(int(choices.size()))));
    }

    // A double-click picks a photo up; dropped on another, they trade.
    void swap()
    {
        const ZeelGroupPtr g = anyGroup();
        if (!g)
            return;
        QTest::mouseDClick(canvas(), Qt::LeftButton, {}, onGroup(*g));
        QApplication::processEvents();
        if (!editor->currentDragLayer)
            return;
        const QPoint to = somewhere();
        QMimeData data;
        data.setText(QStringLiteral("draglayer"));
        AlbumTestParts::dragAndDrop(canvas(), to, &data);
        EXPECT_TRUE(waitForDropsHandled());
    }

    void step()
    {
        switch (below(13)) {
        case 0:
        case 1:
            AlbumTestParts::mouseGesture(canvas(), somewhere(), {});
            break;
        case 2:
        case 3: {
            const QPoint from = somewhere();
            AlbumTestParts::mouseGesture(canvas(), from, pathFrom(from, 1 + below(5), 25));
            break;
        }
        case 4:
        case 5:
            toolbarGesture();
            break;
        case 6:
            wheel();
            break;
        case 7:
        case 8:
            key();
            break;
        case 9:
            window->EditUndo()->trigger();
            break;
        case 10:
            window->EditRedo()->trigger();
            break;
        case 11:
            menuCommand();
            break;
        default:
            swap();
            break;
        }
        settle();
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
    WindowMain* window = nullptr;
    ccZeel* editor = nullptr;
    std::mt19937 random;
    QTimer menuWatch;
};

TEST_P(RandomGestures, NothingBreaksAndUndoingEveryStepGivesBackTheAlbumAsOpened)
{
    const Album album = GetParam();
    random.seed(album.seed);
    ASSERT_NO_FATAL_FAILURE(open(album.groups));
    const QString opened = xml();
    QMap<QString, int> recorded;
    QObject::connect(editor, &ccZeel::undoStateRecorded, [&recorded](const QString& label) { ++recorded[label]; });
    for (int i = 0; i < kSteps; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(step());
        ASSERT_TRUE(editor->currentSpread);
    }
    // The run reached the toolbars' zoom knob, the handles and the moves.
    EXPECT_GT(recorded.value(QStringLiteral("Adjusting zoom")), 0) << recorded.keys().join(", ").toStdString();
    EXPECT_GT(recorded.value(QStringLiteral("Dragging item")), 0);
    RecordProperty("statesRecorded", int(spread().History.lastIndex()));
    RecordProperty("labels", recorded.keys().join(", ").toStdString());
    while (spread().CurrentStateIndex > 0) {
        const qint64 before = spread().CurrentStateIndex;
        window->EditUndo()->trigger();
        ASSERT_NO_FATAL_FAILURE(settle());
        ASSERT_EQ(spread().CurrentStateIndex, before - 1) << "undo did not step back";
    }
    EXPECT_EQ(difference(xml(), opened), "");
}

INSTANTIATE_TEST_SUITE_P(Albums, RandomGestures,
                         ::testing::Values(Album{"OnePhoto", {1}, 11}, Album{"TwelvePhotos", {12}, 12},
                                           Album{"FortySixPhotos", {12, 12, 12, 10}, 46}),
                         [](const ::testing::TestParamInfo<Album>& info) { return std::string(info.param.name); });

} // namespace
