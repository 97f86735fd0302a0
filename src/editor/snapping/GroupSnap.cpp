#include "editor/snapping/GroupSnap.h"

#include <algorithm>

namespace GroupSnap {

namespace {

void horizontalGuide(std::vector<GuideLine>& guides, const ZeelGroup& d, const ZeelGroup& o, double level)
{
    guides.push_back({std::min(d.left, o.left), std::max(d.Right(), o.Right()), level, level});
}

void verticalGuide(std::vector<GuideLine>& guides, const ZeelGroup& d, const ZeelGroup& o, double position)
{
    guides.push_back({position, position, std::min(d.top, o.top), std::max(d.Bottom(), o.Bottom())});
}

bool anyImageShowsCropView(const ZeelGroup& g)
{
    if (!g.baseLayer)
        return false;
    for (const LayerPtr& image : g.baseLayer->sublayers)
        if (image && image->needsOpaquenessDrawn())
            return true;
    return false;
}

// Returns true when the same-height snap applied.
bool vertical(ZeelGroup& d, const ZeelGroup& o, bool moving, bool shift, std::vector<GuideLine>& guides)
{
    const bool sameHeight = (near(d.top, o.top) && d.Bottom() == o.Bottom())
        || (near(d.Bottom(), o.Bottom()) && d.top == o.top)
        || (moving && d.height() == o.height() && near(d.top, o.top));
    if (sameHeight) {
        horizontalGuide(guides, d, o, o.top);
        d.top = o.top;
        if (shift && d.height() > 0) {
            d.setWidth(d.width() / d.height() * o.height());
            d.setHeight(o.height());
            d.setDrawMaxVert(true);
        }
        horizontalGuide(guides, d, o, o.top + o.height() / 2);
        horizontalGuide(guides, d, o, o.Bottom());
        return true;
    }
    if (near(d.top, o.top)) {
        horizontalGuide(guides, d, o, o.top);
        d.top = o.top;
    } else if (near(d.CenterVertical(), o.CenterVertical())) {
        horizontalGuide(guides, d, o, o.CenterVertical());
        d.top = o.CenterVertical() - d.height() / 2;
    } else if (near(d.Bottom(), o.Bottom())) {
        horizontalGuide(guides, d, o, o.Bottom());
        d.top = o.Bottom() - d.height();
    }
    return false;
}

// Returns true when the same-width snap applied.
bool horizontal(ZeelGroup& d, const ZeelGroup& o, bool moving, std::vector<GuideLine>& guides)
{
    const bool sameWidth = (near(d.left, o.left) && d.Right() == o.Right())
        || (near(d.Right(), o.Right()) && d.left == o.left)
        || (moving && d.width() == o.width() && near(d.left, o.left));
    if (sameWidth) {
        verticalGuide(guides, d, o, o.left);
        d.left = o.left;
        d.setWidth(o.width());
        verticalGuide(guides, d, o, o.left + o.width() / 2);
        verticalGuide(guides, d, o, o.Right());
        return true;
    }
    if (near(d.left, o.left)) {
        verticalGuide(guides, d, o, o.left);
        d.left = o.left;
    } else if (near(d.Right(), o.Right())) {
        verticalGuide(guides, d, o, o.Right());
        d.left = o.Right() - d.width();
    } else if (near(d.CenterHorizontal(), o.CenterHorizontal())) {
        verticalGuide(guides, d, o, o.CenterHorizontal());
        d.left = o.CenterHorizontal() - d.width() / 2;
    }
    return false;
}

} // namespace

bool near(double a, double b)
{
    return b - kSnapDistance <= a && a <= b + kSnapDistance;
}

std::optional<bool> snapMovedGroup(ZeelGroup& dragged, const ZeelGroup& other, bool moving, bool shift,
                                   std::vector<GuideLine>& guides)
{
    if (anyImageShowsCropView(dragged))
        return std::nullopt;
    const bool v = vertical(dragged, other, moving, shift, guides);
    const bool h = horizontal(dragged, other, moving, guides);
    return v || h;
}

} // namespace GroupSnap
