#pragma once
// Reads the decimal number a text begins with, in the C locale: "12.5,80"
// gives 12.5, "3|" gives 3, " -2x" gives -2. A text that does not begin with
// a number (after leading blanks) gives 0.
#include "app/WholeNumbers.h"

#include <QStringView>

double leadingNumber(QStringView text);
// The same, cut toward zero to a whole number (held within qint64's range,
// app/WholeNumbers.h).
qint64 leadingInteger(QStringView text);
