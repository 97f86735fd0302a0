// Mix it Up, stepping forward: the command and its three steps (image
// cycling, handing one image on, design stepping).
#include "editor/ccZeel.h"

#include "app/Exceptions.h"
#include "editor/groups/MixItUpRules.h"
#include "editor/groups/ShapeAtNewCount.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

namespace {

// The first item of a group: a group without items has none to give.
LayerPtr firstItem(const LayerList& items)
{
    if (items.isEmpty())
        throw OutOfBoundsException(QStringLiteral("a selected group without items"));
    return items.first();
}

} // namespace

void ccZeel::shuffleimages(bool)
{
    if (!currentZG || !currentZG->baseLayer)
        return;
    try {
        if (!currentSpread)
            throw NilObjectException(QStringLiteral("a current group without its spread"));
        const qint64 selected = MixItUp::selectedCount(currentSpread->ZeelGroups);
        if (selected == 1 && currentZG->baseLayer->sublayers.size() <= 1) {
            DrawPreview(false, -1);
            return;
        }
        const QByteArray before = FolvaneProject::spreadDocument(*currentSpread);
        if (MixItUp::imageCyclingChosen()) {
            cycleImagesForward();
            recordMixItUpStep(QStringLiteral("Mixitup (Cycle Images)"), before);
        } else {
            const QList<ZeelGroupPtr> groups = currentSpread->ZeelGroups;
            const QList<qsizetype> counts = MixItUp::countsOf(groups);
            if (selected > 1)
                handOnImageForward();
            else
                stepDesignForward();
            recordMixItUpStep(QStringLiteral("Mixitup (Change Designs)"), before);
            tellWherePhotosGoUnseen(MixItUp::countChanged(groups, counts));
        }
        DrawPreview(true, -1);
        TimerFuzzyLoad()->setMode(1);
    } catch (const OutOfBoundsException&) {
        // What the step already changed stays; the press ends quietly.
    }
}

void ccZeel::recordMixItUpStep(const QString& label, const QByteArray& before)
{
    // A press that leaves the design as its file records it (no group
    // selected, the one candidate design, images of one file swapped) is no
    // step to take back.
    if (FolvaneProject::spreadDocument(*currentSpread) != before)
        addUndoState(label);
}

void ccZeel::cycleImagesForward()
{
    LayerPtr carried;
    int count = 0;
    // The redraws in the walk may lay the spread out: it goes over the
    // groups as they were, each taken while the spread still holds it.
    const QList<ZeelGroupPtr> groups = currentSpread->ZeelGroups;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const ZeelGroupPtr g = groups.at(i);
        if (!g->selected || !currentSpread->ZeelGroups.contains(g))
            continue;
        LayerList& items = MixItUp::itemsOf(*g);
        if (carried) {
            items.append(carried);
            carried->hasChanged = true;
            g->shouldSetDimensions = true;
            currentZG = g;
        }
        carried = firstItem(items);
        if (count > 0) {
            // The first group keeps its first item until the second pass,
            // so the redraws in between show it in two frames.
            items.removeAt(0);
            refitShuffledGroup(g);
            DrawPreview(true, -1);
        }
        ++count;
    }
    for (const ZeelGroupPtr& g : groups) {
        if (!g->selected || !currentSpread->ZeelGroups.contains(g))
            continue;
        LayerList& items = MixItUp::itemsOf(*g);
        items.removeAt(0);
        items.append(carried);
        carried->hasChanged = true;
        g->shouldSetDimensions = true;
        refitShuffledGroup(g);
        currentZG = g;
        break;
    }
}

void ccZeel::handOnImageForward()
{
    const QList<ZeelGroupPtr> groups = currentSpread->ZeelGroups;
    LayerPtr carried;
    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 2 && zgMixItUpStart != MixItUp::kNoPosition)
            break;
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const ZeelGroupPtr& g = groups.at(i);
            if (!g->selected)
                continue;
            if (zgMixItUpStart == MixItUp::kNoPosition)
                zgMixItUpStart = i;
            if (zgMixItUpStart == i) {
                LayerList& items = MixItUp::itemsOf(*g);
                if (items.size() >= 2) {
                    carried = items.takeLast();
                    refitGroupAfterCountChange(g);
                } else {
                    zgMixItUpStart = MixItUp::kNoPosition;
                }
            } else if (carried) {
                MixItUp::itemsOf(*g).insert(0, carried);
                refitGroupAfterCountChange(g);
                carried.reset();
            }
        }
    }
    if (!carried)
        return;
    // The giver was the last selected group: the first one receives.
    for (const ZeelGroupPtr& g : groups) {
        if (!g->selected)
            continue;
        MixItUp::itemsOf(*g).insert(0, carried);
        refitGroupAfterCountChange(g);
        break;
    }
}

int ccZeel::designSeenFrom(ZeelGroup& group, int from, int step)
{
    // The step passes over the designs that would draw the group's photos
    // too small to be seen (the grids of hundreds of photos in two rows);
    // where none shows them, it stops where it would have.
    WQGridListbox* grid = WQGridListboxDesigns();
    const FolvaneProject* album = openProject();
    int rows = 0;
    while (grid->CellTag(rows, 0))
        ++rows;
    if (!album || rows < 1)
        return from;
    for (int tried = 0; tried < rows; ++tried) {
        const int at = ((from + tried * step) % rows + rows) % rows;
        const WQCellRef cell = grid->CellTag(at, 0);
        if (!cell || cell->layoutString.compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0)
            continue;
        if (GroupEditing::showsItsPhotos(group, cell->layoutString, album->Width(), album->Height()))
            return at;
    }
    return from;
}

void ccZeel::stepDesignForward()
{
    WQGridListbox* grid = WQGridListboxDesigns();
    // A design chosen in the grid is laid out, settled and drawn at once:
    // the walk goes over the groups as they were, each taken while the
    // spread still holds it.
    const QList<ZeelGroupPtr> groups = currentSpread->ZeelGroups;
    for (const ZeelGroupPtr& walked : groups) {
        const qsizetype at = currentSpread->placeOf(walked);
        const ZeelGroupPtr g = at < 0 ? nullptr : currentSpread->ZeelGroups.at(at);
        if (!g || !g->selected)
            continue;
        currentZG = g;
        getPossibleZeellayouts(false, -1.0);
        // The position is read back from the grid, whose refill selected the
        // group's present design (none when it is not a candidate).
        int designIndex = 0;
        for (int j = 0; j < grid->gridCount(); ++j)
            if (grid->isCellSelected(j, 0)) {
                designIndex = j;
                break;
            }
        ++designIndex;
        if (grid->gridCount() <= designIndex) {
            designIndex = 0;
        } else {
            // The template cell opens the wizard: the step passes over it.
            // A grid emptied for a group of one image has no such row.
            const WQCellRef cell = grid->CellTag(designIndex, 0);
            if (cell && cell->layoutString.compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0)
                designIndex = 0;
        }
        designIndex = designSeenFrom(*g, designIndex, 1);
        grid->DeselectAllSILENT();
        grid->SelectCell(designIndex, 0, true);
    }
}
