#include "render/PlacementRepair.h"

#include "model/OpenAlbum.h"
#include "model/Spread.h"
#include "model/SpreadPlacement.h"
#include "model/ZeelGroup.h"

namespace {

// A. Size. Returns true when the size changed so the picture must be redone.
bool repairSize(ZeelGroup& g, const OpenAlbum::Size& album)
{
    const double W = album.width;
    const double H = album.height;
    if (g.shouldSetDimensions) {
        g.shouldSetDimensions = false;
        if (g.drawMaxVert()) {
            g.setWidth(g.height() / (g.runTimeHeight() / g.runTimeWidth()));
            if (g.width() > W) {
                g.left = 0;
                g.setWidth(W);
                return true;
            }
        } else {
            g.setHeight(g.width() / (g.runTimeWidth() / g.runTimeHeight()));
            if (g.height() > H) {
                g.top = 0;
                g.setHeight(H);
                return true;
            }
        }
        return false;
    }
    return g.holdWithinAlbum(album);
}

} // namespace

namespace {
thread_local bool tRepairAtEverySize = false;

// The open album when a rendering into a box fitHeight high carries out
// the placement requests; none when it leaves them.
std::optional<OpenAlbum::Size> albumRepairedAt(double fitHeight)
{
    if (!(fitHeight > 150) && !tRepairAtEverySize)
        return std::nullopt;
    // Print renderings (at the album's own height) act too: a spread the
    // editor never showed prints as the editor would show it.
    return OpenAlbum::current();
}
} // namespace

SpreadRender::RepairAtEverySize::RepairAtEverySize()
    : m_before(tRepairAtEverySize)
{
    tRepairAtEverySize = true;
}

SpreadRender::RepairAtEverySize::~RepairAtEverySize()
{
    tRepairAtEverySize = m_before;
}

bool SpreadRender::repairGroupPlacement(ZeelGroup& group, double scale, double fitHeight)
{
    const std::optional<OpenAlbum::Size> album = albumRepairedAt(fitHeight);
    if (!album)
        return false;
    if (repairSize(group, *album))
        return true;
    if (group.centreAsRequested(*album)) {
        group.setRunTimeLeft(group.left * scale);
        group.setRunTimeTop(group.top * scale);
    }
    return false;
}

bool SpreadRender::groupPlacementSettled(const ZeelGroup& group, double fitHeight)
{
    const std::optional<OpenAlbum::Size> album = albumRepairedAt(fitHeight);
    if (!album)
        return true;
    return !group.shouldSetDimensions && group.withinAlbum(*album) && !group.centredCorner(*album);
}

void SpreadRender::fitKeptGroupsOnTheCanvas(Spread& spread)
{
    SpreadPlacement::fitKeptGroups(spread, false);
}

QImage SpreadRender::drawPlacedAsOnTheCanvas(Spread& copy, const std::function<QImage()>& draw)
{
    SpreadPlacement::fitKeptGroups(copy);
    const RepairAtEverySize placed;
    return draw();
}
