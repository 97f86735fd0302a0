// Every editor command's result is whole when it ends. Through the
// application object and the main window, on an album another tool wrote
// (turned photos, a group centred on its page, one kept to its page on a
// spread never shown, one centred on the spread, a text box, a background),
// each command is given as the photographer gives it, and the bytes a Save
// right after it would write are compared with what the album holds once
// the canvas has drawn it, every spread has been shown, the window has been
// resized and the spread drawn again; Undo then gives back the bytes before
// the command and Redo those after it.
#include "AlbumTestParts.h"
#include "ProgramReset.h"
#include "../imaging/JpegFixtures.h"

#include "albums/CCPresetAlbum.h"
#include "albums/WindowResizeAlbum.h"
#include "dialogs/DialogOpenersSetup.h"
#include "dialogs/WindowBGImage.h"
#include "dialogs/WindowCreateTemplateWizard.h"
#include "dialogs/WindowFontDialog.h"
#include "editor/EditorCanvas.h"
#include "editor/ccZeel.h"
#include "editor/colours/BubbleWindows.h"
#include "editor/colours/CCBGColor.h"
#include "editor/colours/BackgroundDialogOpener.h"
#include "mainwindow/MenuItemAccessors.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"
#include "prefs/Preferences.h"
#include "render/DisplayFlags.h"
#include "suppliers/SupplierPreferences.h"
#include "shell/App.h"
#include "app/GuiGiveWay.h"
#include "support/DropsHandled.h"
#include "support/ReadDenied.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/MenuPopUp.h"
#include "widgets/WQSlider.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSPopup.h"
#include "widgets/grid/WQGridListbox.h"

#include <QAction>
#include <QDir>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using AlbumTestParts::difference;
using AlbumTestParts::numberText;
using AlbumTestParts::waitFor;
using AlbumTestParts::waitForEditorAtRest;
using AlbumTestParts::withoutFrames;

constexpr int kAlbumWidth = 1200;
constexpr int kAlbumHeight = 600;

// The state of three photos (one of the first spread's plain group, one of
// the group kept to its page on the second spread, one of the group centred
// on the third spread's spread).
enum class PhotoState { Present, Gone, Empty, Cut, Unreadable, OtherWay };
// When the command comes: once the spread's pictures are there, before
// they come, or answered in the midst of a long drawing (GuiGiveWay).
enum class Timing { AtRest, BeforePictures, InALongDrawing };

struct Cell {
    const char* name;
    PhotoState photos;
    Timing timing;
};

struct Command {
    const char* name;
    int spread; // the spread it is given on
    int group;  // the group it is given to (-1: none chosen)
    std::function<void()> make;
    // A nudge or a drag moves by canvas pixels, so by more of the album in
    // a smaller window: its result follows the window's size by design.
    bool inCanvasPixels = false;
};

class CommandWhole : public ::testing::TestWithParam<Cell> {
protected:
    CommandWhole() : app(*App::instance()) {}

    void SetUp() override
    {
        app.Event_Open();
        Dialogs::installOpeners();
        app.createMainWindow();
        ASSERT_TRUE(waitFor([this] { return app.wm && app.wm->startupDone(); }, 20000));
        app.wm->resize(1600, 1000);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        GuiGiveWay::setTiming(GuiGiveWay::kFirstAfterMs, GuiGiveWay::kEveryMs);
        denied.reset();
        Dialogs::removeOpeners();
        resetProgram(app);
    }

    WindowMain& window() const { return *app.wm; }
    ccZeel& editor() const { return *app.wm->CCZeel1(); }
    FolvaneProject& album() const { return *app.wm->currentProject; }
    QByteArray bytes() const { return album().documentBytes(false); }
    Spread& spread() const { return *editor().currentSpread; }

    QString photo(QSize upright, int orientation)
    {
        const QString path = home.path() + QStringLiteral("/Shoot/photo%1.jpg").arg(++photos);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(JpegFixtures::writeFile(
            path, JpegFixtures::orientedJpeg(AlbumTestParts::gradientPhoto(upright.width(), upright.height(), photos),
                                             orientation)));
        paths << path;
        return path;
    }

    QString layerOf(QSize upright, int orientation)
    {
        return AlbumTestParts::layerXml(photo(upright, orientation), upright, orientation);
    }

