// The rubber band on the canvas: on release it selects the groups it
// touches or, touching none, the text boxes it touches. A touch is found by
// sampling the band every 10 points, so what lies between the samples of a
// large band is not touched.
#include "editor/ccZeel.h"

#include "editor/preview/GroupHitTests.h"
#include "model/Spread.h"
#include "render/DisplayFlags.h"

#include <cmath>

namespace {

constexpr qint64 kSampleStep = 10;

// Calls visit(px, py) at every sample point of the band, column by column
// from the left and down each column, in canvas pixels.
template <class Visit>
void eachSample(const SelectionRectangle& band, Visit visit)
{
    const double retina = ModuleImage::Retina;
    for (qint64 x = band.l; x <= band.l + band.w; x += kSampleStep)
        for (qint64 y = band.t; y <= band.t + band.h; y += kSampleStep)
            visit(static_cast<qint64>(std::trunc(double(x) * retina)),
                  static_cast<qint64>(std::trunc(double(y) * retina)));
}

} // namespace

void ccZeel::SelectZGfromSR()
{
    if (!sr || !currentSpread)
        return;
    const SelectionRectangle band = *sr;
    QList<ZeelGroupPtr>& groups = currentSpread->ZeelGroups;
    QList<qint64> found;
    if (!groups.isEmpty()) {
        const qint64 n = groups.size();
        eachSample(band, [&](qint64 px, qint64 py) {
            if (found.size() == n)
                return;
            for (qint64 j = 0; j < n; ++j) {
                const ZeelGroupPtr& g = groups.at(j);
                if (!g || found.contains(j) || !EditorPreview::withinMyBoundsSimple(*g, px, py))
                    continue;
                g->selected = true;
                found << j;
            }
        });
        for (const TextPicturePtr& t : currentSpread->txt)
            if (t) {
                t->selected = false;
                t->shouldDrawTextBound = false;
            }
    }
    if (!found.isEmpty()) {
        if (!currentZG) {
            currentZG = groups.at(found.first());
            zgMixItUpStart = found.first();
            zgMixItUpReverse = found.last();
        }
        return;
    }
    const double scale = currentSpread->spreadRTScale;
    eachSample(band, [&](qint64 px, qint64 py) {
        for (const TextPicturePtr& t : currentSpread->txt)
            if (t && t->withinMyBounds(px, py, scale)) {
                t->selected = true;
                t->shouldDrawTextBound = true;
            }
    });
    for (const ZeelGroupPtr& g : groups)
        if (g) {
            g->hover = false;
            g->selected = false;
        }
    currentZG.reset();
    closeTextBoxDialog();
    rejigTools();
}
