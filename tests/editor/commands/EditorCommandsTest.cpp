// The editor commands on the real editor panel, driven offscreen: tool
// buttons, keys on the canvas, the colour picker answered or cancelled, and
// the windows the launchers open. Checked: the spread, the undo labels, the
// redraws and the beeps. Album: 7200 × 3600, three spreads, the second shown.
#include "../EditorTestSupport.h"
#include "../../model/GroupFixtures.h"

#include "app/Answers.h"
#include "editor/DialogOpeners.h"
#include "editor/EditorWindows.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <cmath>
#include <QTest>

namespace {

constexpr double W = 7200;
constexpr double H = 3600;

struct WindowLog {
    QStringList events;
};

class FakeGeometry : public QObject, public GeometryDialog {
public:
    explicit FakeGeometry(WindowLog& log) : m_log(log) {}
    void setUnitText(const QString& caption) override { m_log.events << QStringLiteral("unit ") + caption; }
    void Update() override { m_log.events << QStringLiteral("geometry update"); }
    void closeWindow() override { m_log.events << QStringLiteral("geometry closed"); }
    void showWindow() override { m_log.events << QStringLiteral("geometry shown"); }

private:
    WindowLog& m_log;
};

class FakeTextDialog : public QObject, public TextBoxDialog {
public:
    FakeTextDialog(WindowLog& log, qint64 index) : m_log(log), m_index(index) {}
    void setup() override { m_log.events << QStringLiteral("text setup %1").arg(m_index); }
    void showWindow() override { m_log.events << QStringLiteral("text shown %1").arg(m_index); }
    void closeWindow() override { m_log.events << QStringLiteral("text closed %1").arg(m_index); }

private:
    WindowLog& m_log;
    qint64 m_index;
};

class FakePreview : public PreviewWindow {
public:
    explicit FakePreview(WindowLog& log) : m_log(log) {}
    void showWindow() override { m_log.events << QStringLiteral("preview shown"); }
    void Setup() override { m_log.events << QStringLiteral("preview setup"); }

private:
    WindowLog& m_log;
};

class CommandsHost : public FakeEditorHost {
public:
    FolvaneProject* openAlbum() const override { return album; }
    void autosave() override { ++autosaves; }
    GuardedWindow<GeometryDialog> newGeometryDialog()
    {
        log.events << QStringLiteral("geometry made");
        geometries.push_back(std::make_unique<FakeGeometry>(log));
        return GuardedWindow<GeometryDialog>(geometries.back().get());
    }
    GuardedWindow<TextBoxDialog> newTextBoxDialog(const TextBoxDialogFields& fields)
    {
        log.events << QStringLiteral("text made %1").arg(fields.txtIndexToEdit);
        texts.push_back(std::make_unique<FakeTextDialog>(log, fields.txtIndexToEdit));
        return GuardedWindow<TextBoxDialog>(texts.back().get());
    }
    PreviewWindow* newPreviewWindow(ccZeel&) override
    {
        log.events << QStringLiteral("preview made");
        previews.push_back(std::make_unique<FakePreview>(log));
        return previews.back().get();
    }
    FolvaneProject* album = nullptr;
    int autosaves = 0;
    WindowLog log;
    std::vector<std::unique_ptr<FakePreview>> previews;
    std::vector<std::unique_ptr<FakeGeometry>> geometries;
    std::vector<std::unique_ptr<FakeTextDialog>> texts;
};

class EditorCommands : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        album.setWidth(W);
        album.setHeight(H);
        album.DPI = 300;
        for (int i = 0; i < 3; ++i) {
            SpreadPtr s = Spread::create();
            s->vqp = &album;
            s->Order = i;
            album.Spreads << s;
        }
        commandsHost.album = &album;
        DialogOpeners::installGeometry([this](ccZeel&) { return commandsHost.newGeometryDialog(); });
        DialogOpeners::installTextBox(
            [this](ccZeel&, const TextBoxDialogFields& fields) { return commandsHost.newTextBoxDialog(fields); });
        panel->resize(ccZeel::DesignWidth, ccZeel::DesignHeight);
        panel->show();
        QApplication::processEvents();
        panel->Event_Open(&commandsHost);
        panel->loadFolvaneProjectCurrentSpread(1, false);
        QObject::connect(panel.get(), &ccZeel::undoStateRecorded,
                         [this](const QString& label) { labels.append(label); });
        QObject::connect(panel.get(), &ccZeel::beep, [this] { ++beeps; });
    }
    void TearDown() override
    {
        Answers::setTestHook({});
        DialogOpeners::installGeometry({});
        DialogOpeners::installTextBox({});
        EditorFixture::TearDown();
    }

    Spread& spread() { return *panel->currentSpread; }

    // n pictures w × h in the default layout, `width` wide, at (left, top).
    ZeelGroupPtr addGroup(double left, double top, double width, int w = 400, int h = 300, int n = 1)
    {
        std::vector<GroupFixtures::ItemShape> items(n, GroupFixtures::ItemShape{w, h});
        ZeelGroupPtr g = GroupFixtures::group(items, n == 1 ? QStringLiteral("1/0") : QStringLiteral("2/0"), width);
        g->SetWidthAndCheckZGHeightBounds(100, H);
        g->left = left;
        g->top = top;
        spread().ZeelGroups.append(g);
        spread().ResetZGIndexes();
        return g;
    }
    // The group selected and made current.
    void choose(const ZeelGroupPtr& g)
    {
        g->selected = true;
        panel->currentZG = g;
    }
    void clicked(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }
    void key(char c) { QTest::keyClick(panel->CanvasPreview(), c); }
    void answerColour(std::optional<QColor> choice)
    {
        Answers::setTestHook([this, choice](const Question& q) {
            Answer a;
            if (q.kind != Question::Kind::Colour)
                return a;
            asked << q.text;
            startedAt << q.colour;
            a.accepted = choice.has_value();
            a.colour = choice.value_or(QColor());
            return a;
        });
    }

    GroupFixtures::AlbumScope open{W, H, 38, 300};
    FolvaneProject album;
    CommandsHost commandsHost;
    QStringList labels;
    int beeps = 0;
    QStringList asked;
    QList<QColor> startedAt;
};

