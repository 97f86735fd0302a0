#pragma once
// The arrow keys' walk along the canvas ruler's grid: a group's near edge
// to the grid line before it, or its far edge to the grid line after it.
// The grid line at u ruler units lies at Round(extent × u / units), with u
// a whole multiple of the ruler's step, so no summed rounding moves a line.
#include <optional>

namespace GridWalk {

struct Grid {
    double extent = 0; // the album's width or height, output pixels
    double units = 0;  // the same length in ruler units (cm or inches)
    double step = 0;   // the ruler's tick spacing in ruler units
    // A walk can be made: a positive, finite step and length.
    bool usable() const;
};

// The album length in ruler units: centimetres for a metric album, else
// inches.
double rulerUnits(double extent, double dpi, bool metric);

// Left or up: the position of the last grid line strictly before the
// rounded near edge (0 when none lies before it); nothing when the edge
// lies beyond the last line.
std::optional<double> backward(const Grid& grid, double nearEdge);
// Right or down: how far the group moves so that its far edge lies on the
// first grid line after its rounded position, or on the album's edge when
// that line is at or beyond the end; nothing when none lies after it.
std::optional<double> forward(const Grid& grid, double farEdge);

} // namespace GridWalk
