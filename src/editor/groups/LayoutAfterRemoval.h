#pragma once
// The layout string a group takes after one of its items left it (broken out
// into a group of its own or deleted from the spread).
#include <QString>

namespace GroupEditing {

// A single column or row of the old count ("4|0", "4/0") stays a single
// column or row of the new count while at least two items remain; any other
// string gives way to the default layout for the items left.
QString layoutAfterRemoval(const QString& oldLayout, qint64 remaining);

} // namespace GroupEditing
