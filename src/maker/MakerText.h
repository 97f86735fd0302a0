#pragma once
// The small text rules of the maker's catalogue tool, one place each: how a
// double is written (the editor's trim column, the CSV export and the
// catalogue code file share it), the supplier's short name, and the
// two-digit form of a version's minor number.
#include <QString>

namespace MakerText {
// At most seven significant digits, "." as the point, no grouping, no
// trailing zeros, no point for a whole value (6.35, 25.4, 3000).
QString number(double value);
// The supplier's name without its spaces, in small letters.
QString shortName(const QString& supplierName);
// At least two digits: 5 gives "05", 53 "53", 123 "123".
QString twoDigits(qint64 value);
} // namespace MakerText
