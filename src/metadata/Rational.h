#pragma once
// One value of the TIFF field types RATIONAL and SRATIONAL: numerator first,
// never reduced, never changed after it is made. `isSigned` says whether it
// came from (or goes to) an SRATIONAL field.
#include <QString>
#include <QtGlobal>

class Rational {
public:
    Rational(double numerator, double denominator, bool isSigned)
        : numerator(numerator), denominator(denominator), isSigned(isSigned) {}

    // numerator / denominator, with no test of the denominator.
    double Value() const { return numerator / denominator; }
    // Value() cut toward zero; a quotient that is not finite or does not fit
    // in 64 bits gives the smallest 64-bit integer.
    qint64 toInteger() const;
    // Value() with the pattern "-#.##", a bare trailing separator dropped.
    QString StringValue() const;

    const double numerator;
    const double denominator;
    const bool isSigned;
};
