#include "model/CollageLayout.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "app/GuiGiveWay.h"
#include "app/WholeNumbers.h"
#include "model/LayoutCountText.h"
#include "model/WholePixelSpread.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Width over height of a picture or crop. A side of zero (not expected from a
// real picture) counts as square so that no frame gets an unbounded size.
double sideRatio(double along, double across)
{
    if (!(along > 0) || !(across > 0))
        return 1.0;
    return along / across;
}

// Whole pixels of a size, held far beyond any picture (2^40 pixels) and far
// within the range of the sums made of them: a group's sizes and style come
// from its file and may be of any size.
long long roundWhole(double x)
{
    constexpr double kFarthest = 1099511627776.0;
    return truncatedInteger<long long>(std::round(std::clamp(x, -kFarthest, kFarthest)));
}

} // namespace

double CollageStyle::marginWidth() const
{
    return std::round(margin);
}

CollageLayout::CollageLayout(std::vector<CollageItem>& items, std::vector<int> groupOrder,
                             CollageStyle& style, bool drawMaxVert, bool freeSize)
    : m_items(items)
    , m_groupOrder(std::move(groupOrder))
    , m_style(style)
    , m_drawMaxVert(drawMaxVert)
    , m_freeSize(freeSize)
    , m_framed(items.size(), false)
{
}

void CollageLayout::framed(int index)
{
    if (index >= 0 && std::size_t(index) < m_framed.size())
        m_framed[std::size_t(index)] = true;
}

bool CollageLayout::framedEvery(const std::vector<int>& layers) const
{
    return std::all_of(layers.begin(), layers.end(), [this](int index) {
        return index >= 0 && std::size_t(index) < m_framed.size() && m_framed[std::size_t(index)];
    });
}

QString CollageLayout::unexpectedCountMessage()
{
    return QStringLiteral("This 'grouping' has an unexpected number of images in it.  "
                          "Please remove it and add them again");
}

CollageItem& CollageLayout::at(int index)
{
    // Every step of a layout takes its items here: a layout of a hundred
    // thousand photos on the GUI thread lets the window answer a quit.
    GuiGiveWay::now();
    if (index < 0 || index >= int(m_items.size()))
        throw OutOfBoundsException(QStringLiteral("layout item %1 of %2").arg(index).arg(m_items.size()));
    return m_items[std::size_t(index)];
}

double CollageLayout::roundgospel(double x) const
{
    return m_freeSize ? x : std::round(x);
}

double CollageLayout::aspect(int index) const
{
    const CollageItem& item = m_items.at(std::size_t(index));
    return m_drawMaxVert ? sideRatio(item.pictureHeight, item.pictureWidth)
                         : sideRatio(item.pictureWidth, item.pictureHeight);
}

bool CollageLayout::maximiseOneLayer(int index, bool realFrame)
{
    if (index < 0 || index >= int(m_items.size()))
        return false;
    CollageItem& item = m_items[std::size_t(index)];
    if (!item.hasPicture)
        return false;
    const double inset = m_style.borderWidth + m_style.strokeWidth;
    item.left = roundgospel(inset);
    item.top = roundgospel(inset);
    const double extent = m_style.maxWidth;
    const double pw = item.pictureWidth;
    const double ph = item.pictureHeight;
    // The side taken from the extent is never below one pixel, even when the
    // border eats the whole extent.
    auto governing = [](double side) { return side < 1 ? 1.0 : side; };
    if (!m_drawMaxVert) {
        item.width = governing(extent - 2 * inset);
        item.height = sideRatio(ph, pw) * item.width;
    } else if (realFrame) {
        item.height = governing(extent - 2 * inset - m_style.tabHeight);
        item.width = sideRatio(pw, ph) * item.height;
    } else {
        item.width = governing(extent - 2 * inset - m_style.tabHeight);
        item.height = sideRatio(pw, ph) * item.width;
    }
    framed(index);
    return true;
}

