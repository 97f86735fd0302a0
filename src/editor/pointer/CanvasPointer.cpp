#include "editor/pointer/CanvasPointer.h"

#include "app/Exceptions.h"
#include "editor/pointer/CanvasCoordinates.h"
#include "editor/pointer/CanvasHover.h"
#include "editor/pointer/CropGestures.h"
#include "editor/pointer/DragOut.h"
#include "editor/pointer/GroupMove.h"
#include "editor/pointer/PressAnchor.h"
#include "editor/pointer/SelectionBand.h"
#include "editor/pointer/TextBoxGestures.h"
#include "editor/resize/GroupStretch.h"
#include "editor/snapping/GroupSnap.h"

#include <cmath>

namespace {

// Clears a flag when the scope ends, on every way out.
struct FlagGuard {
    bool& flag;
    ~FlagGuard() { flag = false; }
};

} // namespace

ZeelGroupPtr CanvasPointer::groupAt(qint64 index)
{
    QList<ZeelGroupPtr>* groups = mhost.groups();
    if (!groups || index < 0 || index >= groups->size())
        return nullptr;
    return groups->at(index);
}

bool CanvasPointer::CanvasPreview_MouseDown(int x, int y, bool contextClick, bool shift, bool commandOrControl)
{
    if (!mhost.hasSpread() || mhost.gettingLayouts() || mhost.loadingProject() || mhost.outputRunning())
        return false;
    mstate.inMouseDown = true;
    FlagGuard guard{mstate.inMouseDown};
    const SpreadPlacement p = mhost.placement();
    const auto pos = CanvasCoordinates::toSpreadPixels(x, y, p.spreadRTLeft, p.spreadRTTop, mhost.retina());
    mstate.mouseDownX = pos.X;
    mstate.mouseDownY = pos.Y;
    if (contextClick)
        return false;
    if (mhost.currentDragLayer())
        return pressPickUp(pos.X, pos.Y);

    auto& txt = mhost.texts();
    const auto text = TextBoxGestures::press(txt, pos.X, pos.Y, p.spreadRTScale, shift);
    if (text.hit != TextBoxGestures::TextHit::None) {
        mhost.setCursor(Qt::ClosedHandCursor);
        if (text.hit == TextBoxGestures::TextHit::Body) {
            if (QList<ZeelGroupPtr>* groups = mhost.groups())
                for (const ZeelGroupPtr& g : *groups)
                    if (g) {
                        g->hover = false;
                        g->selected = false;
                    }
            mhost.clearCurrentZG();
        }
        return true;
    }
    if (pressGroups(pos.X, pos.Y, commandOrControl))
        return true;
    mstate.recordPosition(pos.X, pos.Y);
    RubberBand band;
    SelectionBand::start(band, pos.X, pos.Y, mhost.retina());
    msr = band;
    mhost.bandChanged(msr);
    return true;
}

bool CanvasPointer::pressPickUp(qint64 X, qint64 Y)
{
    DragLayer* pick = mhost.currentDragLayer();
    if (!pick->sourceZG)
        return true;
    const ZeelGroup& source = *pick->sourceZG;
    const qint64 index = pick->sourceLayerIndex;
    if (source.baseLayer && index >= 0 && index < source.baseLayer->sublayers.size()) {
        const LayerPtr& image = source.baseLayer->sublayers[index];
        const double ox = std::trunc(double(X) - source.runTimeLeft());
        const double oy = std::trunc(double(Y) - source.runTimeTop());
        if (image && !image->withinMyBoundsSimple(ox, oy)) {
            mhost.endPickUp();
            mstate.recordPosition(X, Y);
        }
    }
    return true;
}

