#pragma once
// Rules shared by the value texts of the Exif, GPS and interoperability
// stores. Value texts never throw: a value of an unexpected form falls to
// the "Unknown " text.
#include "metadata/MetaValue.h"

#include <QByteArray>
#include <QString>

namespace TagValueTexts {

// A value as text: a text's own bytes, an integer's decimal digits, a
// Rational as "numerator/denominator", nothing as the empty text.
QByteArray textForm(const MetaValue& value);
// "Unknown " and the hexadecimal digits of the value's text form.
QString unknownText(const MetaValue& value);
// A text value decoded by its label; any other value by its text form.
QString readableText(const MetaValue& value);
// For the tags without a rule of their own: an UNDEFINED (7) value as
// hexadecimal bytes (at most `hexBytes` of them when not negative), a
// Rational by its short text, anything else as readable text.
QString generalText(int fieldType, const MetaValue& value, int hexBytes = -1);
// A version text such as "0220": its first two characters, a point and its
// last two characters read as a decimal number (0 when that is no number).
double versionNumber(const MetaValue& value);
// A whole number's digits (values read from files are whole; others are
// rounded), or the C library's text for one that is not finite.
QString wholeNumber(double value);

} // namespace TagValueTexts
