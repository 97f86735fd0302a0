#pragma once
// The files that reach the strip and leave it by drag and drop.
//
// A drag out of the strip carries its files as local file URLs (the
// standard "text/uri-list"), in strip order, plus the format kStripDragFormat
// naming the same paths one per line, which tells a drop target the files
// came from the strip (already imported), and the first file's thumbnail as
// the drag's picture (image data).
#include "widgets/grid/WQCell.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QMimeData;

namespace StripFiles {
inline const QString kStripDragFormat = QStringLiteral("application/x-folvane-strip-cells");

// True for the names of the program's JPEG file type (.jpg, .jpeg, .jpe,
// .jfif, any letter case).
bool isJpegFileName(const QString& path);
// The JPEG files among dropped local URLs, in the order given; a folder
// gives the JPEG files directly inside it, by name.
QStringList expandDroppedFiles(const QList<QUrl>& urls);

// The drag data for the given cells (see above); null for no cells.
QMimeData* makeDragData(const QList<WQCellRef>& cells);
// True when the data came out of the strip.
bool isStripDrag(const QMimeData* data);
} // namespace StripFiles