bool CanvasPointer::dragPickUp(qint64 X, qint64 Y)
{
    DragLayer* pick = mhost.currentDragLayer();
    if (!pick || !pick->sourceZG || pick->sourceLayerIndex == -1)
        return false;
    const ZeelGroup& source = *pick->sourceZG;
    const qint64 index = pick->sourceLayerIndex;
    if (!source.baseLayer || index < 0 || index >= source.baseLayer->sublayers.size()
        || !source.baseLayer->sublayers[index]) {
        mhost.endPickUp();
        mhost.DrawPreview(true, -1);
        return true;
    }
    if (!mdragginLayer) {
        mdragginLayer = true;
        const Layer& image = *source.baseLayer->sublayers[index];
        // Placed by the group the image was picked from, as its overlay is.
        const double scale = source.runTimeScale();
        const SpreadPlacement p = mhost.placement();
        const auto drag = DragOut::rectFor(source.runTimeLeft() + image.left * scale,
                                           source.runTimeTop() + image.top * scale, image.Width * scale,
                                           image.Height * scale, mhost.retina(), p.spreadRTLeft, p.spreadRTTop);
        mstate.recordPosition(X, Y);
        mhost.startSystemDrag(drag.rect, drag.pictureSide, image.ImagePath, DragOut::kDragText);
        return true;
    }
    mstate.recordPosition(X, Y);
    return true;
}

void CanvasPointer::CanvasPreview_MouseExit()
{
    if (mhost.outputRunning())
        return;
    if (mhost.hasSpread() && mhost.clearDropZone())
        mhost.DrawPreview(true, -1);
    if (mhost.currentDragLayer()) {
        mhost.endPickUp();
        mhost.DrawPreview(true, -1);
    }
}

bool CanvasPointer::pressGroups(qint64 X, qint64 Y, bool commandOrControl)
{
    QList<ZeelGroupPtr>* groups = mhost.groups();
    if (!groups)
        return false;
    for (qint64 i = groups->size() - 1; i >= 0; --i) {
        const ZeelGroupPtr g = groups->at(i);
        if (!g)
            continue;
        if (!mhost.withinMyBounds(*g, X, Y)) {
            g->currentResizeAnchor.clear();
            continue;
        }
        const auto anchor = PressAnchor::forHandle(g->currentResizeAnchor, g->runTimeLeft(), g->runTimeTop(),
                                                   g->runTimeWidth(), g->runTimeHeight(),
                                                   {g->currentResizeAnchorX, g->currentResizeAnchorY});
        g->currentResizeAnchorX = anchor.x;
        g->currentResizeAnchorY = anchor.y;
        g->hasResizeAnchorX = anchor.fixedX;
        g->hasResizeAnchorY = anchor.fixedY;
        // A handle's snapshot is laid out as the group stood; a gap's after
        // the width has taken back the layout.
        if (!g->currentResizeAnchor.isEmpty()) {
            GroupStretch::setMouseDown(*g);
            g->setDrawMaxVert(false);
        } else if (g->sm) {
            g->setDrawMaxVert(false);
            GroupStretch::setMouseDown(*g);
        }
        mstate.recordPosition(X, Y);
        GroupMove::setDragOffsets(*g, X, Y);
        if (g->baseLayer) {
            for (const LayerPtr& image : g->baseLayer->sublayers) {
                if (!image)
                    continue;
                if (!image->hover) {
                    image->adjustingCropSlider = false;
                    continue;
                }
                image->adjustingCropSlider = mhost.withinLayerCropSlider(*g, X, Y, *image);
                if (image->adjustingCropSlider)
                    mstate.currentZGbeingSlidered = i;
                const QRectF shown = image->cropOnPicture();
                mstate.lastCropLeft = shown.left();
                mstate.lastCropTop = shown.top();
                break;
            }
        }
        mhost.setCursor(mstate.currentZGbeingSlidered != -1 ? Qt::ArrowCursor : Qt::ClosedHandCursor);
        const bool exclusive = mstate.currentZGbeingSlidered != -1 || g->sm || !g->currentResizeAnchor.isEmpty()
            || g->isWithinLayerTools || (!g->selected && !commandOrControl);
        if (exclusive)
            GroupMove::pressExclusive(*groups, *g);
        else
            GroupMove::carrySelection(*groups, *g, X, Y);
        return true;
    }
    return false;
}

