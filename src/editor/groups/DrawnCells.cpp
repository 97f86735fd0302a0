#include "editor/groups/DrawnCells.h"

#include "editor/groups/DesignCandidates.h"
#include "model/GroupCells.h"
#include "model/GroupLayoutBridge.h"
#include "model/LayoutCandidates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace DrawnCells {

namespace {

// How many numbers of columns the estimate picks out to be laid out for
// real, and how near the estimate's best they lie.
constexpr int kColumnsLaidOut = 4;

// The shapes (width / height) of the group's items as a layout reads them.
std::vector<double> shapesOf(ZeelGroup& group)
{
    std::vector<double> shapes;
    if (!group.baseLayer)
        return shapes;
    for (const LayerPtr& item : group.baseLayer->sublayers) {
        if (!item)
            continue;
        const QSizeF shape = item->cropShape();
        shapes.push_back(shape.width() > 0 && shape.height() > 0 ? shape.width() / shape.height() : 1.0);
    }
    return shapes;
}

struct Shapes {
    double narrowest = 1, widest = 1;
    double meanHeightPerWidth = 1; // the mean of 1 / shape
};

Shapes summary(const std::vector<double>& shapes)
{
    Shapes s;
    if (shapes.empty())
        return s;
    s.narrowest = *std::min_element(shapes.begin(), shapes.end());
    s.widest = *std::max_element(shapes.begin(), shapes.end());
    double sum = 0;
    for (const double shape : shapes)
        sum += 1 / shape;
    s.meanHeightPerWidth = sum / double(shapes.size());
    return s;
}

// The least side of `count` photos in `columns` even columns in the box,
// worked out from their shapes alone: each column as wide, its photos
// stacked at that width with the gap between them, the whole held to the
// box's height. Far quicker than a layout; near it where the columns hold
// alike photos.
double estimated(qint64 count, qint64 columns, const Shapes& shapes, QSizeF box, double margin, double border)
{
    const double rows = std::ceil(double(count) / double(columns));
    double width = (box.width() - 2 * border - double(columns - 1) * margin) / double(columns);
    // Where the gaps alone take more than the box, what they lack (less is
    // nearer to photos seen).
    if (!(width > 0))
        return width;
    const double stacked = rows * width * shapes.meanHeightPerWidth;
    const double room = box.height() - 2 * border - (rows - 1) * margin;
    if (stacked > room) {
        if (!(room > 0))
            return room / rows;
        width *= room / stacked;
    }
    // The narrowest photo's cell is as wide as its column; the widest's is
    // lowest.
    return std::min({width, width / shapes.widest, width / shapes.narrowest});
}

// The numbers of columns worth laying out: the estimate's best few.
std::vector<qint64> columnsWorthLayingOut(ZeelGroup& group, qint64 count, QSizeF box)
{
    const Shapes shapes = summary(shapesOf(group));
    const double margin = std::round(group.margin);
    std::vector<std::pair<double, qint64>> ranked;
    ranked.reserve(std::size_t(count));
    for (qint64 columns = 1; columns <= count; ++columns)
        ranked.emplace_back(estimated(count, columns, shapes, box, margin, group.border), columns);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<qint64> worth;
    for (const auto& [side, columns] : ranked) {
        if (int(worth.size()) >= kColumnsLaidOut)
            break;
        worth.push_back(columns);
    }
    return worth;
}

} // namespace

double leastSide(ZeelGroup& group)
{
    if (!group.baseLayer || group.baseLayer->sublayers.isEmpty() || !group.t || !(group.width() > 0))
        return 0;
    // The frames a drawing lays the photos out in, on a copy: a drawing's
    // layout clears the group's own switches.
    const GroupLayoutBridge::LoadingNone fromTheDesign;
    const ZeelGroupPtr copy = DesignCandidates::sharingCopy(group);
    copy->setDrawMaxVert(group.drawMaxVert());
    const QHash<const Layer*, QSizeF> cells = copy->printCells(std::lround(group.width()), std::lround(group.height()));
    if (cells.size() < copy->itemCount())
        return 0;
    double least = std::numeric_limits<double>::infinity();
    for (const QSizeF& cell : cells)
        least = std::min({least, cell.width(), cell.height()});
    return least;
}

double leastSideAsHeld(ZeelGroup& group, QSizeF album)
{
    const GroupLayoutBridge::LoadingNone fromTheDesign;
    const bool cut = group.width() > album.width() + 0.5 || group.height() > album.height() + 0.5;
    const ZeelGroupPtr held = DesignCandidates::sharingCopy(group);
    held->setDrawMaxVert(group.drawMaxVert());
    if (cut) {
        held->setWidth(std::min(group.width(), album.width()));
        held->setHeight(std::min(group.height(), album.height()));
    }
    const double least = leastSide(*held);
    if (!(least > 0))
        return least;
    // Where the group stands: a photo its spread's edge leaves less than a
    // seen side of is drawn at what shows of it (a photo the edge only cuts
    // into, as a bleed, is drawn at its own cell).
    const QRectF spread(QPointF(0, 0), album);
    double seen = least;
    const QHash<const Layer*, QRectF> cells = GroupCells::drawnCells(*held);
    for (const QRectF& cell : cells) {
        const QRectF shown = cell.translated(group.left, group.top).intersected(spread);
        const double side = shown.isEmpty() ? 0 : std::min(shown.width(), shown.height());
        if (side < kLeastSeen)
            seen = std::min(seen, side);
    }
    return seen;
}

