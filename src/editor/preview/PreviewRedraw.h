#pragma once
// The editor canvas's three redraws:
//  - drawPreview: the full redraw after every change (ccZeel.DrawPreview):
//    the spread's design-time picture at the canvas size with, in this
//    order, the image warning marks, the crop overlay of a hovered cropped
//    image of the current group, the alignment guides of the last drag step,
//    the safe guides and the rulers; then the Mix-it-Up buttons and the
//    designs grid follow the selection, and the canvas repaints at once;
//  - drawPreviewMouseMove: the hover redraw on pointer moves;
//  - drawPreviewDragLayer: the marks of an image picked up to swap it.
// A missing object met while drawing ends a redraw quietly.
#include "editor/preview/PreviewHost.h"

#include <QSize>

namespace EditorPreview {

// The preview picture's box for a canvas of the given size in points:
// trunc((side - 25) x R) on each side.
QSize previewBox(const QSize& canvasPoints, double retina);

void drawPreview(PreviewHost& host, bool redrawGroups, qint64 groupIndex);
// Whether a whole redraw draws the safe guides, from the "safeGuidesOn"
// setting's text.
bool safeGuidesDrawn(const QString& safeGuidesOn);
// The full redraw's last step: the current group falls back to the selected
// group with the lowest index, and the Mix-it-Up buttons and the designs grid
// follow the selection.
void updateSelectionControls(PreviewHost& host);
void drawPreviewMouseMove(PreviewHost& host);
void drawPreviewDragLayer(PreviewHost& host);

} // namespace EditorPreview
