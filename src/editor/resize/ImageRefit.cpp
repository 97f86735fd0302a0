#include "editor/resize/ImageRefit.h"

#include "app/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace ImageRefit {

namespace {

bool positive(double v)
{
    return std::isfinite(v) && v > 0;
}

bool finite(const Crop& c)
{
    return std::isfinite(c.left) && std::isfinite(c.top) && std::isfinite(c.width) && std::isfinite(c.height);
}

// min(max(0, v), room): a crop edge kept inside the picture.
double keptInside(double v, double room)
{
    return std::min(std::max(0.0, v), room);
}

struct Picture {
    double width = 0;
    double height = 0;
};

struct Centre {
    double x = 0;
    double y = 0;
};

// The crop the record stands for, on the upright photo's pixels (`space`):
// not what a drawing made of it, so a command gives the same whether or not
// the group was drawn.
Crop cropOf(const Layer& image, QSizeF space)
{
    const QRectF crop = image.cropOnDesignFrame(space).value_or(QRectF(qQNaN(), qQNaN(), qQNaN(), qQNaN()));
    return {crop.left(), crop.top(), crop.width(), crop.height()};
}

Centre centreOf(const Crop& c, const Picture& p)
{
    return {Layer::keptCentre(p.width, c.width, c.left), Layer::keptCentre(p.height, c.height, c.top)};
}

// A width change: the reference crop's height at the new aspect, centred
// across on the centre; a crop at least as wide as the picture spans it and
// gives up height instead.
Crop alongWidth(const Crop& ref, const Centre& centre, double aspect, const Picture& p)
{
    Crop c;
    c.width = ref.height * aspect;
    if (c.width >= p.width) {
        c.left = 0;
        c.width = p.width;
        c.height = std::min(p.height, c.width / aspect);
        c.top = keptInside(centre.y - c.height / 2, p.height - c.height);
    } else {
        c.left = keptInside(centre.x - c.width / 2, p.width - c.width);
        c.height = ref.height;
        c.top = ref.top;
    }
    return c;
}

// A height change: the reference crop's width at the new aspect, centred
// down on the centre; a crop at least as tall as the picture spans it and
// gives up width instead.
Crop alongHeight(const Crop& ref, const Centre& centre, double aspect, const Picture& p)
{
    Crop c;
    c.height = ref.width / aspect;
    if (c.height < p.height) {
        c.top = keptInside(centre.y - c.height / 2, p.height - c.height);
        c.width = ref.width;
        c.left = ref.left;
    } else {
        c.top = 0;
        c.height = p.height;
        c.width = std::min(p.width, c.height * aspect);
        c.left = keptInside(centre.x - c.width / 2, p.width - c.width);
    }
    return c;
}

// One image's plan; false when it would write something unsound.
bool planImage(const ZeelGroup& snapshot, const LayerPtr& before, const Layer& live, const Request& r,
               ImagePlan& out)
{
    const Layer& M = *before;
    const bool whole = r.only.has_value();
    // The crops are worked out on the upright photo's pixels, known whatever
    // picture is held (or none): the same refit on every path. A missing
    // photo, or one showing another picture than its design was made with,
    // is re-cropped on the frame the album knows of it as the photo would
    // be; one of which it knows none keeps its crop.
    const QSizeF space = live.designFrameSpace();
    const std::optional<Picture> pic = space.isEmpty() || !live.cropOnDesignFrame(space)
                                           ? std::nullopt
                                           : std::optional<Picture>(Picture{space.width(), space.height()});
    const auto cropOf = [&space](const Layer& image) { return ::ImageRefit::cropOf(image, space); };
    const Centre snapshotCentre = pic ? centreOf(cropOf(M), *pic) : Centre{};
    std::optional<Crop> crop;

    double width = M.Width; // the frame width the height half measures its aspect by
    if (r.dW) {
        width = M.Width + (whole ? *r.dW : widthShare(snapshot, before) * *r.dW);
        const double frame = width * r.scale;
        if (!positive(width) || !positive(frame))
            return false;
        out.frameWidth = frame;
        double aspect = 0;
        Crop ref;
        if (r.liveHeight) {
            aspect = frame / live.Height;
            ref = cropOf(live);
        } else {
            aspect = width / M.Height;
            ref = cropOf(M);
        }
        if (!positive(aspect))
            return false;
        if (pic)
            crop = alongWidth(ref, snapshotCentre, aspect, *pic);
    }
    if (r.dH) {
        const double height = M.Height + (whole ? *r.dH : heightShare(snapshot, before) * *r.dH);
        const double frame = height * r.heightScale.value_or(r.scale);
        if (!positive(height) || !positive(frame))
            return false;
        out.frameHeight = frame;
        Crop ref = cropOf(M);
        if (r.dW) {
            if (crop)
                ref = *crop;
        } else if (r.widthReference) {
            width = M.Width + widthShare(snapshot, before) * *r.widthReference;
            if (!positive(width) || !positive(width / M.Height))
                return false;
            if (pic)
                ref = alongWidth(cropOf(M), snapshotCentre, width / M.Height, *pic);
        }
        const double aspect = width / height;
        if (!positive(aspect))
            return false;
        if (pic)
            crop = alongHeight(ref, centreOf(ref, *pic), aspect, *pic);
    }
    if (crop && !finite(*crop))
        return false;
    out.crop = crop;
    out.space = space;
    return true;
}

} // namespace

