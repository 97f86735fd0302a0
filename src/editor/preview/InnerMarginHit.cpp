#include "editor/preview/InnerMarginHit.h"

#include "model/Layer.h"
#include "model/ZeelGroup.h"

#include <algorithm>

namespace EditorPreview {

namespace {
constexpr double kTolerance = 5;

struct Edges {
    double L, R, T, B;
};
} // namespace

std::optional<MarginBand> withinImageBorder(const ZeelGroup& group, int x, int y)
{
    if (!group.baseLayer)
        return std::nullopt;
    const LayerList& images = group.baseLayer->sublayers;
    // An empty entry in the list leaves the group without gaps.
    if (std::any_of(images.begin(), images.end(), [](const LayerPtr& l) { return !l; }))
        return std::nullopt;
    const double gl = group.runTimeLeft(), gt = group.runTimeTop();
    auto edges = [&](qsizetype i) {
        const Layer& l = *images.at(i);
        const double L = gl + l.left, T = gt + l.top;
        return Edges{L, L + l.Width, T, T + l.Height};
    };
    const bool rows = group.InRows();
    const qsizetype n = images.size();
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype k = std::min(i + 1, n - 1);
        const Edges a = edges(i), b = edges(k);
        MarginBand band;
        band.before = int(i);
        band.after = int(k);
        if (rows) {
            if (a.B - kTolerance <= y && y <= b.T + kTolerance) {
                band.l = gl;
                band.t = a.B - kTolerance;
                band.w = group.runTimeWidth();
                band.h = b.T - a.B + 2 * kTolerance;
                return band;
            }
            if (a.T < y && y < a.B && a.R - kTolerance <= x && x <= b.L + kTolerance) {
                band.l = a.R - kTolerance;
                band.t = a.T;
                band.w = b.L - a.R + 2 * kTolerance;
                band.h = a.B - a.T;
                return band;
            }
        } else {
            if (a.R - kTolerance <= x && x <= b.L + kTolerance) {
                band.l = a.R - kTolerance;
                band.t = gt;
                band.w = b.L - a.R + 2 * kTolerance;
                band.h = group.runTimeHeight();
                return band;
            }
            if (a.L < x && x < a.R && a.B - kTolerance <= y && y <= b.T + kTolerance) {
                band.l = a.L;
                band.t = a.B - kTolerance;
                band.w = a.R - a.L;
                band.h = b.T - a.B + 2 * kTolerance;
                return band;
            }
        }
    }
    return std::nullopt;
}

} // namespace EditorPreview
