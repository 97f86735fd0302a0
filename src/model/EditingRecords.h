#pragma once
// Plain records that carry editing state between the editor's event
// handlers and its drawing.
#include "model/ZeelGroup.h"

#include <QString>

// One guide shown for one redraw while a group or text box is dragged, in
// output pixels: a line from (x1, y1) to (x2, y2), or with margin set the
// rectangle between those corners marking the gap between two groups.
struct AligmentLine {
    bool margin = false;
    double x1 = 0;
    double x2 = 0;
    double y1 = 0;
    double y2 = 0;
};

// The rubber band on the canvas, canvas points from the spread picture's
// top-left corner: (x1, y1) is where the press was, (l, t, w, h) the
// rectangle spanning it and the pointer (w, h never negative).
struct SelectionRectangle {
    qint64 h = 0;
    qint64 l = 0;
    qint64 t = 0;
    qint64 w = 0;
    qint64 x1 = 0;
    qint64 y1 = 0;
};

// An image picked up to trade places with another: the source item and,
// while the drag is over the canvas, the item under the pointer (-1: none).
struct DragLayer {
    qint64 destLayerIndex = -1;
    ZeelGroupPtr destZG;
    QString mode = QStringLiteral("Switch");
    qint64 sourceLayerIndex = -1;
    ZeelGroupPtr sourceZG;
};
