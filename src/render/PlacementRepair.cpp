#include "render/PlacementRepair.h"

#include "model/OpenAlbum.h"
#include "model/Spread.h"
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
    if (!(fitHeight > 150) && !tRepairAtEverySize)
        return false;
    // Print renderings (at the album's own height) act too: a spread the
    // editor never showed prints as the editor would show it.
    const std::optional<OpenAlbum::Size> album = OpenAlbum::current();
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

QImage SpreadRender::drawPlacedAsOnTheCanvas(Spread& copy, const std::function<QImage()>& draw)
{
    copy.handleZGPersists();
    const RepairAtEverySize placed;
    return draw();
}
