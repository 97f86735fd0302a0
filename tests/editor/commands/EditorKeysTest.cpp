// The key handler on the real editor panel, with key events sent to the
// canvas, the designs grid and the panel: a table of key × state (crop
// panel, pointer over canvas or strip, current group, modifiers) → what ran
// and the handler's answer; the arrow keys' steps, text boxes and grid walk.
// Album: 6000 × 3000 at 300 DPI, two spreads, the first shown.
#include "../EditorTestSupport.h"
#include "../../model/GroupFixtures.h"

#include "editor/EditorCompanions.h"
#include "model/EditingRecords.h"
#include "model/FolvaneProject.h"
#include "model/SelectedMargin.h"
#include "model/Spread.h"
#include "model/TextPicture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {

constexpr double W = 6000;
constexpr double H = 3000;

enum class Over { Canvas, Strip, Nothing };
enum class To { Canvas, Grid, Panel };

class KeyHandling : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        album.setWidth(W);
        album.setHeight(H);
        album.DPI = 300;
        album.Units = QStringLiteral("mm");
        openOnAlbum(album, albumHost, 2);
        QObject::connect(panel.get(), &ccZeel::undoStateRecorded,
                         [this](const QString& label) { labels.append(label); });
        panel->inputState.pointerInPanel = [this] { return pointer; };
        for (int i = 0; i < 3; ++i)
            panel->ImageBrowser1()->cells << WQCell::create();
    }

    Spread& spread() { return *panel->currentSpread; }
    ZeelGroupPtr addGroup(double left, double top, double width, int n = 1)
    {
        std::vector<GroupFixtures::ItemShape> items(n, GroupFixtures::ItemShape{1000, 600});
        ZeelGroupPtr g = GroupFixtures::group(items, n == 1 ? QStringLiteral("1/0") : QStringLiteral("2/0"), width);
        g->SetWidthAndCheckZGHeightBounds(0, H);
        g->left = left;
        g->top = top;
        spread().ZeelGroups.append(g);
        spread().ResetZGIndexes();
        return g;
    }
    void pointAt(Over over)
    {
        const ImageBrowser* strip = panel->ImageBrowser1();
        switch (over) {
        case Over::Canvas:
            pointer = QPoint(300, panel->CanvasPreview()->height() / 2);
            break;
        case Over::Strip:
            pointer = QPoint(300, strip->y() + strip->height() / 2);
            break;
        case Over::Nothing:
            pointer = QPoint(-10, 100);
            break;
        }
    }
    QWidget* target(To to)
    {
        switch (to) {
        case To::Canvas:
            return panel->CanvasPreview();
        case To::Grid:
            return panel->WQGridListboxDesigns();
        case To::Panel:
            break;
        }
        return panel.get();
    }
    // A key event as a desktop delivers it; true when it was taken.
    bool press(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers modifiers = {})
    {
        panel->inputState.modifiers = [modifiers] { return modifiers; };
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(w, &event);
        return event.isAccepted();
    }
    bool allSelected(bool selected)
    {
        for (const ZeelGroupPtr& g : spread().ZeelGroups)
            if (g->selected != selected)
                return false;
        return true;
    }
    bool firstSelected() { return spread().ZeelGroups.at(0)->selected; }
    qint64 stripSelected()
    {
        qint64 n = 0;
        for (const WQCellRef& c : panel->ImageBrowser1()->cells)
            n += c->selected ? 1 : 0;
        return n;
    }

    GroupFixtures::AlbumScope open{W, H};
    FolvaneProject album;
    AlbumEditorHost albumHost;
    QStringList labels;
    QPoint pointer;
};

