#pragma once
// Re-framing one image inside its frame on the canvas: the zoom slider sets
// the size of the crop, the pan moves the crop over the picture. Both start
// from the crop as shown, worked in the pixels of the loaded picture, and
// write the crop of record; they keep its aspect.
#include "model/Layer.h"
#include "model/ZeelGroup.h"

namespace CropGestures {

// One slider step: dx spread pixels of horizontal travel since the previous
// step; 40 points of travel are worth 100 zoom units. Moving right zooms in.
// Also unlocks the image's crop so its crop view can show.
void zoomStep(Layer& image, qint64 dx, double retina);

// One slider step over the group: zoomStep on each of its images whose
// slider was pressed, nothing while the group is not hovered. Only values
// change; true when an image was stepped, and the caller then drops the crop
// view and redraws once.
bool zoomPressedImages(ZeelGroup& group, qint64 dx, double retina);

// One pan step, absolute from the press: the pointer X, Y against the press
// point (anchorX, anchorY), all spread pixels, moves the crop from its press
// origin (lastCropLeft, lastCropTop: cropOnPicture() then) against the
// pointer, scaled by the frame's album size over the crop
// size, and kept inside the loaded picture (right and bottom first, then 0).
// False, with nothing changed, when the image has no loaded picture or no
// crop to scale by.
bool pan(Layer& image, qint64 X, qint64 Y, double anchorX, double anchorY, double lastCropLeft,
         double lastCropTop);

} // namespace CropGestures
