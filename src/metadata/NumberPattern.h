#pragma once
// Number text by pattern, as the metadata classes show values: "0" a digit
// always written, "#" a digit written only when significant, "." the decimal
// separator of the given locale, "," grouping, a leading "-" a minus sign for
// negative numbers only, "\" makes the next character literal, and up to three
// sections separated by ";" give the forms for positive, negative and zero.
// The number is rounded half away from zero to the pattern's decimals.
#include <QLocale>
#include <QString>

namespace NumberPattern {
QString format(double value, const QString& pattern, const QLocale& locale = QLocale());
} // namespace NumberPattern
