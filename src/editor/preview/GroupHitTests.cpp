#include "editor/preview/GroupHitTests.h"

#include "editor/preview/LayerToolbar.h"
#include "editor/preview/PreviewBasics.h"
#include "model/Layer.h"
#include "model/ZeelGroup.h"

#include <array>

namespace EditorPreview {

namespace {

// Each handle zone reaches 5 pixels outside the group's edge and 8 inside.
constexpr double kOutside = 5;
constexpr double kInside = 8;

struct Zone {
    const char* name;
    double x1, x2, y1, y2;
};

void setButtonFlags(ZeelGroup& group, Layer& layer, int x, int y, const HitContext& c)
{
    layer.buttonOut = withinLayerButtonOut(x, y, layer);
    layer.buttonMore = withinLayerButtonMore(x, y, layer, c.retina, c.icons);
    layer.buttonDelete = withinLayerButtonDelete(x, y, layer, c.retina, c.icons);
    layer.buttonCrop = withinLayerButtonCrop(x, y, layer, c.retina, c.icons);
    layer.buttonLockCrop = withinLayerButtonLockCrop(x, y, layer, c.retina, c.icons);
}

} // namespace

HitContext HitContext::fromResources(double retina)
{
    HitContext c;
    c.retina = retina;
    c.icons = ToolbarIcons::fromResources();
    c.warningIcon = pictureSize(namedPicture(QStringLiteral("bluewarning")));
    return c;
}

bool isTextGroup(const ZeelGroup& group)
{
    if (!group.baseLayer || group.baseLayer->sublayers.size() != 1)
        return false;
    const LayerPtr& only = group.baseLayer->sublayers.first();
    return only && only->ImagePath.contains(QLatin1String("THISISATEXTLAYER"), Qt::CaseInsensitive);
}

bool withinMyBounds(ZeelGroup& group, int x, int y, const HitContext& context)
{
    if (!group.baseLayer)
        return false;
    // The toolbars lie over the handle zones and win over them.
    for (const LayerPtr& image : group.baseLayer->sublayers) {
        if (image && withinLayerToolBar(group, *image, x, y, context.retina))
            return true;
    }
    group.isWithinLayerTools = false;

    const double L = group.runTimeLeft(), T = group.runTimeTop();
    const double R = L + group.runTimeWidth(), B = T + group.runTimeHeight();
    if (x < L - kInside || x > R + kInside || y < T - kInside || y > B + kInside)
        return false;

    // Corners first: an edge handle covers only the stretch between them.
    const std::array<Zone, 8> zones{{
        {"TopLeft", L - kOutside, L + kInside, T - kOutside, T + kInside},
        {"TopRight", R - kInside, R + kOutside, T - kOutside, T + kInside},
        {"BottomLeft", L - kOutside, L + kInside, B - kInside, B + kOutside},
        {"BottomRight", R - kInside, R + kOutside, B - kInside, B + kOutside},
        {"TopCenter", L - kOutside, R, T - kOutside, T + kInside},
        {"LeftCenter", L - kOutside, L + kInside, T, B},
        {"BottomCenter", L - kOutside, R, B - kInside, B + kOutside},
        {"RightCenter", R - kInside, R + kOutside, T, B},
    }};
    for (const Zone& zone : zones) {
        if (zone.x1 <= x && x <= zone.x2 && zone.y1 <= y && y <= zone.y2) {
            if (!isTextGroup(group))
                group.currentResizeAnchor = QString::fromLatin1(zone.name);
            return true;
        }
    }
    group.currentResizeAnchor.clear();
    return L <= x && x <= R && T <= y && y <= B;
}

bool withinMyBoundsSimple(const ZeelGroup& group, qint64 x, qint64 y)
{
    const double L = group.runTimeLeft(), T = group.runTimeTop();
    return L <= x && x <= L + group.runTimeWidth() && T <= y && y <= T + group.runTimeHeight();
}

QString pixelationMessage(qint64 percent)
{
    return QStringLiteral("This image has been upscaled by ") + QString::number(percent) + QStringLiteral("%");
}

bool withinLayer(ZeelGroup& group, int x, int y, const HitContext& context)
{
    if (!group.baseLayer)
        return false;
    const double xr = x - group.runTimeLeft();
    const double yr = y - group.runTimeTop();
    const double s = group.runTimeScale();
    bool found = false;
    // Visited by index: the pop-up may run code, the list is read afresh.
    for (qsizetype i = 0; i < group.baseLayer->sublayers.size(); ++i) {
        const LayerPtr image = group.baseLayer->sublayers.at(i);
        if (!image)
            continue; // an empty entry is no image of the group
        if (group.isWithinLayerTools && !image->hover)
            continue; // on a toolbar only the hovered image counts
        if (withinLayerToolBar(group, *image, x, y, context.retina)) {
            setButtonFlags(group, *image, x, y, context);
            return true;
        }
        const double fl = image->left * s, fr = (image->left + image->Width) * s;
        const double ft = image->top * s, fb = (image->top + image->Height) * s;
        if (image->pixelationPercent > 100 && context.warningIcon) {
            const double iw = context.warningIcon->width(), ih = context.warningIcon->height();
            if (fr - iw - 5 <= xr && xr <= fr - 5 && fb - ih - 5 <= yr && yr <= fb - 5
                && context.showPixelationWarning)
                context.showPixelationWarning(pixelationMessage(image->pixelationPercent), *image);
        }
        if (fl <= xr && xr <= fr && ft <= yr && yr <= fb) {
            image->hover = true;
            setButtonFlags(group, *image, x, y, context);
            found = true;
            continue;
        }
        image->buttonLockCrop = false;
        image->buttonOut = false;
        image->buttonDelete = false;
        image->buttonMore = false;
        image->hover = false;
        image->lockCrop = true;
        image->buttonCrop = false;
        image->adjustingCropSlider = false;
    }
    return found;
}

} // namespace EditorPreview
