#pragma once
// Where Select All acts, from the pointer's place in the editor panel: the
// canvas band runs from the panel's top down the canvas's height, the strip
// band from there to the strip's bottom edge. All edges are strict: a
// pointer on a border selects nothing.
#include <QPoint>

enum class SelectAllBand { None, Canvas, Strip };

// `pointer` in the panel's coordinates.
SelectAllBand selectAllBand(const QPoint& pointer, int panelWidth, int canvasHeight, int stripBottom);
