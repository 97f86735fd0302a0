#include "output/PrintDecodePlan.h"

#include "app/GuiGiveWay.h"
#include "imaging/pipeline/PrintDecodeScale.h"
#include "model/PictureOps.h"
#include "model/SpreadItems.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// The crop part that fills the frame: a crop of another shape is cut down
// to the frame's shape when it is drawn, so only that part must be covered.
QRectF fittedToFrame(const QRectF& crop, QSize cell)
{
    const double w = PictureOps::fitWidth(cell.width(), cell.height(), crop.width(), crop.height());
    const double h = PictureOps::fitHeight(cell.width(), cell.height(), crop.width(), crop.height());
    if (!(w > 0) || !(h > 0))
        return crop;
    return QRectF(crop.center().x() - w / 2, crop.center().y() - h / 2, w, h);
}

int reductionFor(Layer& item, QSizeF frame)
{
    if (!std::isfinite(frame.width()) || !std::isfinite(frame.height()))
        return 1;
    // A frame the layout squeezed to nothing (a column of hundreds of photos
    // whose gaps take all its height) is drawn a pixel wide and high: it
    // needs the least picture, not the whole photo.
    frame = QSizeF(std::max(frame.width(), 1.0), std::max(frame.height(), 1.0));
    // In the file's own pixels, which a photo measured on its recorded
    // frame may hold at another size.
    const std::optional<QRectF> crop = item.cropOnFilePixels();
    if (!crop)
        return 1;
    const QSize upright = item.uprightPixels();
    // The frame is drawn at whole pixels, and the cut of a reduced picture
    // is rounded again when it is fitted to the frame: one pixel to spare on
    // top of rounding up keeps the cut at least as large as the frame.
    const QSize cell(int(std::ceil(frame.width())) + 1, int(std::ceil(frame.height())) + 1);
    // Sides the decoder rounds up alike in either orientation, so the
    // upright size serves for the stored one.
    return PrintDecodeScale::denominatorFor(upright, false, fittedToFrame(*crop, cell), cell);
}
// The crop, when it lies on the photo: the loaded picture is cut to it before
// anything else reads it, so only its rows need decoding. A crop reaching off
// the photo is set anew when it is cut, wherever that falls: all rows then.
std::optional<QRectF> rowsCut(Layer& item)
{
    const std::optional<QRectF> crop = item.cropOnFilePixels();
    if (!crop)
        return std::nullopt;
    const QRectF photo(QPointF(0, 0), QSizeF(item.uprightPixels()));
    constexpr double kRounding = 0.5;
    if (!(crop->height() >= 1) || !photo.adjusted(-kRounding, -kRounding, kRounding, kRounding).contains(*crop))
        return std::nullopt;
    return crop;
}
} // namespace

void PrintDecodePlan::plan(Spread& spread, double scale)
{
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group || !group->baseLayer)
            continue;
        // Laid out at its size in the picture's pixels, as the renderer lays
        // it out (for the print: its own size in output pixels).
        const QHash<const Layer*, QSizeF> cells =
            group->printCells(std::lround(group->width() * scale), std::lround(group->height() * scale));
        for (const LayerPtr& item : group->baseLayer->sublayers) {
            if (!item || !SpreadItems::isImageItem(*item))
                continue;
            GuiGiveWay::now();
            // An item the layout did not place keeps the frame it had, which
            // nothing here tells: decoded whole.
            const auto cell = cells.constFind(item.get());
            item->printReduction = cell == cells.constEnd() ? 1 : reductionFor(*item, *cell);
        }
        // A crop that misfits its frame is cut at its refit, which may reach
        // beyond the crop's rows: its photo is decoded whole, once.
        group->showRefitsForPrint();
        for (const LayerPtr& item : group->baseLayer->sublayers) {
            if (!item || !SpreadItems::isImageItem(*item))
                continue;
            const std::optional<QRectF> rows = item->showsRefit() ? std::nullopt : rowsCut(*item);
            item->printRowsFrom = rows ? rows->top() : 0;
            item->printRowsTo = rows ? rows->bottom() : 0;
        }
    }
}

int PrintDecodePlan::backgroundReduction(const Spread& spread, QSize picture)
{
    if (!spread.BGimage || spread.BGimage->ImagePath.isEmpty() || picture.isEmpty())
        return 1;
    const QSize upright = spread.BGimage->uprightPixels();
    if (upright.isEmpty())
        return 1;
    // The whole photo goes over the whole picture, with one pixel to spare
    // as for a frame.
    const QSize cell(picture.width() + 1, picture.height() + 1);
    return PrintDecodeScale::denominatorFor(upright, false, QRectF(QPointF(0, 0), QSizeF(upright)), cell);
}

qsizetype PrintDecodePlan::decodedBytes(Spread& spread)
{
    qsizetype bytes = 0;
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group || !group->baseLayer)
            continue;
        for (const LayerPtr& item : group->baseLayer->sublayers) {
            if (!item || !SpreadItems::isImageItem(*item))
                continue;
            const QSize upright = item->uprightPixels();
            if (upright.isEmpty())
                continue;
            const int reduction = std::max(1, item->printReduction);
            const double rows = item->printRowsTo > item->printRowsFrom ? item->printRowsTo - item->printRowsFrom
                                                                         : double(upright.height());
            bytes += qsizetype(std::ceil(double(upright.width()) / reduction))
                * qsizetype(std::ceil(std::min(rows, double(upright.height())) / reduction)) * 4;
        }
    }
    // The background photo is decoded whole.
    if (spread.BGimage && !spread.BGimage->ImagePath.isEmpty()) {
        const QSize whole = spread.BGimage->uprightPixels();
        bytes += qsizetype(whole.width()) * whole.height() * 4;
    }
    return bytes;
}
