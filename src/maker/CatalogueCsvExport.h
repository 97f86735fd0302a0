#pragma once
// "All Suppliers.csv": the whole local catalogue as one text: the version
// lines, a header of 20 titles, then each supplier's name alone on a line
// followed by one row per album size (name, geometry, DPI and spread
// limits; the twelve requirement columns stay empty). Nothing is quoted.
#include <QString>

class QIODevice;
class SupplierPreferences;

namespace CatalogueCsvExport {

inline const QString kFileName = QStringLiteral("All Suppliers.csv");

// False when a write failed; the device holds what was written before.
bool write(QIODevice& out, const SupplierPreferences& store);

} // namespace CatalogueCsvExport
