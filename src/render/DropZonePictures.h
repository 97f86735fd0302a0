#pragma once
// The drop-zone mark pictures, by name: "dropzoneindicator" (a free side
// page), "dropzonenewsplit" and "dropzonenewsplithover" (the upper half of
// the spine: a new page split), "dropzonenewspread" and
// "dropzonenewspreadhover" (the lower half: a new spread). Each is drawn on
// first use and kept; an unknown name gives a null picture.
#include <QImage>
#include <QString>

namespace DropZonePictures {
QImage named(const QString& name);
}