QString CanvasPointer::getLayerDragAction()
{
    if (!mhost.hasSpread()) {
        mstate.currentTxtIndex = -1;
        return QString();
    }
    return TextBoxGestures::getLayerDragAction(mhost.texts(), mstate.currentTxtIndex);
}

void CanvasPointer::CanvasPreview_MouseDrag(int x, int y, bool shift)
{
    if (!mhost.hasSpread())
        return;
    const SpreadPlacement p = mhost.placement();
    const auto pos = CanvasCoordinates::toSpreadPixels(x, y, p.spreadRTLeft, p.spreadRTTop, mhost.retina());
    if (mstate.samePosition(pos.X, pos.Y) || mhost.gettingLayouts() || mhost.outputRunning())
        return;
    try {
        dispatchDrag(pos.X, pos.Y, shift);
    } catch (const NilObjectException&) {
        // A missing object ends the event silently; what it changed stays.
    }
}

void CanvasPointer::dispatchDrag(qint64 X, qint64 Y, bool shift)
{
    if (dragPickUp(X, Y))
        return;
    const qint64 dx = X - mstate.lastX;
    if (msr) {
        SelectionBand::grow(*msr, X, Y, mhost.retina());
        mhost.bandChanged(msr);
        mhost.DrawPreview(true, -1);
        return;
    }
    auto& txt = mhost.texts();
    const double scale = mhost.placement().spreadRTScale;
    const QString action = getLayerDragAction();
    const bool validText = mstate.currentTxtIndex > -1 && mstate.currentTxtIndex < txt.size();
    if (action == TextBoxGestures::kDragText && validText) {
        const qint64 tdx = X - mstate.mouseDownX;
        const qint64 tdy = Y - mstate.mouseDownY;
        const qint64 reference = TextBoxGestures::moveSelected(txt, tdx, tdy, scale);
        if (reference >= 0)
            mhost.AssessForAligmentToPageText(reference);
        mhost.DrawPreview(false, -1);
        mstate.mouseUpAddState = TextBoxGestures::moveLabel(mstate.mouseUpAddState, tdx, tdy);
        return;
    }
    if (action == TextBoxGestures::kResizeText && validText) {
        if (txt[mstate.currentTxtIndex])
            TextBoxGestures::resize(*txt[mstate.currentTxtIndex], X - mstate.mouseDownX, scale);
        mhost.DrawPreview(false, -1);
        mstate.mouseUpAddState = UndoLabels::kResizingText;
        return;
    }
    QList<ZeelGroupPtr>* groups = mhost.groups();
    if (!groups) {
        mhost.DrawPreview(true, -1);
        return;
    }
    // While a crop slider is dragged no other group's turn does anything.
    if (mstate.currentZGbeingSlidered != -1 && slideZoom(mstate.currentZGbeingSlidered, X, Y, dx))
        return;
    std::optional<Redraw> redraw;
    for (qint64 i = groups->size() - 1; i >= 0 && !redraw; --i)
        redraw = dragGroup(i, X, Y, shift);
    if (redraw) {
        mhost.DrawPreview(redraw->flag, redraw->groupIndex);
        return;
    }
    mstate.recordPosition(X, Y);
}

bool CanvasPointer::slideZoom(qint64 i, qint64 X, qint64 Y, qint64 dx)
{
    if (!groupAt(i))
        return false;
    mhost.setCurrentZeelGroup(i, false, true);
    // Taken afresh: making it current may have put another copy in its place.
    if (const ZeelGroupPtr g = groupAt(i); g && CropGestures::zoomPressedImages(*g, dx, mhost.retina())) {
        // The redraw makes the crop view again when the image still calls
        // for one.
        mhost.dropCropView();
        mhost.DrawPreview(true, -1);
    }
    mstate.recordPosition(X, Y);
    return true;
}

