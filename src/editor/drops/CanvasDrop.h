#pragma once
// A drop on the canvas. A picked-up image dropped on another image trades
// places with it. Files (JPEGs, and the JPEGs directly inside dropped
// folders) from outside the program are first imported into the image
// strip; then all of them go, in one call, into the group under the drop
// point or into a new group placed by the drop zone. The point is the
// spread point where the drop arrived; every test of the drop uses it. The
// zone is the one the drag left on the spread when the drop arrived: the
// drop's placement keeps it, whatever clears the spread's own meanwhile (a
// question or a quit's box taking the pointer off the canvas, another drag
// passing over it).
#include "editor/drops/DragPayload.h"

#include <QPoint>

class DropsHost;

namespace CanvasDrop {

// Drops of more JPEG files than this from outside stay in the strip.
constexpr qsizetype kMostFilesOnSpread = 40;

void drop(DropsHost& host, const DragPayload& drag, QPoint point, const QString& zone);

} // namespace CanvasDrop
