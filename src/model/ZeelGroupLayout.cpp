// The group's layout: the engine run over its layers, the measuring of the
// result and the height bounds.
#include "model/ZeelGroup.h"

#include "app/Exceptions.h"
#include "model/CollageLayout.h"
#include "model/GroupLayoutBridge.h"
#include "model/LayoutCountText.h"
#include "model/LayoutStrings.h"
#include "model/LeadingNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

LayerList itemsOf(const LayerPtr& base)
{
    return base ? base->sublayers : LayerList();
}

} // namespace

double ZeelGroup::roundgospel(double x) const
{
    return shouldSetDimensions ? x : std::round(x);
}

std::optional<LayerList> ZeelGroup::OneToRuleThemAll(const LayerList& layers, const QString& layout)
{
    if (!t)
        throw NilObjectException(QStringLiteral("layout of a group without a template"));
    if (layers.isEmpty()) {
        t->strokeWidth = 0;
        return layers;
    }
    const Layer::FrameReadsOnce lookOnce;
    GroupLayoutBridge bridge(layers, itemsOf(baseLayer), t.get(), true);
    CollageLayout engine(bridge.items, bridge.groupOrder, bridge.style, drawMaxVert(), shouldSetDimensions);
    const auto result = engine.run(bridge.layerIndices(), layout);
    bridge.writeBack();
    m_lastLayoutFramedEvery = result && engine.framedEvery(bridge.layerIndices())
                              && engine.framedEvery(bridge.groupOrder);
    if (!result)
        return std::nullopt;
    return bridge.layersAt(*result);
}

LayerList ZeelGroup::positionNimagesInARow(const LayerList& layers, Template* templ)
{
    GroupLayoutBridge bridge(layers, {}, templ, true);
    CollageLayout engine(bridge.items, bridge.groupOrder, bridge.style, drawMaxVert(), shouldSetDimensions);
    const auto placed = engine.positionNimagesInARow(bridge.layerIndices());
    bridge.writeBack();
    return bridge.layersAt(placed);
}

LayerPtr ZeelGroup::maximiseOneLayer(const LayerPtr& layer, Template* templ, bool realFrame)
{
    if (!layer || !templ)
        return nullptr;
    GroupLayoutBridge bridge({layer}, {}, templ, true);
    CollageLayout engine(bridge.items, bridge.groupOrder, bridge.style, drawMaxVert(), shouldSetDimensions);
    if (!engine.maximiseOneLayer(0, realFrame))
        return nullptr;
    bridge.writeBack();
    return layer;
}

std::vector<double> ZeelGroup::getColumnWidths(const LayerList& layers, Template* templ,
                                               const QStringList& counts)
{
    GroupLayoutBridge bridge(layers, {}, templ, false);
    CollageLayout engine(bridge.items, bridge.groupOrder, bridge.style, drawMaxVert(), shouldSetDimensions);
    return engine.getColumnWidths(bridge.layerIndices(), counts);
}

std::vector<double> ZeelGroup::adjustColumnWidths(const std::vector<double>& widths, double total) const
{
    std::vector<CollageItem> none;
    CollageStyle style;
    CollageLayout engine(none, {}, style, drawMaxVert(), shouldSetDimensions);
    return engine.adjustColumnWidths(widths, total);
}

void ZeelGroup::adjustLayerHeights(bool rows, const QStringList& counts)
{
    if (!t)
        throw NilObjectException(QStringLiteral("height fitting without a template"));
    const LayerList items = itemsOf(baseLayer);
    GroupLayoutBridge bridge(items, items, t.get(), false);
    CollageLayout engine(bridge.items, bridge.groupOrder, bridge.style, drawMaxVert(), shouldSetDimensions);
    try {
        engine.adjustLayerHeights(rows, counts);
    } catch (...) {
        bridge.writeBack(); // what was changed before the failure stays
        throw;
    }
    bridge.writeBack();
}

void ZeelGroup::adjustLayerWidths(bool adjust, const LayerList& layers, double total)
{
    if (!t)
        throw NilObjectException(QStringLiteral("width fitting without a template"));
    GroupLayoutBridge bridge(layers, {}, t.get(), false);
    CollageLayout engine(bridge.items, bridge.groupOrder, bridge.style, drawMaxVert(), shouldSetDimensions);
    engine.adjustLayerWidths(adjust, bridge.layerIndices(), total);
    bridge.writeBack();
}

