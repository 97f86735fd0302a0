#pragma once
// The supplier that the editor list describes: its name as typed, one album
// size per row, columns as the internal-use CSV has them.
#include "suppliers/SupplierAlbum.h"

#include <QList>
#include <QStringList>

// Numbers are read from the cell's start ("12mm" gives 12, a word 0); the
// twelve text columns (6 to 17) take the cell unchanged, except that "-"
// alone leaves the field unset. Column 5 (units) is not read.
Supplier supplierFromRows(const QString& name, const QList<QStringList>& rows);
