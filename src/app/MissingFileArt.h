#pragma once
// The one sign of a photo that is missing or gives no picture: a sheet of
// paper with a folded corner, crossed out. The loader's placeholder and the
// group renderer's missing-file picture both draw it, so the canvas, the
// strips and the print show the same. Safe from any thread.
#include <QImage>

namespace MissingFileArt {

// The icon (200 x 240, transparent around the sheet), drawn once and kept.
QImage icon();

} // namespace MissingFileArt
