// Mix it Up pressed on the real editor panel: image cycling and the design
// mode's hand-on, forward and backward, over several presses with wraps;
// the refit of groups whose image count changed; the entry checks, the mode
// read from "mixitup"; undo and redo after a press.
#include "MixItUpFixture.h"

#include "model/ModuleUndoRedo.h"

#include <cmath>

using namespace MixItUpTesting;

namespace {

// One group of a case: its items, its layout, whether it is selected.
struct GroupSpec {
    const char* items;
    const char* layout;
    bool selected = true;
};

class MixItUp : public MixItUpFixture {
protected:
    void build(const std::vector<GroupSpec>& groups)
    {
        double left = 100;
        for (const GroupSpec& g : groups) {
            addGroup(QString::fromLatin1(g.items), QString::fromLatin1(g.layout), left, 300, 600, g.selected);
            left += 750;
        }
    }
    int indexOf(const ZeelGroupPtr& g) const { return int(spread->ZeelGroups.indexOf(g)); }
};

} // namespace

TEST_F(MixItUp, ImageCyclingMovesEveryItemOneFrameAlongTheSelectedGroups)
{
    struct Case {
        const char* name;
        Way way;
        std::vector<GroupSpec> groups;
        std::vector<const char*> after; // the arrangement after each press
        int current;                    // the current group's index at the end
    };
    const Case cases[] = {
        {"one group, forward, three presses come round",
         Way::Space,
         {{"a1 a2 a3", "1|2"}},
         {"a2 a3 a1", "a3 a1 a2", "a1 a2 a3"},
         0},
        {"two groups of different sizes",
         Way::Button,
         {{"a1", "1/0"}, {"b1 b2 b3", "1|2"}},
         {"b1 | b2 b3 a1", "b2 | b3 a1 b1"},
         0},
        {"three groups",
         Way::Space,
         {{"a1 a2", "2/0"}, {"b1 b2", "2/0"}, {"c1 c2", "2/0"}},
         {"a2 c1 | b2 a1 | c2 b1"},
         0},
        {"an unselected group between is passed over",
         Way::Space,
         {{"a1 a2", "2/0"}, {"u1 u2", "2|0", false}, {"c1 c2", "2/0"}},
         {"a2 c1 | u1 u2 | c2 a1", "c1 c2 | u1 u2 | a1 a2"},
         0},
        {"one group, backward",
         Way::ShiftSpace,
         {{"a1 a2 a3", "1|2"}},
         {"a3 a1 a2", "a2 a3 a1", "a1 a2 a3"},
         0},
        // Backward runs from the topmost group (the highest index) down.
        {"two groups, backward",
         Way::BackButton,
         {{"b1 b2", "2/0"}, {"a1 a2 a3", "1|2"}},
         {"a3 b1 | b2 a1 a2"},
         1},
        {"three groups, backward, an unselected one between",
         Way::ShiftSpace,
         {{"c1 c2", "2/0"}, {"u1", "1/0", false}, {"b1", "1/0"}, {"a1 a2", "2/0"}},
         {"b1 c1 | u1 | a2 | c2 a1", "a2 b1 | u1 | a1 | c1 c2"},
         3},
        // A selected group without items takes no part going backward.
        {"an empty group is left out backward",
         Way::ShiftSpace,
         {{"b1 b2", "2/0"}, {"", "1/0"}, {"a1 a2", "2/0"}},
         {"a2 b1 |  | b2 a1"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spread->ZeelGroups.clear();
        build(c.groups);
        setMode(kCycling);
        panel->currentZG = spread->ZeelGroups.last();
        for (const char* after : c.after) {
            labels.clear();
            const QString before = arrangement();
            press(c.way);
            EXPECT_EQ(arrangement(), QString::fromLatin1(after));
            EXPECT_NE(arrangement(), before);
            EXPECT_EQ(labels, QStringList{isForward(c.way) ? "Mixitup (Cycle Images)" : "Mixitup (Cycle Images) Back "});
            // Both ways record after the change: one undo takes the press back.
            EXPECT_EQ(lastStateArrangement(), arrangement()) << "recorded after the change";
        }
        EXPECT_EQ(indexOf(panel->currentZG), c.current);
        // Every group keeps its number of items and its layout.
        for (qsizetype i = 0; i < spread->ZeelGroups.size(); ++i)
            EXPECT_EQ(spread->ZeelGroups[i]->LayoutCode, QString::fromLatin1(c.groups[size_t(i)].layout));
    }
}

TEST_F(MixItUp, TheDesignModeHandsOneImageOnAndKeepsItsPosition)
{
    struct Step {
        const char* after;
        qint64 position;
    };
    struct Case {
        const char* name;
        Way way;
        std::vector<GroupSpec> groups;
        qint64 position; // zgMixItUpStart forward, zgMixItUpReverse backward
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"forward: the start gives until one image is left, then the next selected group",
         Way::Space,
         {{"a1 a2 a3", "1|2"}, {"u1", "1/0", false}, {"b1 b2", "2/0"}},
         0,
         {{"a1 a2 | u1 | a3 b1 b2", 0},
          {"a1 | u1 | a2 a3 b1 b2", 0},
          {"b2 a1 | u1 | a2 a3 b1", 2},
          {"b1 b2 a1 | u1 | a2 a3", 2},
          {"a3 b1 b2 a1 | u1 | a2", 2},
          {"a3 b1 b2 | u1 | a1 a2", 0}}},
        {"backward: the first image goes down to the next selected group, the lowest wraps to the top",
         Way::ShiftSpace,
         {{"z1", "1/0"}, {"u1", "1/0", false}, {"y1", "1/0"}, {"u2", "1/0", false}, {"x1 x2", "2/0"}},
         2,
         {{"z1 | u1 | y1 x1 | u2 | x2", 4}, {"z1 y1 | u1 | x1 | u2 | x2", 2}, {"y1 | u1 | x1 | u2 | x2 z1", 0}}},
        {"forward: no position yet, the first group that can give gives",
         Way::Button,
         {{"a1", "1/0"}, {"b1 b2", "2/0"}, {"c1", "1/0"}},
         1000,
         {{"a1 | b1 | b2 c1", 1}}},
        {"forward: a position on an unselected group moves nothing",
         Way::Space,
         {{"a1 a2", "2/0"}, {"u1 u2", "2/0", false}, {"b1 b2", "2/0"}},
         1,
         {{"a1 a2 | u1 u2 | b1 b2", 1}}},
        {"backward: a position beyond the groups moves nothing",
         Way::BackButton,
         {{"a1 a2", "2/0"}, {"b1 b2", "2/0"}},
         9,
         {{"a1 a2 | b1 b2", 9}}},
        {"forward: every group holds one image",
         Way::Space,
         {{"a1", "1/0"}, {"b1", "1/0"}},
         0,
         {{"a1 | b1", 1000}}},
        {"backward: every group holds one image",
         Way::ShiftSpace,
         {{"a1", "1/0"}, {"b1", "1/0"}},
         1000,
         {{"a1 | b1", 1000}}},
        {"forward: an empty group after the giver receives",
         Way::Space,
         {{"a1 a2", "2/0"}, {"", "1/0"}},
         0,
         {{"a1 | a2", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spread->ZeelGroups.clear();
        build(c.groups);
        setMode(kDesigns);
        const ZeelGroupPtr current = spread->ZeelGroups.first();
        panel->currentZG = current;
        const bool forward = isForward(c.way);
        (forward ? panel->zgMixItUpStart : panel->zgMixItUpReverse) = c.position;
        const qint64 otherPosition = forward ? panel->zgMixItUpReverse : panel->zgMixItUpStart;
        for (const Step& step : c.steps) {
            labels.clear();
            const QString before = arrangement();
            press(c.way);
            EXPECT_EQ(arrangement(), QString::fromLatin1(step.after));
            EXPECT_EQ(forward ? panel->zgMixItUpStart : panel->zgMixItUpReverse, step.position);
            if (arrangement() == before) {
                EXPECT_TRUE(labels.isEmpty()) << "a press that moves nothing is no step to undo";
                continue;
            }
            EXPECT_EQ(labels,
                      QStringList{forward ? "Mixitup (Change Designs)" : "Mixitup (Change Designs) Back"});
            EXPECT_EQ(lastStateArrangement(), arrangement()) << "recorded after the change";
        }
        EXPECT_EQ(forward ? panel->zgMixItUpReverse : panel->zgMixItUpStart, otherPosition)
            << "each direction keeps a position of its own";
        EXPECT_EQ(panel->currentZG, current) << "the hand-on leaves the current group";
    }
}

TEST_F(MixItUp, AGroupWhoseCountChangedTakesALayoutForItAndStaysInsideTheAlbum)
{
    // The giver and the receiver of one hand-on press. Forward compares the
    // count plus one after a removal and an addition alike; backward the
    // count before the change.
    struct Case {
        Way way;
        const char* giver;
        const char* giverLayout;
        const char* receiver;
        const char* receiverLayout;
        const char* giverAfter;
        const char* receiverAfter;
    };
    const Case cases[] = {
        {Way::Space, "a1 a2 a3", "3|0", "b1 b2", "2|0", "2|0", "1|2"},
        {Way::Space, "a1 a2 a3", "3/0", "b1", "1/0", "2/0", "2/0"},
        {Way::Space, "a1 a2", "2|0", "b1 b2", "2/0", "1/0", "1|2"},
        {Way::Space, "a1 a2 a3 a4 a5", "2|1|2", "b1 b2 b3", "3|0", "1|3", "1|3"},
        {Way::ShiftSpace, "a1 a2 a3 a4", "4|0", "b1 b2 b3", "3|0", "3|0", "4|0"},
        {Way::ShiftSpace, "a1 a2 a3 a4", "4/0", "b1", "1/0", "3/0", "2/0"},
        {Way::ShiftSpace, "a1 a2", "2/0", "b1 b2 b3 b4 b5", "2|1|2", "1/0", "3|1|2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.giverLayout) + " gives to " + c.receiverLayout);
        spread->ZeelGroups.clear();
        setMode(kDesigns);
        const bool forward = isForward(c.way);
        // Forward gives to the group after it, backward to the one below.
        ZeelGroupPtr giver, receiver;
        if (forward) {
            giver = addGroup(QString::fromLatin1(c.giver), QString::fromLatin1(c.giverLayout), 200, 500, 1200);
            receiver = addGroup(QString::fromLatin1(c.receiver), QString::fromLatin1(c.receiverLayout), 2200, 400);
            panel->zgMixItUpStart = 0;
        } else {
            receiver = addGroup(QString::fromLatin1(c.receiver), QString::fromLatin1(c.receiverLayout), 2200, 400);
            giver = addGroup(QString::fromLatin1(c.giver), QString::fromLatin1(c.giverLayout), 200, 500, 1200);
            panel->zgMixItUpReverse = 1;
        }
        panel->currentZG = giver;
        const QPointF giverCentre(giver->left + giver->width() / 2, giver->top + giver->height() / 2);
        const QPointF receiverCentre(receiver->left + receiver->width() / 2, receiver->top + receiver->height() / 2);
        press(c.way);
        EXPECT_EQ(giver->LayoutCode, QString::fromLatin1(c.giverAfter));
        EXPECT_EQ(receiver->LayoutCode, QString::fromLatin1(c.receiverAfter));
        for (const auto& [g, centre] : {std::pair{giver, giverCentre}, std::pair{receiver, receiverCentre}}) {
            EXPECT_GE(g->height(), 100 - 1e-6);
            EXPECT_LE(g->height(), H + 1e-6);
            EXPECT_GE(g->left, 0);
            EXPECT_GE(g->top, 0);
            EXPECT_LE(g->left + g->width(), W + 1e-6);
            EXPECT_LE(g->top + g->height(), H + 1e-6);
            const bool atEdge = g->left == 0 || g->top == 0 || std::abs(g->left + g->width() - W) < 1e-6
                || std::abs(g->top + g->height() - H) < 1e-6;
            if (!atEdge) {
                EXPECT_NEAR(g->left + g->width() / 2, centre.x(), 1e-6) << "laid out about its centre";
                EXPECT_NEAR(g->top + g->height() / 2, centre.y(), 1e-6);
            }
        }
    }
}

// A group of many photos that gives one on takes the default layout of its
// new count where that stands, as any group whose count changes: held to
// the album's height, "12|12|12|12|12" is still more than the least side
// wide (a group left a hairline keeps its shape instead; GroupEditing).
TEST_F(MixItUp, AGroupOfManyPhotosThatGivesOneOnTakesTheDefaultWhereItStands)
{
    setMode(kDesigns);
    QStringList names;
    for (int i = 0; i < 61; ++i)
        names << QStringLiteral("a%1").arg(i);
    const ZeelGroupPtr giver =
        addGroup(names.join(' '), QStringLiteral("8|8|8|8|8|7|7|7"), 200, 300, 1200);
    addGroup(QStringLiteral("b1 b2"), QStringLiteral("2|0"), 2200, 400);
    panel->zgMixItUpStart = 0;
    panel->currentZG = giver;
    press(Way::Space);
    ASSERT_EQ(giver->itemCount(), 60);
    EXPECT_EQ(giver->LayoutCode, QStringLiteral("12|12|12|12|12"));
    EXPECT_GE(giver->width(), 100) << giver->width() << " x " << giver->height();
    EXPECT_LE(giver->top + giver->height(), H + 1e-6);
    EXPECT_LE(giver->left + giver->width(), W + 1e-6);
}

TEST_F(MixItUp, AGroupPushedOverAnEdgeEndsFlushWithIt)
{
    setMode(kDesigns);
    // A pair in the bottom right corner receives a third image and becomes
    // taller: it is moved back inside, flush with the bottom and right edges.
    const ZeelGroupPtr giver = addGroup("a1 a2 a3", "1|2", 200, 200, 900);
    const ZeelGroupPtr receiver = addGroup("b1 b2", "2/0", 0, 0, 1500);
    const double heightBefore = receiver->height();
    receiver->left = W - receiver->width();
    receiver->top = H - receiver->height();
    panel->currentZG = giver;
    panel->zgMixItUpStart = 0;
    press(Way::Space);
    ASSERT_EQ(itemsOf(*receiver), QStringLiteral("a3 b1 b2"));
    EXPECT_GT(receiver->height(), heightBefore);
    EXPECT_DOUBLE_EQ(receiver->top, H - receiver->height());
    EXPECT_DOUBLE_EQ(receiver->left, W - receiver->width());
}

TEST_F(MixItUp, APressChecksItsGroupsAndReadsItsModeFirst)
{
    struct Case {
        const char* name;
        QString mode;
        Way way;
        bool hasCurrent;
        bool twoSelected;   // else only the current group, of one image, is selected
        QStringList labels; // what the press records
        int redraws;        // DrawPreview calls at least
    };
    const QString cycling = kCycling;
    const Case cases[] = {
        {"no current group", cycling, Way::Space, false, true, {}, 0},
        {"no current group, back", cycling, Way::ShiftSpace, false, true, {}, 0},
        {"one group of one image only redraws", kDesigns, Way::Space, true, false, {}, 1},
        {"one group of one image, back: nothing", kDesigns, Way::ShiftSpace, true, false, {}, 0},
        {"capitals still cycle", kCycling.toUpper(), Way::Space, true, true, {"Mixitup (Cycle Images)"}, 1},
        {"capitals still cycle, back", kCycling.toUpper(), Way::ShiftSpace, true, true,
         {"Mixitup (Cycle Images) Back "}, 1},
        // The design mode's hand-on between two groups of one image each
        // moves nothing, so it records nothing (where cycling swaps them).
        {"without the blanks: the design mode", QStringLiteral("Original (cycle image placement)"), Way::Space,
         true, true, {}, 1},
        {"absent: the design mode", QString(), Way::ShiftSpace, true, true, {}, 1},
        {"empty: the design mode", QStringLiteral(""), Way::Button, true, true, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spread->ZeelGroups.clear();
        const ZeelGroupPtr a = addGroup("a1", "1/0", 100, 300);
        addGroup("b1", "1/0", 1000, 300, 600, c.twoSelected);
        setMode(c.mode);
        panel->currentZG = c.hasCurrent ? a : nullptr;
        panel->zgMixItUpStart = panel->zgMixItUpReverse = 0;
        labels.clear();
        const int drawn = panel->drawPreviewCount();
        const qsizetype states = spread->History.size();
        press(c.way);
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(spread->History.size(), states + c.labels.size());
        if (c.redraws == 0)
            EXPECT_EQ(panel->drawPreviewCount(), drawn);
        else
            EXPECT_GE(panel->drawPreviewCount(), drawn + c.redraws);
    }
}

TEST_F(MixItUp, ImageCyclingWithAnEmptyFirstGroupChangesNothingAndRecordsNothing)
{
    setMode(kCycling);
    addGroup("", "1/0", 100, 300);
    const ZeelGroupPtr b = addGroup("b1 b2", "2/0", 1000, 300);
    panel->currentZG = b;
    const int drawn = panel->drawPreviewCount();
    press(Way::Space);
    EXPECT_EQ(arrangement(), QStringLiteral(" | b1 b2"));
    EXPECT_TRUE(labels.isEmpty());
    EXPECT_EQ(panel->drawPreviewCount(), drawn) << "the press ended before its redraw";
}

TEST_F(MixItUp, UndoAndRedoTakeBackAndBringAgainOnePress)
{
    struct Case {
        const QString mode;
        Way way;
        const char* before;
        const char* after;
        const char* afterRedo;
    };
    const Case cases[] = {
        {kCycling, Way::Space, "a1 a2 | b1 b2 b3", "a2 b1 | b2 b3 a1", "a2 b1 | b2 b3 a1"},
        {kDesigns, Way::Space, "a1 a2 | b1 b2 b3", "a1 | a2 b1 b2 b3", "a1 | a2 b1 b2 b3"},
        {kDesigns, Way::ShiftSpace, "a1 a2 | b1 b2 b3", "a1 a2 b1 | b2 b3", "a1 a2 b1 | b2 b3"},
        {kCycling, Way::ShiftSpace, "a1 a2 | b1 b2 b3", "b3 a1 | a2 b1 b2", "b3 a1 | a2 b1 b2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode.toStdString()) + (isForward(c.way) ? " forward" : " back"));
        spread->ZeelGroups.clear();
        spread->History.truncate(0);
        addGroup("a1 a2", "2/0", 100, 300);
        addGroup("b1 b2 b3", "1|2", 1500, 300);
        panel->currentZG = spread->ZeelGroups.first();
        panel->zgMixItUpStart = 0;
        panel->zgMixItUpReverse = 1;
        setMode(c.mode);
        ModuleUndoRedo::AddState(spread.get(), ModuleUndoRedo::kBeginningState);
        ASSERT_EQ(arrangement(), QString::fromLatin1(c.before));
        press(c.way);
        EXPECT_EQ(arrangement(), QString::fromLatin1(c.after));
        ModuleUndoRedo::undo(spread.get());
        EXPECT_EQ(arrangement(), QString::fromLatin1(c.before));
        ModuleUndoRedo::redo(spread.get());
        EXPECT_EQ(arrangement(), QString::fromLatin1(c.afterRedo));
    }
}

// Presses that leave the spread as its file records it add no undo state,
// in either mode and either way: after any number of them one Ctrl+Z takes
// back the last real change at once.
TEST_F(MixItUp, PressesThatChangeNothingLeaveNoStepsForUndo)
{
    struct Case {
        const char* name;
        QString mode;
        Way way;
        std::vector<GroupSpec> groups;
    };
    const Case cases[] = {
        {"cycling, no group selected", kCycling, Way::Space, {{"a1 a2", "2/0", false}}},
        {"cycling back, no group selected", kCycling, Way::ShiftSpace, {{"a1 a2", "2/0", false}}},
        {"cycling a group that holds one photo twice", kCycling, Way::Space, {{"a1 a1", "2/0"}}},
        {"cycling back a group that holds one photo twice", kCycling, Way::ShiftSpace, {{"a1 a1", "2/0"}}},
        {"designs, no group selected", kDesigns, Way::Button, {{"a1 a2", "2/0", false}}},
        {"designs back, no group selected", kDesigns, Way::BackButton, {{"a1 a2", "2/0", false}}},
        {"designs, groups of one photo each", kDesigns, Way::Space, {{"a1", "1/0"}, {"b1", "1/0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spread->ZeelGroups.clear();
        spread->History.truncate(0);
        build(c.groups);
        setMode(c.mode);
        const ZeelGroupPtr group = spread->ZeelGroups.first();
        panel->currentZG = group;
        ModuleUndoRedo::AddState(spread.get(), ModuleUndoRedo::kBeginningState);
        const double left = group->left;
        group->left += 100;
        ModuleUndoRedo::AddState(spread.get(), QStringLiteral("Dragging item"));
        labels.clear();
        for (int i = 0; i < 9; ++i)
            press(c.way);
        EXPECT_TRUE(labels.isEmpty()) << labels.join(", ").toStdString();
        EXPECT_EQ(spread->History.size(), 2);
        ModuleUndoRedo::undo(spread.get());
        EXPECT_EQ(spread->ZeelGroups.first()->left, left) << "one undo takes back the move";
    }
}
