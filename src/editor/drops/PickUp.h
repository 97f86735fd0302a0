#pragma once
// Switching two items of the spread's groups: a double-click on a text box
// opens its dialog; on an item of a group it picks the item up (mode
// "Switch"), to be dragged onto another item. Dropping it there trades the
// two items' places; any other end forgets the pick-up. Points are spread
// points.
#include <QPoint>
#include <QString>

class DropsHost;

namespace PickUp {

inline const QString kSwapUndoLabel = QStringLiteral("swap pictures");

void doubleClick(DropsHost& host, QPoint point);

// ccZeel.ProcessCurrentDragLayer: trades the picked-up item with its
// destination when both are set and valid, then ends the pick-up.
void processCurrentDragLayer(DropsHost& host);

} // namespace PickUp
