#pragma once
// The album, its commands and the fixture that gives each command and checks
// its result whole: shared by CommandWholeTest.cpp (every command in each
// cell of photo state and timing) and CommandWholeBesideTest.cpp (the window's
// size, a command twice at once, paged away, photos changed while open, saved
// and opened again, another album size), each its own executable.
//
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
        ASSERT_TRUE(waitFor([this] { return app.wm && app.wm->startupDone(); }));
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

} // namespace
