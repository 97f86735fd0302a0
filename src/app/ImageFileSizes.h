#pragma once
// The pixel sizes of image files as their headers gave them, learned by every
// read of a header (a thumbnail or a picture decoded on a worker thread
// included), so that asking again, for instance while a project is saved on
// the GUI thread, needs no file access. A later read of the same file
// replaces what was learned. Safe to call from any thread.
#include <QSize>
#include <QString>
#include <optional>

// The frame a file stores and whether its orientation tag turns it on its
// side (the tags 5 to 8): the stored size is what the crop basis of project
// files and undo states is measured on, the upright size is the shape of
// every picture loaded from the file.
struct ImageFrame {
    QSize stored;
    bool sideways = false;
    // The file has an EXIF block from which its orientation cannot be read:
    // whether it stands on its side is not known (sideways is false then).
    bool orientationUnreadable = false;

    QSize upright() const { return sideways ? stored.transposed() : stored; }
    bool isValid() const { return stored.isValid() && !stored.isEmpty(); }
    bool operator==(const ImageFrame& other) const = default;
};

namespace ImageFileSizes {

// Records the frame of the file at path; an empty or invalid frame is not
// recorded.
void remember(const QString& path, const ImageFrame& frame);
// The frame last recorded for the file at path, if any, unless the file
// has been saved over since (another size or time of its last change): a
// file gone since keeps the frame it had.
std::optional<ImageFrame> known(const QString& path);

} // namespace ImageFileSizes
