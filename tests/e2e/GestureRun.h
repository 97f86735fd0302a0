#pragma once
// Seeded runs of random presses, drags, wheel turns and keys over the
// editor's canvas, its photos' toolbars (the zoom knob among them) and the
// groups' handles and gaps, with the canvas menu, swaps, Undo and Redo among
// them, on albums of groups of small photos written here. The steps are the
// same whichever way they reach the window: as widget events sent by the
// test (offscreen) or as the window system's own input (a real display);
// an Input says how.
#include "support/Patience.h"
#include "AlbumTestParts.h"
#include "../imaging/JpegFixtures.h"

#include "editor/EditorCanvas.h"
#include "editor/ccZeel.h"
#include "editor/crop/CCCrop.h"
#include "editor/pointer/GestureState.h"
#include "editor/preview/LayerToolbar.h"
#include "editor/preview/ToolbarIcons.h"
#include "mainwindow/MenuItemAccessors.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Layer.h"
#include "model/LayoutStrings.h"
#include "model/Spread.h"
#include "render/DisplayFlags.h"
#include "support/DropsHandled.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMap>
#include <QMimeData>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

namespace GestureRun {

struct Album {
    const char* name;
    QList<int> groups; // photos in each group, placed side by side
    unsigned seed;
};

// Albums of 1, 12 and 46 photos (four groups, twelve a group at most).
inline const std::vector<Album>& albums()
{
    static const std::vector<Album> all{
        {"OnePhoto", {1}, 11}, {"TwelvePhotos", {12}, 12}, {"FortySixPhotos", {12, 12, 12, 10}, 46}};
    return all;
}

inline std::string albumName(const ::testing::TestParamInfo<Album>& info)
{
    return info.param.name;
}

// Groups of small landscape photos, whole crops, a margin between them
// (the gaps a drag resizes), side by side across a 1200 × 600 spread; the
// album file written under `home`.
inline QString writeAlbum(const QString& home, const QList<int>& counts, QSize photo = QSize(120, 80))
{
    // Each photo's crop is the whole photo, on the basis its size gives.
    const QSizeF whole = Layer::basisOfFrame(photo);
    const QDir shoot(home);
    const double width = 1100.0 / counts.size() - 40;
    QString groupsXml;
    int number = 0;
    for (int g = 0; g < counts.size(); ++g) {
        QString layers;
        for (int i = 0; i < counts[g]; ++i, ++number) {
            const QString path = shoot.filePath(QStringLiteral("p%1.jpg").arg(number));
            EXPECT_TRUE(JpegFixtures::writeFile(
                path, JpegFixtures::encodeRgb(AlbumTestParts::gradientPhoto(photo.width(), photo.height(), number), 90)));
            layers += QStringLiteral("<layer pictureCropHeight=\"%2\" pictureCropLeft=\"0\" "
                                     "pictureCropTop=\"0\" pictureCropWidth=\"%3\" zoomValue=\"100\" "
                                     "pictureImagePath=\"%1\"/>")
                          .arg(path.toHtmlEscaped())
                          .arg(whole.height())
                          .arg(whole.width());
        }
        groupsXml += AlbumTestParts::groupXml(
            g, QStringLiteral("g%1").arg(g), QRectF(50 + g * (width + 40), 60, width, 300),
            ModuleImage::getDefaultLayoutString(counts[g]),
            QStringLiteral("isCentered=\"false\" isCenteredOnSpread=\"false\" persistMaxPage=\"false\" "
                           "persistMaxSpread=\"false\""),
            layers);
    }
    const QString file = home + QStringLiteral("/Albums/Random.Folvane");
    EXPECT_TRUE(AlbumTestParts::writeTextFile(file, AlbumTestParts::albumXml(1200, 600, {{groupsXml}})));
    return file;
}

// A key a step presses on the canvas: Qt's key, its text, and its name on
// the window system's keyboard.
struct Key {
    Qt::Key key;
    const char* text;
    const char* name;
};

inline const QList<Key>& keys()
{
    static const QList<Key> all{{Qt::Key_Left, "", "Left"},         {Qt::Key_Right, "", "Right"},
                                {Qt::Key_Up, "", "Up"},             {Qt::Key_Down, "", "Down"},
                                {Qt::Key_Space, " ", "space"},      {Qt::Key_S, "s", "s"},
                                {Qt::Key_D, "d", "d"},              {Qt::Key_F, "f", "f"},
                                {Qt::Key_Escape, "", "Escape"},     {Qt::Key_Delete, "", "Delete"},
                                {Qt::Key_Backspace, "", "BackSpace"}};
    return all;
}

// The canvas menu's commands a run may choose: those that open no window
// of their own.
inline QList<QAction*> commandsToChoose(const QMenu& menu)
{
    static const QStringList safe{QStringLiteral("Remove from group"), QStringLiteral("Delete from spread"),
                                  QStringLiteral("Copy"), QStringLiteral("Cut"), QStringLiteral("Paste")};
    QList<QAction*> choices;
    for (QAction* action : menu.actions())
        if (action->isEnabled() && action->isVisible() && safe.contains(action->text()))
            choices << action;
    return choices;
}

// What a photo holds of the design: its group, its picture, its frame in
// the group and its zoom.
struct PhotoPart {
    QString group, path;
    QRectF frame;
    double zoom;
    bool operator==(const PhotoPart& o) const
    {
        const auto near = [](double a, double b) { return std::abs(a - b) < 1e-3; };
        return group == o.group && path == o.path && near(frame.left(), o.frame.left())
            && near(frame.top(), o.frame.top()) && near(frame.width(), o.frame.width())
            && near(frame.height(), o.frame.height()) && std::abs(zoom - o.zoom) < 1e-6;
    }
};

inline void PrintTo(const PhotoPart& p, std::ostream* out)
{
    *out << p.group.toStdString() << " " << QFileInfo(p.path).fileName().toStdString() << " at "
         << p.frame.left() << "," << p.frame.top() << " " << p.frame.width() << "x" << p.frame.height()
         << " zoom " << p.zoom;
}

inline QList<PhotoPart> photoParts(const Spread& spread)
{
    QList<PhotoPart> parts;
    for (const ZeelGroupPtr& g : spread.ZeelGroups)
        if (g && g->baseLayer)
            for (const LayerPtr& item : g->baseLayer->sublayers)
                if (item)
                    parts << PhotoPart{g->UniqueId, item->ImagePath,
                                       QRectF(item->left, item->top, item->Width, item->Height), item->zoomValue()};
    return parts;
}

// How the steps reach the window. Points are the canvas's own.
class Input {
public:
    virtual ~Input() = default;
    // The left button over `from`: pressed there, moved through `through`
    // and let go at the last point (at `from` when there is none).
    virtual void gesture(QWidget* canvas, QPoint from, const QList<QPoint>& through) = 0;
    // The pointer moved over the canvas to `at`, no button held.
    virtual void hover(QWidget* canvas, QPoint at) = 0;
    // One notch of the wheel, away from the photographer (up) or towards.
    virtual void wheel(QWidget* canvas, QPoint at, bool up) = 0;
    virtual void key(QWidget* canvas, const Key& key, bool shift) = 0;
    virtual void doubleClick(QWidget* canvas, QPoint at) = 0;
    // The canvas menu over `at`, and one of commandsToChoose() when it has
    // any (`choose` picks one of n).
    virtual void menuCommand(ccZeel& editor, QPoint at, const std::function<int(int)>& choose) = 0;
    virtual void undo(WindowMain& window) = 0;
    virtual void redo(WindowMain& window) = 0;
};

// The steps as widget events sent to the canvas.
class SentEvents : public GestureRun::Input {
public:
    void gesture(QWidget* canvas, QPoint from, const QList<QPoint>& through) override
    {
        AlbumTestParts::mouseGesture(canvas, from, through);
    }
    void hover(QWidget* canvas, QPoint at) override { AlbumTestParts::mouseMoveTo(canvas, at); }
    void wheel(QWidget* canvas, QPoint at, bool up) override
    {
        QWheelEvent turn(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &turn);
    }
    void key(QWidget* canvas, const GestureRun::Key& key, bool shift) override
    {
        const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
        const QString text = QString::fromLatin1(key.text);
        QKeyEvent press(QEvent::KeyPress, key.key, mods, text);
        QApplication::sendEvent(canvas, &press);
        QKeyEvent release(QEvent::KeyRelease, key.key, mods, text);
        QApplication::sendEvent(canvas, &release);
    }
    void doubleClick(QWidget* canvas, QPoint at) override { QTest::mouseDClick(canvas, Qt::LeftButton, {}, at); }
    // The canvas menu as its right-click builds it, and the command chosen.
    void menuCommand(ccZeel& editor, QPoint at, const std::function<int(int)>& choose) override
    {
        QMenu menu(editor.CanvasPreview());
        editor.CanvasPreview_ConstructContextualMenu(&menu, at.x(), at.y());
        const QList<QAction*> choices = GestureRun::commandsToChoose(menu);
        if (!choices.isEmpty())
            editor.CanvasPreview_ContextualMenuAction(choices.at(choose(int(choices.size()))));
    }
    void undo(WindowMain& window) override { window.EditUndo()->trigger(); }
    void redo(WindowMain& window) override { window.EditRedo()->trigger(); }
};

// Everything the steps need of the open album; `input` gives them.
class Run {
public:
    explicit Run(Input& input) : m_input(input) {}

