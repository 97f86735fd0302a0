#include "editor/resize/MarginDrag.h"

#include "editor/resize/GroupStretch.h"
#include "model/SelectedMargin.h"

#include <cmath>

namespace MarginDrag {

namespace {

qint64 cut(double v)
{
    return static_cast<qint64>(std::trunc(v));
}

// The pointer held between the two limits; the upper one wins when they cross.
qint64 heldBetween(qint64 v, qint64 lower, qint64 upper)
{
    if (lower > v)
        v = lower;
    if (v > upper)
        v = upper;
    return v;
}

} // namespace

void adjustZGSizeFromMargin(ZeelGroup& group, qint64 x, qint64 y, qint64 mouseDownX, qint64 mouseDownY,
                            double scale)
{
    const std::shared_ptr<SelectedMargin> sm = group.sm;
    if (!sm || !group.baseLayer)
        return;
    const auto& images = group.baseLayer->sublayers;
    const qint64 b = sm->LayerBefore();
    const qint64 a = sm->LayerAfter();
    // A gap naming images the group no longer has (its images changed since
    // the hover found the gap) is left alone.
    if (b < 0 || a < 0 || b >= images.size() || a >= images.size() || !images[b] || !images[a])
        return;
    const Layer& B = *images[b];
    const Layer& A = *images[a];
    const bool rows = group.InRows();
    if (sm->AR() > 1.0) {
        const qint64 lower = cut(B.top + group.runTimeTop() + kInset);
        const qint64 upper = cut(A.top + group.runTimeTop() + A.Height - kInset);
        const double py = double(heldBetween(y, lower, upper));
        if (rows) {
            GroupStretch::stretchTopSideLayer(group, py, mouseDownY, scale, sm->BottomRowAffectedLayers(*group.baseLayer),
                                              false);
            GroupStretch::stretchBottomSideLayer(group, py, mouseDownY, scale, sm->TopRowAffectedLayers(*group.baseLayer),
                                                 false);
            sm->t = group.runTimeTop() + (B.top + B.Height) - 5;
        } else {
            GroupStretch::stretchBottomSideLayer(group, py, mouseDownY, scale, {b}, false);
            sm->t = group.runTimeTop() + (B.top + B.Height) - 5;
            GroupStretch::stretchTopSideLayer(group, py, mouseDownY, scale, {a}, false);
        }
        return;
    }
    const qint64 lower = cut(B.left + group.runTimeLeft() + kInset);
    const qint64 upper = cut(A.left + group.runTimeLeft() + A.Width - kInset);
    const double px = double(heldBetween(x, lower, upper));
    if (rows) {
        GroupStretch::stretchRightSideLayer(group, px, mouseDownX, scale, {b}, false);
        sm->l = group.runTimeLeft() + (B.left + B.Width) - 5;
        GroupStretch::stretchLeftSideLayer(group, px, mouseDownX, scale, {a}, false);
    } else {
        GroupStretch::stretchLeftSideLayer(group, px, mouseDownX, scale,
                                           sm->RightColumnAffectedLayers(*group.baseLayer), false);
        GroupStretch::stretchRightSideLayer(group, px, mouseDownX, scale,
                                            sm->LeftColumnAffectedLayers(*group.baseLayer), false);
        sm->l = group.runTimeLeft() + (B.left + B.Width) - 5;
    }
}

} // namespace MarginDrag
