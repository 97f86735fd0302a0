#pragma once
// Painting on the GUI thread without waiting for Qt's shared pool. Qt's
// raster engine shares one call's rows out to its global pool, and waits
// for them, once they are 96 or more (a fill, a picture drawn scaled); the
// workers' own scaling fills that pool, and its lock is theirs meanwhile.
// Painted in bands of fewer rows, each clipped to its band, the same
// pixels are painted on the calling thread alone.
#include <QRect>

#include <functional>

class QPainter;

namespace PaintInBands {

// Rows of one band: too few for Qt to share out.
inline constexpr int kRows = 64;
// Rows of one band for antialiased shapes: Qt counts the spans of a fill,
// and such a shape gives it several a row (its edges' partly covered
// pixels beside its inside).
inline constexpr int kShapeRows = 16;

// Calls `paint` once for each band of `area`'s rows, `rowsPerBand` device
// rows a band (fewer rows of `area` where the painter scales them up), the
// painter clipped to that band (within any clip it has); what it paints
// outside `area` is clipped away. The painter's state is as before
// afterwards.
void paint(QPainter& g, const QRect& area, const std::function<void()>& paint, int rowsPerBand = kRows);

} // namespace PaintInBands
