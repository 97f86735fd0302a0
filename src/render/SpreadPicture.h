#pragma once
// The one renderer that turns a spread into pixels: background colour and
// image, every image group in stacking order, the free text boxes and, on
// request, file-name captions, fitted into a box at the album's proportions.
#include "app/MemoryShort.h"

#include <QImage>
#include <QRect>

class Spread;

namespace SpreadRender {

enum RenderMode {
    SpreadPicture = 0,      // the spread
    SpreadWithCaptions = 1, // the spread with file-name captions
    CaptionsOnly = 2,       // the captions alone on a transparent picture
};

// Draws the spread into its own working picture Spread::buffer (reused when
// the size is unchanged) and returns it; null when the fitted size is not
// above 0 or is above 32000 on a side (buffer untouched), when the picture
// cannot be made, or when memory runs out or an index is out of range
// mid-way. Leaves spreadRTWidth, spreadRTHeight, spreadRTScale, each drawn
// group's run-time rectangle behind, and pulls text boxes lying wholly
// outside the spread back to its edge. With refreshFrames every
// group renders its frame anew (only the group at refreshIndex when that is
// 0 or more); otherwise each shows the frame it rendered last. A renderMode
// below 0 acts as 0, above 2 as 2. Throws NilObjectException for a spread
// without album. One spread is rendered by one thread at a time, never
// while it is edited: a worker renders its own copy (RenderCopy.h).
QImage getPicture(Spread& spread, double fitWidth, double fitHeight, bool refreshFrames, int refreshIndex,
                  int renderMode, bool showTextBounds);

// The `region` of the picture getPicture would draw (in that picture's
// pixels), drawn alone into a picture of the region's size, with the same
// pixels as that rectangle of getPicture's picture. Cut to the picture; a
// null region draws all of it, one outside the picture draws nothing (null).
// Without captions, a group that stands wholly outside the region and whose
// placement is settled is not drawn at all (its frame is not rendered, its
// run-time rectangle is left as it was). Otherwise as getPicture.
QImage getRegion(Spread& spread, double fitWidth, double fitHeight, const QRect& region, bool refreshFrames,
                 int refreshIndex, int renderMode, bool showTextBounds);

// While one lives on a thread, a rendering there that runs out of memory or
// meets an index out of range throws it on to its caller (getPicture and
// getDesignTimePicture) instead of giving no picture: the opening of an
// album holds one over its first drawing, whose failure brings back the
// album shown before.
class FailuresThrown {
public:
    FailuresThrown();
    ~FailuresThrown();
    FailuresThrown(const FailuresThrown&) = delete;
    FailuresThrown& operator=(const FailuresThrown&) = delete;
    static bool active();

private:
    MemoryShort::Thrown m_thrown;
};

} // namespace SpreadRender
