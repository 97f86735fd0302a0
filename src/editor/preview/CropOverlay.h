#pragma once
// The crop overlay of a hovered, cropped image of the editor's current group:
// the whole photograph in place around the frame under a two-thirds white
// veil, a white border around the crop window and the window itself left
// clear. It lives in a picture of its own, the preview picture's size.
#include <QImage>
#include <QRectF>
#include <QSize>

class Layer;
class ZeelGroup;

namespace EditorPreview {

// The frame of an image of the current group in picture pixels (the editor's
// GetCurrentLayerLeft / Top / Width / Height); all 0 without a current spread
// or group. The geometry is always the given group's.
QRectF currentLayerFrame(const ZeelGroup* currentZG, bool hasSpread, const Layer& layer);

// The overlay step. Without a current group, or when it is not hovered, the
// overlay is dropped. Otherwise the last hovered image of the group that
// shows cropped (Layer::needsOpaquenessDrawn) gets a new overlay; when none
// does, the overlay is dropped too, so no overlay of another image lingers.
// An image with a crop window of no width or height gets none. Throws
// NilObjectException when the overlay picture cannot be made.
void cropOverlayStep(const ZeelGroup* currentZG, bool hasSpread, const QSize& previewSize, QImage& cropLayerPicture);

// The overlay of one image: a new picture of previewSize. Null when the
// crop window has no width or height or nothing is loaded.
QImage buildCropOverlay(const Layer& layer, const QRectF& frame, const QSize& previewSize);

} // namespace EditorPreview
