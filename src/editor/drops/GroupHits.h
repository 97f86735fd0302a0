#pragma once
// The hit tests of a drop point (a spread point): a group's box on the
// canvas (the preview's test) and an item's frame inside its group, edges
// included; the point relative to the group is cut toward zero first. Item
// frames are kept in output pixels of the spread: on the canvas they are
// scaled by the group's runTimeScale, as the preview draws and tests them.
#include "editor/preview/GroupHitTests.h"
#include "model/ZeelGroup.h"

#include <QPoint>
#include <cmath>

namespace GroupHits {

inline bool insideBox(const ZeelGroup& group, QPoint p)
{
    return EditorPreview::withinMyBoundsSimple(group, p.x(), p.y());
}

// The point relative to the group's box.
inline QPoint inGroup(const ZeelGroup& group, QPoint p)
{
    return QPoint(static_cast<int>(std::trunc(p.x() - group.runTimeLeft())),
                  static_cast<int>(std::trunc(p.y() - group.runTimeTop())));
}

struct CanvasFrame {
    double left, top, right, bottom;
};

inline CanvasFrame frameOnCanvas(const ZeelGroup& group, const Layer& item)
{
    const double s = group.runTimeScale();
    return {item.left * s, item.top * s, (item.left + item.Width) * s, (item.top + item.Height) * s};
}

inline bool onItem(const ZeelGroup& group, const Layer& item, QPoint p)
{
    const QPoint r = inGroup(group, p);
    const CanvasFrame f = frameOnCanvas(group, item);
    return f.left <= r.x() && r.x() <= f.right && f.top <= r.y() && r.y() <= f.bottom;
}

// Below the item's middle; exactly on it counts as the upper half.
inline bool inLowerHalf(const ZeelGroup& group, const Layer& item, QPoint p)
{
    const CanvasFrame f = frameOnCanvas(group, item);
    return inGroup(group, p).y() > f.top + (f.bottom - f.top) / 2;
}

inline bool isTextGroup(const ZeelGroup& group)
{
    return EditorPreview::isTextGroup(group);
}

} // namespace GroupHits
