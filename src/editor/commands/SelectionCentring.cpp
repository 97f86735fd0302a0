#include "editor/commands/SelectionCentring.h"

#include "model/Spread.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SelectionCentring {

namespace {

qint64 cut(double x)
{
    return static_cast<qint64>(std::trunc(x));
}

// Where a box of width w starts on the target (before any limit).
double targetLeft(Target target, double W, double w, double shift)
{
    switch (target) {
    case Target::Spread:
        return (W - w) / 2;
    case Target::LeftPage:
        return (W / 2 - w) / 2 + shift;
    case Target::RightPage:
        return (W / 2 - w) / 2 + W / 2 - shift;
    }
    return 0;
}

} // namespace

qint64 firstSelectedText(const Spread& spread)
{
    for (qsizetype i = 0; i < spread.txt.size(); ++i)
        if (spread.txt.at(i) && spread.txt.at(i)->selected)
            return i;
    return -1;
}

void centreText(Spread& spread, qint64 index, Target target, double W, double H, double shift)
{
    if (index < 0 || index >= spread.txt.size() || !spread.txt.at(index))
        return;
    TextPicture& t = *spread.txt[index];
    t.top = cut((H - double(t.height)) / 2);
    t.left = cut(targetLeft(target, W, double(t.width), shift));
    if (target == Target::LeftPage) {
        if (t.top < 0)
            t.top = 0;
        if (t.left < 0)
            t.left = 0;
    } else if (target == Target::RightPage) {
        if (t.Right() > W)
            t.left = cut(W - double(t.width));
        if (t.Bottom() > H)
            t.top = cut(H - double(t.height));
    }
}

void centreGroups(Spread& spread, const ZeelGroupPtr& current, Target target, double W, double H, double shift)
{
    qint64 n = 0;
    double minLeft = std::numeric_limits<double>::max();
    double minTop = std::numeric_limits<double>::max();
    double maxRight = std::numeric_limits<double>::lowest();
    double maxBottom = std::numeric_limits<double>::lowest();
    for (qsizetype i = spread.ZeelGroups.size() - 1; i >= 0; --i) {
        const ZeelGroupPtr& g = spread.ZeelGroups.at(i);
        if (!g || !g->selected)
            continue;
        ++n;
        minLeft = std::min(minLeft, g->left);
        minTop = std::min(minTop, g->top);
        maxRight = std::max(maxRight, g->Right());
        maxBottom = std::max(maxBottom, g->Bottom());
    }

    if (n == 1 && current) {
        ZeelGroup& g = *current;
        if (target == Target::Spread) {
            g.persistMaxPage = false;
        } else {
            g.shouldCenterToSpreadAfterPositioning = false;
            g.persistMaxSpread = false;
            g.shouldCenterAfterPositioning = true;
        }
        g.top = (H - g.height()) / 2;
        g.left = targetLeft(target, W, g.width(), shift);
        if (target == Target::LeftPage) {
            if (g.top < 0)
                g.top = 0;
            if (g.left < 0)
                g.left = 0;
        } else if (target == Target::RightPage) {
            if (g.Right() > W)
                g.left = W - g.width();
            if (g.Bottom() > H)
                g.top = H - g.height();
        }
        return;
    }

    if (n == 0)
        return;
    const qint64 L = cut(minLeft);
    const qint64 T = cut(minTop);
    const qint64 bw = cut(maxRight) - L;
    const qint64 bh = cut(maxBottom) - T;
    qint64 newT = cut((H - double(bh)) / 2);
    qint64 newL = cut(targetLeft(target, W, double(bw), shift));
    if (target != Target::Spread) {
        if (newT < 0)
            newT = 0;
        if (newL < 0)
            newL = 0;
    }
    if (target == Target::RightPage) {
        if (double(newL + bw) > W)
            newL = cut(W - double(bw));
        if (double(newT + bh) > H)
            newT = cut(H - double(bh));
    }
    const double dx = double(newL - L);
    const double dy = double(newT - T);
    for (qsizetype i = spread.ZeelGroups.size() - 1; i >= 0; --i) {
        const ZeelGroupPtr& g = spread.ZeelGroups.at(i);
        if (!g || !g->selected)
            continue;
        g->top += dy;
        g->left += dx;
    }
}

} // namespace SelectionCentring
