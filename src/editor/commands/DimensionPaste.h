#pragma once
// Giving a group the size of another about its own centre (cut to whole
// pixels), its images re-fitted and re-cropped so that none is distorted.
// The text that Copy dimension puts on the system clipboard.
#include "model/ZeelGroup.h"

#include <QString>

namespace DimensionPaste {

// "Aspect" followed by the group's width over its height.
QString aspectText(const ZeelGroup& source);

// Resizes `target` to the size `source` has now; scale is the spread's
// canvas scale. Not clamped to the spread.
void pasteSize(ZeelGroup& target, const ZeelGroup& source, double scale);

} // namespace DimensionPaste
