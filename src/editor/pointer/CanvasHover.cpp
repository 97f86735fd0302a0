#include "editor/pointer/CanvasHover.h"

#include "editor/pointer/CanvasCoordinates.h"
#include "editor/preview/CursorChoice.h"
#include "editor/preview/InnerMarginHit.h"
#include "model/SelectedMargin.h"

#include <optional>

namespace CanvasHover {

namespace {

// What one move has found so far.
struct Findings {
    std::optional<Qt::CursorShape> cursor;
    bool testGroups = true;
    bool groupHovered = false;
    bool gapHovered = false;
};

void textPass(PointerHost& host, qint64 X, qint64 Y, double scale, Findings& f)
{
    const auto& txt = host.texts();
    for (qint64 n = txt.size() - 1; n >= 0; --n) {
        const TextPicturePtr& t = txt[n];
        if (!t || !(scale > 0) || !t->withinMyBounds(X, Y, scale))
            continue;
        f.testGroups = false;
        f.cursor = t->withinMyResizer(X, Y, scale) && t->selected ? Qt::SizeHorCursor : Qt::OpenHandCursor;
    }
}

void leaveGroup(ZeelGroup& g)
{
    g.isWithinLayerTools = false;
    g.hover = false;
    if (!g.baseLayer)
        return;
    for (const LayerPtr& image : g.baseLayer->sublayers) {
        if (!image)
            continue;
        image->hover = false;
        if (!g.bleedSpreadClicked && !g.bleedPageClicked)
            image->lockCrop = true;
    }
}

void groupPass(PointerHost& host, qint64 X, qint64 Y, PointerHost::HoverRecord& hover, Findings& f)
{
    QList<ZeelGroupPtr>* groups = host.groups();
    if (!groups)
        return;
    for (qint64 i = 0; i < groups->size(); ++i) {
        const ZeelGroupPtr g = groups->at(i);
        if (!g)
            continue;
        if (!host.withinMyBounds(*g, X, Y)) {
            leaveGroup(*g);
            continue;
        }
        f.groupHovered = true;
        if (hover.currentHoveredZGUniqueId != g->UniqueId) {
            hover.changedHover = true;
            hover.currentHoveredLayer = -1;
            hover.currentHoveredZGUniqueId = g->UniqueId;
            host.dropCropView();
        } else {
            hover.changedHover = false;
        }
        f.cursor = EditorPreview::determineCursor(g->currentResizeAnchor);
        g->hover = true;
        if (!host.cropViewShown()) {
            EditorPreview::withinImageBorder(*g, int(X), int(Y));
            if (g->sm) {
                f.gapHovered = true;
                f.groupHovered = false;
                f.cursor = g->sm->AR() > 1.0 ? Qt::SizeVerCursor : Qt::SizeHorCursor;
                continue;
            }
        }
        if (!host.withinLayer(*g, X, Y)) {
            host.dropCropView();
            continue;
        }
        g->bleedSpreadClicked = false;
        g->bleedPageClicked = false;
        if (g->baseLayer) {
            for (qint64 j = 0; j < g->baseLayer->sublayers.size(); ++j) {
                const LayerPtr& image = g->baseLayer->sublayers[j];
                if (g->isWithinLayerTools)
                    f.cursor = Qt::ArrowCursor;
                if (!image || !image->hover)
                    continue;
                if (j != hover.currentHoveredLayer && !g->isWithinLayerTools) {
                    hover.changedHover = true;
                    hover.currentHoveredLayer = j;
                    if (image->lockCrop)
                        host.dropCropView();
                } else {
                    hover.changedHover = false;
                }
            }
        }
        g->sm.reset();
    }
}

} // namespace

std::shared_ptr<SelectedMargin> smRef(QList<ZeelGroupPtr>* groups, bool clear)
{
    if (!groups)
        return nullptr;
    std::shared_ptr<SelectedMargin> kept;
    for (qint64 i = groups->size() - 1; i >= 0; --i) {
        const ZeelGroupPtr& g = groups->at(i);
        if (!g)
            continue;
        if (clear) {
            g->sm.reset();
        } else if (g->sm) {
            if (!kept)
                kept = g->sm;
            else
                g->sm.reset();
        }
    }
    return kept;
}

void CanvasPreview_MouseMove(PointerHost& host, int x, int y)
{
    if (!host.hasSpread() || !host.canvasEnabled() || host.gettingLayouts() || host.outputRunning())
        return;
    const SpreadPlacement p = host.placement();
    const auto pos = CanvasCoordinates::toSpreadPixels(x, y, p.spreadRTLeft, p.spreadRTTop, host.retina());
    PointerHost::HoverRecord hover = host.hoverRecord();
    Findings f;
    textPass(host, pos.X, pos.Y, p.spreadRTScale, f);
    host.setPixelationWarningFlag(false);
    if (f.testGroups)
        groupPass(host, pos.X, pos.Y, hover, f);
    if (!host.pixelationWarningFlag())
        host.hidePixelationWarning();
    host.setCursor(f.cursor.value_or(Qt::ArrowCursor));
    if (!f.groupHovered) {
        host.dropCropView();
        if (!hover.currentHoveredZGUniqueId.isEmpty()) {
            hover.changedHover = true;
            hover.currentHoveredZGUniqueId.clear();
            hover.currentHoveredLayer = -1;
        } else {
            hover.changedHover = false;
        }
    }
    if (!f.gapHovered && smRef(host.groups(), false)) {
        smRef(host.groups(), true);
        hover.changedHover = true;
    }
    host.setHoverRecord(hover);
    host.DrawPreviewMouseMove();
}

} // namespace CanvasHover
