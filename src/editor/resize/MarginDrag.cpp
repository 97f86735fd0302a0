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
    using GroupStretch::Side;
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
    const bool across = sm->AR() > 1.0; // a gap between stacked images
    double position = 0;
    qint64 down = 0;
    // The two sides in call order: the side and its images.
    struct Step {
        Side side;
        QList<qint64> images;
    };
    Step first, second;
    if (across) {
        const qint64 lower = cut(B.top + group.runTimeTop() + kInset);
        const qint64 upper = cut(A.top + group.runTimeTop() + A.Height - kInset);
        position = double(heldBetween(y, lower, upper));
        down = mouseDownY;
        if (rows) {
            first = {Side::Top, sm->BottomRowAffectedLayers(*group.baseLayer)};
            second = {Side::Bottom, sm->TopRowAffectedLayers(*group.baseLayer)};
        } else {
            first = {Side::Bottom, {b}};
            second = {Side::Top, {a}};
        }
    } else {
        const qint64 lower = cut(B.left + group.runTimeLeft() + kInset);
        const qint64 upper = cut(A.left + group.runTimeLeft() + A.Width - kInset);
        position = double(heldBetween(x, lower, upper));
        down = mouseDownX;
        if (rows) {
            first = {Side::Right, {b}};
            second = {Side::Left, {a}};
        } else {
            first = {Side::Left, sm->RightColumnAffectedLayers(*group.baseLayer)};
            second = {Side::Right, sm->LeftColumnAffectedLayers(*group.baseLayer)};
        }
    }
    // A step that would leave an image on either side without extent is
    // refused whole: both sides keep the last accepted step.
    if (!GroupStretch::sideFits(group, first.side, position, down, scale, first.images, false)
        || !GroupStretch::sideFits(group, second.side, position, down, scale, second.images, false))
        return;
    const auto stretch = [&](const Step& step) {
        switch (step.side) {
        case Side::Left:
            return GroupStretch::stretchLeftSideLayer(group, position, down, scale, step.images, false);
        case Side::Right:
            return GroupStretch::stretchRightSideLayer(group, position, down, scale, step.images, false);
        case Side::Top:
            return GroupStretch::stretchTopSideLayer(group, position, down, scale, step.images, false);
        case Side::Bottom:
            return GroupStretch::stretchBottomSideLayer(group, position, down, scale, step.images, false);
        }
    };
    // The gap's band follows the before image's far edge: between the two
    // calls when only the two neighbours change, after both for whole rows
    // or columns.
    const auto moveBand = [&] {
        if (across)
            sm->t = group.runTimeTop() + (B.top + B.Height) - 5;
        else
            sm->l = group.runTimeLeft() + (B.left + B.Width) - 5;
    };
    const bool twoNeighbours = across != rows;
    stretch(first);
    if (twoNeighbours)
        moveBand();
    stretch(second);
    if (!twoNeighbours)
        moveBand();
}

} // namespace MarginDrag
