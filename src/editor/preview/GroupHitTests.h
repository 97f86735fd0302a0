#pragma once
// What of an image group lies under one pointer position (picture pixels):
// the group itself and its eight resize handles, and the image under the
// pointer with the toolbar button it is on. The findings are left on the
// group and its images (currentResizeAnchor, isWithinLayerTools, Layer::hover
// and the five button flags), which the canvas handlers read.
#include "editor/preview/ToolbarIcons.h"

#include <QSize>
#include <QString>
#include <functional>

class Layer;
class ZeelGroup;

namespace EditorPreview {

// What the image test needs besides the group: the display scale, the
// toolbar's picture sizes, the warning icon's size and the pop-up.
struct HitContext {
    double retina = 1;
    ToolbarIcons icons;
    std::optional<QSize> warningIcon; // "bluewarning"
    // Shows the pixelation warning (message, image); may be empty.
    std::function<void(const QString&, Layer&)> showPixelationWarning;

    // The application's pictures at scale factor R.
    static HitContext fromResources(double retina);
};

// A group whose only item is a text item: it is never resized from a handle.
bool isTextGroup(const ZeelGroup& group);

// On the group, on one of its handles or on one of its images' toolbars.
// Leaves the handle's name in currentResizeAnchor (see the rules in the
// implementation) and clears isWithinLayerTools when no toolbar is hit.
bool withinMyBounds(ZeelGroup& group, int x, int y, const HitContext& context);

// Inside the group's rectangle, edges included; no side effects.
bool withinMyBoundsSimple(const ZeelGroup& group, qint64 x, qint64 y);

// Inside one of the group's image frames or on an image's toolbar. Marks the
// images' hover and button flags; opens the pixelation warning when the
// pointer rests on the warning icon of an upscaled image.
bool withinLayer(ZeelGroup& group, int x, int y, const HitContext& context);

// The warning pop-up's text for an enlargement in per cent.
QString pixelationMessage(qint64 percent);

} // namespace EditorPreview
