#include "model/GroupLayoutBridge.h"

#include "app/Exceptions.h"
#include "app/GuiGiveWay.h"
#include "model/PictureOps.h"
#include "model/Template.h"

#include <QSet>
#include <cmath>
#include <utility>

namespace {
thread_local bool tLoadingNone = false;
} // namespace

GroupLayoutBridge::LoadingNone::LoadingNone() : m_before(std::exchange(tLoadingNone, true)) {}

GroupLayoutBridge::LoadingNone::~LoadingNone()
{
    tLoadingNone = m_before;
}

void GroupLayoutBridge::takeCropShapeAsPicture(CollageItem& item)
{
    item.hasPicture = item.cropWidth > 0 && item.cropHeight > 0 && std::isfinite(item.cropWidth)
                      && std::isfinite(item.cropHeight);
    if (!item.hasPicture) {
        item.pictureWidth = item.pictureHeight = 0;
        return;
    }
    // The layout reads only the shape's ratio. Whole pixels drop the last
    // bits a crop held as fractions of its photo carries, so a design lays
    // out to the same numbers at every reading; but where they are of
    // another shape than the crop (a small photo zoomed, a crop drawn to a
    // fraction of a pixel), the crop's own sides stand: its frame keeps the
    // crop's shape, and a zoom, which keeps that shape, moves no other frame.
    const double w = std::round(item.cropWidth);
    const double h = std::round(item.cropHeight);
    const bool sameShape = w > 0 && h > 0
                           && std::abs(w * item.cropHeight - h * item.cropWidth) <= 1e-9 * w * item.cropHeight;
    item.pictureWidth = sameShape ? w : item.cropWidth;
    item.pictureHeight = sameShape ? h : item.cropHeight;
}

GroupLayoutBridge::GroupLayoutBridge(const LayerList& layers, const LayerList& groupItems,
                                     Template* templ, bool readPictures)
    : m_template(templ)
{
    if (!templ)
        throw NilObjectException(QStringLiteral("layout without a template"));
    style.borderWidth = templ->borderWidth;
    style.strokeWidth = templ->strokeWidth;
    style.margin = templ->storedMarginWidth();
    style.maxWidth = templ->maxWidth;
    style.tabHeight = templ->tabHeight;
    style.height = templ->height;

    for (const LayerPtr& layer : layers) {
        GuiGiveWay::now();
        const int index = add(layer);
        m_layerIndices.push_back(index);
        if (readPictures) {
            CollageItem& item = items[std::size_t(index)];
            // A photo known to be missing has no picture to measure: its
            // missing-file picture is not made just to be set aside below.
            if (!layer->photoMissing()) {
                const QImage picture = tLoadingNone ? layer->origPicture() : layer->p();
                item.hasPicture = !picture.isNull();
                item.pictureWidth = picture.width();
                item.pictureHeight = picture.height();
                // A colour box's picture is drawn at the size its file
                // gives: loading none, it is known all the same, so a
                // group never drawn lays out as one drawn (its crop then
                // gives its shape, below).
                if (tLoadingNone && picture.isNull() && layer->isColorLayer()) {
                    const QSize drawn = PictureOps::colourPictureSize(layer->colorpic.get());
                    item.hasPicture = !drawn.isEmpty();
                    item.pictureWidth = drawn.width();
                    item.pictureHeight = drawn.height();
                }
            }
            // Reading the picture may have loaded it, which moves a crop
            // from the basis into the picture's pixels, or refitted it.
            const QSizeF shape = layer->cropShape();
            item.cropWidth = shape.width();
            item.cropHeight = shape.height();
            // The photo's own shape, whichever of its pictures is held (or
            // none, as the file is read); a colour box's the shape of its
            // crop too, not of its whole box: every item lays out as its
            // cropped picture stands.
            // No picture stands for a missing photo (or it found the photo
            // missing), nor another picture than the one its design was made
            // with: its cell has the shape the design gives it, as with the
            // photo. A photo laid out at the shape its group as stored gives
            // it takes that shape exactly, whether or not it was yet found
            // missing.
            const bool asStored = layer->photoMissing() || layer->takesShapeAsStored()
                                  || layer->anotherPictureOfUnknownShape() || layer->anotherPictureThanRecorded();
            if ((item.hasPicture || tLoadingNone) && !asStored && (!layer->isColorLayer() || layer->cropHasArea()))
                takeCropShapeAsPicture(item);
            if (asStored) {
                item.hasPicture = true;
                item.pictureWidth = shape.width();
                item.pictureHeight = shape.height();
                item.shapeUnknown = layer->shapeUnknown();
            }
        }
    }
    for (const LayerPtr& layer : groupItems)
        groupOrder.push_back(add(layer));
}

int GroupLayoutBridge::add(const LayerPtr& layer)
{
    if (!layer)
        throw NilObjectException(QStringLiteral("layout over a missing layer"));
    const auto known = m_indexOf.constFind(layer.get());
    if (known != m_indexOf.constEnd())
        return *known;
    m_indexOf.insert(layer.get(), int(m_all.size()));
    m_all.append(layer);
    CollageItem item;
    item.left = layer->left;
    item.top = layer->top;
    item.width = layer->Width;
    item.height = layer->Height;
    // The crop's shape on the upright photo: a layer without a picture holds
    // its crop on the basis, whose shape is the stored frame's.
    const QSizeF shape = layer->cropShape();
    item.cropWidth = shape.width();
    item.cropHeight = shape.height();
    item.shapeUnknown = layer->shapeUnknown();
    items.push_back(item);
    return int(items.size()) - 1;
}

LayerList GroupLayoutBridge::layersAt(const std::vector<int>& indices) const
{
    LayerList result;
    result.reserve(qsizetype(indices.size()));
    for (int index : indices)
        result.append(m_all.at(index));
    return result;
}

void GroupLayoutBridge::writeBack()
{
    for (qsizetype i = 0; i < m_all.size(); ++i) {
        const CollageItem& item = items[std::size_t(i)];
        Layer& layer = *m_all.at(i);
        layer.left = item.left;
        layer.top = item.top;
        layer.Width = item.width;
        layer.Height = item.height;
    }
    m_template->strokeWidth = style.strokeWidth;
}

LayerList GroupLayoutBridge::keepingUnplaced(const LayerList& placed, const LayerList& before)
{
    QSet<const Layer*> seen;
    seen.reserve(placed.size());
    for (const LayerPtr& item : placed)
        seen.insert(item.get());
    LayerList result = placed;
    for (const LayerPtr& item : before)
        if (!seen.contains(item.get()))
            result.append(item);
    return result;
}