TEST_F(EditorCommands, EveryEditingCommandDoesNothingWithoutASpreadOrAnAlbum)
{
    ZeelGroupPtr g = addGroup(100, 100, 1000);
    choose(g);
    panel->clipBoardZeelGroups = {ZeelGroup::create(g.get())};
    panel->copiedZG = g;
    answerColour(QColor(Qt::red));
    const std::vector<std::function<void()>> commands = {
        [&] { panel->ActionAlignLeft(); },        [&] { panel->ActionCenter(); },
        [&] { panel->ActionCenterRight(); },      [&] { panel->ActionMaxPage(nullptr); },
        [&] { panel->ActionMaxSpread(nullptr); }, [&] { panel->ActionFillPageBleed(false); },
        [&] { panel->ActionStepSizeUp(); },       [&] { panel->ActionLayerFront(); },
        [&] { panel->ActionCutZeelGroups(); },    [&] { panel->ActionPasteZeelGroups(); },
        [&] { panel->ActionDeleteZGs(); },        [&] { panel->ActionPasteDimension(); },
        [&] { panel->ActionAddColorBox(); },      [&] { panel->ActionChangeBackground(); },
    };
    for (const bool noAlbum : {true, false}) {
        SpreadPtr kept = panel->currentSpread;
        if (noAlbum)
            commandsHost.album = nullptr;
        else
            panel->currentSpread.reset();
        const int redraws = panel->drawPreviewCount();
        for (const auto& command : commands)
            command();
        EXPECT_TRUE(labels.isEmpty()) << labels.join(", ").toStdString();
        EXPECT_EQ(beeps, 0);
        EXPECT_EQ(panel->drawPreviewCount(), redraws);
        EXPECT_TRUE(asked.isEmpty()) << "the picker is not shown";
        commandsHost.album = &album;
        panel->currentSpread = kept;
    }
    EXPECT_EQ(g->left, 100);
    EXPECT_EQ(spread().ZeelGroups.size(), 1);
}