    static QString groupXml(int index, double left, double top, double width, double height, const QString& layout,
                            const QString& flags, const QString& layers)
    {
        return AlbumTestParts::groupXml(index, QStringLiteral("g%1x%2").arg(index).arg(numberText(left)),
                                        QRectF(left, top, width, height), layout, flags, layers);
    }

    static QString flags(bool page, bool spread, bool maxPage)
    {
        return QStringLiteral("isCentered=\"%1\" isCenteredOnSpread=\"%2\" persistMaxPage=\"%3\" persistMaxSpread=\"false\"")
            .arg(page ? "true" : "false", spread ? "true" : "false", maxPage ? "true" : "false");
    }

    QString writeAlbum()
    {
        const QSize landscape(900, 600);
        const QSize portrait(600, 900);
        const QString first0 = groupXml(0, 60, 90, 460, 380, QStringLiteral("1|2"), flags(true, false, false),
                                        layerOf(portrait, 6) + layerOf(landscape, 1) + layerOf(landscape, 3));
        const QString first1 = groupXml(1, 660, 60, 420, 400, QStringLiteral("2|2"), flags(false, false, false),
                                        layerOf(landscape, 1) + layerOf(portrait, 8) + layerOf(landscape, 1)
                                            + layerOf(portrait, 1));
        const QString text = QStringLiteral(
            "<textPicture fontName=\"DejaVu Sans\" bgCol=\"255,255,255\" fontSize=\"30\" textcol=\"30,30,30\" "
            "textString=\"The first dance\" textHeight=\"60\" textWidth=\"300\" justification=\"Center\" left=\"700\" "
            "top=\"500\" linespacing=\"1\"/>");
        const QString background =
            QStringLiteral("<BGimage><layer pictureCropHeight=\"640\" pictureCropLeft=\"0\" pictureCropTop=\"0\" "
                           "pictureCropWidth=\"1280\" opacity=\"40\" pictureImagePath=\"%1\"/></BGimage>")
                .arg(photo(QSize(1200, 600), 1).toHtmlEscaped());
        const QString second0 = groupXml(0, 0, 40, 600, 520, QStringLiteral("1|2"), flags(true, false, true),
                                         layerOf(portrait, 8) + layerOf(landscape, 6) + layerOf(landscape, 1));
        const QString second1 = groupXml(1, 700, 100, 300, 200, QStringLiteral("1|1"), flags(false, false, false),
                                         layerOf(landscape, 1) + layerOf(landscape, 1));
        const QString third0 = groupXml(0, 300, 150, 600, 300, QStringLiteral("1|1|1"), flags(false, true, false),
                                        layerOf(landscape, 1) + layerOf(portrait, 6) + layerOf(landscape, 1));
        const QString file = home.path() + QStringLiteral("/Albums/Written.Folvane");
        EXPECT_TRUE(AlbumTestParts::writeTextFile(
            file, AlbumTestParts::albumXml(kAlbumWidth, kAlbumHeight,
                                           {{first0, first1, text, background}, {second0, second1}, {third0}})));
        return file;
    }

    void open(const QString& file, bool atRest = true)
    {
        if (app.wm->currentProject && album().hasUnsavedChanges())
            answers.pushButton(1); // Don't Save
        ASSERT_TRUE(AlbumTestParts::openAlbum(window(), file));
        if (atRest) {
            ASSERT_TRUE(waitForEditorAtRest(&editor()));
        }
    }

    void show(int order, bool atRest = true)
    {
        editor().loadFolvaneProjectCurrentSpread(order, true);
        if (atRest) {
            ASSERT_TRUE(waitForEditorAtRest(&editor()));
        }
    }

    // --- Gestures, as UndoRedoTable gives them.
    EditorCanvas* canvas() const { return editor().CanvasPreview(); }
    QPoint onItem(const ZeelGroup& g, qsizetype i) const
    {
        const Layer& item = *g.baseLayer->sublayers.at(i);
        const double R = ModuleImage::Retina;
        const double y = item.top + std::clamp((21 * R + item.Height) / 2, item.Height / 2, item.Height - 1);
        return QPoint(int(std::ceil(spread().spreadRTLeft + (g.runTimeLeft() + item.left + item.Width / 2) / R)),
                      int(std::ceil(spread().spreadRTTop + (g.runTimeTop() + y) / R)));
    }
    void hover(QPoint p) { AlbumTestParts::mouseMoveTo(canvas(), p); }
    void dragTo(QPoint p) { AlbumTestParts::mouseMoveTo(canvas(), p, Qt::LeftButton); }
    void gesture(QPoint from, const QList<QPoint>& through) { AlbumTestParts::mouseGesture(canvas(), from, through); }
    void key(Qt::Key k, const QString& text)
    {
        QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(canvas(), &event);
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }
    ZeelGroupPtr current() const { return editor().currentZG; }

