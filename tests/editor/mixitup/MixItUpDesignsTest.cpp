// Mix it Up in the design mode with at most one group selected: the group
// steps to the next or the previous candidate of the real designs grid,
// which applies it; the "custom" cell is passed over, an emptied grid
// applies nothing.
#include "MixItUpFixture.h"

#include "model/LayoutStrings.h"
#include "model/Spread.h"

#include <algorithm>

using namespace MixItUpTesting;

namespace {

class MixItUpDesigns : public MixItUpFixture {
protected:
    // The selected group of n images, and another, current, unselected one.
    void build(int n)
    {
        QStringList names;
        for (int i = 1; i <= n; ++i)
            names << QStringLiteral("g%1").arg(i);
        other = addGroup("o1 o2", "2/0", 100, 300, 600, false);
        group = addGroup(names.join(QLatin1Char(' ')), ModuleImage::getDefaultLayoutString(n), 1500, 300, 900);
        // The candidates as the grid lists them for the group.
        panel->currentZG = group;
        panel->getPossibleZeellayouts(false, -1.0);
        candidates = gridLayouts();
        hasCustom = candidates.removeAll(QStringLiteral("custom")) == 1;
        panel->currentZG = other;
        setMode(kDesigns);
    }
    QStringList gridLayouts() const
    {
        QStringList layouts;
        const WQGridListbox* grid = panel->WQGridListboxDesigns();
        for (int row = 0; row < grid->ListCount(); ++row)
            if (const WQCellRef cell = grid->CellTag(row, 0))
                layouts << cell->layoutString;
        return layouts;
    }
    int selectedRow() const
    {
        const WQGridListbox* grid = panel->WQGridListboxDesigns();
        for (int row = 0; row < grid->ListCount(); ++row)
            if (grid->isCellSelected(row, 0))
                return row;
        return -1;
    }
    // A layout for the group's images that the grid does not offer.
    QString notACandidate(int n) const
    {
        const QStringList options = n == 3 ? QStringList{"1|1|1", "1/1/1", "3|0", "3/0", "2|1", "1|2", "2/1", "1/2"}
                                           : QStringList{"5|0", "5/0", "1|1|1|1|1", "2|3", "3|2", "1|4", "2|1|2"};
        for (const QString& o : options)
            if (!candidates.contains(o))
                return o;
        return QString();
    }

    ZeelGroupPtr group;
    ZeelGroupPtr other;
    QStringList candidates;
    bool hasCustom = false;
};

} // namespace

TEST_F(MixItUpDesigns, OnePressStepsTheSelectedGroupOneCandidateAlongTheGrid)
{
    enum Start { First, Second, Last, NotAmong };
    struct Case {
        int images; // 3: no "custom" cell; 5: the grid ends with it
        Start start;
        Way way;
    };
    std::vector<Case> cases;
    for (int images : {3, 5})
        for (Start start : {First, Second, Last, NotAmong})
            for (Way way : {Way::Space, Way::Button, Way::ShiftSpace, Way::BackButton})
                cases.push_back({images, start, way});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.images << " images, start " << c.start << ", way " << int(c.way));
        spread->ZeelGroups.clear();
        build(c.images);
        ASSERT_EQ(hasCustom, c.images == 5);
        const int m = int(candidates.size());
        ASSERT_GE(m, 3);
        const int startIndex = c.start == First ? 0 : c.start == Second ? 1 : c.start == Last ? m - 1 : -1;
        group->LayoutCode = startIndex >= 0 ? candidates.at(startIndex) : notACandidate(c.images);
        ASSERT_FALSE(group->LayoutCode.isEmpty());
        int expected;
        if (isForward(c.way))
            expected = startIndex < 0 ? 1 : (startIndex + 1) % m;
        else
            expected = startIndex <= 0 ? m - 1 : startIndex - 1;
        labels.clear();
        press(c.way);
        EXPECT_EQ(group->LayoutCode, candidates.at(expected));
        EXPECT_EQ(selectedRow(), expected) << "the applied design is the grid's selection";
        EXPECT_EQ(panel->currentZG, group);
        EXPECT_EQ(other->LayoutCode, QStringLiteral("2/0"));
        EXPECT_TRUE(host2.wizards.isEmpty()) << "the template wizard never opens";
        EXPECT_EQ(labels, QStringList{isForward(c.way) ? "Mixitup (Change Designs)" : "Mixitup (Change Designs) Back"});
        // The state holds the design applied.
        const UndoRedoStatePtr state = spread->History.at(spread->History.lastIndex());
        ASSERT_TRUE(state && state->spreadState);
        EXPECT_EQ(state->spreadState->ZeelGroups.at(1)->LayoutCode, candidates.at(expected));
    }
}

TEST_F(MixItUpDesigns, PressesWalkEveryCandidateAndComeRoundPassingTheCustomCell)
{
    for (Way way : {Way::Space, Way::ShiftSpace}) {
        SCOPED_TRACE(isForward(way) ? "forward" : "back");
        spread->ZeelGroups.clear();
        build(5);
        ASSERT_TRUE(hasCustom);
        group->LayoutCode = candidates.first();
        QStringList walked;
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            press(way);
            walked << group->LayoutCode;
        }
        QStringList expected = candidates;
        if (isForward(way)) {
            expected.append(expected.takeFirst());
        } else {
            std::reverse(expected.begin(), expected.end());
        }
        EXPECT_EQ(walked, expected);
        EXPECT_TRUE(host2.wizards.isEmpty());
    }
}

// A press that changes nothing is no step: neither an emptied grid nor a
// press with no group selected records an undo state, so Ctrl+Z never has
// presses to take back that did nothing.
TEST_F(MixItUpDesigns, AnEmptiedGridOrNoSelectionAppliesNothingAndRecordsNothing)
{
    for (Way way : {Way::Space, Way::Button, Way::ShiftSpace, Way::BackButton}) {
        SCOPED_TRACE(int(way));
        // The selected group holds one image: its refill empties the grid.
        spread->ZeelGroups.clear();
        const ZeelGroupPtr current = addGroup("o1 o2", "2/0", 100, 300, 600, false);
        const ZeelGroupPtr single = addGroup("s1", "1/0", 1500, 300, 600);
        setMode(kDesigns);
        panel->currentZG = current;
        labels.clear();
        const qsizetype states = spread->History.size();
        press(way);
        EXPECT_FALSE(panel->WQGridListboxDesigns()->CellTag(0, 0)) << "the grid holds no design";
        EXPECT_EQ(single->LayoutCode, QStringLiteral("1/0"));
        EXPECT_EQ(panel->currentZG, single);
        EXPECT_TRUE(labels.isEmpty());
        EXPECT_EQ(spread->History.size(), states);

        // No group selected: the current group stays and keeps its design.
        single->selected = false;
        panel->currentZG = current;
        for (int press9 = 0; press9 < 9; ++press9)
            press(way);
        EXPECT_EQ(panel->currentZG, current);
        EXPECT_EQ(current->LayoutCode, QStringLiteral("2/0"));
        EXPECT_TRUE(labels.isEmpty());
        EXPECT_EQ(spread->History.size(), states);
    }
}
