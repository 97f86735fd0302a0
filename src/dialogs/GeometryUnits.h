#pragma once
// The units of the image-box geometry dialog: output pixels of the album
// (at its resolution, dpi) shown in "Inches", "Pixels" or "Millimetres"
// (25.4 to the inch), and the number texts the dialog writes.
#include <QString>

namespace GeometryUnits {
// "in", "px" or "mm" for the three unit names (any case); empty otherwise.
QString suffix(const QString& unit);
// A value in the unit to output pixels; 0 for an unknown unit.
double calcForPixels(const QString& unit, double dpi, double value);
// Whole output pixels to the unit, rounded to two decimals; 0 for an
// unknown unit.
double calcForUnits(const QString& unit, double dpi, qint64 pixels);
// The plain decimal form without trailing zeros (0.83, 50.8, 600); never
// "-0".
QString fieldText(double value);
} // namespace GeometryUnits
