// The designs grid of the current group: building its candidate designs and
// applying the one the photographer clicks.
#include "editor/ccZeel.h"

#include "app/Exceptions.h"
#include "app/Answers.h"
#include "editor/groups/DesignCandidates.h"
#include "editor/groups/DesignsRedraw.h"
#include "editor/groups/GroupResize.h"
#include "model/FolvaneProject.h"
#include "model/LayoutCandidates.h"
#include "model/OpenAlbum.h"
#include "prefs/WorkerSettings.h"
#include "model/LayoutStrings.h"
#include "editor/EditorHost.h"

#include <algorithm>
#include <cmath>

namespace {

// Above this many photos drawn (the group's photos times its designs), a
// grid filled only for the photographer to see is drawn off the GUI thread
// and filled once drawn: a group of a thousand photos has some ten designs,
// each drawn in several milliseconds.
constexpr qint64 kDesignItemsDrawnHere = 5000;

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
    // The copy is taken as the drawing starts, of the group the grid shows.
    m_designsRedraw = new DesignsRedraw(
        [this]() -> DesignsRedraw::Work {
            const ZeelGroupPtr group = currentZG;
            if (!group || !group->t || !designsShownFor(*group) || m_designsShown.layouts.isEmpty())
                return {};
            try {
                ZeelGroupPtr copy = DesignCandidates::sharingCopy(*group);
                copy->t = DesignCandidates::thumbnailTemplate(*group->t, WQGridListboxDesigns()->maxThumbnail);
                return {copy, m_designsShown.layouts, m_designsShown.stamp, OpenAlbum::current(),
                        WorkerSettings::now()};
            } catch (const NilObjectException&) {
                return {};
            }
        },
        this);
    connect(m_designsRedraw, &DesignsRedraw::drawn, this,
            [this](quint64 stamp, const QList<DesignCandidates::Candidate>& candidates, const QStringList& messages) {
                for (const QString& message : messages)
                    MessageSink::showOnce(message);
                // Built again since (another group, an edit): that fill stands.
                if (stamp != m_designsShown.stamp)
                    return;
                if (m_designsShown.filling) {
                    // Drawn for the group as the grid was asked for it; a
                    // group whose count changed since has other designs.
                    if (currentZG && designsShownFor(*currentZG)) {
                        BusyFlag busy(gettingLayouts);
                        fillDesignsGrid(*currentZG, candidates, -1);
                    }
                    return;
                }
                QList<QImage> pictures;
                QStringList layouts;
                for (const DesignCandidates::Candidate& c : candidates) {
                    pictures << c.thumbnail;
                    layouts << c.layout;
                }
                if (WQGridListboxDesigns()->ReplaceLayoutPictures(pictures, layouts))
                    possibleZeellayouts = pictures;
            });
}

void ccZeel::redrawDesignPictures()
{
    if (!currentZG)
        return;
    // A group whose count changed since the grid was filled has other
    // designs: they are built anew.
    if (!designsShownFor(*currentZG)) {
        getPossibleZeellayouts(false, -1, DesignsFill::MayFinishLater);
        return;
    }
    m_designsRedraw->ask();
}

void ccZeel::getPossibleZeellayouts(bool keepCandidateList, double wantedRatio, DesignsFill fill)
{
    BusyFlag busy(gettingLayouts);
    ++m_designsBuilt;
    // A drawing asked for the grid as it was is of no use.
    m_designsShown = {m_designsShown.stamp + 1, QString(), 0, {}, false};
    WQGridListbox* grid = WQGridListboxDesigns();
    if (!currentZG || !currentZG->baseLayer || !currentZG->t || itemCount(currentZG) < 2) {
        emptyDesignsGrid();
        return;
    }
    try {
        const ZeelGroupPtr group = currentZG;
        const qint64 n = itemCount(group);
        possibleZeellayouts.clear();
        if (!keepCandidateList) {
            try {
                ModuleImage::getImageLayouts(n);
            } catch (const OutOfBoundsException&) {
                // No candidate for this count: the list is left empty.
            }
            ModuleImage::offerGridsBeside(n, group->LayoutCode);
        }
        // What the grid showed was built for another group or count.
        if (ModuleImage::currentImageLayouts().isEmpty()) {
            emptyDesignsGrid();
            return;
        }
        const QStringList sequence = DesignCandidates::candidateSequence();
        const bool later = fill == DesignsFill::Later
                           || (fill == DesignsFill::MayFinishLater && n * qint64(sequence.size()) > kDesignItemsDrawnHere);
        if (later && !keepCandidateList && wantedRatio == -1) {
            // Filled once drawn, off the GUI thread; the candidate list
            // stands as a build leaves it.
            grid->DeleteAllRows();
            m_designsShown = {m_designsShown.stamp, group->UniqueId, n, sequence, true};
            ModuleImage::setCurrentImageLayout(group->LayoutCode);
            m_designsRedraw->ask();
            return;
        }
        const ZeelGroupPtr copy = DesignCandidates::renderCopy(*group);
        copy->t = DesignCandidates::thumbnailTemplate(*group->t, grid->maxThumbnail);
        fillDesignsGrid(*group, DesignCandidates::render(*copy), wantedRatio, copy.get());
    } catch (const NilObjectException&) {
        // A group that lost a part while its designs were built has none to
        // offer: what the grid showed before was another's, or half a fill.
        emptyDesignsGrid();
    }
}

