#include "editor/commands/GridWalk.h"

#include <cmath>

namespace GridWalk {

namespace {

double line(const Grid& g, double u)
{
    return std::round(g.extent * (u / g.units));
}

} // namespace

bool Grid::usable() const
{
    return step > 0 && std::isfinite(step) && units > 0 && std::isfinite(units) && std::isfinite(extent);
}

double rulerUnits(double extent, double dpi, bool metric)
{
    return metric ? extent * 2.54 / dpi : extent / dpi;
}

std::optional<double> backward(const Grid& grid, double nearEdge)
{
    if (!grid.usable())
        return std::nullopt;
    const double r = std::round(nearEdge);
    double prev = 0;
    for (double i = 0; i * grid.step <= grid.units;) {
        ++i;
        const double p = line(grid, i * grid.step);
        if (p >= r)
            return prev;
        prev = p;
    }
    return std::nullopt;
}

std::optional<double> forward(const Grid& grid, double farEdge)
{
    if (!grid.usable())
        return std::nullopt;
    const double r = std::round(farEdge);
    for (double i = 0; i * grid.step < grid.units;) {
        ++i;
        const double u = i * grid.step;
        const double p = line(grid, u);
        if (p > r)
            return u >= grid.units ? grid.extent - farEdge : p - farEdge;
    }
    return std::nullopt;
}

} // namespace GridWalk