std::optional<CanvasPointer::Redraw> CanvasPointer::dragGroup(qint64 i, qint64 X, qint64 Y, bool shift)
{
    const ZeelGroupPtr g = groupAt(i);
    if (!g)
        return std::nullopt;
    if (!g->currentResizeAnchor.isEmpty() && mstate.currentZGbeingRepositioned == -1
        && mstate.currentZGbeingSlidered == -1
        && (mstate.currentZGbeingResizedFromCorner == -1 || mstate.currentZGbeingResizedFromCorner == i)) {
        g->shouldCenterAfterPositioning = false;
        g->shouldCenterToSpreadAfterPositioning = false;
        g->persistMaxSpread = false;
        g->persistMaxPage = false;
        mstate.currentZGbeingResizedFromCorner = i;
        mhost.resizeGroup(*g, X, Y, shift);
        snapResized(i, X, shift);
        mstate.recordPosition(X, Y);
        return Redraw{true, mstate.currentZGbeingResizedFromCorner};
    }
    if (mhost.cropViewShown() && mstate.currentZGbeingSlidered == -1) {
        const ZeelGroupPtr current = mhost.currentZG();
        if (!current || !current->baseLayer) {
            mstate.recordPosition(X, Y);
            return Redraw{true, -1};
        }
        LayerPtr hovered;
        for (const LayerPtr& image : current->baseLayer->sublayers)
            if (image && image->hover) {
                hovered = image;
                break;
            }
        if (!hovered)
            return std::nullopt;
        CropGestures::pan(*hovered, X, Y, current->runTimeLeft() + current->DragPointOffsetX,
                          current->runTimeTop() + current->DragPointOffsetY, mstate.lastCropLeft,
                          mstate.lastCropTop);
        const QList<ZeelGroupPtr>* groups = mhost.groups();
        mstate.recordPosition(X, Y);
        mstate.mouseUpAddState = UndoLabels::kAdjustCropView;
        return Redraw{true, groups ? groups->indexOf(current) : -1};
    }
    if (GroupMove::withinMyBoundsSimple(*g, X, Y) && mstate.currentZGbeingResizedFromCorner == -1
        && mstate.currentZGbeingSlidered == -1
        && (mstate.currentZGbeingRepositioned == -1 || mstate.currentZGbeingRepositioned == i)) {
        g->selected = true;
        if (g->sm) {
            mhost.dragMargin(*g, X, Y);
            mstate.recordPosition(X, Y);
            mstate.mouseUpAddState = UndoLabels::kDraggingMargin;
            return Redraw{true, i};
        }
        if (g->baseLayer && g->baseLayer->sublayers.size() >= 2)
            mhost.showSwapTip();
        return moveGroup(i, X, Y, shift);
    }
    if (mstate.currentZGbeingRepositioned == i)
        GroupMove::followWithoutSnap(*mhost.groups(), i, X, Y, mhost.placement().spreadRTScale);
    return std::nullopt;
}

CanvasPointer::Redraw CanvasPointer::moveGroup(qint64 i, qint64 X, qint64 Y, bool shift)
{
    QList<ZeelGroupPtr>& groups = *mhost.groups();
    mstate.currentZGbeingRepositioned = i;
    GroupMove::moveWithPointer(groups, i, X, Y, mhost.placement().spreadRTScale);
    ZeelGroup& dragged = *groups[i];
    const bool pageFlag = mhost.AssessForAligmentToPage(dragged);
    // The mark reads the canvas rectangles, which the snapping leaves alone.
    const bool marked = GroupMove::markDropTarget(groups, i, X, Y);
    std::vector<GroupSnap::GuideLine> guides;
    GroupSnap::SnapContext context = snapContext(true, shift, 0);
    context.snappedToPage = pageFlag;
    for (qint64 k = 0; k < groups.size(); ++k)
        if (k != i && groups[k])
            snapTo(dragged, *groups[k], context, guides);
    mstate.breakoutpoint = context.breakoutpoint;
    mhost.showGuides(guides);
    mstate.recordPosition(X, Y);
    return Redraw{marked, -1};
}

