#include "editor/resize/GroupStretch.h"

#include <algorithm>
#include <cmath>

namespace GroupStretch {

namespace {

enum class Axis { Horizontal, Vertical };

// min(max(0, v), room): a crop edge kept inside the picture.
double keptInside(double v, double room)
{
    return std::min(std::max(0.0, v), room);
}

// Gives the image's crop the shape aspect (frame width over height) around
// the centre (cx, cy), starting from ref's crop. A horizontal change keeps
// ref's crop height and takes the width from the shape, giving up height
// when the width would pass the picture; a vertical change the reverse.
void fitCrop(Layer& image, const Layer& ref, double cx, double cy, double aspect, Axis axis)
{
    const QImage picture = image.origPicture();
    if (picture.isNull() || !(aspect > 0) || !std::isfinite(aspect))
        return;
    const double pw = picture.width(), ph = picture.height();
    const double refLeft = ref.pictureCropLeft, refTop = ref.pictureCropTop;
    const double refWidth = ref.pictureCropWidth, refHeight = ref.pictureCropHeight;
    if (axis == Axis::Horizontal) {
        image.pictureCropWidth = refHeight * aspect;
        if (image.pictureCropWidth >= pw) {
            image.pictureCropLeft = 0;
            image.pictureCropWidth = pw;
            image.pictureCropHeight = std::min(ph, image.pictureCropWidth / aspect);
            image.pictureCropTop = keptInside(cy - image.pictureCropHeight / 2, ph - image.pictureCropHeight);
        } else {
            image.pictureCropLeft = keptInside(cx - image.pictureCropWidth / 2, pw - image.pictureCropWidth);
            image.pictureCropHeight = refHeight;
            image.pictureCropTop = refTop;
        }
    } else {
        image.pictureCropHeight = refWidth / aspect;
        if (image.pictureCropHeight >= ph) {
            image.pictureCropTop = 0;
            image.pictureCropHeight = ph;
            image.pictureCropWidth = std::min(pw, image.pictureCropHeight * aspect);
            image.pictureCropLeft = keptInside(cx - image.pictureCropWidth / 2, pw - image.pictureCropWidth);
        } else {
            image.pictureCropTop = keptInside(cy - image.pictureCropHeight / 2, ph - image.pictureCropHeight);
            image.pictureCropWidth = refWidth;
            image.pictureCropLeft = refLeft;
        }
    }
}

// The crop centre, or none without a picture (the crop is then left alone).
struct Centre {
    double x = 0, y = 0;
};
Centre centreOf(const Layer& ref)
{
    if (ref.origPicture().isNull())
        return {};
    return {ref.midpointX(), ref.midpointY()};
}

// Every image takes its share of the group's change against the snapshot
// (delta album pixels) on one axis: its frame on that axis becomes the
// snapshot frame plus the share, in spread pixels; its crop follows.
void refit(ZeelGroup& group, double delta, double scale, bool corner, Axis axis)
{
    const ZeelGroup& snapshot = *group.mousedownZG;
    if (!snapshot.baseLayer || !group.baseLayer)
        return;
    for (qint64 i = 0; i < snapshot.baseLayer->sublayers.size(); ++i) {
        if (i >= group.baseLayer->sublayers.size())
            break; // the group lost images since the press
        const LayerPtr& live = group.baseLayer->sublayers[i];
        const LayerPtr& before = snapshot.baseLayer->sublayers[i];
        if (!live || !before)
            continue;
        Layer& L = *live;
        const Layer& M = *before;
        const Layer& ref = corner ? L : M;
        L.lockCrop = true;
        const Centre c = centreOf(ref);
        double aspect = 0;
        if (axis == Axis::Horizontal) {
            const double total = snapshot.getAdjustedTotalWidth(snapshot.baseLayer, before);
            const double share = total > 0 ? M.Width / total : 1.0;
            const double frame = M.Width + share * delta;
            L.Width = frame * scale;
            aspect = corner ? L.Width / L.Height : frame / M.Height;
        } else {
            const double total = snapshot.getAdjustedTotalHeight(snapshot.baseLayer, before);
            const double share = total > 0 ? M.Height / total : 1.0;
            const double frame = M.Height + share * delta;
            L.Height = frame * scale;
            aspect = corner ? L.Width / L.Height : M.Width / frame;
        }
        fitCrop(L, ref, c.x, c.y, aspect, axis);
        L.hasChanged = true;
    }
}

void sideLayers(ZeelGroup& group, double d, double scale, const QList<qint64>& indexes, Axis axis)
{
    if (!group.mousedownZG || !group.mousedownZG->baseLayer || !group.baseLayer)
        return;
    const ZeelGroup& snapshot = *group.mousedownZG;
    for (qint64 i = 0; i < snapshot.baseLayer->sublayers.size(); ++i) {
        if (!indexes.contains(i) || i >= group.baseLayer->sublayers.size())
            continue;
        const LayerPtr& live = group.baseLayer->sublayers[i];
        const LayerPtr& before = snapshot.baseLayer->sublayers[i];
        if (!live || !before)
            continue;
        Layer& E = *live;
        const Layer& S = *before;
        E.lockCrop = true;
        const Centre c = centreOf(S);
        double aspect = 0;
        if (axis == Axis::Horizontal) {
            E.Width = (S.Width + d) * scale;
            aspect = S.Height != 0 ? (S.Width + d) / S.Height : 0;
        } else {
            E.Height = (S.Height + d) * scale;
            aspect = (S.Height + d) != 0 ? S.Width / (S.Height + d) : 0;
        }
        fitCrop(E, S, c.x, c.y, aspect, axis);
        E.hasChanged = true;
    }
}

} // namespace

void setMouseDown(ZeelGroup& group)
{
    group.clonePictures = true;
    ZeelGroupPtr snapshot = ZeelGroup::create(&group);
    group.clonePictures = false;
    snapshot->runtimeRight = group.runTimeLeft() + group.runTimeWidth();
    snapshot->runtimeBottom = group.runTimeTop() + group.runTimeHeight();
    if (snapshot->baseLayer && group.baseLayer) {
        const auto& live = group.baseLayer->sublayers;
        auto& copies = snapshot->baseLayer->sublayers;
        for (qint64 i = 0; i < copies.size() && i < live.size(); ++i) {
            if (!copies[i] || !live[i])
                continue;
            copies[i]->setPwithoutshanking(live[i]->origPicture());
            copies[i]->hasChanged = true;
        }
    }
    group.mousedownZG = snapshot;
    snapshot->getOutputSizes(true);
}

void stretchRight(ZeelGroup& group, qint64 x, double scale)
{
    if (group.currentResizeAnchorX < 0 || !group.mousedownZG || scale <= 0)
        return;
    if (double(x - group.currentResizeAnchorX) / scale < kMinimumSize)
        return;
    group.setRunTimeWidth(double(x - group.currentResizeAnchorX));
    group.setWidth(group.runTimeWidth() / scale);
    refit(group, group.width() - group.mousedownZG->width(), scale, false, Axis::Horizontal);
}

void stretchLeft(ZeelGroup& group, qint64 x, double scale, double width)
{
    if (group.currentResizeAnchorX < 0 || !group.mousedownZG || scale <= 0)
        return;
    const double tested = width != 0 ? width : double(group.currentResizeAnchorX - x) / scale;
    if (tested < kMinimumSize)
        return;
    group.setRunTimeWidth(double(group.currentResizeAnchorX - x));
    group.setWidth(group.runTimeWidth() / scale);
    group.left = double(x) / scale;
    refit(group, group.width() - group.mousedownZG->width(), scale, false, Axis::Horizontal);
}

void stretchBottom(ZeelGroup& group, qint64 y, double scale, bool corner)
{
    if (group.currentResizeAnchorY < 0 || !group.mousedownZG || scale <= 0)
        return;
    if (double(y - group.currentResizeAnchorY) / scale < kMinimumSize)
        return;
    group.setRunTimeHeight(double(y - group.currentResizeAnchorY));
    group.setHeight(group.runTimeHeight() / scale);
    group.setDrawMaxVert(false);
    refit(group, group.height() - group.mousedownZG->height(), scale, corner, Axis::Vertical);
}

void stretchTop(ZeelGroup& group, qint64 y, double scale, bool corner, double fixedHeight)
{
    if (group.currentResizeAnchorY < 0 || !group.mousedownZG || scale <= 0)
        return;
    const double newTop = double(y) / scale;
    const double newHeight = fixedHeight != 0 ? fixedHeight : group.mousedownZG->Bottom() - newTop;
    if (newHeight < kMinimumSize)
        return;
    group.top = newTop;
    group.setHeight(newHeight);
    group.setDrawMaxVert(false);
    refit(group, group.height() - group.mousedownZG->height(), scale, corner, Axis::Vertical);
}

namespace {
bool bothFixed(const ZeelGroup& group)
{
    return group.currentResizeAnchorX >= 0 && group.currentResizeAnchorY >= 0;
}
} // namespace

void stretchLeftTop(ZeelGroup& group, qint64 x, qint64 y, double scale)
{
    if (!bothFixed(group))
        return;
    stretchLeft(group, x, scale, 0.0);
    stretchTop(group, y, scale, true, 0.0);
}

void stretchRightTop(ZeelGroup& group, qint64 x, qint64 y, double scale)
{
    if (!bothFixed(group))
        return;
    stretchRight(group, x, scale);
    stretchTop(group, y, scale, true, 0.0);
}

void stretchLeftBottom(ZeelGroup& group, qint64 x, qint64 y, double scale)
{
    if (!bothFixed(group))
        return;
    stretchLeft(group, x, scale, 0.0);
    stretchBottom(group, y, scale, true);
}

void stretchRightBottom(ZeelGroup& group, qint64 x, qint64 y, double scale)
{
    if (!bothFixed(group))
        return;
    stretchRight(group, x, scale);
    stretchBottom(group, y, scale, true);
}

void stretchBottomreal(ZeelGroup& group, double newHeight, double scale, bool corner)
{
    if (!group.mousedownZG || newHeight < kMinimumSize)
        return;
    group.setHeight(newHeight);
    group.setDrawMaxVert(false);
    refit(group, group.height() - group.mousedownZG->height(), scale, corner, Axis::Vertical);
}

void stretchTopReal(ZeelGroup& group, double newTop, double scale, bool corner)
{
    if (!group.mousedownZG)
        return;
    const double newHeight = group.mousedownZG->Bottom() - newTop;
    if (newHeight < kMinimumSize)
        return;
    group.setHeight(newHeight);
    group.top = newTop;
    group.setDrawMaxVert(false);
    refit(group, group.height() - group.mousedownZG->height(), scale, corner, Axis::Vertical);
}

void stretchLeftReal(ZeelGroup& group, double newLeft, double scale, bool corner)
{
    if (group.currentResizeAnchorX < 0 || !group.mousedownZG)
        return;
    const double newWidth = group.mousedownZG->Right() - newLeft;
    if (newWidth < kMinimumSize)
        return;
    group.setWidth(newWidth);
    group.left = newLeft;
    refit(group, group.width() - group.mousedownZG->width(), scale, corner, Axis::Horizontal);
}

void stretchRightreal(ZeelGroup& group, double newWidth, double scale, bool corner)
{
    if (!group.mousedownZG || newWidth < kMinimumSize)
        return;
    group.setWidth(newWidth);
    refit(group, group.width() - group.mousedownZG->width(), scale, corner, Axis::Horizontal);
}

void stretchRightSideLayer(ZeelGroup& group, double position, qint64 downPos, double scale,
                           const QList<qint64>& indexes, bool exact)
{
    const double d = exact ? position : (position - double(downPos)) / scale;
    sideLayers(group, d, scale, indexes, Axis::Horizontal);
}

void stretchLeftSideLayer(ZeelGroup& group, double position, qint64 downPos, double scale,
                          const QList<qint64>& indexes, bool exact)
{
    const double d = exact ? position : (double(downPos) - position) / scale;
    sideLayers(group, d, scale, indexes, Axis::Horizontal);
}

void stretchBottomSideLayer(ZeelGroup& group, double position, qint64 downPos, double scale,
                            const QList<qint64>& indexes, bool exact)
{
    const double d = exact ? position : (position - double(downPos)) / scale;
    sideLayers(group, d, scale, indexes, Axis::Vertical);
}

void stretchTopSideLayer(ZeelGroup& group, double position, qint64 downPos, double scale,
                         const QList<qint64>& indexes, bool exact)
{
    const double d = exact ? position : (double(downPos) - position) / scale;
    sideLayers(group, d, scale, indexes, Axis::Vertical);
}

} // namespace GroupStretch
