#pragma once
// The layout string a group takes after its item count changed: one of its
// items left it (broken out into a group of its own, deleted from the spread
// or handed on by Mix it Up), or it received one.
#include <QString>

namespace GroupEditing {

// A single row or column naming `namedCount` ("4|0", "4/0") becomes the
// same form for `newCount` while the group keeps at least two items; any
// other string gives way to the default layout for `newCount` items ("1/0"
// for one).
QString layoutForNewCount(const QString& oldLayout, qint64 namedCount, qint64 newCount);

// After a removal: the single row or column of the count before stays one.
QString layoutAfterRemoval(const QString& oldLayout, qint64 remaining);

} // namespace GroupEditing
