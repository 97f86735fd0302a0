#include "editor/snapping/GroupSnap.h"

#include "editor/resize/GroupStretch.h"

#include <algorithm>

namespace GroupSnap {

namespace {

bool has(const QString& anchor, const char* word)
{
    return anchor.contains(QLatin1String(word), Qt::CaseInsensitive);
}

bool is(const QString& anchor, const char* name)
{
    return anchor.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool isCorner(const QString& anchor)
{
    return is(anchor, "TopLeft") || is(anchor, "TopRight") || is(anchor, "BottomLeft") || is(anchor, "BottomRight");
}

void horizontalGuide(std::vector<GuideLine>& guides, const ZeelGroup& d, const ZeelGroup& o, double level)
{
    guides.push_back({std::min(d.left, o.left), std::max(d.Right(), o.Right()), level, level});
}

void verticalGuide(std::vector<GuideLine>& guides, const ZeelGroup& d, const ZeelGroup& o, double position)
{
    guides.push_back({position, position, std::min(d.top, o.top), std::max(d.Bottom(), o.Bottom())});
}

// The resize form of a test applies when the pressed handle drags the tested
// edge (its word is in the anchor) and Shift is not held.
bool resizeForm(const ZeelGroup& d, const char* word, const SnapContext& c)
{
    return has(d.currentResizeAnchor, word) && !c.shift;
}

// The same-height snap. During a resize it holds while the pointer stays
// within 20 spread pixels of where it took hold; leaving that releases it
// (and skips the other vertical tests of the call).
void sameHeight(ZeelGroup& d, const ZeelGroup& o, SnapContext& c, std::vector<GuideLine>& guides)
{
    const QString& anchor = d.currentResizeAnchor;
    if (anchor.left(3).compare(QLatin1String("Top"), Qt::CaseInsensitive) == 0)
        d.runtimeBottom = double(d.currentResizeAnchorY);
    if (anchor.right(4).compare(QLatin1String("Left"), Qt::CaseInsensitive) == 0)
        d.runtimeRight = double(d.currentResizeAnchorX);
    const qint64 x = c.pointerX;
    if (c.breakoutpoint >= 0 && x > 0 && (x > c.breakoutpoint + kHoldDistance || x < c.breakoutpoint - kHoldDistance)) {
        d.setDrawMaxVert(false);
        c.breakoutpoint = -1;
        return;
    }
    if (c.breakoutpoint < 0 && x > 0)
        c.breakoutpoint = x;
    horizontalGuide(guides, d, o, o.top);
    d.top = o.top;
    if (c.shift) {
        if (d.height() > 0)
            d.setWidth(d.width() / d.height() * o.height());
        d.setHeight(o.height());
        d.setDrawMaxVert(true);
    } else if (is(anchor, "TopLeft") || is(anchor, "BottomLeft")) {
        GroupStretch::stretchLeft(d, x, c.scale, 0.0);
        GroupStretch::stretchBottomreal(d, o.height(), c.scale, true);
    } else if (is(anchor, "TopRight") || is(anchor, "BottomRight")) {
        GroupStretch::stretchRight(d, x, c.scale);
        GroupStretch::stretchBottomreal(d, o.height(), c.scale, true);
    } else if (is(anchor, "TopCenter") || is(anchor, "BottomCenter")) {
        GroupStretch::stretchBottomreal(d, o.height(), c.scale, false);
    }
    horizontalGuide(guides, d, o, o.top + o.height() / 2);
    horizontalGuide(guides, d, o, o.Bottom());
}

// Returns true when the same-height snap applied.
bool vertical(ZeelGroup& d, const ZeelGroup& o, SnapContext& c, std::vector<GuideLine>& guides)
{
    const bool same = (near(d.top, o.top) && d.Bottom() == o.Bottom())
        || (near(d.Bottom(), o.Bottom()) && d.top == o.top)
        || (c.moving && d.height() == o.height() && near(d.top, o.top));
    if (same) {
        sameHeight(d, o, c, guides);
        return true;
    }
    const bool corner = isCorner(d.currentResizeAnchor);
    if (near(d.top, o.top)) {
        horizontalGuide(guides, d, o, o.top);
        if (resizeForm(d, "Top", c))
            GroupStretch::stretchTopReal(d, o.top, c.scale, corner);
        else
            d.top = o.top;
    } else if (near(d.CenterVertical(), o.CenterVertical()) && d.currentResizeAnchor.isEmpty()) {
        horizontalGuide(guides, d, o, o.CenterVertical());
        d.top = o.CenterVertical() - d.height() / 2;
    } else if (near(d.Bottom(), o.Bottom())) {
        horizontalGuide(guides, d, o, o.Bottom());
        if (resizeForm(d, "Bottom", c))
            GroupStretch::stretchBottomreal(d, o.Bottom() - d.top, c.scale, corner);
        else
            d.top = o.Bottom() - d.height();
    }
    return false;
}

// Returns true when the same-width snap applied.
bool horizontal(ZeelGroup& d, const ZeelGroup& o, const SnapContext& c, std::vector<GuideLine>& guides)
{
    const bool same = (near(d.left, o.left) && d.Right() == o.Right())
        || (near(d.Right(), o.Right()) && d.left == o.left)
        || (c.moving && d.width() == o.width() && near(d.left, o.left));
    if (same) {
        verticalGuide(guides, d, o, o.left);
        d.left = o.left;
        d.setWidth(o.width());
        verticalGuide(guides, d, o, o.left + o.width() / 2);
        verticalGuide(guides, d, o, o.Right());
        return true;
    }
    const bool corner = isCorner(d.currentResizeAnchor);
    if (near(d.left, o.left)) {
        verticalGuide(guides, d, o, o.left);
        if (resizeForm(d, "left", c))
            GroupStretch::stretchLeftReal(d, o.left, c.scale, corner);
        else
            d.left = o.left;
    } else if (near(d.Right(), o.Right())) {
        verticalGuide(guides, d, o, o.Right());
        if (resizeForm(d, "right", c))
            GroupStretch::stretchRightreal(d, o.Right() - d.left, c.scale, corner);
        else
            d.left = o.Right() - d.width();
    } else if (near(d.CenterHorizontal(), o.CenterHorizontal()) && d.currentResizeAnchor.isEmpty()) {
        verticalGuide(guides, d, o, o.CenterHorizontal());
        d.left = o.CenterHorizontal() - d.width() / 2;
    }
    return false;
}

bool within(double v, double target, double d)
{
    return target - d <= v && v <= target + d;
}

} // namespace

bool near(double a, double b)
{
    return within(a, b, kSnapDistance);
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

std::optional<bool> AssessForAligment(ZeelGroup& dragged, const ZeelGroup& other, SnapContext& context,
                                      std::vector<GuideLine>& guides)
{
    if (anyImageShowsCropView(dragged))
        return std::nullopt;
    const bool v = vertical(dragged, other, context, guides);
    const bool h = horizontal(dragged, other, context, guides);
    AssessForAligmentBorderAsMargin(dragged, other, context.shift, context.snappedToPage, guides);
    return v || h;
}

std::optional<bool> snapMovedGroup(ZeelGroup& dragged, const ZeelGroup& other, bool moving, bool shift,
                                   std::vector<GuideLine>& guides)
{
    SnapContext context;
    context.moving = moving;
    context.shift = shift;
    return AssessForAligment(dragged, other, context, guides);
}

void AssessForAligmentBorderAsMargin(ZeelGroup& d, const ZeelGroup& o, bool shift, bool snappedToPage,
                                     std::vector<GuideLine>& guides)
{
    if (shift || d.isCenteredToSpread() || d.isCentered())
        return;
    const bool centredV = snappedToPage && d.isCenteredVertically(0.5);
    const bool centredR = snappedToPage && d.isCenteredRightHorizontally(0.5);
    const bool centredL = snappedToPage && d.isCenteredLeftHorizontally(0.5);
    if (d.border != 0 || o.border != 0 || d.margin != o.margin)
        return;
    const double m = o.margin;
    const QString& anchor = d.currentResizeAnchor;
    if (!has(anchor, "right") && within(d.Right(), o.left - m, kSnapDistance) && !centredR && !centredL) {
        d.left = o.left - m - d.width();
        guides.push_back({d.Right(), o.left, std::max(d.top, o.top), std::min(d.Bottom(), o.Bottom()), true});
    }
    if (!has(anchor, "bottom") && within(d.Bottom(), o.top - m, kSnapDistance) && !centredV) {
        d.top = o.top - m - d.height();
        guides.push_back({std::max(d.left, o.left), std::min(d.Right(), o.Right()), d.Bottom(), o.top, true});
    }
    if (!has(anchor, "top") && within(d.top, o.Bottom() + m, kSnapDistance) && !centredV) {
        d.top = o.Bottom() + m;
        guides.push_back({std::max(d.left, o.left), std::min(d.Right(), o.Right()), o.Bottom(), d.top, true});
    }
    if (!has(anchor, "left") && within(d.left, o.Right() + m, kSnapDistance) && !centredR && !centredL) {
        d.left = o.Right() + m;
        guides.push_back({o.Right(), d.left, std::max(d.top, o.top), std::min(d.Bottom(), o.Bottom()), true});
    }
}

} // namespace GroupSnap
