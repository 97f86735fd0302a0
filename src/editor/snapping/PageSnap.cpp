#include "editor/snapping/PageSnap.h"

#include "editor/pointer/GroupMove.h"
#include "editor/snapping/GroupSnap.h"
#include "model/CenterOffset.h"
#include "model/LeadingNumber.h"

#include <cmath>

namespace PageSnap {

namespace {

bool smallAlbum(const Album& a)
{
    return (a.width / 2) / a.dpi <= 6.0 || a.height / a.dpi <= 6.0;
}

} // namespace

double safeInset(const QString& on, const QString& value, const QString& units, double dpi)
{
    if (on.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) != 0)
        return 0;
    double v = leadingNumber(value);
    if (units.trimmed().compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0)
        v /= 25.4;
    return v * dpi;
}

bool AssessForAligmentToPage(QList<ZeelGroupPtr>& groups, ZeelGroup& dragged, const Album& album, double S,
                             bool cropView, std::vector<GroupSnap::GuideLine>& guides)
{
    bool flag = false;
    if (cropView || GroupSnap::anyImageShowsCropView(dragged) || album.dpi <= 0)
        return false;
    const double W = album.width, H = album.height, T = album.trim;
    const bool small = smallAlbum(album);
    const double M = small ? std::max(S, T) : std::max(S, T * 1.5);
    const double E = album.dpi / 8.0;

    // One group per edge: the selected group farthest out, the dragged group
    // when none lies past the edge's limit.
    ZeelGroup* gL = &dragged;
    ZeelGroup* gT = &dragged;
    ZeelGroup* gR = &dragged;
    ZeelGroup* gB = &dragged;
    double leftLimit = M + 1.0, topLimit = M + 1.0, rightLimit = W - M - 1.0, bottomLimit = H - M - 1.0;
    for (const ZeelGroupPtr& g : groups) {
        if (!g || !g->selected)
            continue;
        if (g->left < leftLimit) {
            gL = g.get();
            leftLimit = g->left;
            flag = true;
        }
        if (g->top < topLimit) {
            gT = g.get();
            topLimit = g->top;
            flag = true;
        }
        if (g->Right() >= rightLimit) {
            gR = g.get();
            rightLimit = g->Right();
            flag = true;
        }
        if (g->Bottom() >= bottomLimit) {
            gB = g.get();
            bottomLimit = g->Bottom();
            flag = true;
        }
    }
    const auto nearSafe = [&](double v, double line) { return S > 0 && line - E <= v && v <= line + E; };
    if (gT->top <= M || gT->top <= S + E) {
        const double y = nearSafe(gT->top, S) ? S : 0;
        guides.push_back({gT->left, gT->Right(), y, y});
        GroupMove::adjustSelectedZGsTop(groups, y - gT->top);
        flag = true;
    }
    if (gL->left <= M || gL->left <= S + E) {
        const double x = nearSafe(gL->left, S) ? S : 0;
        guides.push_back({x, x, gL->top, gL->Bottom()});
        GroupMove::adjustSelectedZGsLeft(groups, x - gL->left);
        flag = true;
    }
    if (gR->Right() >= W - M || gR->Right() >= W - (S + E)) {
        const double x = nearSafe(gR->Right(), W - S) ? W - S : W;
        guides.push_back({x, x, gR->top, gR->Bottom()});
        GroupMove::adjustSelectedZGsLeft(groups, (x - gR->width()) - gR->left);
        flag = true;
    }
    if (gB->Bottom() >= H - M || gB->Bottom() >= H - (S + E)) {
        const double y = nearSafe(gB->Bottom(), H - S) ? H - S : H;
        guides.push_back({gB->left, gB->Right(), y, y});
        GroupMove::adjustSelectedZGsTop(groups, (y - gB->height()) - gB->top);
        flag = true;
    }

    // Centring: the selection's box, measured after the edge snaps.
    const double M2 = smallAlbum(album) ? T : M;
    double L0 = dragged.left, T0 = dragged.top, B0 = dragged.Bottom(), R0 = dragged.Right();
    ZeelGroup* top = gT;
    for (const ZeelGroupPtr& g : groups) {
        if (!g || !g->selected)
            continue;
        if (g->left < L0) {
            L0 = g->left;
            flag = true;
        }
        if (g->top < T0) {
            T0 = g->top;
            top = g.get();
            flag = true;
        }
        if (g->Right() >= R0) {
            R0 = g->Right();
            flag = true;
        }
        if (g->Bottom() >= B0) {
            B0 = g->Bottom();
            flag = true;
        }
    }
    const double c = top->top + (B0 - T0) / 2;
    if (H / 2 - M2 <= c && c <= H / 2 + M2) {
        guides.push_back({0, W, H / 2, H / 2});
        GroupMove::adjustSelectedZGsTop(groups, std::round(H / 2 - (B0 - T0) / 2 - T0));
        flag = true;
    }
    const double cx = L0 + (R0 - L0) / 2;
    const double off = ModuleImage::getCenterOffset(dragged.width(), Centring::Album{W, T, album.dpi});
    for (const double target : {W / 2, W / 4.0 + off, W * 0.75 - off}) {
        if (target - M2 <= cx && cx <= target + M2) {
            guides.push_back({target, target, 0, H});
            GroupMove::adjustSelectedZGsLeft(groups, target - (R0 - L0) / 2 - L0);
            flag = true;
        }
    }
    return flag;
}

} // namespace PageSnap
