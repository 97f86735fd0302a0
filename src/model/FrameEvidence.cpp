#include "model/FrameEvidence.h"

#include <algorithm>
#include <cmath>

namespace FrameEvidence {

namespace {
// What the program's own crops are off the basis's edges and middle: the
// rounding of a double, not of a pixel.
constexpr double kExact = 0.01;
constexpr double kRounding = 0.5;

bool near(double a, double b)
{
    return std::abs(a - b) <= kExact;
}

// The scales k at which `large` * k rounds to `small` on one side, the
// smaller side rounded to a pixel either way and the larger to its half.
struct Range {
    double from;
    double to;
};

Range scalesOnto(int small, int large)
{
    return {(small - 1.0) / (large + kRounding), (small + 1.0) / (large - kRounding)};
}
} // namespace

bool samePictureAtAnotherSize(QSize a, QSize b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    const bool aSmaller = qint64(a.width()) * a.height() <= qint64(b.width()) * b.height();
    const QSize small = aSmaller ? a : b;
    const QSize large = aSmaller ? b : a;
    const Range across = scalesOnto(small.width(), large.width());
    const Range down = scalesOnto(small.height(), large.height());
    return std::max(across.from, down.from) <= std::min(across.to, down.to);
}

bool isLargestCentredOn(const QRectF& crop, QSizeF basis)
{
    const double w = basis.width();
    const double h = basis.height();
    if (!(w > 0) || !(h > 0) || !std::isfinite(crop.left()) || !std::isfinite(crop.top())
        || !(crop.width() > 0) || !(crop.height() > 0))
        return false;
    const bool spansAcross = near(crop.left(), 0) && near(crop.right(), w);
    const bool spansDown = near(crop.top(), 0) && near(crop.bottom(), h);
    const bool middleAcross = near(crop.left(), (w - crop.width()) / 2) && crop.width() <= w + kExact;
    const bool middleDown = near(crop.top(), (h - crop.height()) / 2) && crop.height() <= h + kExact;
    return (spansAcross && middleDown) || (spansDown && middleAcross);
}

bool liesOn(const QRectF& crop, QSizeF basis)
{
    return crop.left() >= -kRounding && crop.top() >= -kRounding && crop.right() <= basis.width() + kRounding
           && crop.bottom() <= basis.height() + kRounding;
}

bool zoomFits(const QRectF& crop, QSizeF basis, double zoom)
{
    if (!(basis.width() > 0) || !(basis.height() > 0))
        return false;
    const double on = 100 * std::max(crop.width() / basis.width(), crop.height() / basis.height());
    const double slack = zoom * 1.5 / std::min(basis.width(), basis.height());
    return std::abs(on - zoom) <= slack + 1e-9;
}

bool cropProves(const QRectF& crop, std::optional<double> zoom, QSizeF basis)
{
    constexpr int kSide = 1280;
    const double w = basis.width();
    const double h = basis.height();
    // Only a basis of the 1280 fit (not a frame's own, longer than 2560 : 1).
    if (!(w > 0) || !(h > 0) || std::max(w, h) != kSide || !std::isfinite(crop.left()) || !std::isfinite(crop.top())
        || !(crop.width() > 0) || !(crop.height() > 0) || !liesOn(crop, basis))
        return false;
    // The sides of every basis of the 1280 fit, lying (kSide x side) and
    // upright (side x kSide); a side of kSide is both, looked at once.
    const auto eachBasis = [](const auto& look) {
        for (int side = 1; side <= kSide; ++side) {
            if (look(QSizeF(kSide, side)))
                return true;
            if (side < kSide && look(QSizeF(side, kSide)))
                return true;
        }
        return false;
    };
    // A zoom tells only where some basis gives it: another than `basis`
    // (which it does not fit) tells of another frame.
    if (zoom && !(std::isfinite(*zoom) && *zoom > 0))
        zoom.reset();
    if (zoom && !zoomFits(crop, basis, *zoom)) {
        if (eachBasis([&](QSizeF other) { return liesOn(crop, other) && zoomFits(crop, other, *zoom); }))
            return false;
        zoom.reset();
    }
    const bool centredAcross = near(crop.left(), (w - crop.width()) / 2);
    const bool centredDown = near(crop.top(), (h - crop.height()) / 2);
    // A basis of another shape the crop may have been made on.
    const bool another = eachBasis([&](QSizeF other) {
        if (std::abs(other.width() - w) <= 1 && std::abs(other.height() - h) <= 1)
            return false;
        if ((centredAcross && std::abs(other.width() - w) > 1) || (centredDown && std::abs(other.height() - h) > 1))
            return false;
        return liesOn(crop, other) && (!zoom || zoomFits(crop, other, *zoom));
    });
    return !another;
}

QSizeF shapeOn(const QRectF& crop, QSizeF basis, QSizeF upright)
{
    if (!(basis.width() > 0) || !(basis.height() > 0))
        return QSizeF();
    return QSizeF(crop.width() / basis.width() * upright.width(), crop.height() / basis.height() * upright.height());
}

} // namespace FrameEvidence