TEST_F(KeyHandling, EveryKeyOfTheTableRunsItsCommandInItsStateAndAnswers)
{
    const QString esc(QChar(27));
    struct Row {
        const char* name;
        int key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        bool cropPanel;
        Over over;
        bool current;
        bool taken;
        QStringList ran;                  // undo labels
        std::function<bool()> check; // what else must hold
        To to = To::Canvas;
    };
    const auto spreadShown = [this](int i) {
        return [this, i] { return panel->currentSpread == album.Spreads.at(i); };
    };
    const auto groupsSelected = [this](bool s) { return [this, s] { return allSelected(s); }; };
    const auto stripHolds = [this](qint64 n) { return [this, n] { return stripSelected() == n; }; };
    const Row rows[] = {
        // Escape: the first test acts under the pointer and goes on.
        {"esc canvas", Qt::Key_Escape, esc, {}, false, Over::Canvas, true, false, {},
         [this] { return allSelected(false) && !panel->currentDragLayer && stripSelected() == 2; }},
        {"esc strip", Qt::Key_Escape, esc, {}, false, Over::Strip, true, false, {},
         [this] { return firstSelected() && stripSelected() == 0; }},
        {"esc over nothing", Qt::Key_Escape, esc, {}, false, Over::Nothing, true, false, {},
         [this] { return firstSelected() && stripSelected() == 2; }},
        {"esc crop panel", Qt::Key_Escape, esc, {}, true, Over::Canvas, true, false, {},
         [this] { return allSelected(false) && panel->CropItLikeItsHot; }},
        // "g" and Command/Control + "a" before the crop panel's gate.
        {"g", Qt::Key_G, "g", {}, true, Over::Nothing, false, true, {},
         [this] { return panel->grid; }},
        {"G", Qt::Key_G, "G", Qt::ShiftModifier, false, Over::Nothing, true, true, {},
         [this] { return panel->grid; }},
        {"ctrl+a canvas", Qt::Key_A, QString(QChar(1)), Qt::ControlModifier, true, Over::Canvas, false, true, {},
         groupsSelected(true)},
        {"meta+A strip", Qt::Key_A, "A", Qt::MetaModifier | Qt::ShiftModifier, false, Over::Strip, true, true, {},
         stripHolds(3)},
        {"a without command", Qt::Key_A, "a", {}, false, Over::Canvas, true, false, {},
         [this] { return !allSelected(true) && stripSelected() == 2; }},
        {"ctrl+a over nothing", Qt::Key_A, QString(QChar(1)), Qt::ControlModifier, false, Over::Nothing, true, false,
         {}, stripHolds(2)},
        {"n crop panel", Qt::Key_N, "n", {}, true, Over::Nothing, true, true, {}, spreadShown(1)},
        {"b at the first", Qt::Key_B, "b", {}, false, Over::Nothing, true, true, {}, spreadShown(0)},
        {"N", Qt::Key_N, "N", Qt::ShiftModifier, false, Over::Nothing, true, false, {}, spreadShown(0)},
        // The crop panel's gate.
        {"m crop panel", Qt::Key_M, "m", {}, true, Over::Nothing, true, false, {}, {}},
        {"delete crop panel", Qt::Key_Delete, QString(QChar(127)), {}, true, Over::Nothing, true, false, {}, {}},
        {"space crop panel", Qt::Key_Space, " ", {}, true, Over::Nothing, true, false, {}, {}},
        // The command chain.
        {"delete", Qt::Key_Delete, QString(QChar(127)), {}, false, Over::Nothing, true, true, {"Delete Images"}, {}},
        {"backspace", Qt::Key_Backspace, "\b", {}, false, Over::Nothing, false, true,
         {"Delete Images"}, {}},
        {"space", Qt::Key_Space, " ", {}, false, Over::Nothing, true, true, {"Mixitup (Change Designs)"}, {}},
        {"shift+space", Qt::Key_Space, " ", Qt::ShiftModifier, false, Over::Nothing, true, true,
         {"Mixitup (Change Designs) Back"}, {}},
        {"m", Qt::Key_M, "m", {}, false, Over::Nothing, true, true, {"Maximizing to Page"}, {}},
        {"m no group", Qt::Key_M, "m", {}, false, Over::Nothing, false, false, {}, {}},
        {"M", Qt::Key_M, "M", Qt::ShiftModifier, false, Over::Nothing, true, false, {}, {}},
        {"c", Qt::Key_C, "c", {}, false, Over::Nothing, true, true, {"Centering on left"}, {}},
        {"c no group", Qt::Key_C, "c", {}, false, Over::Nothing, false, false, {}, {}},
        {"return", Qt::Key_Return, "\r", {}, false, Over::Nothing, true, true, {"CropaliciousNew"}, {}},
        {"enter", Qt::Key_Enter, "\r", Qt::KeypadModifier, false, Over::Nothing, true, true, {"CropaliciousNew"}, {}},
        {"s", Qt::Key_S, "s", {}, false, Over::Nothing, true, true, {"Crop Squarify"}, {}},
        {"d", Qt::Key_D, "d", {}, false, Over::Nothing, true, true, {"Crop ThreeFour"}, {}},
        {"f", Qt::Key_F, "f", {}, false, Over::Nothing, true, true, {"Crop TwoThree"}, {}},
        {"F", Qt::Key_F, "F", Qt::ShiftModifier, false, Over::Nothing, true, false, {}, {}},
        {"-", Qt::Key_Minus, "-", {}, false, Over::Nothing, true, true, {"Step down size"}, {}},
        {"=", Qt::Key_Equal, "=", {}, false, Over::Nothing, true, true, {"Step up size"}, {}},
        {"+", Qt::Key_Plus, "+", Qt::ShiftModifier, false, Over::Nothing, true, true, {"Step up size"}, {}},
        {"x", Qt::Key_X, "x", {}, false, Over::Canvas, true, false, {}, [this] { return firstSelected(); }},
        // Escape, second: leaves crop mode, after the first has deselected.
        {"esc crop mode", Qt::Key_Escape, esc, {}, false, Over::Canvas, true, true, {},
         [this] {
             return !panel->CropItLikeItsHot && panel->cropLayerPicture.isNull() && allSelected(false);
         }},
        // The designs grid and the panel itself hand their keys on too.
        {"s from the designs grid", Qt::Key_S, "s", {}, false, Over::Nothing, true, true, {"Crop Squarify"}, {},
         To::Grid},
        {"- from the panel", Qt::Key_Minus, "-", {}, false, Over::Nothing, true, true, {"Step down size"}, {},
         To::Panel},
        {"S from the designs grid", Qt::Key_S, "S", {}, false, Over::Nothing, true, false, {}, {}, To::Grid},
    };
    for (const Row& row : rows) {
        if (panel->currentSpread != album.Spreads.at(0))
            panel->loadFolvaneProjectCurrentSpread(0, false);
        spread().ZeelGroups.clear();
        // Mix it Up hands an image on between two selected groups, one of
        // two images (and records that step); with one group of one image
        // it only redraws.
        const bool mixes = QByteArray(row.name).contains("space");
        ZeelGroupPtr g = addGroup(900, 700, 2000, mixes ? 2 : 1);
        ZeelGroupPtr other = addGroup(3500, 700, 1000);
        g->selected = true;
        other->selected = mixes;
        panel->zgMixItUpStart = panel->zgMixItUpReverse = 0;
        panel->currentZG = row.current ? g : nullptr;
        panel->grid = false;
        panel->CropItLikeItsHot = QByteArray(row.name).contains("crop");
        panel->cropLayerPicture = QImage(4, 4, QImage::Format_ARGB32);
        panel->currentDragLayer = std::make_shared<DragLayer>();
        panel->CCCrop1()->setVisible(row.cropPanel);
        const QList<WQCellRef>& cells = panel->ImageBrowser1()->cells;
        for (int i = 0; i < cells.size(); ++i)
            cells[i]->selected = i < 2;
        pointAt(row.over);
        labels.clear();

        const bool taken = press(target(row.to), row.key, row.text, row.modifiers);
        EXPECT_EQ(taken, row.taken) << row.name;
        EXPECT_EQ(labels, row.ran) << row.name;
        if (row.check) {
            EXPECT_TRUE(row.check()) << row.name;
        }
    }
}