TEST_F(EditorCommands, AlignNeedsACurrentGroupButRecordsWithNothingSelected)
{
    ZeelGroupPtr a = addGroup(100, 100, 1000);
    ZeelGroupPtr b = addGroup(2000, 300, 1000);
    a->selected = true;
    int redraws = panel->drawPreviewCount();
    panel->ActionAlignLeft();
    EXPECT_TRUE(labels.isEmpty()) << "no current group";
    EXPECT_EQ(panel->drawPreviewCount(), redraws);
    EXPECT_EQ(a->left, 100);

    panel->currentZG = b; // current but not selected: it stays
    panel->ActionAlignRight();
    EXPECT_EQ(a->Right(), W);
    EXPECT_EQ(b->left, 2000);
    a->selected = false;
    panel->ActionAlignBottom();
    EXPECT_EQ(labels, (QStringList{"Moving to right", "Moving to bottom"}));
    EXPECT_EQ(panel->drawPreviewCount(), redraws + 2);
}

TEST_F(EditorCommands, CentreButtonsCentreTextFirstThenGroupsAndBeepWithNeither)
{
    panel->setRightPanelState(QStringLiteral("tools"));
    clicked(panel->ZSButtonIconLayout2());
    EXPECT_EQ(beeps, 1) << "nothing selected, no current group";
    EXPECT_TRUE(labels.isEmpty());

    ZeelGroupPtr g = addGroup(100, 100, 2000);
    choose(g);
    clicked(panel->ZSButtonIconCenterLeft());
    clicked(panel->ZSButtonIconLayout3());
    clicked(panel->ZSButtonIconLayout2());
    EXPECT_EQ(labels, (QStringList{"Centering on left", "Centering on right", "Centering on spread"}));
    EXPECT_NEAR(g->CenterHorizontal(), W / 2, 1);
    EXPECT_NEAR(g->CenterVertical(), H / 2, 1);

    auto t = std::make_shared<TextPicture>();
    t->width = 1000;
    t->height = 200;
    t->selected = true;
    spread().txt << t;
    labels.clear();
    clicked(panel->ZSButtonIconLayout2());
    EXPECT_EQ(labels, QStringList{"Centering Text on spread"});
    EXPECT_EQ(t->left, 3100);
    EXPECT_EQ(beeps, 1);
}

TEST_F(EditorCommands, MaximiseGoesOnToTheFillOnlyWhenTheGroupNearlyFillsItsPage)
{
    struct Case {
        const char* name;
        int w, h;     // picture
        double left;  // of the group, 1000 wide
        bool spreadWide;
        QStringList labels;
        double placedLeft;
    } cases[] = {
        {"4:3 on the left page", 400, 300, 500, false, {"Maximizing to Page"}, 0},
        {"4:3 on the right page", 400, 300, 5000, false, {"Maximizing to Page"}, 3600},
        {"square fills the page", 300, 300, 5000, false, {"CropaliciousNew", "Maximizing to Page"}, 3600},
        {"2:1 fills the spread", 600, 300, 5000, true, {"CropaliciousNew", "Maximizing to spread"}, 0},
    };
    for (const Case& c : cases) {
        spread().ZeelGroups.clear();
        labels.clear();
        ZeelGroupPtr g = addGroup(c.left, 100, 1000, c.w, c.h);
        choose(g);
        panel->setRightPanelState(QStringLiteral("tools"));
        clicked(c.spreadWide ? panel->ZSButtonIconSpreadFill() : panel->ZSButtonIconPageFill());
        EXPECT_EQ(labels, c.labels) << c.name;
        EXPECT_NEAR(g->left, c.placedLeft, 1) << c.name;
        EXPECT_NEAR(g->width(), c.spreadWide ? W : W / 2, 1) << c.name;
        const bool filled = c.labels.size() == 2;
        EXPECT_EQ(g->persistMaxPage || g->persistMaxSpread, !filled) << c.name << ": the fill ends the kept maximising";
        EXPECT_FALSE(g->drawMaxVert()) << c.name;
    }
    EXPECT_EQ(beeps, 0);
    panel->currentZG.reset();
    panel->ActionMaxPage(nullptr);
    panel->ActionFillSpreadBleed(false);
    EXPECT_EQ(beeps, 2);
}