LayerPtr ZeelGroup::getOutputSizes(bool reloadTemplate)
{
    if (!baseLayer || baseLayer->sublayers.isEmpty() || !t)
        return nullptr;
    const Layer::FrameReadsOnce lookOnce;
    if (reloadTemplate)
        loadFullsizeTemplate();
    if (drawMaxVert())
        t->maxWidth = height();

    // The designs grid reads the string of the group laid out last; the run
    // itself is handed the group's own string.
    ModuleImage::noteLayoutInEditor(LayoutCode);
    const LayerList before = baseLayer->sublayers;
    // When the run fails the group keeps its items as they were.
    if (const auto laidOut = OneToRuleThemAll(before, LayoutCode))
        baseLayer->sublayers = GroupLayoutBridge::keepingUnplaced(*laidOut, before);
    t->height = 0;

    baseLayer->Height = baseLayer->getTotalHeight(t.get());
    baseLayer->Width = baseLayer->getTotalWidth(t.get());
    if (baseLayer->Width == 0)
        baseLayer->Width = 1;
    if (baseLayer->Height == 0)
        baseLayer->Height = 1;
    if (shouldSetDimensions) {
        setWidth(baseLayer->Width);
        setHeight(baseLayer->Height);
    }
    return baseLayer;
}

void ZeelGroup::SetWidthAndCheckZGHeightBounds(double minimum, double maximum)
{
    const Layer::FrameReadsOnce lookOnce;
    shouldSetDimensions = true;
    struct ClearFreeSize {
        bool& flag;
        ~ClearFreeSize() { flag = false; }
    } clearAtEnd{shouldSetDimensions};

    getOutputSizes(true);
    const double laidOutHeight = height();
    if (minimum > laidOutHeight || laidOutHeight > maximum) {
        setHeight(laidOutHeight > maximum ? maximum : minimum);
        setDrawMaxVert(true);
        getOutputSizes(false);
    }
}

namespace {

// The line (column or row) of the layout string that holds image number k
// of `items` (-1 when the image is not in the list); -1 when no part
// reaches it. Each part counts as many images as the group can hold.
int lineOf(const QStringList& parts, qsizetype k, qsizetype items)
{
    qint64 running = 0;
    for (int i = 0; i < parts.size(); ++i) {
        running += LayoutCountText::count(parts.at(i), items);
        if (running >= k + 1)
            return i;
    }
    return -1;
}

// The margins between the images of the line a part describes; a line
// never holds more images than the group (nor fewer than the one asked
// about, when the group holds none).
double marginsWithin(const QString& part, qsizetype items, double margin)
{
    return margin * (std::min(leadingNumber(part), double(std::max<qsizetype>(items, 1))) - 1);
}

bool secondPartIsZero(const QStringList& parts)
{
    return parts.size() >= 2 && leadingNumber(parts.at(1)) == 0;
}

} // namespace

double ZeelGroup::getAdjustedTotalHeight(const LayerPtr& base, const LayerPtr& image) const
{
    if (!base || LayoutCode.isEmpty())
        return 0;
    if (!t)
        throw NilObjectException(QStringLiteral("image area of a group without a template"));
    const double frame = t->tabHeight + 2 * t->strokeWidth + 2 * t->borderWidth;
    const double total = base->getTotalHeight(t.get());
    const double margin = t->marginWidth();
    if (LayoutCode.contains(u'/')) {
        const QStringList parts = LayoutCode.split(u'/');
        const double rest = total - frame;
        if (secondPartIsZero(parts))
            return rest;
        return rest - margin * double(parts.size() - 1);
    }
    if (!LayoutCode.contains(u'|'))
        return 0;
    const QStringList parts = LayoutCode.split(u'|');
    const double rest = total - frame;
    if (secondPartIsZero(parts))
        return rest;
    const int line = lineOf(parts, base->sublayers.indexOf(image), base->sublayers.size());
    if (line < 0)
        return rest;
    return rest - marginsWithin(parts.at(line), base->sublayers.size(), margin);
}

double ZeelGroup::getAdjustedTotalWidth(const LayerPtr& base, const LayerPtr& image) const
{
    if (!base || base->sublayers.isEmpty() || LayoutCode.isEmpty())
        return 0;
    if (!t)
        throw NilObjectException(QStringLiteral("image area of a group without a template"));
    const double frame = 2 * t->strokeWidth + 2 * t->borderWidth;
    const double total = base->getTotalWidth(t.get());
    const double margin = t->marginWidth();
    if (LayoutCode.contains(u'/')) {
        const QStringList parts = LayoutCode.split(u'/');
        const double rest = total - frame;
        if (secondPartIsZero(parts))
            return rest;
        const int line = lineOf(parts, base->sublayers.indexOf(image), base->sublayers.size());
        if (line < 0)
            return rest;
        return rest - marginsWithin(parts.at(line), base->sublayers.size(), margin);
    }
    if (!LayoutCode.contains(u'|'))
        return 0;
    const QStringList parts = LayoutCode.split(u'|');
    const double rest = total - frame;
    if (secondPartIsZero(parts))
        return rest;
    return rest - margin * double(parts.size() - 1);
}
