#pragma once
// Reads the decimal number a text begins with, in the C locale: "12.5,80"
// gives 12.5, "3|" gives 3, " -2x" gives -2. A text that does not begin with
// a number (after leading blanks) gives 0.
#include <QStringView>

double leadingNumber(QStringView text);
// The same, cut toward zero to a whole number.
qint64 leadingInteger(QStringView text);
// A double cut toward zero to a whole number, held within the range of
// qint64 (beyond it: the nearest end; not a number: 0), so a value from a
// file can never make the conversion undefined.
qint64 truncatedInteger(double value);
