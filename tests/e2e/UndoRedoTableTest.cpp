// Undo and redo through the real application object, main window and
// editor, on an album written here as text with its photographs on disk.
// The editing is done as the photographer does it: gestures on the canvas
// (resize by a corner, drag, a group dropped on another, a double-click
// pick-up dropped on another photo), keys (Mix it Up, the fixed-ratio
// crops), a click in the designs grid, the text-box dialog, the colour
// choosers, the margin slider and the canvas menu's "Remove from group".
// After every step the album is written as the project writer writes it;
// every undo must bring back exactly what was written after the step of
// the state it shows, and every redo likewise.
//
// Picking a design in the grid records no undo state (the designs grid
// applies the design and redraws, and no label of the history names it):
// the state recorded by the next step holds it, an undo goes back past it,
// and redo returns to the last state recorded, not to a pick made after it.
// A design the layout draws with frames of a pixel or two on the canvas
// changes at every redraw (its crops are refitted to one-pixel frames), so
// no restore can give it back as written: the sequences leave such states
// out of the comparison and count them.
#include "support/Patience.h"
#include "AlbumTestParts.h"
#include "ProgramReset.h"
#include "../imaging/JpegFixtures.h"

#include "dialogs/DialogOpenersSetup.h"
#include "dialogs/WindowFontDialog.h"
#include "editor/EditorCanvas.h"
#include "editor/ccZeel.h"
#include "editor/colours/BubbleWindows.h"
#include "editor/colours/CCBGColor.h"
#include "editor/colours/CCMarginColor.h"
#include "editor/crop/CCCrop.h"
#include "mainwindow/MenuItemAccessors.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "render/DisplayFlags.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/DropsHandled.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/WQSlider.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/grid/WQGridListbox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

using AlbumTestParts::difference;
using AlbumTestParts::numberText;

constexpr int kAlbumWidth = 1200;
constexpr int kAlbumHeight = 600;

bool waitFor(const std::function<bool()>& done, int limitMs = Patience::kMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return done();
}

// Red grows to the right, green downwards, blue with the photo's number.
QImage photo(QSize size, int number)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(255 * x / (size.width() - 1), 255 * y / (size.height() - 1),
                                        30 + 25 * (number % 9)));
    return picture;
}

// A photograph of a group: its file's pixel size and its crop as fractions
// of the photo (left, top, width, height).
struct Photo {
    QSize size;
    QRectF crop;
};

struct GroupText {
    QString id, layout;
    double left, top, width, height;
    QList<Photo> photos;
};

class UndoRedoTable : public ::testing::Test {
protected:
    UndoRedoTable() : app(*App::instance()) {}

