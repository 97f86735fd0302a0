#include "editor/commands/StepSize.h"

#include "model/Spread.h"

#include <algorithm>

namespace StepSize {

void stepSelected(Spread& spread, double factor, double W, double H)
{
    for (qsizetype i = spread.ZeelGroups.size() - 1; i >= 0; --i) {
        const ZeelGroupPtr& g = spread.ZeelGroups.at(i);
        if (!g || !g->selected)
            continue;
        const double cx = g->CenterHorizontal();
        const double cy = g->CenterVertical();
        const double w = g->width();
        if (g->isCentered())
            g->shouldCenterAfterPositioning = true;
        g->persistMaxPage = false;
        g->persistMaxSpread = false;
        g->setWidth(std::min(w * factor, W));
        g->SetWidthAndCheckZGHeightBounds(kLeastHeight, H);
        g->top = std::min(cy - g->height() / 2, H - g->height());
        g->left = std::min(cx - g->width() / 2, W - g->width());
    }
}

} // namespace StepSize