    void chooseIn(ZSPopup* popup, const QString& text)
    {
        MenuPopUp::setTestHook([text](QMenu& menu) -> QAction* {
            for (QAction* action : menu.actions())
                if (action->text() == text)
                    return action;
            return nullptr;
        });
        QTest::mouseClick(popup, Qt::LeftButton);
        MenuPopUp::setTestHook({});
    }

    void changeSize(const QString& size, int width)
    {
        if (album().hasUnsavedChanges())
            answers.pushButton(1); // Don't Save
        window()._FileChangeAlbumSize_Action();
        auto* dialog = window().findChild<WindowResizeAlbum*>();
        ASSERT_TRUE(dialog);
        dialog->ZSButtonPicturePreset_Action();
        auto* resize = qobject_cast<CCPresetAlbum*>(dialog->CCPresetAlbum1());
        ASSERT_TRUE(resize);
        chooseIn(resize->ZSPopupAlbumCompanies(), QStringLiteral("Artsy Couture"));
        chooseIn(resize->ZSPopupAlbumSizes(), size);
        answers.pushYes();
        QTest::mouseClick(resize->ZSButtonPictureOK(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([this] { return !window().refittingAlbum(); }));
        ASSERT_EQ(album().Width(), width);
    }

    QList<Command> commands()
    {
        return {
            {"select by a click", 0, -1, [this] {
                 const ZeelGroupPtr g = spread().ZeelGroups.at(1);
                 gesture(onItem(*g, 0), {});
             }},
            {"nudge right", 0, 0, [this] { key(Qt::Key_Right, QString()); }, true},
            {"step up", 0, 0, [this] { key(Qt::Key_Plus, QStringLiteral("+")); }},
            {"step down", 0, 1, [this] { key(Qt::Key_Minus, QStringLiteral("-")); }},
            {"max page", 0, 1, [this] { key(Qt::Key_M, QStringLiteral("m")); }},
            {"centre", 0, 1, [this] { key(Qt::Key_C, QStringLiteral("c")); }},
            {"square crop", 0, 1, [this] { key(Qt::Key_S, QStringLiteral("s")); }},
            {"fill page width", 0, 1, [this] { window().ArrangeFillPageWidth()->trigger(); }},
            {"fill spread width", 0, 1, [this] { window().ArrangeFillSpreadWidth()->trigger(); }},
            {"bleed to page", 0, 0, [this] { window().ArrangeBleedToPage()->trigger(); }},
            {"move to left edge", 0, 1, [this] { window().ArrangeMovetoleftedge()->trigger(); }},
            {"mirror", 0, 0, [this] { editor().mirrorZG(); }},
            {"break out", 0, 1, [this] { editor().removeLayerFromZGandAddZG(current(), 1); }},
            {"delete a photo", 0, 1, [this] { editor().deleteLayerFromZG(current(), 0); }},
            {"delete the group", 0, 1, [this] { key(Qt::Key_Delete, QString()); }},
            {"cut and paste", 0, 0, [this] {
                 editor().ActionCutZeelGroups();
                 editor().ActionPasteZeelGroups();
             }},
            {"paste dimension", 0, 1, [this] {
                 editor().ActionCopyDimension();
                 editor().setCurrentZeelGroup(0, true, true, -1.0);
                 editor().ActionPasteDimension();
             }},
            {"Mix It Up", 0, 1, [this] { key(Qt::Key_Space, QStringLiteral(" ")); }},
            {"a grid design", 0, 0, [this] {
                 WQGridListbox* grid = editor().WQGridListboxDesigns();
                 grid->DeselectAllSILENT();
                 grid->SelectCell(1, 0, true);
             }},
            {"margin slider", 0, 1, [this] {
                 WQSlider* slider = editor().WQSliderMargin();
                 slider->setValue(20);
                 emit slider->finishedChanging();
             }},
            {"background colour", 0, -1, [this] {
                 click(editor().CanvasBGColor());
                 click(editor().CCBubbleWindowBGColor1()->CCBGColor1()->ZSButtonPictureBlack());
             }},
            {"background opacity", 0, -1, [this] {
                 ASSERT_TRUE(BackgroundDialogOpener::open(editor(), editor().currentSpread));
                 WindowBGImage* d = WindowBGImage::instance();
                 ASSERT_TRUE(waitFor([&] { return !d->loading(); }));
                 d->WQSliderOpacity()->setValue(30);
                 click(d->ZSButtonPictureOK());
             }},
            {"add a text box", 0, -1, [this] {
                 editor().WQButtonText_Action();
                 auto* dialog = dynamic_cast<WindowFontDialog*>(editor().wfd.get());
                 ASSERT_TRUE(dialog);
                 QTextEdit* sample = dialog->TextFieldSample();
                 sample->setFocus();
                 sample->selectAll();
                 QTest::keyClick(sample, Qt::Key_Delete);
                 QTest::keyClicks(sample, QStringLiteral("Summer"));
                 click(dialog->ZSButtonPicture2());
             }},
            {"template wizard", 0, 1, [this] {
                 // The wizard is modal: answered from inside its loop.
                 bool answered = false;
                 QTimer::singleShot(0, &editor(), [&] {
                     for (QWidget* widget : QApplication::topLevelWidgets())
                         if (auto* w = qobject_cast<WindowCreateTemplateWizard*>(widget); w && w->isVisible()) {
                             w->TextField2()->setText(QStringLiteral("3,1"));
                             w->ZSButtonPicture1_Action();
                             answered = true;
                         }
                 });
                 editor().createTemplateWizard();
                 EXPECT_TRUE(answered);
             }},
            {"drag a group", 0, 1, [this] {
                 const QPoint from = onItem(*current(), 0);
                 gesture(from, {from + QPoint(3, 3), from + QPoint(-30, 20)});
             }, true},
            {"max page on a spread kept so", 1, 1, [this] { key(Qt::Key_M, QStringLiteral("m")); }},
            {"step up beside a kept group", 1, 0, [this] { key(Qt::Key_Plus, QStringLiteral("+")); }},
            {"step up on the spread's centre", 2, 0, [this] { key(Qt::Key_Plus, QStringLiteral("+")); }},
            {"Change Album Size", 0, -1, [this] { changeSize(QStringLiteral("12x12"), 7200); }},
        };
    }

    // Whatever the canvas, paging and a resize of the window do after the
    // command leaves the bytes the Save right after it wrote.
    void expectWhole(const QByteArray& saved, int shownSpread, const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_TRUE(waitForEditorAtRest(&editor()));
        EXPECT_EQ(difference(bytes(), saved), std::string()) << "the drawing after the command changed it";
        for (qsizetype s = 0; s < album().Spreads.size(); ++s)
            ASSERT_NO_FATAL_FAILURE(show(int(s)));
        ASSERT_NO_FATAL_FAILURE(show(shownSpread));
        EXPECT_EQ(difference(bytes(), saved), std::string()) << "paging after the command changed it";
        window().resize(1100, 760);
        QApplication::processEvents();
        editor().DrawPreview(true, -1);
        EXPECT_TRUE(waitForEditorAtRest(&editor()));
        window().resize(1600, 1000);
        QApplication::processEvents();
        editor().DrawPreview(true, -1);
        EXPECT_TRUE(waitForEditorAtRest(&editor()));
        EXPECT_EQ(difference(bytes(), saved), std::string()) << "a resize of the window changed it";
    }

    // Undo back to the state before the command gives the album before it
    // back, Redo to its last state what it left (cut then paste is two).
    void expectUndoneAndRedone(const QByteArray& before, const QByteArray& result, qint64 from, qint64 to)
    {
        for (int undos = 0; spread().CurrentStateIndex > from && undos < 5; ++undos) {
            window().EditUndo()->trigger();
            EXPECT_TRUE(waitForEditorAtRest(&editor()));
        }
        EXPECT_EQ(difference(bytes(), before), std::string()) << "Undo did not give the album before back";
        for (int redos = 0; spread().CurrentStateIndex < to && redos < 5; ++redos) {
            window().EditRedo()->trigger();
            EXPECT_TRUE(waitForEditorAtRest(&editor()));
        }
        EXPECT_EQ(difference(bytes(), result), std::string()) << "Redo did not give the command's result back";
    }

    // The album's bytes with the groups' identities left out: a group a
    // command makes is given a new one each time it is given.
    static QByteArray withoutIdentities(const QByteArray& document)
    {
        static const QRegularExpression identity(QStringLiteral("UniqueId=\"[^\"]*\""));
        return QString::fromUtf8(document).replace(identity, QStringLiteral("UniqueId=\"\"")).toUtf8();
    }

    QStringList failing() const { return {paths.value(4), paths.value(9), paths.value(14)}; }

    void breakPhotos(PhotoState state)
    {
        for (const QString& path : failing()) {
            QFile file(path);
            switch (state) {
            case PhotoState::Present:
            case PhotoState::Unreadable:
                break;
            case PhotoState::Gone:
                ASSERT_TRUE(file.remove());
                break;
            case PhotoState::Empty:
                ASSERT_TRUE(file.resize(0));
                break;
            case PhotoState::Cut:
                ASSERT_TRUE(file.resize(file.size() * 2 / 5));
                break;
            case PhotoState::OtherWay: {
                QImageReader reader(path);
                reader.setAutoTransform(true);
                const QSize upright = reader.read().size();
                ASSERT_FALSE(upright.isEmpty());
                ASSERT_TRUE(JpegFixtures::writeFile(
                    path, JpegFixtures::orientedJpeg(
                              AlbumTestParts::gradientPhoto(upright.height(), upright.width(), 90), 1)));
                break;
            }
            }
        }
        if (state == PhotoState::Unreadable) {
            denied = std::make_unique<ReadDenied>(failing(), home.path());
            ASSERT_TRUE(denied->ok());
        }
    }

    // The command given as the cell's timing has it; the bytes a Save right
    // after it would write.
    QByteArray give(const Command& command, Timing timing)
    {
        if (timing != Timing::InALongDrawing) {
            command.make();
            return bytes();
        }
        QByteArray right;
        GuiGiveWay::setTiming(0, 0);
        bool answered = false;
        GuiGiveWay::run(
            [&] {
                if (std::exchange(answered, true))
                    return;
                command.make();
                right = bytes();
            },
            [&] {
                for (int step = 0; step < 1000 && !answered; ++step)
                    GuiGiveWay::now();
            });
        GuiGiveWay::setTiming(GuiGiveWay::kFirstAfterMs, GuiGiveWay::kEveryMs);
        EXPECT_TRUE(answered);
        return right;
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
    int photos = 0;
    QStringList paths;
    std::unique_ptr<ReadDenied> denied;
};

TEST_P(CommandWhole, EveryCommandIsWholeWhenItEnds)
{
    const Cell& cell = GetParam();
    const QString file = writeAlbum();
    ASSERT_NO_FATAL_FAILURE(breakPhotos(cell.photos));
    const bool early = cell.timing == Timing::BeforePictures;
    for (const Command& command : commands()) {
        SCOPED_TRACE(command.name);
        ASSERT_NO_FATAL_FAILURE(open(file, !early));
        ASSERT_NO_FATAL_FAILURE(show(command.spread, !early));
        if (command.group >= 0) {
            for (const ZeelGroupPtr& g : spread().ZeelGroups)
                g->selected = false;
            editor().setCurrentZeelGroup(command.group, true, true, -1.0);
            spread().ZeelGroups.at(command.group)->selected = true;
            editor().DrawPreview(true, -1);
            if (!early) {
                ASSERT_TRUE(waitForEditorAtRest(&editor()));
            }
        }
        const QByteArray before = bytes();
        const qint64 states = spread().CurrentStateIndex;
        const QByteArray saved = give(command, cell.timing);
        const bool recorded = spread().CurrentStateIndex > states;
        std::printf("[%s] %s, %s\n", command.name, recorded ? "records a state" : "records none",
                    saved == before ? "changes nothing" : "changes the album");
        std::fflush(stdout);
        ASSERT_NO_FATAL_FAILURE(expectWhole(saved, command.spread, "right after"));
        if (!recorded)
            continue;
        expectUndoneAndRedone(before, saved, states, spread().CurrentStateIndex);
    }
}

const Cell kCells[] = {
    {"PresentAtRest", PhotoState::Present, Timing::AtRest},
    {"PresentBeforePictures", PhotoState::Present, Timing::BeforePictures},
    {"PresentInALongDrawing", PhotoState::Present, Timing::InALongDrawing},
    {"GoneAtRest", PhotoState::Gone, Timing::AtRest},
    {"GoneBeforePictures", PhotoState::Gone, Timing::BeforePictures},
    {"EmptyAtRest", PhotoState::Empty, Timing::AtRest},
    {"CutInALongDrawing", PhotoState::Cut, Timing::InALongDrawing},
    {"UnreadableAtRest", PhotoState::Unreadable, Timing::AtRest},
    {"OtherWayAtRest", PhotoState::OtherWay, Timing::AtRest},
    {"OtherWayBeforePictures", PhotoState::OtherWay, Timing::BeforePictures},
};

INSTANTIATE_TEST_SUITE_P(Cells, CommandWhole, ::testing::ValuesIn(kCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

} // namespace

namespace {
class CommandWholeSized : public CommandWhole {};

TEST_F(CommandWholeSized, ACommandGivesOneResultWhateverTheWindowsSize)
{
    const QString file = writeAlbum();
    for (const Command& command : commands()) {
        if (command.inCanvasPixels)
            continue;
        SCOPED_TRACE(command.name);
        QList<QByteArray> results;
        for (const QSize size : {QSize(1600, 1000), QSize(1100, 760), QSize(2400, 1500)}) {
            window().resize(size);
            QApplication::processEvents();
            ASSERT_NO_FATAL_FAILURE(open(file));
            ASSERT_NO_FATAL_FAILURE(show(command.spread));
            if (command.group >= 0) {
                for (const ZeelGroupPtr& g : spread().ZeelGroups)
                    g->selected = false;
                editor().setCurrentZeelGroup(command.group, true, true, -1.0);
                spread().ZeelGroups.at(command.group)->selected = true;
                editor().DrawPreview(true, -1);
                ASSERT_TRUE(waitForEditorAtRest(&editor()));
            }
            ASSERT_NO_FATAL_FAILURE(command.make());
            EXPECT_TRUE(waitForEditorAtRest(&editor()));
            results << withoutIdentities(bytes());
        }
        const std::string d1 = difference(results[1], results[0]);
        const std::string d2 = difference(results[2], results[0]);
        std::printf("[%s] %s\n", command.name, d1.empty() && d2.empty() ? "same at every size" : "DIFFERS");
        std::fflush(stdout);
        EXPECT_EQ(d1, std::string());
        EXPECT_EQ(d2, std::string());
    }
}
} // namespace

namespace {
// One step beside a single command given at rest: the same command twice
// in one turn of the event loop, a command whose spread is paged away
// before it is drawn, and a command saved, the album opened again and Undo.
class CommandWholeBeside : public CommandWhole {
protected:
    // The commands a photographer gives again at once: keys and menu
    // commands that record one state each.
    static bool givenTwiceAtOnce(const Command& command)
    {
        static const QStringList names = {"nudge right", "step up", "step down", "max page", "centre",
                                          "square crop", "fill page width", "fill spread width", "bleed to page",
                                          "move to left edge", "mirror", "break out", "Mix It Up",
                                          "step up on the spread's centre", "max page on a spread kept so"};
        return names.contains(QString::fromUtf8(command.name));
    }

    void openOn(const QString& file, const Command& command)
    {
        ASSERT_NO_FATAL_FAILURE(open(file));
        ASSERT_NO_FATAL_FAILURE(showFor(command));
    }

    void showFor(const Command& command)
    {
        ASSERT_NO_FATAL_FAILURE(show(command.spread));
        if (command.group < 0)
            return;
        for (const ZeelGroupPtr& g : spread().ZeelGroups)
            g->selected = false;
        editor().setCurrentZeelGroup(command.group, true, true, -1.0);
        spread().ZeelGroups.at(command.group)->selected = true;
        editor().DrawPreview(true, -1);
        ASSERT_TRUE(waitForEditorAtRest(&editor()));
    }

    // The album opened with every photo there and every spread drawn; then
    // three of the photos change before each command.
    void givenWithPhotosChangedWhileOpen(PhotoState state)
    {
        const QString file = writeAlbum();
        QHash<QString, QByteArray> kept;
        for (const QString& path : failing()) {
            QFile photo(path);
            ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
            kept.insert(path, photo.readAll());
        }
        for (const Command& command : commands()) {
            SCOPED_TRACE(command.name);
            for (auto photo = kept.cbegin(); photo != kept.cend(); ++photo)
                ASSERT_TRUE(JpegFixtures::writeFile(photo.key(), photo.value()));
            ASSERT_NO_FATAL_FAILURE(open(file));
            for (qsizetype s = 0; s < album().Spreads.size(); ++s)
                ASSERT_NO_FATAL_FAILURE(show(int(s)));
            ASSERT_NO_FATAL_FAILURE(breakPhotos(state));
            ASSERT_NO_FATAL_FAILURE(showFor(command));
            const QByteArray before = bytes();
            const qint64 states = spread().CurrentStateIndex;
            ASSERT_NO_FATAL_FAILURE(command.make());
            const QByteArray saved = bytes();
            const qint64 after = spread().CurrentStateIndex;
            ASSERT_NO_FATAL_FAILURE(expectWhole(saved, command.spread, "photos changed while open"));
            if (after > states)
                expectUndoneAndRedone(before, saved, states, after);
        }
    }

    void undo()
    {
        window().EditUndo()->trigger();
        EXPECT_TRUE(waitForEditorAtRest(&editor()));
    }
    void redo()
    {
        window().EditRedo()->trigger();
        EXPECT_TRUE(waitForEditorAtRest(&editor()));
    }
};

TEST_F(CommandWholeBeside, TwiceAtOnceIsTwoWholeSteps)
{
    const QString file = writeAlbum();
    for (const Command& command : commands()) {
        if (!givenTwiceAtOnce(command))
            continue;
        SCOPED_TRACE(command.name);
        ASSERT_NO_FATAL_FAILURE(openOn(file, command));
        ASSERT_NO_FATAL_FAILURE(command.make());
        EXPECT_TRUE(waitForEditorAtRest(&editor()));
        const QByteArray once = withoutIdentities(bytes());

        ASSERT_NO_FATAL_FAILURE(openOn(file, command));
        const QByteArray before = bytes();
        const qint64 states = spread().CurrentStateIndex;
        ASSERT_NO_FATAL_FAILURE(command.make());
        ASSERT_NO_FATAL_FAILURE(command.make());
        const QByteArray twice = bytes();
        ASSERT_NO_FATAL_FAILURE(expectWhole(twice, command.spread, "given twice"));
        ASSERT_EQ(spread().CurrentStateIndex, states + 2);
        undo();
        EXPECT_EQ(difference(withoutIdentities(bytes()), once), std::string())
            << "one Undo gives the album after one command";
        undo();
        EXPECT_EQ(difference(bytes(), before), std::string());
        redo();
        redo();
        EXPECT_EQ(difference(bytes(), twice), std::string());
    }
}

TEST_F(CommandWholeBeside, PagedAwayBeforeItsDrawing)
{
    const QString file = writeAlbum();
    for (const Command& command : commands()) {
        SCOPED_TRACE(command.name);
        ASSERT_NO_FATAL_FAILURE(openOn(file, command));
        const QByteArray before = bytes();
        const qint64 states = spread().CurrentStateIndex;
        ASSERT_NO_FATAL_FAILURE(command.make());
        const QByteArray saved = bytes();
        const bool recorded = spread().CurrentStateIndex > states;
        const qint64 after = spread().CurrentStateIndex;
        // Paged away in the same turn: the command's drawing never comes.
        ASSERT_NO_FATAL_FAILURE(show((command.spread + 1) % int(album().Spreads.size()), false));
        ASSERT_NO_FATAL_FAILURE(expectWhole(saved, command.spread, "paged away"));
        if (!recorded)
            continue;
        expectUndoneAndRedone(before, saved, states, after);
    }
}

TEST_F(CommandWholeBeside, PhotosGoneWhileOpen)
{
    givenWithPhotosChangedWhileOpen(PhotoState::Gone);
}

TEST_F(CommandWholeBeside, PhotosTurnedWhileOpen)
{
    givenWithPhotosChangedWhileOpen(PhotoState::OtherWay);
}

TEST_F(CommandWholeBeside, SavedOpenedAgainThenUndo)
{
    const QString written = writeAlbum();
    for (const Command& command : commands()) {
        SCOPED_TRACE(command.name);
        const QString file = home.path() + QStringLiteral("/Albums/Saved.Folvane");
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(written, file));
        ASSERT_NO_FATAL_FAILURE(openOn(file, command));
        const qint64 states = spread().CurrentStateIndex;
        ASSERT_NO_FATAL_FAILURE(command.make());
        EXPECT_TRUE(waitForEditorAtRest(&editor()));
        const QByteArray made = bytes();
        window().SaveProject()->trigger();
        ASSERT_TRUE(waitFor([&] { return !album().hasUnsavedChanges(); }));
        // The save wrote the frame record of each photo judged the same
        // photo, and nothing else; a step back and forth after it gives the
        // album saved again.
        const QByteArray savedNow = bytes();
        EXPECT_EQ(difference(withoutFrames(savedNow, made), made), std::string()) << "the save changed the album";
        if (spread().CurrentStateIndex > states) {
            undo();
            redo();
            EXPECT_EQ(difference(bytes(), savedNow), std::string()) << "Undo and Redo after the save";
            EXPECT_FALSE(album().hasUnsavedChanges()) << "a save question after Undo and Redo";
        }
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray onDisk = saved.readAll();
        saved.close();

        ASSERT_NO_FATAL_FAILURE(open(file));
        ASSERT_NO_FATAL_FAILURE(show(command.spread));
        const QByteArray opened = bytes();
        EXPECT_EQ(difference(opened, savedNow), std::string()) << "the album read back is not what was saved";
        undo();
        EXPECT_EQ(difference(bytes(), opened), std::string()) << "Undo reached past the opening";
        ASSERT_NO_FATAL_FAILURE(expectWhole(opened, command.spread, "opened again"));
        EXPECT_FALSE(album().hasUnsavedChanges());
        QFile again(file);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        EXPECT_EQ(again.readAll(), onDisk) << "the file was written without a Save";
    }
}
TEST_F(CommandWholeBeside, AnotherAlbumSizeAndBack)
{
    // A group keeps its size where it fits and is laid out again, one that
    // filled its page or the spread fills it again: coming back to a size
    // gives the design as that size had it, whatever came between.
    ASSERT_NO_FATAL_FAILURE(open(writeAlbum()));
    ASSERT_NO_FATAL_FAILURE(changeSize(QStringLiteral("12x12"), 7200));
    EXPECT_TRUE(waitForEditorAtRest(&editor()));
    const QByteArray there = bytes();
    ASSERT_NO_FATAL_FAILURE(changeSize(QStringLiteral("10x10"), 6000));
    EXPECT_TRUE(waitForEditorAtRest(&editor()));
    ASSERT_NO_FATAL_FAILURE(expectWhole(bytes(), 0, "at the other size"));
    ASSERT_NO_FATAL_FAILURE(changeSize(QStringLiteral("12x12"), 7200));
    EXPECT_TRUE(waitForEditorAtRest(&editor()));
    // The same text, every number the same to a millionth of a pixel: the
    // double arithmetic of two scalings may leave a last digit otherwise.
    static const QRegularExpression number(QStringLiteral("-?[0-9]+(\\.[0-9]+)?(e-?[0-9]+)?"));
    const QString now = QString::fromUtf8(bytes());
    const QString was = QString::fromUtf8(there);
    QString nowText = now, wasText = was;
    nowText.replace(number, QStringLiteral("#"));
    wasText.replace(number, QStringLiteral("#"));
    EXPECT_EQ(difference(nowText, wasText), std::string()) << "there and back is not where it was";
    QList<double> nowNumbers, wasNumbers;
    for (auto m = number.globalMatch(now); m.hasNext();)
        nowNumbers << m.next().captured().toDouble();
    for (auto m = number.globalMatch(was); m.hasNext();)
        wasNumbers << m.next().captured().toDouble();
    ASSERT_EQ(nowNumbers.size(), wasNumbers.size());
    for (qsizetype i = 0; i < nowNumbers.size(); ++i)
        if (std::abs(nowNumbers[i] - wasNumbers[i]) > 1e-6 * std::max(1.0, std::abs(wasNumbers[i]))) {
            ADD_FAILURE() << "number " << i << ": " << nowNumbers[i] << " there and back, " << wasNumbers[i]
                          << " there";
            break;
        }
}
} // namespace