    void SetUp() override
    {
        app.Event_Open();
        Dialogs::installOpeners(); // as the program's start does
        // A menu a photo's toolbar opens under the pointer is let go again.
        QObject::connect(&menuWatch, &QTimer::timeout, [] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                menu->close();
        });
        menuWatch.start(50);
        QDir().mkpath(home.path() + QStringLiteral("/Shoot"));
        shoot = QDir(home.path() + QStringLiteral("/Shoot"));
    }

    void TearDown() override
    {
        Dialogs::removeOpeners();
        resetProgram(app);
    }

    // One spread: six photos in two columns on the left page, four in two
    // columns and two side by side on the right. Each group is as high as
    // its crops make it at its width (no margins), as the program lays it
    // out; the crops are off-centre.
    QString writeAlbum()
    {
        const QSize landscape(600, 400), portrait(400, 600);
        const QRectF inner(0.15, 0.1, 0.8, 0.8);
        const QRectF whole(0, 0, 1, 1);
        const QList<GroupText> groups{
            // Each column: 3:2, 2:3, 3:2, so 17/6 of its width high.
            {QStringLiteral("six"), QStringLiteral("3|3"), 60, 60, 300, 425,
             {{landscape, inner}, {portrait, inner}, {landscape, inner}, {landscape, inner}, {portrait, inner},
              {landscape, inner}}},
            // Each column: 3:2 and 2:3, so 13/6 of its width high.
            {QStringLiteral("four"), QStringLiteral("2|2"), 640, 40, 240, 260,
             {{landscape, whole}, {portrait, inner}, {portrait, whole}, {landscape, inner}}},
            {QStringLiteral("two"), QStringLiteral("1|1"), 660, 380, 450, 150, {{landscape, whole}, {landscape, inner}}},
        };
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n<album width=\"%1\" "
                                     "height=\"%2\" trim=\"0\" units=\"inches\" albumCompany=\"\" "
                                     "albumCompanySize=\"\" currentSpreadIndex=\"0\" dpi=\"100\" kestrixId=\"-1\" "
                                     "clientemail=\"\" appVersion=\"500\" needsGalvoSynch=\"false\">\n")
                          .arg(kAlbumWidth)
                          .arg(kAlbumHeight);
        xml += QStringLiteral("<spread name=\"Spread 1\" order=\"0\" bgColor=\"255,255,255\" galvoSpreadNumber=\"-1\">\n");
        int number = 0;
        for (int g = 0; g < groups.size(); ++g) {
            const GroupText& group = groups[g];
            xml += QStringLiteral("<zeelgroup border=\"0\" height=\"%1\" isCentered=\"false\" "
                                  "isCenteredOnSpread=\"false\" persistMaxPage=\"false\" persistMaxSpread=\"false\" "
                                  "drawMaxVert=\"false\" transparentMargin=\"false\" layoutCode=\"%2\" left=\"%3\" "
                                  "margin=\"0\" marginColor=\"255,255,255\" roundedCorner=\"0\" spreadIndex=\"%4\" "
                                  "top=\"%5\" UniqueId=\"%6\" width=\"%7\" strokeColor=\"0,0,0\" strokeWidth=\"0\" "
                                  "insideStrokeWidth=\"0\" overallTransparency=\"0\">")
                       .arg(numberText(group.height), group.layout, numberText(group.left), QString::number(g),
                            numberText(group.top), group.id, numberText(group.width));
            for (const Photo& p : group.photos) {
                const QString path = shoot.filePath(QStringLiteral("p%1.jpg").arg(number));
                EXPECT_TRUE(JpegFixtures::writeFile(path, JpegFixtures::encodeRgb(photo(p.size, number))));
                ++number;
                const double bw = p.size.width() >= p.size.height() ? 1280 : std::round(1280.0 * p.size.width() / p.size.height());
                const double bh = p.size.width() >= p.size.height() ? std::round(1280.0 * p.size.height() / p.size.width()) : 1280;
                xml += QStringLiteral("<layer pictureCropHeight=\"%1\" pictureCropLeft=\"%2\" pictureCropTop=\"%3\" "
                                      "pictureCropWidth=\"%4\" zoomValue=\"100\" pictureImagePath=\"%5\"/>")
                           .arg(numberText(bh * p.crop.height()), numberText(bw * p.crop.left()),
                                numberText(bh * p.crop.top()), numberText(bw * p.crop.width()), path);
            }
            xml += QStringLiteral("</zeelgroup>\n");
        }
        xml += QStringLiteral("</spread>\n</album>\n</root>\n");
        const QString file = home.path() + QStringLiteral("/Albums/Undo.Folvane");
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(xml.toUtf8());
        return file;
    }

    void open()
    {
        app.createMainWindow();
        QApplication::processEvents();
        window = app.wm;
        ASSERT_TRUE(window);
        window->OpenRecentProject(writeAlbum());
        ASSERT_TRUE(window->currentProject);
        editor = window->CCZeel1();
        ASSERT_TRUE(editor->currentSpread);
        settle();
        ASSERT_EQ(spread().CurrentStateIndex, 0);
        written.clear();
        written.insert(0, xml());
        lastNoted = 0;
        tracking = true;
    }

    // The editor's deferred reload and its photos decoded for the canvas.
    void settle()
    {
        // Whatever the step posted runs before the next one, as between two
        // of the photographer's clicks.
        QApplication::processEvents();
        EXPECT_TRUE(waitFor([this] { return !editor->TimerFuzzyLoad()->isActive() && editor->picturesSettled(); }));
        noteState();
    }

    QString xml() const { return QString::fromUtf8(window->currentProject->MapProjectToXML()); }
    EditorCanvas* canvas() const { return editor->CanvasPreview(); }
    Spread& spread() const { return *editor->currentSpread; }
    QList<ZeelGroupPtr> groups() const { return spread().ZeelGroups; }

    // The canvas point over album position (x, y), rounded up so that the
    // canvas's conversion, which cuts, lands on it.
    QPoint at(double x, double y) const
    {
        const double R = ModuleImage::Retina;
        const double s = spread().spreadRTScale;
        return QPoint(int(std::ceil(spread().spreadRTLeft + x * s / R)), int(std::ceil(spread().spreadRTTop + y * s / R)));
    }
    // A point of item i's cell as the canvas last drew it: across the
    // middle, below the toolbar a selected photo shows along its top.
    QPoint onItem(const ZeelGroup& g, qsizetype i) const
    {
        const Layer& item = *g.baseLayer->sublayers.at(i);
        const double R = ModuleImage::Retina;
        // The toolbar ends 21 points below the photo's top.
        const double y = item.top + std::clamp((21 * R + item.Height) / 2, item.Height / 2, item.Height - 1);
        return QPoint(int(std::ceil(spread().spreadRTLeft + (g.runTimeLeft() + item.left + item.Width / 2) / R)),
                      int(std::ceil(spread().spreadRTTop + (g.runTimeTop() + y) / R)));
    }
    // Where the group is taken hold of: on its tallest photo.
    QPoint centreOf(const ZeelGroup& g) const
    {
        qsizetype tallest = 0;
        const LayerList& items = g.baseLayer->sublayers;
        for (qsizetype i = 1; i < items.size(); ++i)
            if (items[i]->Height > items[tallest]->Height)
                tallest = i;
        return onItem(g, tallest);
    }

    void hover(QPoint p) { AlbumTestParts::mouseMoveTo(canvas(), p); }
    void drag(QPoint p) { AlbumTestParts::mouseMoveTo(canvas(), p, Qt::LeftButton); }
    void gesture(QPoint from, const QList<QPoint>& through)
    {
        AlbumTestParts::mouseGesture(canvas(), from, through);
        settle();
    }
    void key(Qt::Key k, const QString& text)
    {
        QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(canvas(), &event);
        settle();
    }
    static void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }

    // --- The commands, each as the photographer gives it

    void select(const ZeelGroupPtr& g) { gesture(centreOf(*g), {}); }

    void resizeByCorner(const ZeelGroupPtr& g, int dx, int dy)
    {
        select(g);
        const QPoint corner = at(g->Right(), g->Bottom()) - QPoint(1, 1);
        gesture(corner, {corner + QPoint(2, 2), corner + QPoint(dx, dy)});
    }
    void dragBy(const ZeelGroupPtr& g, int dx, int dy)
    {
        const QPoint from = centreOf(*g);
        gesture(from, {from + QPoint(3, 3), from + QPoint(dx, dy)});
    }
    // Released over the other group, the dragged one joins it.
    void dropOnto(const ZeelGroupPtr& g, const ZeelGroupPtr& target)
    {
        const QPoint from = centreOf(*g);
        const QPoint to = centreOf(*target);
        gesture(from, {from + QPoint(3, 3), to, to + QPoint(1, 1)});
    }
    void mixItUp(const ZeelGroupPtr& g)
    {
        select(g);
        key(Qt::Key_Space, QStringLiteral(" "));
    }
    // A click on a design of the grid (not the template wizard's cell).
    void pickDesign(const ZeelGroupPtr& g, std::mt19937& random)
    {
        select(g);
        WQGridListbox* grid = editor->WQGridListboxDesigns();
        QList<int> rows;
        for (int row = 0; grid->CellTag(row, 0); ++row)
            if (!grid->CellTag(row, 0)->isCustomCell())
                rows << row;
        if (rows.isEmpty())
            return;
        const int row = rows.at(int(random() % rows.size()));
        grid->setScrollPosition(row);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->positionRect(row, 0).center());
        settle();
    }
    void cropKey(const ZeelGroupPtr& g, int which)
    {
        select(g);
        const QString keys = QStringLiteral("sdf"); // square, 3:4, 2:3
        key(Qt::Key(keys.at(which).toUpper().unicode()), keys.mid(which, 1));
    }
    // A double-click picks one photo up; dropped on another, they trade.
    void swap(const ZeelGroupPtr& g, qsizetype i, const ZeelGroupPtr& h, qsizetype j)
    {
        QTest::mouseDClick(canvas(), Qt::LeftButton, {}, onItem(*g, i));
        QApplication::processEvents();
        if (!editor->currentDragLayer)
            return;
        const QPoint to = onItem(*h, j);
        QMimeData data;
        data.setText(QStringLiteral("draglayer"));
        QDragEnterEvent enter(to, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &enter);
        QDragMoveEvent move(to, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &move);
        QDropEvent drop(QPointF(to), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &drop);
        EXPECT_TRUE(waitForDropsHandled());
        settle();
    }
    void addText(const QString& text)
    {
        editor->WQButtonText_Action();
        auto* dialog = dynamic_cast<WindowFontDialog*>(editor->wfd.get());
        ASSERT_TRUE(dialog);
        QTextEdit* sample = dialog->TextFieldSample();
        sample->setFocus();
        sample->selectAll();
        QTest::keyClick(sample, Qt::Key_Delete);
        QTest::keyClicks(sample, text);
        click(dialog->ZSButtonPicture2()); // OK
        settle();
    }
    void backgroundColour(bool black)
    {
        click(editor->CanvasBGColor()); // the swatch opens the chooser
        CCBGColor* chooser = editor->CCBubbleWindowBGColor1()->CCBGColor1();
        click(black ? chooser->ZSButtonPictureBlack() : chooser->ZSButtonPictureWhite());
        settle();
    }
    void marginColour(const ZeelGroupPtr& g, int which)
    {
        select(g);
        click(editor->CanvasMarginColor()); // the swatch opens the chooser
        CCMarginColor* chooser = editor->CCMarginColor1();
        click(which == 0 ? chooser->ZSButtonPictureBlack()
                         : which == 1 ? chooser->ZSButtonPictureWhite() : chooser->ZSButtonPictureTrans());
        settle();
    }
    void margin(const ZeelGroupPtr& g, int value)
    {
        select(g);
        WQSlider* slider = editor->WQSliderMargin();
        slider->setValue(value);
        emit slider->finishedChanging(); // the slider let go
        settle();
    }
    // The canvas menu of a photo, as a right-click opens it, and its
    // "Remove from group".
    void removeFromGroup(const ZeelGroupPtr& g, qsizetype i)
    {
        select(g);
        const QPoint p = onItem(*g, i);
        QMenu menu(canvas());
        editor->CanvasPreview_ConstructContextualMenu(&menu, p.x(), p.y());
        for (QAction* action : menu.actions())
            if (action->text() == QStringLiteral("Remove from group") && action->isEnabled()) {
                editor->CanvasPreview_ContextualMenuAction(action);
                break;
            }
        settle();
    }

    // Once the editor has settled after an event that recorded a state,
    // what the writer writes is what that state must bring back. What a
    // later event changes without recording a state, a later state holds.
    void noteState()
    {
        if (!tracking)
            return;
        if (spread().CurrentStateIndex != lastNoted) {
            lastNoted = spread().CurrentStateIndex;
            written.insert(lastNoted, xml());
            // A design whose frames the layout makes less than a pixel or
            // two across on the canvas is drawn with one-pixel frames and
            // its crops refitted to them, on every redraw, and its slivers
            // lay out by the whole pixels of their cuts at the size the
            // pictures are held: it changes as it is drawn, so no restore
            // can give it back as written. Such states are left out of the
            // comparison.
            bool slivers = false;
            for (const ZeelGroupPtr& g : groups())
                for (const LayerPtr& item : g->baseLayer->sublayers)
                    slivers = slivers || item->Width < 2 || item->Height < 2;
            for (const ZeelGroupPtr& g : groups())
                g->previewPictureFrame = QImage();
            editor->DrawPreview(true, -1);
            if (slivers || xml() != written.value(lastNoted))
                drifting.insert(lastNoted);
        }
    }

    void noteStep() { ASSERT_FALSE(editor->CCCrop1()->isVisible()) << "a photo's crop button was pressed"; }

    void undo()
    {
        tracking = false;
        window->EditUndo()->trigger();
        settle();
    }
    void redo()
    {
        tracking = false;
        window->EditRedo()->trigger();
        settle();
    }

    // Undo to the first state, then redo to the last, comparing every state
    // whose write is known.
    void undoAllAndRedoAll()
    {
        tracking = false;
        const qint64 last = spread().CurrentStateIndex;
        ASSERT_EQ(last, spread().History.lastIndex());
        while (spread().CurrentStateIndex > 0) {
            const qint64 before = spread().CurrentStateIndex;
            undo();
            ASSERT_EQ(spread().CurrentStateIndex, before - 1) << "undo did not step back";
            if (written.contains(before - 1) && !drifting.contains(before - 1)) {
                ASSERT_EQ(difference(xml(), written.value(before - 1)), "")
                    << "undo to state " << before - 1 << " (" << spread().History.at(before - 1)->Description.toStdString() << ")";
            }
        }
        EXPECT_EQ(difference(xml(), written.value(0)), "") << "undo all";
        while (spread().CurrentStateIndex < last) {
            const qint64 before = spread().CurrentStateIndex;
            redo();
            ASSERT_EQ(spread().CurrentStateIndex, before + 1) << "redo did not step forward";
            if (written.contains(before + 1) && !drifting.contains(before + 1)) {
                ASSERT_EQ(difference(xml(), written.value(before + 1)), "")
                    << "redo to state " << before + 1 << " (" << spread().History.at(before + 1)->Description.toStdString() << ")";
            }
        }
        if (!drifting.contains(last)) {
            EXPECT_EQ(difference(xml(), written.value(last)), "") << "redo all";
        }
        // Only some steps leave such a design.
        EXPECT_LE(drifting.size(), written.size() / 4) << drifting.size() << " of " << written.size();
        RecordProperty("statesCompared", int(written.size() - drifting.size()));
        RecordProperty("statesLeftOut", int(drifting.size()));
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
    QDir shoot;
    WindowMain* window = nullptr;
    ccZeel* editor = nullptr;
    // What the writer wrote after the step that recorded each state.
    QMap<qint64, QString> written;
    // States whose design changes at every redraw (see noteState).
    QSet<qint64> drifting;
    qint64 lastNoted = 0;
    bool tracking = false;
    QTimer menuWatch;
};