TEST_F(EditorCommands, AKeptMaximisedGroupIsSizedAgainAtEveryRedrawWithoutRecursion)
{
    ZeelGroupPtr g = addGroup(100, 100, 1000, 800, 100);
    choose(g);
    panel->ActionMaxSpread(nullptr);
    ASSERT_TRUE(g->persistMaxSpread);
    labels.clear();
    for (int i = 0; i < 2; ++i) {
        g->setWidth(500); // as if laid out otherwise in between
        const int before = panel->drawPreviewCount();
        panel->DrawPreview(true, -1);
        EXPECT_EQ(panel->drawPreviewCount(), before + 1) << "the re-application does not redraw";
        EXPECT_DOUBLE_EQ(g->width(), W);
        EXPECT_NEAR(g->CenterHorizontal(), W / 2, 1);
    }
    EXPECT_TRUE(labels.isEmpty());
    // The sizing step of the redraw never picks the current group by itself.
    g->setWidth(500);
    panel->RealActionMaxPage(nullptr, true);
    EXPECT_EQ(g->width(), 500);
}

TEST_F(EditorCommands, FillWithoutItsOwnUndoStateStillStretchesTheGroup)
{
    ZeelGroupPtr g = addGroup(5000, 100, 1000);
    choose(g);
    panel->ActionFillPageBleed(true);
    EXPECT_TRUE(labels.isEmpty());
    EXPECT_DOUBLE_EQ(g->left, W / 2);
    EXPECT_DOUBLE_EQ(g->top, 0);
    EXPECT_DOUBLE_EQ(g->width(), W / 2);
    EXPECT_DOUBLE_EQ(g->height(), H);
    EXPECT_TRUE(g->bleedPageClicked);
}

TEST_F(EditorCommands, StepKeysResizeTheSelectionWithOrWithoutACurrentGroup)
{
    ZeelGroupPtr g = addGroup(1000, 1000, 2000, 800, 100);
    g->selected = true;
    key('=');
    EXPECT_NEAR(g->width(), 2200, 1);
    key('-');
    key('+');
    EXPECT_EQ(labels, (QStringList{"Step up size", "Step down size", "Step up size"}));
    spread().ZeelGroups.clear();
    key('-');
    EXPECT_EQ(labels.last(), "Step down size") << "recorded on a spread without groups too";
}

