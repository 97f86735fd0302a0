#pragma once
// The spread strip's picture of a spread, kept on the spread.
#include <QImage>

class Spread;

namespace SpreadRender {
// The spread fitted into width x height. The kept thumbnail itself when one
// of its sides already matches the box; otherwise the last rendering scaled
// down without smoothing (the rendering is first turned into its masked
// form when it has an alpha channel, and kept so); a spread never rendered
// is rendered at the thumbnail's size. The result is kept in
// Spread::bufferThumbnail. GUI thread only.
QImage Thumbnail(Spread& spread, int width, int height);
} // namespace SpreadRender
