#include "editor/pictures/CanvasPictureNeeds.h"

#include "editor/groups/DesignCandidates.h"
#include "editor/pictures/PicturesAtHand.h"
#include "imaging/pipeline/PrintDecodeScale.h"
#include "model/PictureOps.h"
#include "model/Spread.h"
#include "model/SpreadItems.h"
#include "output/PrintDecodePlan.h"
#include "render/RenderCopy.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
constexpr int kMediumSide = 1280;
// The canvas's pictures are the designs grid's too: none is scaled down
// below what the grid draws a photo from.
constexpr int kLeastCanvasSide = int(DesignCandidates::kCopyPictureSide);

int longerSide(QSize size)
{
    return std::max(size.width(), size.height());
}

// The file's pixels as read: a photo measured on its recorded frame may
// hold the picture at another size.
QSize storedFrame(Layer& item)
{
    return item.storedPixels();
}

// The upright picture a "Full" decode at `reduction` gives.
QSize decodedPicture(Layer& item, int reduction)
{
    const QSize stored = storedFrame(item);
    const QSize upright = item.uprightPixels();
    if (stored.isEmpty() || upright.isEmpty())
        return QSize();
    const QSize reduced = PrintDecodeScale::scaledSize(stored, reduction);
    return upright == stored ? reduced : reduced.transposed();
}

// The upright picture a "Medium" load gives.
QSize mediumPicture(Layer& item)
{
    const QSize upright = item.uprightPixels();
    if (upright.isEmpty())
        return QSize();
    if (longerSide(upright) <= kMediumSide)
        return upright;
    return QSize(int(std::lround(PictureOps::fitWidth(upright.width(), upright.height(), kMediumSide, kMediumSide))),
                 int(std::lround(PictureOps::fitHeight(upright.width(), upright.height(), kMediumSide, kMediumSide))));
}
} // namespace

namespace CanvasPictureNeeds {

int mediumReduction(QSize stored)
{
    for (int reduction : {8, 4, 2})
        if (longerSide(PrintDecodeScale::scaledSize(stored, reduction)) >= kMediumSide)
            return reduction;
    return 1;
}

bool lacks(const Layer& layer, QSize picture)
{
    if (PicturesAtHand::lacksPicture(layer))
        return true;
    return longerSide(layer.origPicture().size()) < longerSide(picture);
}

bool holdsFarMore(const Layer& layer, QSize picture)
{
    if (picture.isEmpty() || PicturesAtHand::lacksPicture(layer))
        return false;
    return longerSide(layer.origPicture().size()) * 4 > longerSide(picture) * 5;
}

namespace {
// The upright picture whose crop, fitted to the cell's shape, covers the
// cell with a pixel to spare on each side (the plan's margin), and whose
// longer side is no shorter than `least`; empty when it is not known or not
// smaller than `decoded`.
QSize fitFor(Layer& item, QSizeF cell, QSize decoded, int least)
{
    const std::optional<QRectF> crop = item.cropOnFilePixels();
    const QSize upright = item.uprightPixels();
    if (!crop || upright.isEmpty() || decoded.isEmpty() || !(crop->width() > 0) || !(crop->height() > 0)
        || !(cell.width() > 0) || !(cell.height() > 0))
        return QSize();
    // The cut is the largest part of the crop of the cell's shape: its
    // scale onto the cell is the larger of the two sides' scales.
    const double scale = std::max({(std::ceil(cell.width()) + 1) / crop->width(),
                                   (std::ceil(cell.height()) + 1) / crop->height(),
                                   double(least) / longerSide(upright)});
    const QSize fit(int(std::ceil(upright.width() * scale)), int(std::ceil(upright.height() * scale)));
    if (fit.width() >= decoded.width() || fit.height() >= decoded.height())
        return QSize();
    return fit;
}

// The picture a decode of `decoded` scaled down into `fit` gives, as
// QImage::scaled gives it.
QSize fittedPicture(QSize decoded, QSize fit)
{
    if (fit.isEmpty() || decoded.isEmpty())
        return decoded;
    QSize scaled = decoded.scaled(fit, Qt::KeepAspectRatio);
    return QSize(std::max(scaled.width(), 1), std::max(scaled.height(), 1));
}

// `least`: the shortest longer side a fitted picture is given (0 for none).
QList<Need> needsAt(Spread& spread, double scale, int least)
{
    QList<Need> needs;
    if (!(scale > 0) || !std::isfinite(scale))
        return needs;
    // One plan looks for each photo's file once: its layout, its cells and
    // each need ask about every photo, and a group of many photos whose
    // files are gone would otherwise look for each at every question.
    const Layer::FrameReadsOnce lookOnce;
    const std::shared_ptr<Spread> copy = RenderCopy::takeRenderCopy(spread);
    PrintDecodePlan::plan(*copy, scale);
    for (qsizetype g = 0; g < spread.ZeelGroups.size() && g < copy->ZeelGroups.size(); ++g) {
        const ZeelGroupPtr& group = spread.ZeelGroups.at(g);
        const ZeelGroupPtr& planned = copy->ZeelGroups.at(g);
        if (!group || !group->baseLayer || !planned || !planned->baseLayer)
            continue;
        const LayerList& items = group->baseLayer->sublayers;
        const LayerList& plannedItems = planned->baseLayer->sublayers;
        // The cells as the plan lays them out, for the fitted sizes.
        const QHash<const Layer*, QSizeF> cells =
            planned->printCells(std::lround(planned->width() * scale), std::lround(planned->height() * scale));
        for (qsizetype i = 0; i < items.size() && i < plannedItems.size(); ++i) {
            const LayerPtr& item = items.at(i);
            if (!item || !plannedItems.at(i) || !SpreadItems::isImageItem(*item) || item->ImagePath.isEmpty())
                continue;
            const QSize stored = storedFrame(*item);
            // A photo whose size is not known is loaded as the editor always
            // loaded it, at "Medium".
            if (stored.isEmpty()) {
                needs.append(Need{item, 0, QSize(), QSize()});
                continue;
            }
            const int reduction = std::max(plannedItems.at(i)->printReduction, mediumReduction(stored));
            const QSize decoded = decodedPicture(*item, reduction);
            // A cell squeezed to nothing is drawn a pixel wide and high.
            const auto cell = cells.constFind(plannedItems.at(i).get());
            const QSize fit = cell == cells.constEnd()
                                  ? QSize()
                                  : fitFor(*item, QSizeF(std::max(cell->width(), 1.0), std::max(cell->height(), 1.0)),
                                           decoded, least);
            needs.append(Need{item, reduction, fittedPicture(decoded, fit), fit});
        }
    }
    if (spread.BGimage && !spread.BGimage->ImagePath.isEmpty())
        needs.append(Need{spread.BGimage, 0, mediumPicture(*spread.BGimage), QSize()});
    return needs;
}
} // namespace

QList<Need> of(Spread& spread, double scale)
{
    return needsAt(spread, scale, kLeastCanvasSide);
}

QList<Need> ofOneDrawing(Spread& spread, double scale)
{
    return needsAt(spread, scale, 0);
}

} // namespace CanvasPictureNeeds
