#pragma once
// How the supplier catalogue reads numbers out of its texts (the catalogue
// file may be edited by hand, the maker's spreadsheets hold words such as
// "12mm"): the number a text begins with, "." as the decimal point whatever
// the locale; 0 when it begins with none.
#include <QString>

namespace CatalogueNumbers {
double leadingNumber(const QString& text);
// The same, cut toward zero to a whole number (0 beyond 64-bit range).
qint64 leadingWhole(const QString& text);
} // namespace CatalogueNumbers
