#pragma once
// The hit tests of a drop point (a spread point): a group's box on the
// canvas (the preview's test) and an item's frame inside its group, edges
// included; the point relative to the group is cut toward zero first.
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

inline bool onItem(const ZeelGroup& group, const Layer& item, QPoint p)
{
    const QPoint r = inGroup(group, p);
    return item.withinMyBoundsSimple(r.x(), r.y());
}

inline bool isTextGroup(const ZeelGroup& group)
{
    return EditorPreview::isTextGroup(group);
}

} // namespace GroupHits
