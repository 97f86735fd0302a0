#pragma once
// Carries a group's layers and template into the layout engine's frame
// records and the results back. Internal to the group's layout.
#include "model/CollageLayout.h"
#include "model/Layer.h"

#include <QHash>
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

    // An item of usable crop shape is laid out at that shape (the crop on
    // the upright photo, in whole pixels where they keep its shape), never
    // at the pixel size of whatever picture of the photo is held: a
    // thumbnail, a reduced and a full decode give one layout. Without a
    // usable shape it has no picture.
    static void takeCropShapeAsPicture(CollageItem& item);

    // While one lives on a thread, a layout there that reads pictures takes
    // what the layers hold and loads none: a layout worked out as a file is
    // read decodes nothing.
    class LoadingNone {
    public:
        LoadingNone();
        ~LoadingNone();
        LoadingNone(const LoadingNone&) = delete;
        LoadingNone& operator=(const LoadingNone&) = delete;

    private:
        bool m_before;
    };

    // The layers a layout run gave back, followed by the items it did not
    // place (images beyond the counts of a row string), so no item leaves
    // the group.
    static LayerList keepingUnplaced(const LayerList& placed, const LayerList& before);

private:
    int add(const LayerPtr& layer);

    LayerList m_all;
    // Where each layer of m_all stands in it: a group of many items is
    // bridged in time linear in its items.
    QHash<const Layer*, int> m_indexOf;
    std::vector<int> m_layerIndices;
    Template* m_template;
};