bool stands(double own, double even)
{
    return own >= kLeastSeen && own >= kShareOfEven * even;
}

void layOutIn(ZeelGroup& group, const QString& layout, QSizeF box, double leastHeight)
{
    group.LayoutCode = layout;
    group.setDrawMaxVert(false);
    group.setWidth(box.width());
    group.SetWidthAndCheckZGHeightBounds(std::min(leastHeight, box.height()), box.height());
    group.setDrawMaxVert(false);
    if (group.width() > box.width() + 1) {
        // So low that the least height widened it past the box: held within
        // it (as the album holds a group), it stands at the box's width.
        group.setWidth(box.width());
        group.SetWidthAndCheckZGHeightBounds(0, box.height());
        group.setDrawMaxVert(false);
    }
    // Photos too many for the box at any size a layout gives them stand in
    // a group larger than it: the album cuts such a group to its size, the
    // box's here.
    group.setWidth(std::min(group.width(), box.width()));
    group.setHeight(std::min(group.height(), box.height()));
}

InBox laidOutIn(ZeelGroup& group, const QString& layout, QSizeF box, double leastHeight)
{
    InBox result{layout, 0, {}};
    if (!group.baseLayer || group.baseLayer->sublayers.isEmpty() || !group.t || !(box.width() > 0)
        || !(box.height() > 0))
        return result;
    const GroupLayoutBridge::LoadingNone fromTheDesign;
    const ZeelGroupPtr copy = DesignCandidates::sharingCopy(group);
    layOutIn(*copy, layout, box, leastHeight);
    result.size = QSizeF(copy->width(), copy->height());
    result.leastSide = leastSide(*copy);
    return result;
}

InBox evenIn(ZeelGroup& group, QSizeF box, double leastHeight)
{
    const qint64 count = group.itemCount();
    InBox best;
    if (count < 1)
        return best;
    bool first = true;
    for (const qint64 columns : columnsWorthLayingOut(group, count, box)) {
        const InBox laid = laidOutIn(group, ModuleImage::evenColumns(count, columns), box, leastHeight);
        if (first || laid.leastSide > best.leastSide) {
            best = laid;
            first = false;
        }
    }
    return best;
}

QSizeF grownToBeSeen(ZeelGroup& group, QSizeF box, QSizeF room, double leastHeight)
{
    if (!(box.width() > 0) || !(box.height() > 0))
        return box;
    // As large as the gap between them, the photos, not the gaps, fill the
    // group.
    const double wanted = std::max(kLeastSeen, std::round(group.margin));
    // The largest box of the shape that the room holds.
    const double most = std::min(room.width() / box.width(), room.height() / box.height());
    // A box that already reaches across the room one way (a column held to
    // its page's height) grows no larger in its shape: the room itself is
    // all that may show its photos.
    if (!(most > 1)) {
        const double reached = evenIn(group, box, leastHeight).leastSide;
        return reached < wanted && evenIn(group, room, leastHeight).leastSide > reached ? room : box;
    }
    const qint64 count = group.itemCount();
    const Shapes shapes = summary(shapesOf(group));
    const double margin = std::round(group.margin);
    const auto bestEstimate = [&](double factor) {
        const QSizeF grown = box * factor;
        double best = -std::numeric_limits<double>::infinity();
        for (qint64 columns = 1; columns <= count; ++columns)
            best = std::max(best, estimated(count, columns, shapes, grown, margin, group.border));
        return best;
    };
    // The least factor the estimate gives them that at, then laid out for
    // real, growing on a little where the layout falls short of the
    // estimate.
    double low = 1, high = most;
    if (bestEstimate(high) >= wanted) {
        for (int step = 0; step < 40 && high - low > 0.001; ++step) {
            const double middle = (low + high) / 2;
            (bestEstimate(middle) >= wanted ? high : low) = middle;
        }
    }
    double factor = high;
    double reached = evenIn(group, box * factor, leastHeight).leastSide;
    for (int step = 0; step < 10 && factor < most && reached < wanted; ++step) {
        factor = std::min(most, factor * 1.05);
        reached = evenIn(group, box * factor, leastHeight).leastSide;
    }
    if (reached < wanted && evenIn(group, room, leastHeight).leastSide > reached)
        return room;
    return box * factor;
}

} // namespace DrawnCells
