#pragma once
// The catalogue code file "All Suppliers Marn code.txt": statements that
// rebuild the whole local catalogue (its version, then every supplier with
// every album size), the body from which the program's built-in catalogue
// is made. This program never reads or compiles it: values stand bare, as
// the maker's data.
#include <QString>

class QIODevice;
class SupplierAlbum;
class SupplierPreferences;

namespace CatalogueCodeFile {

inline const QString kFileName = QStringLiteral("All Suppliers Marn code.txt");

// The name a supplier stands under: the listed name without spaces,
// hyphens, apostrophes, full stops, plus signs and slashes, in small letters.
QString supplierVariable(const QString& listedName);
// The lines of one album size, its closing empty line included.
QString albumBlock(const SupplierAlbum& album);

// Writes the whole file (header, one block per supplier in the store's
// order, "save" and an empty line), UTF-8, lines ended by LF. False when a
// write failed; the device then holds what was written before.
bool write(QIODevice& out, const SupplierPreferences& store);

} // namespace CatalogueCodeFile
