#pragma once
// The cut of an image item's picture for a print, which draws it once.
class Layer;

namespace PrintCrop {
// The item's cropped picture becomes the crop's part of its loaded picture
// itself, no copy (a view that keeps the picture's pixels), when the crop
// lies wholly on an opaque or premultiplied picture with sides of at least a
// pixel; otherwise it is cut as Layer::p() cuts it. Then the layer lets go of
// its loaded picture as Layer::freeMPmemory does.
void cutForPrint(Layer& item);
} // namespace PrintCrop