TEST_F(EditorCommands, StackingMovesTheCurrentGroupElseTheRightClickedText)
{
    QList<ZeelGroupPtr> g;
    for (int i = 0; i < 4; ++i)
        g << addGroup(100 * i, 0, 500);
    panel->currentZG = g[2];
    panel->ActionLayerBackward();
    EXPECT_EQ(spread().ZeelGroups, (QList<ZeelGroupPtr>{g[0], g[2], g[1], g[3]}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(spread().ZeelGroups[i]->spreadIndex, i);
    panel->ActionLayerBack();
    EXPECT_EQ(spread().ZeelGroups, (QList<ZeelGroupPtr>{g[2], g[0], g[1], g[3]}));
    panel->ActionLayerBackward();
    EXPECT_EQ(beeps, 1) << "already at the back";
    panel->ActionLayerFront();
    panel->ActionLayerforward();
    EXPECT_EQ(beeps, 2) << "already at the front";
    EXPECT_EQ(labels, (QStringList{"Moving to backward", "Moving to background", "Moving to foreground"}));

    // The current group is found by its identity: a number out of date (as
    // a file may give it) moves it all the same, and a group the spread no
    // longer holds ends the command silently.
    g[2]->spreadIndex = 9;
    panel->ActionLayerBack();
    EXPECT_EQ(spread().ZeelGroups, (QList<ZeelGroupPtr>{g[2], g[0], g[1], g[3]}));
    EXPECT_EQ(labels.size(), 4);
    panel->currentZG = addGroup(900, 0, 500);
    spread().ZeelGroups.removeLast();
    panel->ActionLayerforward();
    EXPECT_EQ(labels.size(), 4);
    EXPECT_EQ(beeps, 2);

    // Text boxes: the remembered position, which the command keeps.
    panel->currentZG.reset();
    QList<TextPicturePtr> t;
    for (int i = 0; i < 3; ++i) {
        t << std::make_shared<TextPicture>();
        spread().txt << t.last();
    }
    panel->currentRightClickTextIndex = 1;
    panel->ActionLayerforward();
    panel->ActionLayerforward();
    EXPECT_EQ(spread().txt, (QList<TextPicturePtr>{t[0], t[1], t[2]})) << "the second move took the other one back";
    EXPECT_EQ(panel->currentRightClickTextIndex, 1);
    panel->currentRightClickTextIndex = 7;
    panel->ActionLayerFront();
    EXPECT_EQ(labels.size(), 6);

    // Showing another spread forgets the remembered text box.
    panel->ActionNextSpread();
    EXPECT_EQ(panel->currentRightClickTextIndex, -1);
}

TEST_F(EditorCommands, CutCopyAndPasteOnTheSameAndAnotherSpread)
{
    ZeelGroupPtr a = addGroup(100, 100, 1000);
    ZeelGroupPtr b = addGroup(3000, 200, 1000);
    choose(a);
    panel->ActionCopyZeelGroups();
    EXPECT_TRUE(labels.isEmpty()) << "copy records nothing";
    ASSERT_EQ(panel->clipBoardZeelGroups.size(), 1);
    a->left = 900; // the copy keeps the place at copy time

    panel->ActionPasteZeelGroups();
    ASSERT_EQ(spread().ZeelGroups.size(), 3);
    const ZeelGroupPtr pasted = spread().ZeelGroups[2];
    EXPECT_DOUBLE_EQ(pasted->left, 200);
    EXPECT_DOUBLE_EQ(pasted->top, 200);
    EXPECT_NE(pasted->UniqueId, a->UniqueId);
    EXPECT_TRUE(pasted->selected);
    EXPECT_FALSE(a->selected);
    EXPECT_TRUE(panel->clipBoardZeelGroups.isEmpty());
    panel->ActionPasteZeelGroups();
    EXPECT_EQ(spread().ZeelGroups.size(), 3) << "a second paste finds the clipboard empty";

    // Onto another spread: no offset.
    panel->ActionCopyZeelGroups();
    panel->ActionNextSpread();
    panel->ActionPasteZeelGroups();
    ASSERT_EQ(spread().ZeelGroups.size(), 1);
    EXPECT_DOUBLE_EQ(spread().ZeelGroups[0]->left, 200);

    // Cut and paste back on the same spread: no offset, since no spread
    // holds the source any more; the current group is let go.
    panel->ActionPrevSpread();
    choose(b);
    panel->ActionCutZeelGroups();
    EXPECT_FALSE(panel->currentZG);
    EXPECT_FALSE(spread().ZeelGroups.contains(b));
    panel->ActionPasteZeelGroups();
    EXPECT_DOUBLE_EQ(spread().ZeelGroups.last()->left, 3000);
    EXPECT_EQ(labels, (QStringList{"Pasting images", "Pasting images", "Cut Images", "Pasting images"}));
}

TEST_F(EditorCommands, DeleteKeyRemovesTheSelectionAndLetsGoOfTheCurrentGroup)
{
    ZeelGroupPtr a = addGroup(100, 100, 1000);
    ZeelGroupPtr b = addGroup(3000, 200, 1000);
    panel->currentZG = b;
    a->selected = true;
    // The text a desktop gives these keys: DEL and BS.
    QTest::sendKeyEvent(QTest::Click, panel->CanvasPreview(), Qt::Key_Delete, QChar(0x7F), {});
    EXPECT_EQ(spread().ZeelGroups, QList<ZeelGroupPtr>{b});
    EXPECT_FALSE(panel->currentZG);
    EXPECT_EQ(labels, QStringList{"Delete Images"});
    spread().ZeelGroups.clear();
    QTest::sendKeyEvent(QTest::Click, panel->CanvasPreview(), Qt::Key_Backspace, QChar(0x08), {});
    EXPECT_EQ(labels.size(), 1) << "nothing on the spread: nothing recorded";
}

TEST_F(EditorCommands, PasteDimensionGivesTheCurrentGroupTheRememberedSize)
{
    ZeelGroupPtr source = addGroup(100, 100, 400);
    ZeelGroupPtr target = addGroup(3000, 500, 1000);
    panel->currentZG = target;
    panel->ActionPasteDimension();
    EXPECT_TRUE(labels.isEmpty()) << "nothing copied yet";
    panel->currentZG = source;
    panel->ActionCopyDimension();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Aspect" + QString::number(source->width() / source->height()));
    panel->currentZG = target;
    panel->ActionPasteDimension();
    EXPECT_DOUBLE_EQ(target->width(), source->width());
    EXPECT_DOUBLE_EQ(target->height(), source->height());
    EXPECT_EQ(labels, QStringList{"CropaliciousNew"});
}

TEST_F(EditorCommands, NavigationTakesLeaveOfAnEditedSpreadEvenAtTheEnd)
{
    CellBrowser& strip = panel->CCSpreadSelectorUniversal()->CellBrowser1;
    strip.cellWidth = 60;
    strip.cellHeight = 30;
    for (int i = 0; i < 4; ++i)
        strip.cells << WQCell::create();
    strip.cells[2]->cellPictureBuffer = QImage(4, 4, QImage::Format_ARGB32);
    panel->CCFeedback1()->setVisible(false);

    key('n');
    EXPECT_EQ(panel->currentSpread, album.Spreads[2]);
    EXPECT_EQ(commandsHost.autosaves, 0) << "the second spread was not edited";
    addGroup(100, 100, 1000);
    panel->addUndoState(QStringLiteral("Edit"));
    panel->WQButtonText_Action(); // a text-box dialog is open
    key('n');
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(panel->currentSpread, album.Spreads[2]);
    EXPECT_EQ(commandsHost.autosaves, 1);
    EXPECT_FALSE(strip.cells[2]->thumbnail().isNull());
    EXPECT_TRUE(strip.cells[2]->cellPictureBuffer.isNull());
    EXPECT_FALSE(panel->wfd) << "closed even at the end";
    EXPECT_TRUE(strip.cells[1]->thumbnail().isNull());

    const int loads = panel->CCFeedback1()->loadCommentsCount();
    key('b');
    EXPECT_EQ(panel->currentSpread, album.Spreads[1]);
    EXPECT_EQ(commandsHost.autosaves, 2);
    EXPECT_EQ(panel->CCFeedback1()->loadCommentsCount(), loads) << "feedback hidden";
    panel->CCFeedback1()->setVisible(true);
    key('b');
    EXPECT_EQ(panel->currentSpread, album.Spreads[0]);
    EXPECT_EQ(panel->CCFeedback1()->loadCommentsCount(), loads + 1);
    key('b');
    EXPECT_EQ(beeps, 2);

    panel->gettingLayouts = true;
    key('n');
    EXPECT_EQ(panel->currentSpread, album.Spreads[0]);
    EXPECT_EQ(beeps, 2);
}

TEST_F(EditorCommands, ColourBoxesAsANewGroupOrIntoTheCurrentGroup)
{
    panel->setRightPanelState(QStringLiteral("tools"));
    answerColour(std::nullopt);
    clicked(panel->WQButtonIconColorBox());
    EXPECT_EQ(asked, QStringList{"Select a color for the block"});
    EXPECT_EQ(startedAt, QList<QColor>{QColor(Qt::black)});
    EXPECT_TRUE(labels.isEmpty()) << "cancelled";
    EXPECT_TRUE(spread().ZeelGroups.isEmpty());

    answerColour(QColor(Qt::red));
    ZeelGroupPtr other = addGroup(3000, 100, 1000);
    clicked(panel->WQButtonIconColorBox());
    ASSERT_EQ(spread().ZeelGroups.size(), 2);
    const ZeelGroupPtr box = spread().ZeelGroups.last();
    EXPECT_EQ(box->spreadIndex, 1);
    EXPECT_EQ(box->baseLayer->sublayers[0]->colorpic->bgCol.toQColor(), QColor(Qt::red));
    EXPECT_FALSE(panel->currentZG) << "the new group is not made current";
    EXPECT_FALSE(box->selected);

    ZeelGroupPtr two = addGroup(100, 100, 2000, 400, 300, 2);
    panel->currentZG = two;
    clicked(panel->WQButtonIconColorBox());
    EXPECT_EQ(two->baseLayer->sublayers.size(), 3);
    EXPECT_EQ(two->LayoutCode, "1|2");
    EXPECT_EQ(labels, (QStringList{"Add Color Box to spread", "Add Color Box to ZG"}));

    // Recolouring: the picker starts at black whatever the colour.
    startedAt.clear();
    answerColour(QColor(Qt::blue));
    panel->ActionColorBoxProperties(two->baseLayer->sublayers[2]);
    EXPECT_EQ(startedAt, QList<QColor>{QColor(Qt::black)});
    EXPECT_EQ(two->baseLayer->sublayers[2]->colorpic->bgCol.toQColor(), QColor(Qt::blue));
    panel->ActionColorBoxProperties(two->baseLayer->sublayers[0]);
    EXPECT_EQ(labels.last(), "Changed Color");
    EXPECT_EQ(labels.size(), 3) << "a picture is no colour box";
}

TEST_F(EditorCommands, BackgroundColourStartsAtTheSpreadsColourAndShowsInTheSwatch)
{
    spread().bgColor = Color::rgb(10, 20, 30);
    answerColour(std::nullopt);
    panel->ActionChangeBackground();
    EXPECT_TRUE(labels.isEmpty());
    EXPECT_EQ(startedAt, QList<QColor>{QColor(10, 20, 30)});
    answerColour(QColor(200, 100, 50));
    panel->ActionChangeBackground();
    EXPECT_EQ(spread().bgColor, Color::rgb(200, 100, 50));
    EXPECT_EQ(labels, QStringList{"Changing Background Color"});
    EXPECT_EQ(panel->WQColorSelectorSpreadBackground()->c, QColor(200, 100, 50));
}

TEST_F(EditorCommands, LaunchersKeepEachWindowsLifetime)
{
    WindowLog& log = commandsHost.log;
    panel->ActionZGProperties();
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(log.events.isEmpty());

    panel->currentZG = addGroup(100, 100, 1000);
    album.Units = QStringLiteral("mm");
    panel->ActionZGProperties();
    album.Units = QStringLiteral("cm");
    panel->ActionZGProperties();
    EXPECT_EQ(log.events, (QStringList{"geometry made", "unit Millimetres", "geometry update", "geometry shown",
                                       "unit Inches", "geometry update", "geometry shown"}));
    log.events.clear();
    panel->ActionAlignTop();
    EXPECT_EQ(log.events, QStringList{"geometry update"}) << "edits bring the dialog up to date";

    log.events.clear();
    spread().txt << std::make_shared<TextPicture>() << std::make_shared<TextPicture>();
    panel->ActionTextProperties(2);
    panel->ActionTextProperties(1);
    panel->ActionTextProperties(0);
    EXPECT_EQ(log.events, (QStringList{"text made 1", "text setup 1", "text shown 1", "text closed 1", "text made 0",
                                       "text setup 0", "text shown 0"}));

    log.events.clear();
    panel->ActionPreview();
    panel->ActionPreview();
    EXPECT_EQ(log.events, (QStringList{"preview made", "preview shown", "preview setup", "preview made",
                                       "preview shown", "preview setup"}));
}

TEST_F(EditorCommands, CropModeHidesTheFourteenControlsAndCoversTheEditor)
{
    ZeelGroupPtr g = addGroup(100, 100, 1000);
    const QList<QWidget*> controls = panel->cropModeHiddenControls();
    ASSERT_EQ(controls.size(), 14);
    for (QWidget* c : controls)
        c->setVisible(true);
    panel->ActionCropCC(nullptr);
    EXPECT_FALSE(panel->CCCrop1()->isVisible()) << "nothing to crop";
    panel->ActionCropCC(g->baseLayer->sublayers[0]);
    CCCrop* crop = panel->CCCrop1();
    EXPECT_TRUE(crop->isVisible());
    EXPECT_EQ(crop->geometry(), QRect(0, 0, panel->width(), panel->height()));
    EXPECT_EQ(crop->currentLayer, g->baseLayer->sublayers[0]);
    EXPECT_EQ(crop->ccs, panel.get());
    EXPECT_EQ(crop->setupCount(), 1);
    for (QWidget* c : controls)
        EXPECT_FALSE(c->isVisible()) << c->objectName().toStdString();
    EXPECT_TRUE(labels.isEmpty());
}

} // namespace

// No count bounds a group: a colour box joins a group of hundreds of images,
// and a group dragged onto another merges into it whatever their sizes.
TEST_F(EditorCommands, AColourBoxAndAMergeGrowAGroupOfHundredsOfImages)
{
    QStringList told;
    Answers::setTestHook([&](const Question& q) {
        Answer a;
        if (q.kind == Question::Kind::Colour) {
            a.accepted = true;
            a.colour = Qt::red;
        } else {
            told << q.text;
        }
        return a;
    });
    const ZeelGroupPtr large = addGroup(100, 100, 2000, 40, 30, 260);
    choose(large);
    panel->ActionAddColorBox();
    EXPECT_TRUE(told.isEmpty()) << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(large->itemCount(), 261);
    // The default layout of 261 stands: held to the page's height, three
    // columns of 87 are still more than the least side wide.
    EXPECT_EQ(large->LayoutCode, QStringLiteral("87|87|87"));
    EXPECT_GE(large->width(), 100) << large->width() << " x " << large->height();
    EXPECT_EQ(labels, QStringList{QStringLiteral("Add Color Box to ZG")});

    spread().ZeelGroups.clear();
    const ZeelGroupPtr target = addGroup(100, 100, 2000, 40, 30, 150);
    const ZeelGroupPtr dragged = addGroup(3000, 100, 1000, 40, 30, 110);
    target->dragHoverAddImageFromSpread = true;
    panel->currentZG = dragged;
    panel->mergeZGs();
    EXPECT_TRUE(told.isEmpty()) << told.join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(spread().ZeelGroups, QList<ZeelGroupPtr>{target});
    EXPECT_EQ(target->itemCount(), 260);
    EXPECT_FALSE(target->dragHoverAddImageFromSpread);
}

// Two photos of unknown shape in a group whose crops do not tell the shape
// of each (one stands turned, one not): the first edit of their group says
// so once, naming both; the next edits say nothing more, and their crops
// stay as read.
TEST_F(EditorCommands, AnEditOfAGroupWhoseFileDoesNotTellItsPhotosShapesSaysSoOnce)
{
    QStringList told;
    Answers::setTestHook([&](const Question& q) {
        told << q.text;
        return Answer{};
    });
    QTemporaryDir dir;
    const ZeelGroupPtr g = addGroup(100, 100, 1200, 400, 300, 1);
    g->baseLayer->sublayers = GroupFixtures::group({{400, 300}, {400, 300}, {400, 300}}, "1|1|1", 1200)
                                  ->baseLayer->sublayers;
    g->LayoutCode = QStringLiteral("1|1|1");
    const QRectF crops[] = {QRectF(128, 85.3, 1024, 682.4), QRectF(85.3, 128, 682.4, 1024)};
    QStringList paths;
    for (int i = 0; i < 2; ++i) {
        Layer& photo = *g->baseLayer->sublayers[i + 1];
        photo.ImagePath = dir.filePath(QStringLiteral("away%1.jpg").arg(i));
        paths << photo.ImagePath;
        photo.blowAwayPics();
        photo.setCrop(crops[i]);
        photo.markPhotoMissing();
    }
    // The group as stored: laid out with both files there, 2:3 cells.
    const ZeelGroupPtr there = ZeelGroup::create(g.get());
    const ImageFrame frames[] = {ImageFrame{QSize(900, 600), true}, ImageFrame{QSize(600, 900), false}};
    for (int i = 0; i < 2; ++i) {
        there->baseLayer->sublayers[i + 1]->forgetPhotoMissing();
        there->baseLayer->sublayers[i + 1]->setImageFileFrame(frames[i]);
    }
    there->SetWidthAndCheckZGHeightBounds(0, 100000);
    g->setHeight(there->height());
    choose(g);
    panel->DrawPreview(true, -1);
    ASSERT_EQ(g->photosOfSharedShape().size(), 2);
    panel->ActionStepSizeUp();
    QApplication::processEvents();
    panel->ActionStepSizeUp();
    QApplication::processEvents();
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_TRUE(told.first().contains(paths[0]) && told.first().contains(paths[1])) << told.first().toStdString();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(g->baseLayer->sublayers[i + 1]->crop(), crops[i]);
}
