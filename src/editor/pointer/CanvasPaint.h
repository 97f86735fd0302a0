#pragma once
// The canvas paint: background, the prepared spread picture fitted and
// centred, then over it the crop view, the pick-up overlay, the rubber band
// and the highlight of the hovered inner gap. The image toolbars are drawn by
// the preview on top of this.
#include "editor/pointer/CanvasPlacement.h"
#include "editor/pointer/PointerHost.h"

#include "model/ZeelGroup.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <optional>

namespace CanvasPaint {

struct Layers {
    QImage preview;  // currentPreviewPicture
    QImage cropView; // cropLayerPicture
    QImage pickUp;   // dragLayerPicture
    std::optional<RubberBand> band;
    std::optional<QRectF> gap; // the hovered inner gap, spread pixels
};

// Paints the canvas of the given size; answers the placement of the spread
// picture (to be stored as spreadRTLeft, spreadRTTop), or nothing when there
// is no picture and only the background was painted.
std::optional<CanvasPlacement::Placement> paint(QPainter& g, QSize canvas, const Layers& layers, double retina);

// What lies over the band: the hovered gap's highlight (spread pixels) and
// the toolbar of every hovered image of a selected group, at the spread
// picture's place (spreadLeft, spreadTop, canvas points).
void paintGapAndToolbars(QPainter& g, double spreadLeft, double spreadTop, const std::optional<QRectF>& gap,
                         const QList<ZeelGroupPtr>& groups, double retina);

} // namespace CanvasPaint