GroupSnap::SnapContext CanvasPointer::snapContext(bool moving, bool shift, qint64 pointerX) const
{
    GroupSnap::SnapContext context;
    context.moving = moving;
    context.shift = shift;
    context.pointerX = pointerX;
    context.scale = mhost.placement().spreadRTScale;
    context.breakoutpoint = mstate.breakoutpoint;
    return context;
}

void CanvasPointer::snapTo(ZeelGroup& dragged, const ZeelGroup& other, GroupSnap::SnapContext& context,
                           std::vector<GroupSnap::GuideLine>& guides)
{
    // Nothing snaps while the crop view shows.
    if (mhost.cropViewShown())
        return;
    if (const auto same = GroupSnap::AssessForAligment(dragged, other, context, guides))
        mstate.forceRedrawOnMouseUP = *same;
}

void CanvasPointer::snapResized(qint64 i, qint64 X, bool shift)
{
    QList<ZeelGroupPtr>* groups = mhost.groups();
    const ZeelGroupPtr resized = groupAt(i);
    if (!groups || !resized)
        return;
    std::vector<GroupSnap::GuideLine> guides;
    GroupSnap::SnapContext context = snapContext(false, shift, X);
    for (qint64 j = 0; j < groups->size(); ++j)
        if (j != i && groups->at(j))
            snapTo(*resized, *groups->at(j), context, guides);
    mstate.breakoutpoint = context.breakoutpoint;
    mhost.showGuides(guides);
}

void CanvasPointer::CanvasPreview_MouseUp(int x, int y, bool commandOrControl)
{
    mdragginLayer = false;
    if (!mhost.hasSpread() || mhost.gettingLayouts() || mhost.outputRunning())
        return;
    mstate.inMouseUp = true;
    mstate.breakoutpoint = -1;
    const SpreadPlacement p = mhost.placement();
    const auto pos = CanvasCoordinates::toSpreadPixels(x, y, p.spreadRTLeft, p.spreadRTTop, mhost.retina());
    if (msr) {
        mhost.SelectZGfromSR(*msr);
        msr.reset();
        mhost.bandChanged(msr);
        mhost.DrawPreview(true, -1);
        mstate.inMouseUp = false;
        return;
    }
    try {
        finishRelease(pos.X, pos.Y, commandOrControl);
    } catch (const OutOfBoundsException&) {
        // A group went missing during the gesture: the rest is skipped, and
        // the fields are reset below so the canvas stays usable.
    } catch (...) {
        mstate.resetAfterRelease();
        mstate.mouseUpAddState.clear();
        throw;
    }
    if (mstate.inMouseUp) {
        mstate.resetAfterRelease();
        mstate.mouseUpAddState.clear();
    }
}

void CanvasPointer::finishRelease(qint64 X, qint64 Y, bool commandOrControl)
{
    if (!mstate.mouseUpAddState.isEmpty()) {
        const QString label = mstate.mouseUpAddState;
        mstate.mouseUpAddState.clear();
        mhost.AddState(label);
        if (label.compare(UndoLabels::kDraggingMargin, Qt::CaseInsensitive) == 0) {
            mstate.inMouseUp = false;
            return;
        }
    }
    const qint64 moved = mstate.currentZGbeingRepositioned;
    if (moved != -1) {
        if (!groupAt(moved))
            throw OutOfBoundsException(QStringLiteral("The moved group is gone"));
        mhost.setCurrentZeelGroup(moved, false, false);
        mhost.mergeZGs();
        const ZeelGroupPtr current = mhost.currentZG();
        if (current && groupAt(moved) == current) {
            if (!current->persistMaxSpread && mhost.isMaxSpread(*current)) {
                mhost.RealActionMaxSpread(current);
                mstate.forceRedrawOnMouseUP = true;
            }
            if (!current->persistMaxSpread && !current->persistMaxPage && mhost.isMaxPage(*current)) {
                mhost.RealActionMaxPage(current);
                mstate.forceRedrawOnMouseUP = true;
            }
        }
        mhost.AddState(UndoLabels::kDraggingItem);
    } else if (mstate.currentZGbeingResizedFromCorner != -1) {
        if (!groupAt(mstate.currentZGbeingResizedFromCorner))
            throw OutOfBoundsException(QStringLiteral("The resized group is gone"));
        mhost.setCurrentZeelGroup(mstate.currentZGbeingResizedFromCorner, false, true);
        mhost.AddState(UndoLabels::kAdjustingSizeFromCorner);
    } else {
        auto& txt = mhost.texts();
        TextBoxGestures::releaseSnapshots(txt);
        if (TextBoxGestures::anySelected(txt)) {
            mhost.DrawPreview(true, -1);
            mstate.inMouseUp = false;
            return;
        }
        releaseClick(X, Y, commandOrControl);
    }
    commonEnd();
}

