#pragma once
// The pixel sizes of image files as their headers gave them, learned by every
// read of a header (a thumbnail or a picture decoded on a worker thread
// included), so that asking again, for instance while a project is saved on
// the GUI thread, needs no file access. A later read of the same file
// replaces what was learned. Safe to call from any thread.
#include <QSize>
#include <QString>
#include <optional>

namespace ImageFileSizes {

// Records the stored frame size of the file at path; an empty or invalid
// size is not recorded.
void remember(const QString& path, const QSize& size);
// The size last recorded for the file at path, if any.
std::optional<QSize> known(const QString& path);

} // namespace ImageFileSizes
