#pragma once
// The two orders of the image strip: by capture date and by file name. A
// descending order is the ascending order reversed, so equal keys swap too.
#include "widgets/grid/WQCell.h"

#include <QList>
#include <QString>

namespace StripOrder {
// The file name with every run of digits left-padded with zeros to ten
// places, so "IMG_9" sorts before "IMG_10".
QString fileNameKey(const QString& name);
// Stable sorts of the strip's cells. A cell without a capture date sorts
// before every dated one.
void byDate(QList<WQCellRef>& cells, bool ascending);
void byFileName(QList<WQCellRef>& cells, bool ascending);
} // namespace StripOrder