void CanvasPointer::releaseClick(qint64 X, qint64 Y, bool commandOrControl)
{
    QList<ZeelGroupPtr>* groups = mhost.groups();
    if (!groups)
        return;
    // The walk only reads the hits and ends the slider; the undo state and
    // the toolbar's buttons, which may lay the spread out, draw or ask, come
    // after it.
    ZeelGroupPtr hit;
    bool toolsHit = false;
    bool zoomed = false;
    QList<ZeelGroupPtr> withButtons;
    for (const ZeelGroupPtr& g : std::as_const(*groups)) {
        if (!g || !mhost.withinMyBounds(*g, X, Y))
            continue;
        hit = g;
        if (g->isWithinLayerTools)
            toolsHit = true;
        if (g->baseLayer)
            for (const LayerPtr& image : g->baseLayer->sublayers)
                if (image && image->adjustingCropSlider) {
                    zoomed = true;
                    image->adjustingCropSlider = false;
                }
        if (g->selected)
            withButtons.append(g);
    }
    // One slider drag is one step to take back.
    if (zoomed)
        mhost.AddState(UndoLabels::kAdjustingZoom);
    // Each of them may have changed the spread's groups: each group is
    // looked for in them as they now are.
    for (const ZeelGroupPtr& g : std::as_const(withButtons))
        if (QList<ZeelGroupPtr>* now = mhost.groups(); now && now->contains(g))
            mhost.handleLayerButtonEvents(g, mstate.mouseUpAddState);
    if (hit && !toolsHit)
        if (QList<ZeelGroupPtr>* now = mhost.groups())
            if (const qsizetype at = now->indexOf(hit); at >= 0)
                mhost.setCurrentZeelGroup(at, false, !commandOrControl);
}

void CanvasPointer::commonEnd()
{
    bool anySelected = false;
    if (QList<ZeelGroupPtr>* groups = mhost.groups())
        for (const ZeelGroupPtr& g : *groups)
            if (g) {
                g->dragHoverAddImage = false;
                anySelected = anySelected || g->selected;
            }
    if (!anySelected)
        mhost.rejigTools();
    const bool redraw = mstate.fullRedrawAtRelease();
    mstate.resetAfterRelease();
    mstate.inMouseUp = true; // still releasing until the end below
    mhost.setCursor(Qt::ArrowCursor);
    mhost.refreshSpreadSelector();
    mhost.DrawPreview(redraw, -1);
    mstate.forceRedrawOnMouseUP = false;
    if (!mstate.mouseUpAddState.isEmpty()) {
        const QString label = mstate.mouseUpAddState;
        mstate.mouseUpAddState.clear();
        mhost.AddState(label);
    }
    if (const ZeelGroupPtr current = mhost.currentZG()) {
        current->runtimeRight = -1.0;
        current->runtimeBottom = -1.0;
        current->currentResizeAnchor.clear();
    }
    mhost.DrawPreviewMouseMove();
    mstate.inMouseUp = false;
}

void CanvasPointer::CanvasPreview_MouseMove(int x, int y)
{
    CanvasHover::CanvasPreview_MouseMove(mhost, x, y);
}
