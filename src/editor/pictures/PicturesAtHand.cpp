#include "editor/pictures/PicturesAtHand.h"

#include "app/MemoryBudget.h"
#include "model/GroupHooks.h"
#include "model/PictureOps.h"
#include "model/Spread.h"
#include "model/SpreadItems.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <cmath>

namespace {
// The "Small" picture size's longer side: a neutral cell is as large as the
// thumbnail it stands in for.
constexpr double kCellSide = 320;
// The least a cell is drawn from (DesignCandidates::kCopyPictureSide): the
// neutral cell of a photo past the budget for thumbnails.
constexpr double kLeastCellSide = 100;
const QColor kNeutral(0xD9, 0xD9, 0xD9);

struct NeutralCells {
    QMutex lock;
    QHash<quint64, QImage> bySize; // width << 32 | height
    QSet<qint64> keys;
};

NeutralCells& neutralCells()
{
    static NeutralCells cells;
    return cells;
}

// One shared cell per size: every image of that shape shows the same pixels.
QImage neutralCell(QSize upright, double side)
{
    const int w = std::max(1, int(std::lround(PictureOps::fitWidth(upright.width(), upright.height(), side, side))));
    const int h = std::max(1, int(std::lround(PictureOps::fitHeight(upright.width(), upright.height(), side, side))));
    NeutralCells& cells = neutralCells();
    QMutexLocker locked(&cells.lock);
    const quint64 key = quint64(w) << 32 | quint64(h);
    auto found = cells.bySize.constFind(key);
    if (found != cells.bySize.constEnd())
        return *found;
    QImage cell(w, h, QImage::Format_ARGB32_Premultiplied);
    if (cell.isNull())
        return cell;
    cell.fill(kNeutral);
    cells.bySize.insert(key, cell);
    cells.keys.insert(cell.cacheKey());
    return cell;
}

// Gives the item the picture; true when it holds it (an item refuses a
// picture of what its file held before it was saved over).
bool giveIfTaken(Layer& item, const QImage& picture)
{
    if (picture.isNull())
        return false;
    if (picture.cacheKey() != item.origPicture().cacheKey()) {
        item.setPwithoutshanking(picture);
        if (PicturesAtHand::lacksPicture(item))
            return false;
        item.hasChanged = true;
    }
    return true;
}

// `thumbnailBytes` counts the strip's thumbnails given so far against the
// budget for them.
void giveAtHand(Layer& item, qsizetype& thumbnailBytes)
{
    if (!PicturesAtHand::lacksPicture(item) || item.ImagePath.isEmpty() || item.photoMissing())
        return;
    const QImage thumbnail = GroupHooks::stripPicture(item.ImagePath);
    double side = kCellSide;
    if (!thumbnail.isNull()) {
        if (thumbnailBytes + thumbnail.sizeInBytes() > MemoryBudget::kPicturesAtHandBytes)
            side = kLeastCellSide;
        else if (giveIfTaken(item, thumbnail)) {
            thumbnailBytes += thumbnail.sizeInBytes();
            return;
        }
    }
    // Past the budget, or a thumbnail of the picture the file held before:
    // a neutral cell of the photo's shape as its file tells it now stands
    // in until the photo is decoded.
    const QSize upright = item.uprightFileSize();
    if (upright.isEmpty())
        return; // nothing tells the photo's shape: it loads when drawn
    giveIfTaken(item, neutralCell(upright, side));
}
} // namespace

namespace PicturesAtHand {

bool isNeutral(const QImage& picture)
{
    if (picture.isNull())
        return false;
    NeutralCells& cells = neutralCells();
    QMutexLocker locked(&cells.lock);
    return cells.keys.contains(picture.cacheKey());
}

bool lacksPicture(const Layer& layer)
{
    // A missing photo's picture is the missing-file picture: nothing to load.
    if (layer.photoMissing())
        return false;
    const QImage held = layer.origPicture();
    return held.isNull() || layer.mpRestore || isNeutral(held);
}

void give(Spread& spread)
{
    qsizetype thumbnailBytes = 0;
    // The background first: it fills the spread.
    if (spread.BGimage && !spread.BGimage->ImagePath.isEmpty())
        giveAtHand(*spread.BGimage, thumbnailBytes);
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group || !group->baseLayer)
            continue;
        for (const LayerPtr& item : group->baseLayer->sublayers)
            if (item && SpreadItems::isImageItem(*item))
                giveAtHand(*item, thumbnailBytes);
    }
}

} // namespace PicturesAtHand
