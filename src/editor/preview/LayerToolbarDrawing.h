#pragma once
// Drawing of the per-image toolbar on the canvas (canvas points): the bar,
// its delete / crop / more icons by the bar's width, and the crop zoom slider
// with the lock icon of a cropped image.
#include <QImage>

class QPainter;
class Layer;
class ZeelGroup;

namespace EditorPreview {

// The toolbar's pictures; a null picture is skipped.
struct ToolbarPictures {
    QImage optionsDelete, optionsCrop, optionsMore, itLock, itUnlock;
    static const ToolbarPictures& fromResources();
};

// Stores the layer's toolbar box (see LayerToolbar.h) and draws the bar at
// the spread picture's place (spreadLeft, spreadTop, canvas points). Does
// nothing for a missing argument or a text item.
void drawLayerToolbarNew(Layer* layer, QPainter* g, ZeelGroup* group, double spreadLeft, double spreadTop,
                         double retina, const ToolbarPictures& pictures = ToolbarPictures::fromResources());

// The zoom slider of the layer, centred in the rectangle x, y, w, h.
void drawSliderCrop(QPainter* g, const Layer& layer, int x, int y, int w, int h,
                    const ToolbarPictures& pictures = ToolbarPictures::fromResources());

} // namespace EditorPreview