TEST_F(KeyHandling, AHiddenPanelTakesNoKey)
{
    panel->hide();
    panel->grid = false;
    for (const char* text : {"g", "s", "-"})
        EXPECT_FALSE(panel->KeyHandler(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(panel->grid);
}

TEST_F(KeyHandling, ATakenKeyOnTheCanvasClearsTheSelectedGapAndRepaints)
{
    ZeelGroupPtr g = addGroup(900, 700, 2000, 2);
    g->selected = true;
    panel->currentZG = g;
    g->sm = std::make_shared<SelectedMargin>();
    press(panel->WQGridListboxDesigns(), Qt::Key_Minus, "-");
    EXPECT_TRUE(g->sm) << "not from the designs grid";
    press(panel->CanvasPreview(), Qt::Key_Minus, "-");
    EXPECT_FALSE(g->sm);
}

TEST_F(KeyHandling, ArrowsMoveTheCurrentGroupByOneOrTenCanvasPixels)
{
    ZeelGroupPtr g = addGroup(1000, 800, 1500);
    ZeelGroupPtr selectedToo = addGroup(3000, 800, 1000);
    g->selected = selectedToo->selected = true;
    panel->currentZG = g;
    g->persistMaxPage = g->persistMaxSpread = g->shouldCenterAfterPositioning = true;
    g->shouldCenterToSpreadAfterPositioning = true;
    const double width = g->width();
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        double dx, dy; // canvas pixels
        const char* label;
    };
    const Step steps[] = {
        {Qt::Key_Left, {}, -1, 0, "Nudging left"},   {Qt::Key_Right, Qt::ShiftModifier, 10, 0, "Nudging right"},
        {Qt::Key_Up, Qt::ShiftModifier, 0, -10, "Nudging up"}, {Qt::Key_Down, {}, 0, 1, "Nudging down"},
    };
    for (const Step& s : steps) {
        const double scale = spread().spreadRTScale;
        ASSERT_GT(scale, 0);
        const double left = g->left;
        const double top = g->top;
        labels.clear();
        const int redraws = panel->drawPreviewCount();
        // Through the test library's own key clicks: the modifiers come from
        // the desktop's keyboard state.
        panel->inputState.modifiers = {};
        QTest::keyClick(panel->CanvasPreview(), Qt::Key(s.key), s.modifiers);
        EXPECT_DOUBLE_EQ(g->left, left + s.dx / scale) << s.label;
        EXPECT_DOUBLE_EQ(g->top, top + s.dy / scale) << s.label;
        EXPECT_EQ(labels, QStringList{s.label});
        EXPECT_EQ(panel->drawPreviewCount(), redraws + 1);
    }
    EXPECT_EQ(g->width(), width);
    EXPECT_EQ(selectedToo->left, 3000) << "only the current group moves";
    EXPECT_FALSE(g->persistMaxPage || g->persistMaxSpread || g->shouldCenterAfterPositioning
                 || g->shouldCenterToSpreadAfterPositioning);
}

TEST_F(KeyHandling, KeysATextFieldLeavesDoNotReachTheDesign)
{
    ZeelGroupPtr g = addGroup(1000, 800, 1500);
    panel->currentZG = g;
    panel->setRightPanelState(QStringLiteral("tools"));
    QLineEdit* field = panel->TextFieldMargin();
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    field->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
    EXPECT_FALSE(press(field, Qt::Key_Up, QString()));
    EXPECT_EQ(g->top, 800);
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(KeyHandling, ArrowsMoveTheCurrentTextBoxCutTowardZeroOrNothing)
{
    auto text = std::make_shared<TextPicture>();
    text->left = 100;
    text->top = 100;
    spread().txt << text;
    panel->currentZG = nullptr;
    panel->currentTxtIndex = -1;
    labels.clear();
    EXPECT_FALSE(press(panel->CanvasPreview(), Qt::Key_Left, QString()));
    EXPECT_TRUE(labels.isEmpty());

    panel->currentTxtIndex = 1; // beyond the spread's text boxes
    EXPECT_FALSE(press(panel->CanvasPreview(), Qt::Key_Left, QString()));
    EXPECT_TRUE(labels.isEmpty());

    panel->currentTxtIndex = 0;
    struct Move {
        int key;
        qint64 left, top;
    };
    // 0.15 canvas pixels per output pixel: one step is 6.67 output pixels.
    const Move moves[] = {{Qt::Key_Left, 93, 100}, {Qt::Key_Right, 99, 100}, {Qt::Key_Down, 99, 106},
                          {Qt::Key_Up, 99, 99}};
    for (const Move& m : moves) {
        spread().spreadRTScale = 0.15;
        EXPECT_TRUE(press(panel->CanvasPreview(), m.key, QString()));
        EXPECT_EQ(text->left, m.left);
        EXPECT_EQ(text->top, m.top);
    }
    EXPECT_EQ(labels, (QStringList{"Nudging left", "Nudging right", "Nudging down", "Nudging up"}));
}

TEST_F(KeyHandling, WithTheGridOnAGroupWalksToTheGridLines)
{
    ZeelGroupPtr g = addGroup(300, 500, 1000);
    panel->currentZG = g;
    press(panel->CanvasPreview(), Qt::Key_G, "g");
    ASSERT_TRUE(panel->grid);
    EXPECT_GT(panel->markerStep, 0) << "the redraw sets the ruler step";
    const auto arrow = [&](int key, double step, Qt::KeyboardModifiers m = {}) {
        panel->markerStep = step;
        spread().spreadRTScale = 0.125;
        press(panel->CanvasPreview(), key, QString(), m);
    };
    // Metric album, 1 cm lines at 118, 236, 354 output pixels.
    std::vector<double> lefts;
    for (int i = 0; i < 4; ++i) {
        arrow(Qt::Key_Left, 1);
        lefts.push_back(g->left);
    }
    EXPECT_EQ(lefts, (std::vector<double>{236, 118, 0, 0}));
    EXPECT_EQ(labels.count("Nudging left"), 4) << "recorded also where it stayed";
    g->left = 100;
    g->setWidth(200);
    arrow(Qt::Key_Right, 1);
    EXPECT_EQ(g->left, 154) << "right edge on 354";
    // Hanging over the left edge: the plain step, Shift's ten pixels.
    g->left = -5;
    arrow(Qt::Key_Left, 1, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(g->left, -85);
    // No ruler step yet: the plain step, so the walk always ends.
    g->top = 500;
    arrow(Qt::Key_Down, 0);
    EXPECT_DOUBLE_EQ(g->top, 508);
    // Down to the album's bottom edge when the next line lies beyond it.
    g->top = H - g->height() - 3;
    arrow(Qt::Key_Down, 1);
    EXPECT_DOUBLE_EQ(g->Bottom(), H);

    // An inch album: half-inch lines every 150 output pixels.
    album.Units = QStringLiteral("Inches");
    g->left = 400;
    arrow(Qt::Key_Left, 0.5);
    EXPECT_EQ(g->left, 300);
    arrow(Qt::Key_Left, 0.5);
    EXPECT_EQ(g->left, 150);
}

} // namespace
