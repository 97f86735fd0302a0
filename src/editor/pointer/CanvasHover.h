#pragma once
// The pointer moving over the canvas with no button held: what lies under it
// (a text box and its resize strip, a group, its handles, an inner gap, an
// image, an image toolbar, an upscale warning icon) sets the cursor and the
// hover record that the hover redraw, the next press and the release read.
#include "editor/pointer/PointerHost.h"

#include <memory>

class SelectedMargin;

namespace CanvasHover {

// One move, x and y in canvas points. Ends with the hover redraw, which
// repaints only when the hover changed.
void CanvasPreview_MouseMove(PointerHost& host, int x, int y);

// clear false: the gap of the highest-index group that has one, every other
// group's gap cleared. clear true: every gap cleared, nothing returned.
std::shared_ptr<SelectedMargin> smRef(QList<ZeelGroupPtr>* groups, bool clear);

} // namespace CanvasHover