std::vector<int> CollageLayout::positionNimagesInARow(const std::vector<int>& row)
{
    if (row.empty())
        return {};
    const double border = m_style.borderWidth;
    const double stroke = m_style.strokeWidth;
    const double margin = m_style.marginWidth();
    const int n = int(row.size());
    double available = m_style.maxWidth - 2 * (stroke + border) - (n - 1) * margin;
    // When the border and margins eat the row, every frame still gets at
    // least one pixel instead of a zero or negative width.
    const bool starved = available < n;
    if (starved)
        available = n;

    std::vector<double> ratios;
    ratios.reserve(row.size());
    for (int index : row) {
        at(index);
        ratios.push_back(aspect(index));
    }

    maximiseOneLayer(row.front(), false);
    const double commonHeight = at(row.front()).height;
    double provisionalSum = 0;
    std::vector<double> provisional(row.size());
    double ratioSum = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        CollageItem& item = at(row[i]);
        item.height = commonHeight;
        provisional[i] = ratios[i] * item.height;
        provisionalSum += provisional[i];
        ratioSum += ratios[i];
    }
    for (std::size_t i = 0; i < row.size(); ++i) {
        CollageItem& item = at(row[i]);
        item.width = provisionalSum != 0 ? available * provisional[i] / provisionalSum
                                         : available * ratios[i] / ratioSum;
        if (starved && item.width < 1)
            item.width = 1;
        item.height = item.width / ratios[i];
    }

    adjustLayerWidths(true, row, available);

    double left = roundgospel(stroke + border);
    const double top = roundgospel(stroke + border);
    for (std::size_t i = 0; i < row.size(); ++i) {
        CollageItem& item = at(row[i]);
        if (i > 0) {
            const CollageItem& previous = at(row[i - 1]);
            left = roundgospel(previous.left + previous.width + margin);
        }
        item.left = left;
        item.top = top;
    }
    // Each frame of the row follows the first one's height: the row is
    // framed anew only when that one was.
    if (m_framed[std::size_t(row.front())])
        for (int index : row)
            framed(index);
    return row;
}

std::vector<double> CollageLayout::getColumnWidths(const std::vector<int>& layers,
                                                   const QStringList& counts) const
{
    const auto items = static_cast<long long>(layers.size());
    std::vector<long long> columnCounts;
    long long needed = 0;
    bool fits = true;
    for (const QString& count : counts) {
        const long long n = LayoutCountText::count(count, items);
        columnCounts.push_back(n);
        // A column of no image, or of more images than the group holds.
        if (n < 1 || LayoutCountText::wholeValue(count) > items)
            fits = false;
        needed += n;
    }
    if (!fits || needed > items) {
        MessageSink::showOnce(unexpectedCountMessage());
        return {};
    }

    const double margin = m_style.marginWidth();
    const double d = double(columnCounts.size()) - 1;
    std::vector<double> columnRatios;
    std::size_t next = 0;
    for (long long n : columnCounts) {
        double inverseSum = 0;
        for (long long k = 0; k < n; ++k, ++next) {
            const CollageItem& item = m_items.at(std::size_t(layers[next]));
            const double r = m_drawMaxVert ? sideRatio(item.cropHeight, item.cropWidth)
                                           : sideRatio(item.cropWidth, item.cropHeight);
            inverseSum += 1.0 / r;
        }
        columnRatios.push_back(1.0 / inverseSum);
    }

    const double available = m_style.maxWidth - 2 * (m_style.strokeWidth + m_style.borderWidth) - margin * d;
    double ratioSum = 0;
    double stackedMargins = 0;
    for (std::size_t j = 0; j < columnRatios.size(); ++j) {
        ratioSum += columnRatios[j];
        stackedMargins += double(columnCounts[j] - 1) * margin * columnRatios[j];
    }
    const double commonHeight = (available + stackedMargins) / ratioSum;
    std::vector<double> widths;
    for (std::size_t j = 0; j < columnRatios.size(); ++j)
        widths.push_back((commonHeight - double(columnCounts[j] - 1) * margin) * columnRatios[j]);
    return widths;
}

std::vector<double> CollageLayout::adjustColumnWidths(const std::vector<double>& widths, double total) const
{
    if (m_freeSize || total <= 0 || widths.empty())
        return widths;
    const long long target = roundWhole(total);
    long long sum = 0;
    for (double w : widths)
        sum += roundWhole(w);
    if (sum == target)
        return widths;
    const WholePixelSpread spread(target - sum, static_cast<std::int64_t>(widths.size()));
    std::vector<double> adjusted;
    adjusted.reserve(widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const double q = double(spread.quotient());
        const double extra = double(spread.shareFor(std::int64_t(i)) - spread.quotient());
        adjusted.push_back(std::round(widths[i] + q) + extra);
    }
    return adjusted;
}

