#pragma once
// The per-image toolbar of a hovered image in a selected group: its box and
// the hit tests of the bar, its buttons and its zoom slider. The box is
// stored on the image (Layer::toolsLeft … toolsHeight, canvas points from
// the spread picture's top-left corner) by the drawing; every test reads the
// box the last drawing left. Pointer positions are picture pixels.
#include "editor/preview/ToolbarIcons.h"

class Layer;
class ZeelGroup;

namespace EditorPreview {

// Computes the toolbar box of `layer` in `group` and stores it on the layer
// (nothing for a text item).
void storeToolbarBox(Layer& layer, const ZeelGroup& group, double retina);

// True when the group is selected, the image hovered and the pointer on its
// bar; then the group's isWithinLayerTools is set (never cleared here).
bool withinLayerToolBar(ZeelGroup& group, const Layer& layer, int x, int y, double retina);

bool withinLayerButtonDelete(int x, int y, const Layer& layer, double retina, const ToolbarIcons& icons);
bool withinLayerButtonCrop(int x, int y, const Layer& layer, double retina, const ToolbarIcons& icons);
bool withinLayerButtonLockCrop(int x, int y, const Layer& layer, double retina, const ToolbarIcons& icons);
bool withinLayerButtonMore(int x, int y, const Layer& layer, double retina, const ToolbarIcons& icons);
// A toolbar press never breaks an image out of its group: always false.
bool withinLayerButtonOut(int x, int y, const Layer& layer);
bool withinLayerCropSlider(const ZeelGroup& group, int x, int y, const Layer& layer, double retina);

// The image shows cropped: a picture is loaded and the crop is narrower or
// lower than it.
bool isShownCropped(const Layer& layer);

} // namespace EditorPreview
