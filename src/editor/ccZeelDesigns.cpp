// The designs grid of the current group: building its candidate designs and
// applying the one the photographer clicks.
#include "editor/ccZeel.h"

#include "app/Exceptions.h"
#include "editor/groups/DesignCandidates.h"
#include "editor/groups/GroupResize.h"
#include "model/FolvaneProject.h"
#include "model/LayoutCandidates.h"
#include "model/LayoutStrings.h"

namespace {

// Raised for the whole build, lowered on every way out.
struct BusyFlag {
    bool& flag;
    explicit BusyFlag(bool& f) : flag(f) { flag = true; }
    ~BusyFlag() { flag = false; }
};

qint64 itemCount(const ZeelGroupPtr& group)
{
    return group && group->baseLayer ? group->baseLayer->sublayers.size() : 0;
}

} // namespace

void ccZeel::connectDesignsGrid()
{
    connect(WQGridListboxDesigns(), &WQGridListbox::CellSelected, this,
            [this](WQCellRef cell, qint64 row) { WQGridListboxDesigns_CellSelected(cell, row); });
}

void ccZeel::getPossibleZeellayouts(bool keepCandidateList, double wantedRatio)
{
    BusyFlag busy(gettingLayouts);
    WQGridListbox* grid = WQGridListboxDesigns();
    if (!currentZG || !currentZG->baseLayer || !currentZG->t || itemCount(currentZG) < 2) {
        grid->DeleteAllRows();
        grid->setScrollPosition(0);
        return;
    }
    try {
        const ZeelGroupPtr group = currentZG;
        const qint64 n = itemCount(group);
        const ZeelGroupPtr copy = DesignCandidates::renderCopy(*group);
        possibleZeellayouts.clear();
        if (!keepCandidateList) {
            try {
                ModuleImage::getImageLayouts(n);
            } catch (const OutOfBoundsException&) {
                // No candidate for this count: the grid keeps what it showed.
            }
        }
        const TemplatePtr thumbnails = DesignCandidates::thumbnailTemplate(*group->t, grid->maxThumbnail);
        if (ModuleImage::currentImageLayouts().isEmpty())
            return;
        copy->t = thumbnails;
        QList<DesignCandidates::Candidate> candidates = DesignCandidates::render(*copy);
        if (group->persistMaxSpread)
            DesignCandidates::sortByRatio(candidates);

        QStringList layouts;
        for (const DesignCandidates::Candidate& c : candidates) {
            possibleZeellayouts << c.thumbnail;
            layouts << c.layout;
        }
        grid->SetCurrentLayouts(possibleZeellayouts, layouts, n - 1);
        grid->DeselectAll();

        qint64 index = -1;
        if (wantedRatio == -1) {
            index = DesignCandidates::indexOfLayout(candidates, group->LayoutCode);
            grid->SelectCell(int(index), 0, false);
        } else if (!candidates.isEmpty()) {
            index = DesignCandidates::nearestRatio(candidates, wantedRatio);
            grid->SelectCell(int(index), 0, false);
            group->LayoutCode = candidates.at(index).layout;
        }
        grid->setScrollPosition(int(DesignCandidates::scrolledTo(grid->ScrollPosition(), index, grid->height(),
                                                                 grid->DefaultRowHeight())));
        ModuleImage::setCurrentImageLayout(group->LayoutCode);
    } catch (const NilObjectException&) {
        // A group that lost a part while its designs were built: what was
        // shown so far stays.
    }
}

bool ccZeel::IsLayoutTooBig(const QString&)
{
    return false;
}

void ccZeel::WQGridListboxDesigns_CellSelected(const WQCellRef& cell, qint64 row)
{
    if (!currentZG || !cell)
        return;
    // The template wizard that designs a custom layout is not part of the
    // editor yet: the custom cell only stays chosen.
    if (cell->layoutString.compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0)
        return;
    const FolvaneProject* album = openProject();
    if (!album)
        return;
    currentZG->LayoutCode = cell->layoutString;
    try {
        if (!GroupEditing::resizeToDesign(*currentZG, album->Width(), album->Height()))
            return;
    } catch (const NilObjectException&) {
        return;
    }
    WQGridListbox* grid = WQGridListboxDesigns();
    grid->setScrollPosition(
        int(DesignCandidates::scrolledTo(grid->ScrollPosition(), row, grid->height(), grid->DefaultRowHeight())));
    DrawPreview(true, -1);
    TimerFuzzyLoad()->setMode(1);
}