void CollageLayout::adjustLayerWidths(bool adjust, const std::vector<int>& layers, double total)
{
    if (m_freeSize || m_style.maxWidth <= 0 || total <= 0 || layers.empty())
        return;
    long long sum = 0;
    for (int index : layers)
        sum += roundWhole(at(index).width);
    if (!adjust)
        return;
    const long long target = roundWhole(total);
    if (sum == target)
        return;
    const WholePixelSpread spread(target - sum, static_cast<std::int64_t>(layers.size()));
    for (std::size_t i = 0; i < layers.size(); ++i) {
        CollageItem& item = at(layers[i]);
        const double q = double(spread.quotient());
        const double extra = double(spread.shareFor(std::int64_t(i)) - spread.quotient());
        item.width = std::round(item.width + q) + extra;
    }
}

void CollageLayout::adjustLayerHeights(bool rows, const QStringList& counts)
{
    if (m_style.height <= 0 || m_freeSize || m_drawMaxVert)
        return;
    long long last = static_cast<long long>(counts.size()) - 1;
    if (LayoutCountText::isSingleLine(counts))
        last = 0;

    const double border = std::round(m_style.borderWidth);
    const double margin = m_style.marginWidth();
    const double target = m_style.height;
    auto member = [&](long long position) -> CollageItem& {
        if (position < 0 || position >= static_cast<long long>(m_groupOrder.size()))
            throw OutOfBoundsException(QStringLiteral("height fitting: image %1 of %2")
                                           .arg(position).arg(m_groupOrder.size()));
        return at(m_groupOrder[std::size_t(position)]);
    };
    auto bottomOf = [&](const CollageItem& item) {
        return std::round(item.top + item.height + border);
    };

    if (rows) {
        const CollageItem& lastItem = member(static_cast<long long>(m_groupOrder.size()) - 1);
        const double bottom = bottomOf(lastItem);
        if (bottom == target)
            return;
        const std::int64_t difference = roundWhole(std::trunc(std::round(target) - bottom));
        const std::int64_t rowCount = last + 1;
        const WholePixelSpread spread(difference, rowCount);
        long long position = 0;
        double previousTop = 0;
        double previousHeight = 0;
        for (long long k = 0; k <= last; ++k) {
            const double count = LayoutCountText::value(counts.at(int(k)));
            for (long long l = 0; double(l) <= count - 1; ++l) {
                CollageItem& item = member(position++);
                item.height += double(spread.shareFor(k));
                if (previousHeight == 0)
                    item.top = border;
                else
                    item.top = std::round(std::trunc(previousTop) + previousHeight + margin);
                if (double(l) == count - 1) {
                    previousTop = std::trunc(item.top);
                    previousHeight = item.height;
                }
            }
        }
        return;
    }

    const auto members = static_cast<long long>(m_groupOrder.size());
    long long next = 0;
    for (long long k = 0; k <= last; ++k) {
        const long long n = LayoutCountText::count(counts.at(int(k)), members);
        if (LayoutCountText::wholeValue(counts.at(int(k))) > members)
            member(members); // more images than the group holds
        if (n < 1) {
            if (k == 0)
                member(next + n - 1); // the first column must hold images
            continue;
        }
        const double bottom = bottomOf(member(next + n - 1));
        if (bottom == target) {
            next += n;
            continue;
        }
        const std::int64_t difference = roundWhole(std::trunc(std::round(target) - bottom));
        const WholePixelSpread spread(difference, n);
        double previousTop = 0;
        double previousHeight = 0;
        for (long long m = 0; m < n; ++m) {
            CollageItem& item = member(next++);
            item.height += double(spread.shareFor(m));
            if (m == 0 || previousHeight == 0)
                item.top = border;
            else
                item.top = std::round(std::trunc(previousTop) + previousHeight + margin);
            previousTop = item.top;
            previousHeight = item.height;
        }
    }
}

void CollageLayout::invert(const std::vector<int>& layers)
{
    for (int index : layers) {
        CollageItem& item = at(index);
        std::swap(item.width, item.height);
        std::swap(item.left, item.top);
    }
}