    // The album opened in the window, and at rest, at its first state.
    void open(WindowMain* opened, const QString& file)
    {
        window = opened;
        ASSERT_TRUE(window);
        window->OpenRecentProject(file);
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
            [this] { return !editor->TimerFuzzyLoad()->isActive() && editor->picturesSettled(); }, Patience::kMs));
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
    // The canvas point over a photo of the group at (fx, fy) of its frame.
    QPoint onPhoto(const ZeelGroup& g, const Layer& item, double fx, double fy) const
    {
        const double s = g.runTimeScale();
        return atPixel(g.runTimeLeft() + (item.left + fx * item.Width) * s,
                       g.runTimeTop() + (item.top + fy * item.Height) * s);
    }
    QPoint photoMiddle(const ZeelGroup& g, const Layer& item) const { return onPhoto(g, item, 0.5, 0.5); }
    // The canvas point in the gap right of a photo of the group, at `along`
    // (0 … 1) of its height.
    QPoint rightOfPhoto(const ZeelGroup& g, const Layer& item, double along) const
    {
        const double s = g.runTimeScale();
        return atPixel(g.runTimeLeft() + (item.left + item.Width) * s + 1, g.runTimeTop() + (item.top + along * item.Height) * s);
    }
    // The canvas point over a photo's toolbar at (fx, fy) of its box, as the
    // last drawing stored it.
    QPoint onToolbar(const Layer& item, double fx, double fy) const
    {
        return QPoint(int(spread().spreadRTLeft + item.toolsLeft + fx * item.toolsWidth),
                      int(spread().spreadRTTop + item.toolsTop + fy * item.toolsHeight));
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
            return rightOfPhoto(g, item, unit());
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

    // Photo `index` of group `group` hovered and its toolbar drawn; the
    // photo as the group then holds it (a selection or a drawing may have
    // put copies in place of both), or none when there is no such photo or
    // the drawing gave it no toolbar.
    LayerPtr hoverPhoto(qsizetype group, qsizetype index)
    {
        const auto photo = [this, group, index]() -> LayerPtr {
            const QList<ZeelGroupPtr>& groups = spread().ZeelGroups;
            const ZeelGroupPtr g = group >= 0 && group < groups.size() ? groups.at(group) : nullptr;
            const LayerList items = g && g->baseLayer ? g->baseLayer->sublayers : LayerList();
            return index >= 0 && index < items.size() ? items.at(index) : nullptr;
        };
        const LayerPtr before = photo();
        if (!before)
            return nullptr;
        m_input.hover(canvas(), photoMiddle(*spread().ZeelGroups.at(group), *before));
        canvas()->repaint();
        const LayerPtr item = photo();
        if (!item || item->toolsWidth <= 0 || item->toolsHeight <= 0)
            return nullptr;
        return item;
    }

    // A photo of a selected group hovered, its toolbar drawn, and a press
    // on the toolbar dragged along it: the zoom knob, the lock, the delete,
    // crop or more button.
    void toolbarGesture()
    {
        const ZeelGroupPtr g = anyGroup();
        if (!g || !g->baseLayer || g->baseLayer->sublayers.isEmpty())
            return;
        m_input.gesture(canvas(), onGroup(*g), {});
        settle();
        const qsizetype at = spread().ZeelGroups.indexOf(g);
        if (at < 0 || !g->baseLayer || g->baseLayer->sublayers.isEmpty())
            return;
        const LayerPtr item = hoverPhoto(at, below(int(g->baseLayer->sublayers.size())));
        if (!item)
            return;
        const QPoint press = onToolbar(*item, unit(), unit());
        QList<QPoint> along;
        const int dx = below(81) - 40;
        for (int i = 1; i <= 4; ++i)
            along << press + QPoint(dx * i / 4, below(3) - 1);
        m_input.gesture(canvas(), press, along);
    }

    void key() { m_input.key(canvas(), keys().at(below(int(keys().size()))), below(4) == 0); }

    void wheel() { m_input.wheel(canvas(), somewhere(), below(2) == 1); }

    void menuCommand()
    {
        m_input.menuCommand(*editor, somewhere(), [this](int n) { return below(n); });
    }

    // A double-click picks a photo up; dropped on another, they trade.
    void swap()
    {
        const ZeelGroupPtr g = anyGroup();
        if (!g)
            return;
        m_input.doubleClick(canvas(), onGroup(*g));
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
            m_input.gesture(canvas(), somewhere(), {});
            break;
        case 2:
        case 3: {
            const QPoint from = somewhere();
            m_input.gesture(canvas(), from, pathFrom(from, 1 + below(5), 25));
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
            m_input.undo(*window);
            break;
        case 10:
            m_input.redo(*window);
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

    // `steps` steps from the album as opened (seeded with `seed`), then Undo
    // until the first state: nothing breaks, the run reached the moves (and
    // the zoom knob, where the photos' toolbars have one), and the album is
    // the one opened, as its writer writes it.
    void stepsThenUndoAll(unsigned seed, int steps, bool knobShown = true)
    {
        random.seed(seed);
        const QString opened = xml();
        QMap<QString, int> recorded;
        const QMetaObject::Connection counting = QObject::connect(
            editor, &ccZeel::undoStateRecorded, [&recorded](const QString& label) { ++recorded[label]; });
        for (int i = 0; i < steps; ++i) {
            SCOPED_TRACE(i);
            ASSERT_NO_FATAL_FAILURE(step());
            ASSERT_TRUE(editor->currentSpread);
        }
        QObject::disconnect(counting);
        if (knobShown) {
            EXPECT_GT(recorded.value(QStringLiteral("Adjusting zoom")), 0) << recorded.keys().join(", ").toStdString();
        }
        EXPECT_GT(recorded.value(QStringLiteral("Dragging item")), 0) << recorded.keys().join(", ").toStdString();
        ::testing::Test::RecordProperty("statesRecorded", int(spread().History.lastIndex()));
        ::testing::Test::RecordProperty("labels", recorded.keys().join(", ").toStdString());
        while (spread().CurrentStateIndex > 0) {
            const qint64 before = spread().CurrentStateIndex;
            m_input.undo(*window);
            ASSERT_NO_FATAL_FAILURE(settle());
            ASSERT_EQ(spread().CurrentStateIndex, before - 1) << "undo did not step back";
        }
        EXPECT_EQ(AlbumTestParts::difference(xml(), opened), "");
    }

    WindowMain* window = nullptr;
    ccZeel* editor = nullptr;
    std::mt19937 random;

private:
    Input& m_input;
};

enum class Control { Slider, Lock, Crop, More, Delete };

// The middle of each control on the photo's toolbar, as the program's own
// hit tests find them along the bar's middle line.
inline std::map<Control, QPoint> controlsOf(const Run& run, const ZeelGroup& g, const Layer& item)
{
    const double R = ModuleImage::Retina;
    const auto& icons = EditorPreview::ToolbarIcons::fromResources();
    std::map<Control, QList<int>> found;
    const QPoint first = run.onToolbar(item, 0, 0.5);
    for (int cx = first.x(); cx <= first.x() + item.toolsWidth; ++cx) {
        const int x = int((cx - run.spread().spreadRTLeft) * R);
        const int y = int((first.y() - run.spread().spreadRTTop) * R);
        if (EditorPreview::withinLayerCropSlider(g, x, y, item, R))
            found[Control::Slider] << cx;
        if (EditorPreview::withinLayerButtonLockCrop(x, y, item, R, icons))
            found[Control::Lock] << cx;
        else if (EditorPreview::withinLayerButtonCrop(x, y, item, R, icons))
            found[Control::Crop] << cx;
        else if (EditorPreview::withinLayerButtonMore(x, y, item, R, icons))
            found[Control::More] << cx;
        else if (EditorPreview::withinLayerButtonDelete(x, y, item, R, icons))
            found[Control::Delete] << cx;
    }
    std::map<Control, QPoint> middles;
    for (const auto& [control, xs] : found)
        middles[control] = QPoint(xs.at(xs.size() / 2), first.y());
    return middles;
}

} // namespace GestureRun
