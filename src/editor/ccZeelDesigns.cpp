// The designs grid of the current group: building its candidate designs and
// applying the one the photographer clicks.
#include "editor/ccZeel.h"

#include "app/Exceptions.h"
#include "editor/groups/DesignCandidates.h"
#include "editor/groups/GroupResize.h"
#include "model/FolvaneProject.h"
#include "model/LayoutCandidates.h"
#include "model/LayoutStrings.h"
#include "editor/EditorHost.h"

#include <algorithm>
#include <cmath>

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
    if (cell->layoutString.compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0) {
        createTemplateWizard();
        return;
    }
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

void ccZeel::createTemplateWizard()
{
    if (currentZG && parentWindow)
        parentWindow->openTemplateWizard(*this, itemCount(currentZG));
}

void ccZeel::WQGridListboxDesigns_Open()
{
    WQGridListboxDesigns()->forDesignLayouts = true;
}

void ccZeel::WQGridListboxDesigns_MouseEnter()
{
    if (currentZG && itemCount(currentZG) > 2)
        ZSScrollBar3()->setVisible(true);
}

bool ccZeel::WQGridListboxDesigns_KeyDown(const QString& key)
{
    // Keys typed on the grid act as on the canvas.
    return KeyHandler(key);
}

void ccZeel::WQGridListboxDesigns_gridCountChanged(qint64)
{
    WQGridListbox* grid = WQGridListboxDesigns();
    const int rowHeight = grid->DefaultRowHeight();
    if (rowHeight <= 0)
        return;
    const double hidden = double(grid->ListCount()) - double(grid->height()) / rowHeight;
    // With every row in view there is nothing to scroll.
    ZSScrollBar3()->setMaximum(std::max<qint64>(0, static_cast<qint64>(std::trunc(hidden)) * 20));
}

bool ccZeel::WQGridListboxDesigns_MouseWheel(int, int, int, int)
{
    // The bar follows the grid's position before this wheel step; the grid
    // then scrolls by its own wheel handling.
    ZSScrollBar3()->setValue(qint64(WQGridListboxDesigns()->ScrollPosition()) * 20);
    return false;
}