void CollageLayout::layOutRows(const QStringList& counts, std::vector<int>& result,
                               const std::vector<int>& layers)
{
    const double inset = m_style.borderWidth + m_style.strokeWidth;
    const double margin = m_style.marginWidth();
    const int rowsToLay = LayoutCountText::isSingleLine(counts) ? 1 : int(counts.size());
    long long next = 0;
    const CollageItem* previousRowLast = nullptr;
    const auto items = static_cast<long long>(layers.size());
    for (int k = 0; k < rowsToLay; ++k) {
        const long long c = LayoutCountText::count(counts.at(k), items);
        std::vector<int> row;
        for (long long l = 0; l < c; ++l) {
            const long long position = next + l;
            if (position < static_cast<long long>(layers.size()))
                row.push_back(layers[std::size_t(position)]);
        }
        next += c;
        const std::vector<int> placed = positionNimagesInARow(row);
        if (placed.empty())
            continue;
        for (int index : placed) {
            CollageItem& item = at(index);
            item.top = previousRowLast == nullptr
                ? roundgospel(inset)
                : roundgospel(margin + previousRowLast->top + previousRowLast->height);
            result.push_back(index);
        }
        previousRowLast = &at(placed.back());
    }
    adjustLayerHeights(true, counts);
}

void CollageLayout::layOutSingleColumn(const std::vector<int>& layers, std::vector<int>& result)
{
    const double margin = m_style.marginWidth();
    const CollageItem* previous = nullptr;
    for (int index : layers) {
        // An item without a picture keeps its frame but stays in the list.
        const bool fitted = maximiseOneLayer(index, false);
        CollageItem& item = at(index);
        if (fitted && previous != nullptr)
            item.top = roundgospel(margin + previous->top + previous->height);
        result.push_back(index);
        previous = &item;
    }
}

bool CollageLayout::layOutColumns(const std::vector<int>& layers, const QStringList& counts)
{
    const double inset = m_style.borderWidth + m_style.strokeWidth;
    const double margin = m_style.marginWidth();
    const int k = int(counts.size());
    const double available = m_style.maxWidth - 2 * inset;
    const double widthForImages = available - (k - 1) * margin;

    const std::vector<double> exact = getColumnWidths(layers, counts);
    if (int(exact.size()) < k)
        return false;
    const std::vector<double> whole = adjustColumnWidths(exact, widthForImages);

    std::size_t i = 0;
    const CollageItem* previousColumnLast = nullptr;
    for (int c = 0; c < k; ++c) {
        const long long n = LayoutCountText::count(counts.at(c), static_cast<long long>(layers.size()));
        const CollageItem* previousInColumn = nullptr;
        const CollageItem* lastInColumn = nullptr;
        for (long long m = 0; m < n; ++m, ++i) {
            if (i >= layers.size())
                throw OutOfBoundsException(QStringLiteral("column layout: image %1").arg(i));
            CollageItem& item = at(layers[i]);
            item.width = whole[std::size_t(c)];
            item.height = exact[std::size_t(c)] / aspect(layers[i]);
            item.top = previousInColumn == nullptr
                ? roundgospel(inset)
                : roundgospel(margin + previousInColumn->top + previousInColumn->height);
            item.left = previousColumnLast == nullptr
                ? roundgospel(inset)
                : roundgospel(margin + previousColumnLast->left + previousColumnLast->width);
            framed(layers[i]);
            previousInColumn = &item;
            lastInColumn = &item;
        }
        if (lastInColumn != nullptr)
            previousColumnLast = lastInColumn;
    }
    return true;
}

namespace {
// How far the shape of an item of unknown shape is taken from its guess,
// either way, and in how many halvings of that range.
constexpr double kFarthestShapeFactor = 64;
constexpr int kShapeHalvings = 48;

// The items of unknown shape among `layers`, each once.
std::vector<bool> unknownAmong(const std::vector<CollageItem>& items, const std::vector<int>& layers)
{
    std::vector<bool> unknown(items.size(), false);
    for (int index : layers)
        if (index >= 0 && std::size_t(index) < items.size() && items[std::size_t(index)].shapeUnknown)
            unknown[std::size_t(index)] = true;
    return unknown;
}

void widen(std::vector<CollageItem>& items, const std::vector<bool>& which, double factor)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (which[i]) {
            items[i].pictureWidth *= factor;
            items[i].cropWidth *= factor;
        }
}
} // namespace

