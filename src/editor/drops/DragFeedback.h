#pragma once
// The feedback while something is dragged over the canvas. A picked-up
// image looks for the image it would be switched with and refuses a drop
// where there is none; files mark every group under the pointer and, over
// no group, name the drop zone of the spread. The point is a spread point
// (SpreadPoint.h).
#include "editor/drops/DragPayload.h"

#include <QPoint>

class DropsHost;

namespace DragFeedback {

struct Answer {
    bool refuse = false;     // the drop is not allowed here
    bool copyCursor = false; // show the system's copy cursor
};

// No drop is taken on the canvas now, wherever it comes: no spread shown,
// one being handled, the album zeeled, the designs being worked out.
bool refusesEveryDrop(DropsHost& host);

Answer dragOver(DropsHost& host, const DragPayload& drag, QPoint point);
// The drag left the canvas: a named drop zone is emptied and redrawn.
void dragExit(DropsHost& host);

} // namespace DragFeedback
