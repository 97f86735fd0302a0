#include "editor/commands/CropCommands.h"

#include "model/Layer.h"
#include "model/Spread.h"

#include <algorithm>
#include <cmath>

namespace CropCommands {

namespace {
constexpr double kOuterSixth = 0.16666666666666666;
constexpr double kOuterFiveSixths = 0.8333333333333334;
} // namespace

QRectF ratioCrop(double pictureW, double pictureH, Ratio ratio)
{
    const double W = pictureW;
    const double H = pictureH;
    double width = 0;
    double height = 0;
    if (W / H < 1) {
        height = H;
        width = H * ratio.k;
        if (W < width) {
            width = W;
            height = W * ratio.K;
        }
    } else {
        width = W;
        height = W * ratio.k;
        if (H < height) {
            height = H;
            width = H * ratio.K;
        }
    }
    return QRectF((W - width) / 2, (H - height) / 2, width, height);
}

void cropSelected(Spread& spread, Ratio ratio, double pageHeight, const std::optional<OpenAlbum::Size>& box)
{
    for (const ZeelGroupPtr& g : spread.ZeelGroups) {
        if (!g || !g->selected)
            continue;
        const double centreX = std::trunc(g->left + g->width() / 2);
        const double centreY = std::trunc(g->top + g->height() / 2);
        if (g->baseLayer) {
            for (const LayerPtr& item : g->baseLayer->sublayers) {
                if (!item || item->origPicture().isNull())
                    continue;
                // On the upright photo's pixels: the same crop whichever
                // picture of it is held.
                const QSizeF space = item->cropSpace();
                if (space.isEmpty())
                    continue;
                item->setCropIn(ratioCrop(space.width(), space.height(), ratio), space);
            }
        }
        g->SetWidthAndCheckZGHeightBounds(0, pageHeight);
        g->left = centreX - g->width() / 2;
        g->top = centreY - g->height() / 2;
        if (box)
            g->FixLeftAndTopBounds(box->width, box->height);
    }
}

bool uncrop(Layer& item)
{
    if (item.origPicture().isNull() || item.cropBasis().isEmpty())
        return false;
    item.setWholeCrop();
    return true;
}

void uncropSelected(Spread& spread, double W, double H)
{
    for (const ZeelGroupPtr& g : spread.ZeelGroups) {
        if (!g || !g->selected)
            continue;
        if (g->baseLayer) {
            for (const LayerPtr& item : g->baseLayer->sublayers)
                if (item)
                    uncrop(*item);
        }
        g->setWidth(std::min(g->width(), W));
        g->SetWidthAndCheckZGHeightBounds(0, H);
        if (g->height() == H)
            g->top = 0;
    }
}

Target autoCropTarget(bool page, bool spread, const ZeelGroup& group, double W)
{
    const double half = W / 2;
    if (page) {
        const auto centre = static_cast<qint64>(group.left + group.width() / 2);
        return {half > double(centre) ? 0 : half, half, true};
    }
    if (spread)
        return {0, W, false};
    if (group.left < W * kOuterSixth && group.width() <= half)
        return {0, half, true};
    if (group.Right() > W * kOuterFiveSixths && group.width() <= half)
        return {half, half, true};
    return {0, W, false};
}

qsizetype largestItem(const ZeelGroup& group)
{
    qsizetype best = 0;
    qint64 bestArea = 0;
    if (!group.baseLayer)
        return best;
    const LayerList& items = group.baseLayer->sublayers;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items.at(i))
            continue;
        const auto area = static_cast<qint64>(items.at(i)->Height * items.at(i)->Width);
        if (bestArea < area) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

} // namespace CropCommands
