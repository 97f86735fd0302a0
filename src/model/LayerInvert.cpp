#include "model/LayerInvert.h"

#include <utility>

namespace ModuleImage {

LayerList& Invert(LayerList& layers)
{
    for (const LayerPtr& layer : layers) {
        std::swap(layer->Width, layer->Height);
        std::swap(layer->left, layer->top);
    }
    return layers;
}

} // namespace ModuleImage
