#include "render/PlacementRepair.h"

#include "model/CenterOffset.h"
#include "model/OpenAlbum.h"
#include "model/ZeelGroup.h"

namespace {

// A. Size. Returns true when the size changed so the picture must be redone.
bool repairSize(ZeelGroup& g, double W, double H)
{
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
    if (g.height() > H) {
        g.top = 0;
        g.setHeight(H);
        return true;
    }
    if (g.width() > W / 2 && g.persistMaxPage) {
        g.left = g.left + g.width() / 2 >= W / 2 ? W / 2 : 0;
        g.setWidth(W / 2);
        return true;
    }
    if (g.width() > W) {
        g.left = 0;
        g.setWidth(W);
        return true;
    }
    return false;
}

// B. Centring. Returns true when the group was moved.
bool centre(ZeelGroup& g, const OpenAlbum::Size& album)
{
    const double W = album.width;
    const double H = album.height;
    if (g.shouldCenterToSpreadAfterPositioning) {
        g.left = (W - g.width()) / 2;
        g.top = (H - g.height()) / 2;
        return true;
    }
    if (!g.shouldCenterAfterPositioning)
        return false;
    g.shouldCenterAfterPositioning = false;
    const double offset = ModuleImage::getCenterOffset(g.width(), Centring::Album{album.width, album.trim, album.dpi});
    const double middle = g.left + g.width() / 2;
    if (g.width() > W / 2) {
        if (g.left >= W / 2)
            g.left = W - g.width();
    } else if (middle < W / 2) {
        g.left = (W / 2 - g.width()) / 2 + offset;
    } else {
        g.left = W / 2 + (W / 2 - g.width()) / 2 - offset;
    }
    g.top = (H - g.height()) / 2;
    return true;
}

} // namespace

bool SpreadRender::repairGroupPlacement(ZeelGroup& group, double scale, double fitHeight)
{
    if (!(fitHeight > 150))
        return false;
    const std::optional<OpenAlbum::Size> album = OpenAlbum::current();
    if (!album || album->height == fitHeight)
        return false;
    if (repairSize(group, album->width, album->height))
        return true;
    if (centre(group, *album)) {
        group.setRunTimeLeft(group.left * scale);
        group.setRunTimeTop(group.top * scale);
    }
    return false;
}