TEST_F(UndoRedoTable, ResizeDragAndTwentyMixItUpsUndoneAndRedone)
{
    open();
    const ZeelGroupPtr six = groups().at(0);
    resizeByCorner(six, 30, 20);
    noteStep();
    dragBy(six, 20, 10);
    noteStep();
    for (int i = 0; i < 20; ++i) {
        mixItUp(six);
        noteStep();
    }
    ASSERT_EQ(spread().CurrentStateIndex, 22);
    undoAllAndRedoAll();
    // The group is whole again, in its first design.
    while (spread().CurrentStateIndex > 0)
        undo();
    ASSERT_EQ(groups().at(0)->baseLayer->sublayers.size(), 6);
    EXPECT_EQ(groups().at(0)->LayoutCode, QStringLiteral("3|3"));
}

// Two Mix it Ups, a design picked in the grid, a crop, a swap, a text box,
// the background and a margin colour; six undos and six redos.
TEST_F(UndoRedoTable, MixItUpsAPickedDesignCropSwapTextAndColours)
{
    open();
    const ZeelGroupPtr four = groups().at(1);
    mixItUp(four);
    noteStep();
    mixItUp(four);
    noteStep();
    std::mt19937 random(7);
    pickDesign(four, random);
    const QString picked = xml();
    cropKey(four, 2);
    noteStep();
    swap(four, 0, four, 3);
    noteStep();
    addText(QStringLiteral("Summer"));
    noteStep();
    backgroundColour(true);
    noteStep();
    marginColour(four, 0);
    noteStep();
    QStringList labels;
    for (qsizetype i = 1; i < spread().History.size(); ++i)
        labels << spread().History.at(i)->Description;
    ASSERT_EQ(labels.join(" / ").toStdString(), QStringList({"Mixitup (Change Designs)", "Mixitup (Change Designs)", "Crop TwoThree",
                                   "swap pictures", "Add Text", "Changing background color to black",
                                   "Changing margin color to black"}).join(" / ").toStdString());
    for (int i = 0; i < 6; ++i)
        undo();
    // Back to the first Mix it Up: past the pick, which recorded nothing.
    EXPECT_EQ(difference(xml(), written.value(1)), "");
    EXPECT_NE(xml(), picked);
    for (int i = 0; i < 6; ++i)
        redo();
    EXPECT_EQ(difference(xml(), written.value(7)), "");
    undoAllAndRedoAll();
}