double widthShare(const ZeelGroup& snapshot, const LayerPtr& image)
{
    const double total = snapshot.getAdjustedTotalWidth(snapshot.baseLayer, image);
    return total > 0 ? image->Width / total : 1.0;
}

double heightShare(const ZeelGroup& snapshot, const LayerPtr& image)
{
    const double total = snapshot.getAdjustedTotalHeight(snapshot.baseLayer, image);
    return total > 0 ? image->Height / total : 1.0;
}

std::optional<Plan> plan(const ZeelGroup& group, const Request& r)
{
    if (!group.mousedownZG || !group.mousedownZG->baseLayer || !group.baseLayer)
        return std::nullopt;
    if (!positive(r.scale) || (r.heightScale && !positive(*r.heightScale)))
        return std::nullopt;
    const ZeelGroup& snapshot = *group.mousedownZG;
    const LayerList& before = snapshot.baseLayer->sublayers;
    const LayerList& live = group.baseLayer->sublayers;
    Plan result;
    result.missing = r.missing;
    for (qint64 i = 0; i < before.size(); ++i) {
        if (r.only && !r.only->contains(i))
            continue;
        if (i >= live.size()) {
            result.lacksImages = true;
            break;
        }
        if (!before[i] || !live[i])
            continue;
        ImagePlan image;
        image.index = i;
        if (!planImage(snapshot, before[i], *live[i], r, image))
            return std::nullopt;
        result.images.push_back(image);
    }
    return result;
}

void write(ZeelGroup& group, const Plan& plan)
{
    for (const ImagePlan& p : plan.images) {
        Layer& L = *group.baseLayer->sublayers[p.index];
        L.lockCrop = true;
        if (p.frameWidth)
            L.Width = *p.frameWidth;
        if (p.frameHeight)
            L.Height = *p.frameHeight;
        if (p.crop)
            L.refitCropOnDesignFrame(QRectF(p.crop->left, p.crop->top, p.crop->width, p.crop->height), p.space);
        L.hasChanged = true;
    }
    if (plan.lacksImages && plan.missing == Missing::Fail)
        throw OutOfBoundsException(QStringLiteral("the group has fewer images than when the resize began"));
}

bool apply(ZeelGroup& group, const Request& request)
{
    const std::optional<Plan> p = plan(group, request);
    if (!p)
        return false;
    write(group, *p);
    return true;
}

Box boxOf(const ZeelGroup& group)
{
    return {group.left,           group.top,           group.width(), group.height(), group.runTimeWidth(),
            group.runTimeHeight(), group.drawMaxVert()};
}

bool applyOrRestore(ZeelGroup& group, const Box& before, const Request& request)
{
    const std::optional<Plan> p = plan(group, request);
    if (!p) {
        group.left = before.left;
        group.top = before.top;
        group.setWidth(before.width);
        group.setHeight(before.height);
        group.setRunTimeWidth(before.runTimeWidth);
        group.setRunTimeHeight(before.runTimeHeight);
        group.setDrawMaxVert(before.drawMaxVert);
        return false;
    }
    write(group, *p);
    return true;
}

} // namespace ImageRefit
