// The side stretches of an inner-gap drag: the listed images change on one
// axis by the whole change, each measured from its snapshot frame.
#include "editor/resize/GroupStretch.h"

#include "editor/resize/ImageRefit.h"

namespace GroupStretch {

namespace {

ImageRefit::Request sideRequest(Side side, double d, double scale, const QList<qint64>& indexes,
                                bool heightInAlbumPixels)
{
    ImageRefit::Request r;
    if (side == Side::Left || side == Side::Right)
        r.dW = d;
    else
        r.dH = d;
    r.only = indexes;
    r.scale = scale;
    if (heightInAlbumPixels)
        r.heightScale = 1.0;
    return r;
}

void stretchSide(ZeelGroup& group, Side side, double position, qint64 downPos, double scale,
                 const QList<qint64>& indexes, bool exact, bool heightInAlbumPixels = false)
{
    const double d = sideChange(side, position, downPos, scale, exact);
    ImageRefit::apply(group, sideRequest(side, d, scale, indexes, heightInAlbumPixels));
}

} // namespace

double sideChange(Side side, double position, qint64 downPos, double scale, bool exact)
{
    if (exact)
        return position;
    const bool grows = side == Side::Right || side == Side::Bottom;
    return grows ? (position - double(downPos)) / scale : (double(downPos) - position) / scale;
}

bool sideFits(const ZeelGroup& group, Side side, double position, qint64 downPos, double scale,
              const QList<qint64>& indexes, bool exact)
{
    const double d = sideChange(side, position, downPos, scale, exact);
    return ImageRefit::plan(group, sideRequest(side, d, scale, indexes, false)).has_value();
}

void stretchRightSideLayer(ZeelGroup& group, double position, qint64 downPos, double scale,
                           const QList<qint64>& indexes, bool exact)
{
    stretchSide(group, Side::Right, position, downPos, scale, indexes, exact);
}

void stretchLeftSideLayer(ZeelGroup& group, double position, qint64 downPos, double scale,
                          const QList<qint64>& indexes, bool exact)
{
    stretchSide(group, Side::Left, position, downPos, scale, indexes, exact);
}

void stretchBottomSideLayer(ZeelGroup& group, double position, qint64 downPos, double scale,
                            const QList<qint64>& indexes, bool exact)
{
    stretchSide(group, Side::Bottom, position, downPos, scale, indexes, exact);
}

void stretchTopSideLayer(ZeelGroup& group, double position, qint64 downPos, double scale,
                         const QList<qint64>& indexes, bool exact)
{
    stretchSide(group, Side::Top, position, downPos, scale, indexes, exact);
}

void stretchBottomSideLayerReal(ZeelGroup& group, double position, qint64 downPos, double scale,
                                const QList<qint64>& indexes, bool exact)
{
    stretchSide(group, Side::Bottom, position, downPos, scale, indexes, exact, true);
}

void stretchTopSideLayerReal(ZeelGroup& group, double position, qint64 downPos, double scale,
                             const QList<qint64>& indexes, bool exact)
{
    stretchSide(group, Side::Top, position, downPos, scale, indexes, exact, true);
}

} // namespace GroupStretch