bool ccZeel::designsShownFor(const ZeelGroup& group) const
{
    return group.UniqueId == m_designsShown.group && group.itemCount() == m_designsShown.items;
}

void ccZeel::emptyDesignsGrid()
{
    // A drawing asked for what it showed is of no use.
    m_designsShown = {m_designsShown.stamp + 1, QString(), 0, {}, false};
    possibleZeellayouts.clear();
    WQGridListbox* grid = WQGridListboxDesigns();
    grid->DeleteAllRows();
    grid->setScrollPosition(0);
}

void ccZeel::clearDesignsGrid()
{
    // Only a fill is dropped: pictures drawn again for the grid find no cell
    // to go to, and the group keeps what its grid was built for.
    if (m_designsShown.filling)
        m_designsShown = {m_designsShown.stamp + 1, m_designsShown.group, m_designsShown.items,
                          m_designsShown.layouts, false};
    WQGridListboxDesigns()->SetCurrentCells({});
}

void ccZeel::fillDesignsGrid(ZeelGroup& group, QList<DesignCandidates::Candidate> candidates, double wantedRatio,
                             ZeelGroup* copy)
{
    WQGridListbox* grid = WQGridListboxDesigns();
    const qint64 n = group.itemCount();
    if (group.persistMaxSpread)
        DesignCandidates::sortByRatio(candidates);
    // A group made for an area takes its design before the cells are filled:
    // where no candidate stands at its size the grids join them.
    qint64 index = -1;
    if (wantedRatio != -1 && !candidates.isEmpty()) {
        const FolvaneProject* album = openProject();
        index = DesignCandidates::designForArea(group, copy, candidates, wantedRatio, album ? album->Height() : 0);
    }

    QStringList layouts;
    possibleZeellayouts.clear();
    for (const DesignCandidates::Candidate& c : candidates) {
        possibleZeellayouts << c.thumbnail;
        layouts << c.layout;
    }
    grid->SetCurrentLayouts(possibleZeellayouts, layouts, n - 1);
    grid->DeselectAll();
    m_designsShown = {m_designsShown.stamp, group.UniqueId, n, layouts, false};

    if (wantedRatio == -1) {
        index = DesignCandidates::indexOfLayout(candidates, group.LayoutCode);
        grid->SelectCell(int(index), 0, false);
    } else if (index >= 0) {
        grid->SelectCell(int(index), 0, false);
        group.LayoutCode = candidates.at(index).layout;
    }
    grid->setScrollPosition(
        int(DesignCandidates::scrolledTo(grid->ScrollPosition(), index, grid->height(), grid->DefaultRowHeight())));
    ModuleImage::setCurrentImageLayout(group.LayoutCode);
}

bool ccZeel::designsComing() const
{
    return m_designsShown.filling && currentZG && currentZG->UniqueId == m_designsShown.group
           && !m_designsRedraw->idle();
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
    // A design is given only as the grid built it for this group with the
    // items it holds now; a grid left from another group, or from another
    // count of this one, is built again and the click gives nothing.
    if (m_designsShown.filling || !designsShownFor(*currentZG)
        || !m_designsShown.layouts.contains(cell->layoutString)) {
        getPossibleZeellayouts(false, -1, DesignsFill::MayFinishLater);
        return;
    }
    // The shapes its photos of unknown shape take are those of the group as
    // stored, worked out before the design changes, as its first drawing
    // would have: chosen before the group was ever drawn, the design gives
    // what it gives once drawn.
    currentZG->settleShapesAsStored();
    currentZG->LayoutCode = cell->layoutString;
    try {
        if (!GroupEditing::resizeToDesign(*currentZG, album->Width(), album->Height()))
            return;
    } catch (const NilObjectException&) {
        return;
    }
    // The choice records no undo state; its result is whole all the same
    // before the canvas draws it: fitted to its page or the spread where it
    // is kept so, centred where it asks to be.
    settleShownSpread();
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
