#include "metadata/Rational.h"

#include "metadata/NumberPattern.h"

#include <cmath>
#include <limits>

qint64 Rational::toInteger() const
{
    const double value = std::trunc(Value());
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

QString Rational::StringValue() const
{
    QString text = NumberPattern::format(Value(), QStringLiteral("-#.##"));
    if (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}
