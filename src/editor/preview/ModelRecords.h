#pragma once
// The editor's editing records as the redraws take them: the snapping's
// guide records and the pick-up record of a drag-to-switch.
#include "editor/preview/PreviewHost.h"
#include "model/EditingRecords.h"

#include <QList>

namespace EditorPreview {

inline GuideLine toGuideLine(const AligmentLine& line)
{
    return GuideLine{line.x1, line.y1, line.x2, line.y2, line.margin};
}

inline QList<GuideLine> toGuideLines(const QList<AligmentLine>& lines)
{
    QList<GuideLine> out;
    out.reserve(lines.size());
    for (const AligmentLine& line : lines)
        out << toGuideLine(line);
    return out;
}

inline DragPick toDragPick(const DragLayer& pick)
{
    return DragPick{pick.sourceZG, pick.sourceLayerIndex, pick.destZG, pick.destLayerIndex};
}

} // namespace EditorPreview
