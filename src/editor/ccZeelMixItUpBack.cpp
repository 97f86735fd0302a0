// Mix it Up, stepping backward: the command and its three steps (image
// cycling backward, one image handed down between groups, the previous
// design).
#include "editor/ccZeel.h"

#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "editor/groups/MixItUpRules.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

namespace {

// A selected group that can take part in the backward image cycle: one
// without items has nothing to hand on and is left out.
bool cycles(const ZeelGroupPtr& g)
{
    return g->selected && g->baseLayer && !g->baseLayer->sublayers.isEmpty();
}

} // namespace

void ccZeel::shuffleBackwards()
{
    if (!currentZG || !currentZG->baseLayer)
        return;
    try {
        if (!currentSpread)
            throw NilObjectException(QStringLiteral("a current group without its spread"));
        const qint64 selected = MixItUp::selectedCount(currentSpread->ZeelGroups);
        if (selected == 1 && currentZG->baseLayer->sublayers.size() < 2)
            return;
        const QByteArray before = FolvaneProject::spreadDocument(*currentSpread);
        if (MixItUp::imageCyclingChosen()) {
            // Recorded after the change, as every step is: one undo takes
            // back one press and one redo brings it again.
            cycleImagesBackward();
            recordMixItUpStep(QStringLiteral("Mixitup (Cycle Images) Back "), before);
            return;
        }
        const QList<ZeelGroupPtr> groups = currentSpread->ZeelGroups;
        const QList<qsizetype> counts = MixItUp::countsOf(groups);
        if (selected > 1)
            cycleGroupsBackward();
        else
            stepDesignBackward();
        recordMixItUpStep(QStringLiteral("Mixitup (Change Designs) Back"), before);
        tellWherePhotosGoUnseen(MixItUp::countChanged(groups, counts));
        DrawPreview(true, -1);
    } catch (const FolvaneException& e) {
        // What the step already changed stays, and the program goes on.
        DebugLog::ZSSaveDebugLog(QStringLiteral("Mix it Up back: %1: %2").arg(e.kind(), e.message()));
    }
}

void ccZeel::cycleImagesBackward()
{
    // The redraws in the walk may lay the spread out: it goes over the
    // groups as they were, each taken while the spread still holds it.
    const QList<ZeelGroupPtr> groups = currentSpread->ZeelGroups;
    LayerPtr carried;
    int counter = 0;
    for (qsizetype i = groups.size() - 1; i >= 0; --i) {
        const ZeelGroupPtr& g = groups.at(i);
        if (!cycles(g) || !currentSpread->ZeelGroups.contains(g))
            continue;
        LayerList& items = g->baseLayer->sublayers;
        if (carried) {
            items.insert(0, carried);
            carried->hasChanged = true;
            currentZG = g;
        }
        carried = items.last();
        if (counter > 0) {
            // The topmost group keeps its last item until the second pass.
            items.removeLast();
            refitShuffledGroup(g);
            DrawPreview(true, -1);
        }
        ++counter;
    }
    for (qsizetype i = groups.size() - 1; i >= 0; --i) {
        const ZeelGroupPtr& g = groups.at(i);
        if (!cycles(g) || !currentSpread->ZeelGroups.contains(g))
            continue;
        LayerList& items = g->baseLayer->sublayers;
        items.removeLast();
        items.insert(0, carried);
        carried->hasChanged = true;
        refitShuffledGroup(g);
        currentZG = g;
        break;
    }
    DrawPreview(true, -1);
}

void ccZeel::cycleGroupsBackward()
{
    const QList<ZeelGroupPtr> groups = currentSpread->ZeelGroups;
    LayerPtr carried;
    for (int pass = 1; pass <= 2; ++pass) {
        for (qsizetype i = groups.size() - 1; i >= 0; --i) {
            const ZeelGroupPtr& g = groups.at(i);
            if (!g->selected)
                continue;
            if (zgMixItUpReverse == MixItUp::kNoPosition)
                zgMixItUpReverse = i;
            if (zgMixItUpReverse == i) {
                LayerList& items = MixItUp::itemsOf(*g);
                if (items.size() >= 2) {
                    carried = items.takeFirst();
                    relayoutShuffledGroup(i, items.size() + 1);
                } else {
                    zgMixItUpReverse = MixItUp::kNoPosition;
                }
            } else if (carried) {
                LayerList& items = MixItUp::itemsOf(*g);
                items.append(carried);
                relayoutShuffledGroup(i, items.size() - 1);
                carried.reset();
            }
        }
        if (zgMixItUpReverse != MixItUp::kNoPosition)
            break;
    }
    if (!carried)
        return;
    // The giver was the lowest selected group: the topmost one receives.
    for (qsizetype j = groups.size() - 1; j >= 0; --j) {
        const ZeelGroupPtr& g = groups.at(j);
        if (!g->selected)
            continue;
        LayerList& items = MixItUp::itemsOf(*g);
        items.append(carried);
        relayoutShuffledGroup(j, items.size() - 1);
        break;
    }
}

void ccZeel::stepDesignBackward()
{
    WQGridListbox* grid = WQGridListboxDesigns();
    // A design chosen in the grid is laid out, settled and drawn at once:
    // the walk goes over the groups as they were, each taken while the
    // spread still holds it.
    const QList<ZeelGroupPtr> groups = currentSpread->ZeelGroups;
    for (qsizetype i = groups.size() - 1; i >= 0; --i) {
        const qsizetype at = currentSpread->placeOf(groups.at(i));
        const ZeelGroupPtr g = at < 0 ? nullptr : currentSpread->ZeelGroups.at(at);
        if (!g || !g->selected)
            continue;
        currentZG = g;
        getPossibleZeellayouts(false, -1.0);
        // The cells the refill placed, counted on the grid itself: gridCount
        // still counts an earlier fill when the grid was emptied, and the
        // list box keeps an empty row after the last cell.
        int rows = 0;
        while (grid->CellTag(rows, 0))
            ++rows;
        int here = 0;
        for (int row = 0; row < rows; ++row)
            if (grid->isCellSelected(row, 0)) {
                here = row;
                break;
            }
        int target = here - 1;
        if (target < 0) {
            target = rows - 1;
            const WQCellRef last = grid->CellTag(target, 0);
            if (last && last->layoutString.compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0)
                target = rows - 2;
        }
        target = designSeenFrom(*g, target, -1);
        grid->DeselectAllSILENT();
        grid->SelectCell(target, 0, true);
    }
}