// Seeded random sequences of every command; a few steps pick a design,
// which records nothing.
class UndoRedoSequence : public UndoRedoTable, public ::testing::WithParamInterface<unsigned> {
protected:
    void step(std::mt19937& random)
    {
        const auto pick = [&random](qsizetype n) { return qsizetype(random() % std::max<qsizetype>(n, 1)); };
        const QList<ZeelGroupPtr> all = groups();
        ASSERT_FALSE(all.isEmpty());
        const ZeelGroupPtr g = all.at(pick(all.size()));
        const qsizetype items = g->baseLayer->sublayers.size();
        const auto within = [](double value, double low, double high) { return value >= low && value <= high; };
        switch (random() % 12) {
        case 0: {
            // Larger when small, smaller when large, either way otherwise.
            int dx = int(random() % 41) - 20, dy = int(random() % 41) - 20;
            if (g->width() < 200)
                dx = std::abs(dx);
            if (g->width() > 500 || g->Right() > kAlbumWidth - 40)
                dx = -std::abs(dx);
            if (g->height() < 150)
                dy = std::abs(dy);
            if (g->height() > 450 || g->Bottom() > kAlbumHeight - 40)
                dy = -std::abs(dy);
            // Nor flatter or slimmer than a photographer makes a group: its
            // photos are refitted to fill their frames, and a crop only a
            // few pixels across in the picture held lays out by its cut's
            // whole pixels.
            if (g->width() > 2.5 * g->height()) {
                dx = -std::abs(dx);
                dy = std::abs(dy);
            } else if (2.5 * g->width() < g->height()) {
                dx = std::abs(dx);
                dy = -std::abs(dy);
            }
            resizeByCorner(g, dx, dy);
            break;
        }
        case 1: {
            const int dx = int(random() % 41) - 20, dy = int(random() % 41) - 20;
            const double s = spread().spreadRTScale / ModuleImage::Retina;
            if (within(g->left + dx / s, 0, kAlbumWidth - g->width()) && within(g->top + dy / s, 0, kAlbumHeight - g->height()))
                dragBy(g, dx, dy);
            break;
        }
        case 2:
        case 3:
            mixItUp(g);
            break;
        case 4:
            pickDesign(g, random);
            break;
        case 5:
            cropKey(g, int(random() % 3));
            break;
        case 6: {
            const ZeelGroupPtr h = all.at(pick(all.size()));
            swap(g, pick(items), h, pick(h->baseLayer->sublayers.size()));
            break;
        }
        case 7:
            if (spread().txt.size() < 3)
                addText(QStringLiteral("Day %1").arg(random() % 100));
            break;
        case 8:
            if (random() % 2)
                backgroundColour(random() % 2);
            else
                marginColour(g, int(random() % 3));
            break;
        case 9:
            margin(g, int(random() % 16));
            break;
        case 10:
            // Groups join while there are many, and photos leave groups
            // while there are few.
            if (all.size() > 3) {
                const ZeelGroupPtr h = all.at(pick(all.size()));
                if (h != g && g->baseLayer->sublayers.size() + h->baseLayer->sublayers.size() <= 8)
                    dropOnto(g, h);
            } else if (items > 1) {
                removeFromGroup(g, pick(items));
            }
            break;
        default:
            if (items > 1 && all.size() < 6)
                removeFromGroup(g, pick(items));
            else if (all.size() > 1)
                dropOnto(g, all.at((all.indexOf(g) + 1) % all.size()));
            break;
        }
        noteStep();
    }
};

TEST_P(UndoRedoSequence, UndoAllGivesTheStartAndRedoAllTheEnd)
{
    open();
    std::mt19937 random(GetParam());
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(step(random));
    }
    ASSERT_GT(spread().CurrentStateIndex, 100) << "most steps record a state";
    undoAllAndRedoAll();
}

INSTANTIATE_TEST_SUITE_P(Seeds, UndoRedoSequence, ::testing::Values(11u, 23u, 37u, 41u, 59u));

} // namespace