std::optional<double> CollageLayout::heightReached(const std::vector<int>& layers, const QString& layoutString,
                                                   double factor) const
{
    std::vector<CollageItem> trial = m_items;
    widen(trial, unknownAmong(m_items, layers), factor);
    CollageStyle style = m_style;
    style.height = 0;
    CollageLayout engine(trial, m_groupOrder, style, m_drawMaxVert, m_freeSize || m_exactShapes);
    const auto placed = engine.runAsHeld(layers, layoutString);
    if (!placed || placed->empty())
        return std::nullopt;
    double bottom = -std::numeric_limits<double>::infinity();
    for (int index : *placed)
        bottom = std::max(bottom, trial[std::size_t(index)].top + trial[std::size_t(index)].height);
    // As the height fitting measures a column's or a row's end.
    return bottom + std::round(m_style.borderWidth);
}

void CollageLayout::settleUnknownShapes(const std::vector<int>& layers, const QString& layoutString)
{
    // Only a run to a target height (a drawing of the group at its size)
    // fits; a free run gives the group the height of its items.
    if (m_freeSize || m_drawMaxVert || !(m_style.height > 0))
        return;
    const std::vector<bool> unknown = unknownAmong(m_items, layers);
    if (std::none_of(unknown.begin(), unknown.end(), [](bool u) { return u; }))
        return;
    const double target = m_exactShapes ? m_style.height : std::round(m_style.height);
    // Wider items of unknown shape make the group lower, never higher.
    double narrow = -std::log(kFarthestShapeFactor);
    double wide = std::log(kFarthestShapeFactor);
    std::optional<double> high = heightReached(layers, layoutString, std::exp(narrow));
    std::optional<double> low = heightReached(layers, layoutString, std::exp(wide));
    if (!high || !low)
        return;
    double chosen = narrow;
    if (*high <= target) {
        chosen = narrow;
    } else if (*low >= target) {
        chosen = wide;
    } else {
        for (int step = 0; step < kShapeHalvings; ++step) {
            const double middle = (narrow + wide) / 2;
            const std::optional<double> reached = heightReached(layers, layoutString, std::exp(middle));
            if (!reached)
                return;
            if (*reached > target) {
                narrow = middle;
                high = reached;
            } else {
                wide = middle;
                low = reached;
            }
        }
        chosen = std::abs(*high - target) <= std::abs(*low - target) ? narrow : wide;
    }
    widen(m_items, unknown, std::exp(chosen));
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (unknown[i])
            m_items[i].shapeUnknown = false;
}

std::optional<std::vector<int>> CollageLayout::run(const std::vector<int>& layers, const QString& layoutString)
{
    settleUnknownShapes(layers, layoutString);
    return runAsHeld(layers, layoutString);
}

std::optional<std::vector<int>> CollageLayout::runAsHeld(const std::vector<int>& layers, const QString& layoutString)
{
    std::fill(m_framed.begin(), m_framed.end(), false);
    try {
        m_style.strokeWidth = 0;
        if (layers.size() == 1) {
            std::vector<int> result;
            maximiseOneLayer(layers.front(), true);
            result.push_back(layers.front());
            adjustLayerHeights(true, {QStringLiteral("1"), QStringLiteral("0")});
            return result;
        }

        QString layout = layoutString;
        if (m_drawMaxVert) {
            if (layout.contains(u'/'))
                layout.replace(u'/', u'|');
            else
                layout.replace(u'|', u'/');
        }

        std::vector<int> result;
        if (layout.contains(u'/')) {
            layOutRows(layout.split(u'/'), result, layers);
        } else {
            // An empty string holds no column at all.
            const QStringList counts = layout.isEmpty() ? QStringList() : layout.split(u'|');
            if (counts.size() == 2 && LayoutCountText::isSingleLine(counts)) {
                layOutSingleColumn(layers, result);
            } else {
                if (!layOutColumns(layers, counts))
                    return std::nullopt;
                result = layers;
            }
            adjustLayerHeights(false, counts);
        }

        if (m_drawMaxVert)
            invert(result);
        return result;
    } catch (const OutOfBoundsException&) {
        return std::nullopt;
    }
}
