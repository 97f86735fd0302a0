#include "editor/preview/LayerToolbar.h"

#include "editor/preview/PreviewBasics.h"
#include "model/Layer.h"
#include "model/ZeelGroup.h"

namespace EditorPreview {

namespace {

struct Box {
    double left, top, right, bottom; // canvas points
};

// The pointer (picture pixels) against a box held in canvas points, all four
// bounds inclusive, the box scaled by R without rounding.
bool hits(const Box& box, int x, int y, double retina)
{
    return box.left * retina <= x && x <= box.right * retina && box.top * retina <= y && y <= box.bottom * retina;
}

} // namespace

bool isShownCropped(const Layer& layer)
{
    const QImage picture = layer.origPicture();
    if (picture.isNull())
        return false;
    const QRectF crop = layer.cropIn(QSizeF(picture.size())).value_or(QRectF(QPointF(), QSizeF(picture.size())));
    return picture.width() > crop.width() || picture.height() > crop.height();
}

void storeToolbarBox(Layer& layer, const ZeelGroup& group, double retina)
{
    if (layer.isTextLayer())
        return;
    const int m = cut(5 * retina);
    const int width = cut(layer.Width - 2 * m);
    const int height = cut(16 * retina);
    const int left = cut(layer.left + group.runTimeLeft() + layer.Width / 2 - width / 2.0);
    const int top = cut(layer.top + group.runTimeTop() + m);
    layer.toolsTop = cut(top / retina);
    layer.toolsLeft = cut(left / retina);
    layer.toolsWidth = cut(width / retina);
    layer.toolsHeight = cut(height / retina);
}

bool withinLayerToolBar(ZeelGroup& group, const Layer& layer, int x, int y, double retina)
{
    if (!group.selected || !layer.hover)
        return false;
    const double l = layer.toolsLeft, t = layer.toolsTop;
    if (!hits({l, t, l + layer.toolsWidth, t + layer.toolsHeight}, x, y, retina))
        return false;
    group.isWithinLayerTools = true;
    return true;
}

bool withinLayerButtonDelete(int x, int y, const Layer& layer, double retina, const ToolbarIcons& icons)
{
    if (layer.isTextLayer() || layer.toolsWidth < 115 || !icons.del || !icons.optionsDelete)
        return false;
    const double left = layer.toolsLeft + cut(2.5 * retina);
    const double t = layer.toolsTop;
    return hits({left, t, left + icons.optionsDelete->width(), t + layer.toolsHeight}, x, y, retina);
}

bool withinLayerButtonCrop(int x, int y, const Layer& layer, double retina, const ToolbarIcons& icons)
{
    if (layer.isTextLayer() || layer.toolsWidth < 80 || !icons.optionsCrop)
        return false;
    const double right = layer.toolsLeft + layer.toolsWidth - 5;
    const double t = layer.toolsTop;
    return hits({right - icons.optionsCrop->width(), t, right, t + icons.optionsCrop->height()}, x, y, retina);
}

bool withinLayerButtonLockCrop(int x, int y, const Layer& layer, double retina, const ToolbarIcons& icons)
{
    if (layer.isTextLayer() || layer.toolsWidth < 70 || !isShownCropped(layer) || !icons.lock || !icons.itLock)
        return false;
    // Right of the slider's track: half the track (20) plus 5.
    const double left = layer.toolsLeft + layer.toolsWidth / 2.0 + 25;
    const double t = layer.toolsTop;
    return hits({left, t, left + icons.itLock->width() / retina, t + icons.lock->height()}, x, y, retina);
}

bool withinLayerButtonMore(int x, int y, const Layer& layer, double retina, const ToolbarIcons& icons)
{
    if (layer.isTextLayer() || layer.toolsWidth > 70 || !icons.lock || !icons.out || !icons.optionsMore)
        return false;
    const double left = layer.toolsLeft + (layer.toolsWidth - icons.optionsMore->width()) / 2.0;
    const double t = layer.toolsTop;
    return hits({left, t, left + icons.out->width() / retina, t + layer.toolsHeight}, x, y, retina);
}

bool withinLayerButtonOut(int, int, const Layer&) { return false; }

bool withinLayerCropSlider(const ZeelGroup& group, int x, int y, const Layer& layer, double retina)
{
    if (layer.isTextLayer() || layer.toolsWidth < 70 || !group.selected)
        return false;
    const double left = layer.toolsLeft + (layer.toolsWidth - 40) / 2.0;
    const double t = layer.toolsTop;
    return hits({left, t, left + 40, t + layer.toolsHeight}, x, y, retina);
}

} // namespace EditorPreview
