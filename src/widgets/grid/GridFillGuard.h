#pragma once
// Lowers the grid's busy flags on every way out of a fill, failures
// included, so a failed fill never leaves the grid refusing the next one.
#include "widgets/grid/WQGridListbox.h"

class GridFillGuard {
public:
    explicit GridFillGuard(WQGridListbox& grid, bool suppressResizing = false)
        : m_grid(grid), m_suppressResizing(suppressResizing)
    {
        if (m_suppressResizing)
            m_grid.suppressResizing = true;
        m_grid.loading = true;
    }
    ~GridFillGuard()
    {
        if (m_suppressResizing)
            m_grid.suppressResizing = false;
        m_grid.loading = false;
    }
    GridFillGuard(const GridFillGuard&) = delete;
    GridFillGuard& operator=(const GridFillGuard&) = delete;

private:
    WQGridListbox& m_grid;
    bool m_suppressResizing;
};
