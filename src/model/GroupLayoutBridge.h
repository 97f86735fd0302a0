#pragma once
// Carries a group's layers and template into the layout engine's frame
// records and the results back. Internal to the group's layout.
#include "model/CollageLayout.h"
#include "model/Layer.h"

#include <vector>

class Template;

class GroupLayoutBridge {
public:
    // `layers` are the layers a step works on; `groupItems` the base layer's
    // sublayers (the list the height fitting walks). The pictures of `layers`
    // are read (loading them when needed) only when `readPictures` is set.
    // Throws NilObjectException for a null layer or template.
    GroupLayoutBridge(const LayerList& layers, const LayerList& groupItems, Template* templ,
                      bool readPictures);

    std::vector<CollageItem> items;
    std::vector<int> groupOrder;
    CollageStyle style;

    // Indices of `layers` in items.
    const std::vector<int>& layerIndices() const { return m_layerIndices; }
    LayerList layersAt(const std::vector<int>& indices) const;
    // Writes every frame back to its layer and the stroke width to the template.
    void writeBack();

private:
    int add(const LayerPtr& layer);

    LayerList m_all;
    std::vector<int> m_layerIndices;
    Template* m_template;
};
