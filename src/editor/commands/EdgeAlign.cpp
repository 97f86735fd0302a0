#include "editor/commands/EdgeAlign.h"

#include "model/Spread.h"

namespace EdgeAlign {

void alignSelected(Spread& spread, Edge edge, double W, double H)
{
    for (const ZeelGroupPtr& g : spread.ZeelGroups) {
        if (!g || !g->selected)
            continue;
        switch (edge) {
        case Edge::Left:
            g->left = 0;
            break;
        case Edge::Right:
            g->left = W - g->width();
            break;
        case Edge::Top:
            g->top = 0;
            break;
        case Edge::Bottom:
            g->top = H - g->height();
            break;
        }
        g->shouldCenterToSpreadAfterPositioning = false;
        g->persistMaxSpread = false;
        g->shouldCenterAfterPositioning = false;
        g->persistMaxPage = false;
    }
}

} // namespace EdgeAlign
